/*
 * Runs the two calibration commands and applies a saved light profile to the options. runWedge
 * writes the test print through the ordinary relief export. runCalibration reads a photo of the
 * printed wedge, prints the fitted figures as name: value lines and, with --profile, saves them.
 * applyLightProfile loads a named profile back into the lithophane settings. Each of them reports
 * its errors on err and returns a result instead of throwing.
 */
#include "cli/calibration.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "cli/error_message.h"
#include "cli/light_profiles.h"
#include "image/load_picture.h"
#include "relief/errors.h"
#include "relief/lithophane/calibration_photo.h"
#include "relief/lithophane/calibration_wedge.h"
#include "writers/export.h"

namespace korvante::cli {

namespace {

// Absolute and normalised, so that messages show the full path.
std::string absolute(const std::string& path)
{
    return std::filesystem::absolute(path).lexically_normal().string();
}

}  // namespace

int runWedge(const CliOptions& options, std::FILE* out, std::FILE* err)
{
    const std::string output = absolute(options.wedgeOutput);
    try {
        const FormatId format = formatForOutputPath(output, options.format);
        // No observer is passed, and the wedge picture and settings come from the wedge functions
        // rather than from an input file.
        const ExportResult result =
            exportRelief(wedgePicture(), wedgeSettings(options.settings), {format, output, output}, nullptr);
        // A cancelled export prints nothing and fails.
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
        // Only the fit and whether the whole wedge was found are kept from the reading.
        const WedgePhotoReading reading = readWedgePhoto(loadPictureFile(photo).raster, options.settings);
        fit = reading.fit;
        frame = reading.wholeWedge;
    } catch (const Error& e) {
        std::fprintf(err, "korvante-cli: %s\n", errorMessage(e, photo).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(err, "korvante-cli: %s: %s\n", photo.c_str(), e.what());
        return 1;
    }
    // The figures are printed before any profile is saved, so they stay on out even when saving
    // fails.
    std::fprintf(out, "transmittance_1mm: %.4f\nlight_level: %.4f\nresidual: %.4f\nsteps_used: %d\n"
                      "cropped_to: %s\n",
                 fit.transmittance, fit.lightLevel, fit.residual, fit.stepsUsed,
                 frame ? "wedge" : "steps");
    // Without --profile the printed measurement is the whole result.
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
        // A missing profile gives an empty result, which is told together with the command that
        // makes one.
        const auto profile = loadLightProfile(path, options.profile);
        if (!profile) {
            std::fprintf(err, "korvante-cli: there is no light profile '%s' in %s; make one with "
                              "--calibrate PHOTO --profile %s\n",
                         options.profile.c_str(), path.c_str(), options.profile.c_str());
            return false;
        }
        // The stored transmittance is held to the range the option itself allows, and true light
        // is switched on, since transmittance matters only with --light true.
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
