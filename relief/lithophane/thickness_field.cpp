/*
 * Turns a plate's thickness-per-level table into the height field the mesher reads. When the table
 * is affine, the picture's own raster serves as it is, and perStep is the table's slope. Otherwise
 * each pixel's level is looked up in sampleOf, which places it on one of kWordLevels even steps
 * between the thinnest and the thickest entry. The new raster is kept in resampled, and rounding
 * records the half step this costs.
 */
#include "relief/lithophane/thickness_field.h"

#include <algorithm>
#include <cmath>

namespace korvante {

namespace {

// Whether every level's thickness lies on the line through the first and the
// last, as far as doubles tell.
bool affine(const std::vector<double>& byLevel)
{
    if (byLevel.size() < 2)
        return true;
    const double first = byLevel.front();
    const double step = (byLevel.back() - first) / static_cast<double>(byLevel.size() - 1);
    // The tolerance grows with the larger end of the table but never drops below 1, so thicknesses
    // near zero are still compared to an absolute 1e-12.
    const double scale = std::max({std::fabs(first), std::fabs(byLevel.back()), 1.0});
    for (std::size_t l = 0; l < byLevel.size(); ++l)
        if (std::fabs(byLevel[l] - (first + step * static_cast<double>(l))) > 1e-12 * scale)
            return false;
    return true;
}

}  // namespace

ThicknessField thicknessField(const Plate& plate)
{
    const std::vector<double>& byLevel = plate.thicknessByLevel;
    ThicknessField field;
    field.picture = plate.raster;
    if (affine(byLevel)) {
        field.perStep = byLevel.size() > 1
                            ? (byLevel.back() - byLevel.front()) / static_cast<double>(byLevel.size() - 1)
                            : 0.0;
        return field;
    }
    const auto [low, high] = std::minmax_element(byLevel.begin(), byLevel.end());
    const double top = static_cast<double>(kWordLevels - 1);
    // A table that fails the affine test has at least two different values, so high exceeds low
    // and perStep is never zero in the division below.
    field.perStep = (*high - *low) / top;
    field.rounding = field.perStep / 2.0;
    std::vector<Sample> sampleOf(byLevel.size());
    for (std::size_t l = 0; l < byLevel.size(); ++l)
        sampleOf[l] = static_cast<Sample>(std::lround((byLevel[l] - *low) / field.perStep));
    const HeightRaster& picture = *plate.raster;
    std::vector<Sample> samples(static_cast<std::size_t>(picture.width()) *
                                static_cast<std::size_t>(picture.height()));
    picture.visit([&](const auto* levels) {
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = sampleOf[levels[i]];
    });
    field.resampled.emplace(picture.width(), picture.height(), std::move(samples), kWordLevels);
    return field;
}

}  // namespace korvante
