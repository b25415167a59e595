/*
 * Turns an elevation grid's cell size into a true-scale relief. horizontalScale gives model units
 * per grid unit from the relief width. scaleDenominator and scaleText turn that into a 1:N figure,
 * and trueScaleSettings applies the same scale, times an exaggeration, to the grid's height range.
 * Both go through horizontalScale, so each fails the same way on a grid without a cell size.
 */
#include "relief/true_scale.h"

#include <cmath>
#include <cstdio>

#include "relief/errors.h"
#include "relief/settings_rules.h"

namespace korvante {

namespace {

std::string numberShown(double value)
{
    char text[32];
    // %g keeps six significant digits, so 1234567 shows as 1.23457e+06.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Any unit other than Inch counts as millimetres.
double metresOf(LengthUnit unit) { return unit == LengthUnit::Inch ? 0.0254 : 0.001; }

}  // namespace

std::optional<double> horizontalScale(const Picture& picture, double width)
{
    // Fewer than two columns would make the divisor below zero or zero.
    if (!picture.grid || !picture.grid->cellSize || picture.raster.width() < 2)
        return std::nullopt;
    // Example: width 100 over 201 columns of cell size 10 gives 100 / (200 * 10) = 0.05.
    return width / (static_cast<double>(picture.raster.width() - 1) * *picture.grid->cellSize);
}

std::optional<double> scaleDenominator(const Picture& picture, const ReliefSettings& settings)
{
    const std::optional<double> scale = horizontalScale(picture, settings.dimensions.width);
    if (!scale)
        return std::nullopt;
    // A grid unit is a metre, so with 0.05 mm per metre, N = 1 / (0.05 * 0.001) = 20000.
    return 1.0 / (*scale * metresOf(settings.unit));
}

ReliefSettings trueScaleSettings(const Picture& picture, const ReliefSettings& settings,
                                 double exaggeration)
{
    const std::optional<double> scale = horizontalScale(picture, settings.dimensions.width);
    if (!scale)
        throw Error(ProblemId::TrueScaleNeedsCellSize, picture.fileName);
    // Example: heights 100..600, scale 0.05, exaggeration 2 give depth 500 * 0.05 * 2 = 50.
    const double depth = (picture.grid->highest - picture.grid->lowest) * *scale * exaggeration;
    // The negated test also rejects a NaN depth.
    if (!(depth >= kReliefDepthRange.min && depth <= kReliefDepthRange.max))
        throw Error(Problem(ProblemId::TrueScaleDepthOutOfRange, numberShown(exaggeration),
                            numberShown(depth), unitName(settings.unit),
                            numberShown(kReliefDepthRange.min), numberShown(kReliefDepthRange.max)),
                    picture.fileName);
    ReliefSettings scaled = settings;
    scaled.dimensions.reliefDepth = depth;
    return normaliseSettings(scaled).settings;
}

std::string scaleText(double denominator)
{
    // A model larger than the ground it shows reads the other way round.
    const bool enlarged = denominator < 1.0;
    const double n = enlarged ? 1.0 / denominator : denominator;
    // Keeps llround within long long; larger or NaN values fall back to %g.
    if (!(n < 1e15))
        return enlarged ? numberShown(n) + ":1" : "1:" + numberShown(n);
    std::string digits = std::to_string(std::llround(n));
    // Example: 1234567 gets commas at 4, then 1, giving 1,234,567.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return enlarged ? digits + ":1" : "1:" + digits;
}

}  // namespace korvante
