#include "relief/lithophane/calibration_photo.h"

#include <cmath>
#include <vector>

#include "relief/lithophane/calibration_wedge.h"

namespace korvante {
namespace {

// How much of the wedge a photo shows, told by its shape: the row of steps
// is far longer for its height than the whole wedge with its frame.
bool showsTheFrame(const HeightRaster& photo, const ReliefSettings& settings)
{
    const double aspect = static_cast<double>(photo.width()) / photo.height();
    return std::abs(std::log(aspect / outlineAspect(settings))) <
           std::abs(std::log(aspect / stepsAspect()));
}

struct Reading {
    int usable = 0;
    double mean = 0.0;
};

Reading readingOf(const std::vector<double>& light)
{
    Reading r;
    for (const double l : light)
        if (l > 0.0) {
            ++r.usable;
            r.mean += l;
        }
    if (r.usable > 0)
        r.mean /= r.usable;
    return r;
}

// The steps of a photo of the whole wedge, either way up: the wrong way the
// region takes in the dark strip above the steps, so the right one shows
// more usable steps or, as many, more light.
std::vector<double> stepsOfTheWedge(const HeightRaster& photo, const ReliefSettings& settings)
{
    std::vector<double> upright = stepLight(photo, kWedgeSteps, stepsInOutline(settings, false));
    std::vector<double> turned = stepLight(photo, kWedgeSteps, stepsInOutline(settings, true));
    const Reading a = readingOf(upright);
    const Reading b = readingOf(turned);
    return b.usable > a.usable || (b.usable == a.usable && b.mean > a.mean) ? turned : upright;
}

}  // namespace

WedgePhotoReading readWedgePhoto(const HeightRaster& photo, const ReliefSettings& settings)
{
    WedgePhotoReading r;
    r.wholeWedge = showsTheFrame(photo, settings);
    r.fit = fitTransmittance(r.wholeWedge ? stepsOfTheWedge(photo, settings) : stepLight(photo, kWedgeSteps),
                             wedgeStepThicknesses(settings.lithophane));
    return r;
}

}  // namespace korvante
