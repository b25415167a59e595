#include "relief/lithophane/plate.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "relief/errors.h"
#include "relief/lithophane/light_mapping.h"

namespace korvante {

namespace {

// The picture's height on the plate, as a relief of the same width has it.
double pictureHeight(const Picture& picture, const ReliefSettings& settings)
{
    return settings.dimensions.width / picture.aspectRatio;
}

PlateShape shapeOf(const ReliefSettings& settings)
{
    const LithophaneSettings& l = settings.lithophane;
    const double w = settings.dimensions.width;
    if (l.form == PlateForm::Cylinder)
        return PlateShape(l.form, l.pictureInside, w, 0.0, w / 2.0, 360.0);
    const double f = l.frameWidth;
    return PlateShape(l.form, l.pictureInside, w + 2.0 * f, -f, w / 2.0, l.arcAngle);
}

std::string lengthText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// A nail's hole and the tab round it, in millimetres.
constexpr double kHoleRadiusMm = 2.5;
constexpr double kTabHalfWidthMm = 6.0;

}  // namespace

// A foot deep enough that a panel standing on it tips only when leant over
// by about 15 degrees: three tenths of the panel's height, and a tenth of it
// high; both at least a few times the plate's thickness, so a small panel
// still gets a foot that stands out of it.
void Plate::addExtras(const ReliefSettings& settings)
{
    const LithophaneSettings& l = settings.lithophane;
    if (shape.radius() != 0.0 || wraps)
        return;
    const double outerBottom = framed ? bottomT : rowT.back();
    const double outerTop = framed ? topT : rowT.front();
    const double panelHeight = outerTop - outerBottom;
    if (framed && l.cornerRadius > 0.0)
        cornerRadius = std::min({l.cornerRadius, -lowS, band});
    if (l.stand) {
        const double depth = std::max(0.3 * panelHeight, 3.0 * deepest);
        foot = Foot{std::max(0.1 * panelHeight, deepest), deepest / 2.0 - depth / 2.0,
                    deepest / 2.0 + depth / 2.0};
    }
    roundLowerCorners = !foot;
    if (framed && l.hanger) {
        const double mm = settings.unit == LengthUnit::Inch ? 1.0 / 25.4 : 1.0;
        // A panel narrower than the tab (less its rounded corners) gets a
        // smaller tab and hole.
        const double room = (highS - lowS - 2.0 * cornerRadius) / 2.0;
        const double shrink = std::min(1.0, room / (kTabHalfWidthMm * mm));
        tab = Tab{(lowS + highS) / 2.0, kTabHalfWidthMm * mm * shrink, kHoleRadiusMm * mm * shrink};
    }
}

Plate::Plate(const Picture& picture, const ReliefSettings& settings)
    : raster(&picture.raster), width(picture.raster.width()), height(picture.raster.height()),
      wraps(settings.lithophane.form == PlateForm::Cylinder), shape(shapeOf(settings))
{
    const LithophaneSettings& l = settings.lithophane;
    const std::int32_t leastWidth = wraps ? 3 : 2;
    if (width < leastWidth || height < 2)
        throw Error(Problem(ProblemId::LithophanePictureTooSmall, leastWidth));

    thicknessByLevel = LightMap(l).byLevel(raster->levelCount());
    frameThickness = l.frameThickness.value_or(l.thickest);
    // A cylinder has no sides to frame: its frame is the bands alone.
    const double bandWanted = l.bandHeight.value_or(l.frameWidth);
    framed = wraps ? bandWanted > 0.0 : l.frameWidth > 0.0;
    const double thickestPixel = *std::max_element(thicknessByLevel.begin(), thicknessByLevel.end());
    frameHigh = frameThickness >= thickestPixel;
    deepest = framed ? std::max(frameThickness, thickestPixel) : thickestPixel;

    const double w = settings.dimensions.width;
    const double h = pictureHeight(picture, settings);
    const double f = framed ? l.frameWidth : 0.0;
    band = framed ? bandWanted : 0.0;
    // A cylinder's columns go all the way round: the cell after the last
    // one closes it.
    const double columnStep = w / static_cast<double>(wraps ? width : width - 1);
    columnS.resize(static_cast<std::size_t>(width));
    for (std::int32_t c = 0; c < width; ++c)
        columnS[static_cast<std::size_t>(c)] = c * columnStep;
    if (!wraps)
        columnS.back() = w;
    rowT.resize(static_cast<std::size_t>(height));
    for (std::int32_t r = 0; r < height; ++r)
        rowT[static_cast<std::size_t>(r)] = band + h * static_cast<double>(height - 1 - r) / (height - 1);
    lowS = wraps ? 0.0 : -f;
    highS = wraps ? w : w + f;
    bottomT = 0.0;
    topT = h + 2.0 * band;
    addExtras(settings);

    if (l.pictureInside && l.form != PlateForm::Flat) {
        const double deepest = std::max(frameThickness, l.thickest);
        if (shape.radius() <= deepest)
            throw Error(Problem(ProblemId::LithophaneRadiusTooSmall, lengthText(shape.radius()),
                                lengthText(deepest)));
    }
}

}  // namespace korvante
