#include "relief/lithophane/calibration_wedge.h"

#include <algorithm>

namespace korvante {

namespace {

// Wide enough that the slope between two steps (one pixel's pitch) leaves
// most of each step flat for the photo to measure.
constexpr int kPixelsPerStep = 20;
constexpr int kStepRows = 20;
constexpr int kMarkRows = 8;
constexpr double kLeastFrameWidth = 5.0;

}  // namespace

std::vector<double> wedgeStepThicknesses(const LithophaneSettings& settings, int steps)
{
    std::vector<double> thickness(static_cast<std::size_t>(std::max(steps, 2)));
    const double last = static_cast<double>(thickness.size() - 1);
    for (std::size_t i = 0; i < thickness.size(); ++i)
        thickness[i] = settings.thinnest + (settings.thickest - settings.thinnest) * static_cast<double>(i) / last;
    return thickness;
}

Picture wedgePicture(int steps)
{
    steps = std::max(steps, 2);
    const std::int32_t width = steps * kPixelsPerStep;
    const std::int32_t height = kMarkRows + kStepRows;
    // Level steps - 1 is white (the thinnest), level 0 black (the thickest).
    Picture picture;
    picture.raster = HeightRaster(width, height, 0, steps);
    const auto white = static_cast<Sample>(steps - 1);
    for (std::int32_t x = kPixelsPerStep / 4; x < kPixelsPerStep * 3 / 4; ++x)
        for (std::int32_t y = 1; y < kMarkRows - 1; ++y)
            picture.raster.set(x, y, white);
    for (std::int32_t x = 0; x < width; ++x)
        for (std::int32_t y = kMarkRows; y < height; ++y)
            picture.raster.set(x, y, static_cast<Sample>(steps - 1 - x / kPixelsPerStep));
    // Pixel centres the same distance apart across and up.
    picture.aspectRatio = static_cast<double>(width - 1) / static_cast<double>(height - 1);
    picture.minGray = 0;
    picture.maxGray = white;
    picture.grayLevelCount = steps;
    picture.fileName = "calibration wedge";
    return picture;
}

namespace {

// The wedge's lengths on the print: the steps' width and height, the
// picture's height (mark strip included) and the frame's width.
struct WedgeLengths {
    double width;
    double stepsHeight;
    double pictureHeight;
    double frame;
};

WedgeLengths lengthsOf(const ReliefSettings& settings)
{
    const ReliefSettings wedge = wedgeSettings(settings);
    const Picture picture = wedgePicture();
    const double width = wedge.dimensions.width;
    const double pictureHeight = width / picture.aspectRatio;
    const double pitch = pictureHeight / (picture.raster.height() - 1);
    // Half a pitch beyond the outer pixel centres the slope to the frame or
    // the mark strip begins.
    return {width, pitch * (kStepRows - 0.5), pictureHeight, wedge.lithophane.frameWidth};
}

}  // namespace

WedgeRegion stepsInOutline(const ReliefSettings& settings, bool upsideDown)
{
    const WedgeLengths l = lengthsOf(settings);
    const double outlineWidth = l.width + 2.0 * l.frame;
    const double outlineHeight = l.pictureHeight + 2.0 * l.frame;
    // The steps stand on the lower frame, the mark strip above them.
    const double bottom = (outlineHeight - l.frame) / outlineHeight;
    const double top = bottom - l.stepsHeight / outlineHeight;
    WedgeRegion region{l.frame / outlineWidth, (l.frame + l.width) / outlineWidth, top, bottom};
    if (upsideDown)
        region = {1.0 - region.right, 1.0 - region.left, 1.0 - bottom, 1.0 - top};
    return region;
}

double stepsAspect()
{
    const Picture picture = wedgePicture();
    return static_cast<double>(picture.raster.width() - 1) / (kStepRows - 0.5);
}

double outlineAspect(const ReliefSettings& settings)
{
    const WedgeLengths l = lengthsOf(settings);
    return (l.width + 2.0 * l.frame) / (l.pictureHeight + 2.0 * l.frame);
}

ReliefSettings wedgeSettings(const ReliefSettings& settings)
{
    ReliefSettings wedge = settings;
    wedge.shape = ModelShape::Lithophane;
    LithophaneSettings& l = wedge.lithophane;
    l.form = PlateForm::Flat;
    l.pictureInside = false;
    l.light = LightMapping::Linear;
    l.frameWidth = std::max(l.frameWidth, kLeastFrameWidth);
    l.frameThickness = std::max(l.frameThickness.value_or(l.thickest), l.thickest);
    // A photo of the wedge is read by its plain layout.
    l.bandHeight.reset();
    l.cornerRadius = 0.0;
    l.stand = false;
    l.hanger = false;
    return wedge;
}

}  // namespace korvante
