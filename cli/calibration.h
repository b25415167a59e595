#pragma once
// `korvante-cli --calibration-wedge FILE` and `--calibrate PHOTO`: the test
// print of steps, and the transmittance measured from a photo of it.
#include <cstdio>

#include "cli/options.h"

namespace korvante::cli {

// Both return the exit code: 0 done, 1 failed (told on err).
int runWedge(const CliOptions& options, std::FILE* out, std::FILE* err);
int runCalibration(const CliOptions& options, std::FILE* out, std::FILE* err);

// Sets the transmittance and true light of a lithophane from the profile
// --profile names; false (told on err) when it cannot be read or is missing.
bool applyLightProfile(CliOptions& options, std::FILE* err);

}  // namespace korvante::cli
