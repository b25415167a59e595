#include "cli/calibration.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "cli/error_message.h"
#include "cli/light_profiles.h"
#include "image/load_picture.h"
#include "relief/errors.h"
#include "relief/lithophane/calibration_fit.h"
#include "relief/lithophane/calibration_wedge.h"
#include "writers/export.h"

namespace korvante::cli {

namespace {

std::string absolute(const std::string& path)
{
    return std::filesystem::absolute(path).lexically_normal().string();
}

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

int runWedge(const CliOptions& options, std::FILE* out, std::FILE* err)
{
    const std::string output = absolute(options.wedgeOutput);
    try {
        const FormatId format = formatForOutputPath(output, options.format);
        const ExportResult result =
            exportRelief(wedgePicture(), wedgeSettings(options.settings), {format, output, output}, nullptr);
        if (result.cancelled)
            return 1;
        std::fprintf(out, "%sFile %s saved as a calibration wedge of %d steps, %s to %s %s\n",
                     outputFormat(format).statusPrefix, output.c_str(), kWedgeSteps,
                     numberText(options.settings.lithophane.thinnest).c_str(),
                     numberText(options.settings.lithophane.thickest).c_str(),
                     unitName(options.settings.unit));
        return 0;
    } catch (const Error& e) {
        std::fprintf(err, "korvante-cli: %s\n", errorMessage(e, output).c_str());
    } catch (const std::exception& e) {
        std::fprintf(err, "korvante-cli: %s: %s\n", output.c_str(), e.what());
    }
    return 1;
}

int runCalibration(const CliOptions& options, std::FILE* out, std::FILE* err)
{
    const std::string photo = absolute(options.photo);
    CalibrationFit fit;
    bool frame = false;
    try {
        const Picture picture = loadPictureFile(photo);
        frame = showsTheFrame(picture.raster, options.settings);
        fit = fitTransmittance(frame ? stepsOfTheWedge(picture.raster, options.settings)
                                     : stepLight(picture.raster, kWedgeSteps),
                               wedgeStepThicknesses(options.settings.lithophane));
    } catch (const Error& e) {
        std::fprintf(err, "korvante-cli: %s\n", errorMessage(e, photo).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(err, "korvante-cli: %s: %s\n", photo.c_str(), e.what());
        return 1;
    }
    std::fprintf(out, "transmittance_1mm: %.4f\nlight_level: %.4f\nresidual: %.4f\nsteps_used: %d\n"
                      "cropped_to: %s\n",
                 fit.transmittance, fit.lightLevel, fit.residual, fit.stepsUsed,
                 frame ? "wedge" : "steps");
    if (options.profile.empty())
        return 0;
    try {
        const std::string path = lightProfilesPath();
        saveLightProfile(path, options.profile, {fit.transmittance, fit.lightLevel});
        std::fprintf(out, "profile: %s saved in %s\n", options.profile.c_str(), path.c_str());
        return 0;
    } catch (const Error& e) {
        std::fprintf(err, "korvante-cli: %s\n", errorMessage(e, {}).c_str());
    } catch (const std::exception& e) {
        std::fprintf(err, "korvante-cli: cannot save the light profile: %s\n", e.what());
    }
    return 1;
}

bool applyLightProfile(CliOptions& options, std::FILE* err)
{
    if (options.profile.empty())
        return true;
    try {
        const std::string path = lightProfilesPath();
        const auto profile = loadLightProfile(path, options.profile);
        if (!profile) {
            std::fprintf(err, "korvante-cli: there is no light profile '%s' in %s; make one with "
                              "--calibrate PHOTO --profile %s\n",
                         options.profile.c_str(), path.c_str(), options.profile.c_str());
            return false;
        }
        options.settings.lithophane.transmittance =
            std::clamp(profile->transmittance, kTransmittanceRange.min, kTransmittanceRange.max);
        options.settings.lithophane.light = LightMapping::True;
        return true;
    } catch (const std::exception& e) {
        std::fprintf(err, "korvante-cli: %s\n", e.what());
        return false;
    }
}

}  // namespace korvante::cli
