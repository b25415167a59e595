// korvante-cli --calibration-wedge and --calibrate: the printed wedge is a
// closed solid with its steps at the thicknesses the photo is measured
// against; made-up photos of it give back the material's transmittance;
// photos with too little to measure are refused naming the file; a saved
// profile shapes a later lithophane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "calibration_photos.h"
#include "cli_process.h"
#include "fixtures.h"
#include "model_files.h"
#include "support/scoped_env.h"

namespace korvante::clitest {
namespace {

// These must match the strings in wedgeArgs, so the photos and the CLI describe the same wedge.
constexpr double kThinnest = 0.6;
constexpr double kThickest = 3.0;

std::vector<std::string> wedgeArgs()
{
    return {"--thinnest", "0.6", "--thickest", "3"};
}

// The value of a "name: value" line of the calibration's output, NaN if none.
double field(const std::string& out, const std::string& name)
{
    // Finds the first occurrence of "name: " anywhere in the output.
    const auto at = out.find(name + ": ");
    if (at == std::string::npos)
        return std::nan("");
    // strtod parses from just past ": ". Text that does not start with a number gives 0, not NaN.
    return std::strtod(out.c_str() + at + name.size() + 2, nullptr);
}

// Writes the ten-step photo into dir under name, then runs --calibrate on it with dir as the
// working directory, so name stays relative.
CliRun calibrate(const TempDir& dir, const WedgePhoto& photo, const std::string& name,
                 const std::vector<std::string>& more = {})
{
    writeWedgePhoto(dir / name, photo, wedgeThicknesses(kThinnest, kThickest));
    std::vector<std::string> args = wedgeArgs();
    args.insert(args.end(), {"--calibrate", name});
    args.insert(args.end(), more.begin(), more.end());
    return runCli(args, dir.path());
}

TEST(CliCalibration, PhotosOfTheWedgeGiveBackTheTransmittanceWithinFivePercent)
{
    struct Case {
        const char* name;
        WedgePhoto photo;
        int stepsUsed;
        double largestResidual;
    };
    // Photo fields in order are transmittance, lightLevel, noise, gradientAcross, gradientUp and
    // mirrored. In the burnt-out case 2.6 * 0.3^0.6 = 1.26 clips while 2.6 * 0.3^0.8667 = 0.92
    // does not, so 9 steps remain. The dim lamp's thickest step passes only 0.15 * 0.7^3 = 0.051.
    const Case cases[] = {
        {"0.3 clean", {0.3, 0.9, 0.0, 0.0, 0.0, false}, 10, 0.02},
        {"0.5 clean", {0.5, 0.9, 0.0, 0.0, 0.0, false}, 10, 0.02},
        {"0.7 clean", {0.7, 0.9, 0.0, 0.0, 0.0, false}, 10, 0.02},
        {"0.3 noisy, uneven lamp", {0.3, 0.8, 0.03, 0.03, 0.3, false}, 10, 0.05},
        {"0.5 noisy, uneven lamp", {0.5, 0.8, 0.03, 0.03, 0.3, false}, 10, 0.05},
        {"0.7 noisy, uneven lamp", {0.7, 0.8, 0.03, -0.03, 0.3, false}, 10, 0.05},
        {"0.5 very noisy", {0.5, 0.7, 0.06, 0.0, 0.2, false}, 10, 0.1},
        {"0.5 from the back", {0.5, 0.8, 0.02, 0.02, 0.2, true}, 10, 0.05},
        {"0.3 thinnest step burnt out", {0.3, 2.6, 0.01, 0.0, 0.0, false}, 9, 0.05},
        {"0.7 dim lamp", {0.7, 0.15, 0.01, 0.0, 0.1, false}, 10, 0.05},
    };
    // Every case is written both as PNG and as BMP.
    for (const Case& c : cases)
        for (const char* file : {"wedge.png", "wedge.bmp"}) {
            SCOPED_TRACE(std::string(c.name) + " / " + file);
            TempDir dir;
            const CliRun run = calibrate(dir, c.photo, file);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            // The tolerance is relative, for example 0.3 plus or minus 0.015.
            EXPECT_NEAR(field(run.out, "transmittance_1mm"), c.photo.transmittance,
                        0.05 * c.photo.transmittance)
                << run.out;
            EXPECT_NEAR(field(run.out, "light_level"), c.photo.lightLevel, 0.1 * c.photo.lightLevel)
                << run.out;
            EXPECT_EQ(field(run.out, "steps_used"), c.stepsUsed) << run.out;
            const double residual = field(run.out, "residual");
            EXPECT_GE(residual, 0.0) << run.out;
            EXPECT_LT(residual, c.largestResidual) << run.out;
            // A photo of bare steps has no frame, so the CLI must report that it cropped to the
            // steps.
            EXPECT_NE(run.out.find("cropped_to: steps"), std::string::npos) << run.out;
        }
}

// Photos of the printed wedge itself, cropped to its frame's outer edge,
// rendered from the file --calibration-wedge wrote: the steps are found
// inside the frame whichever way up and round the photo shows them.
TEST(CliCalibration, APhotoOfTheWholeWedgeIsMeasuredInsideItsFrame)
{
    struct Case {
        const char* name;
        std::vector<std::string> size;
        WedgePhoto photo;
    };
    // An empty size list keeps the CLI's default width. The last field, turned, is set here,
    // unlike in the step photos.
    const Case cases[] = {
        {"0.3 upright", {}, {0.3, 0.9, 0.02, 0.03, 0.2, false, false}},
        {"0.5 turned", {}, {0.5, 0.9, 0.02, 0.03, 0.2, false, true}},
        {"0.7 from the back", {}, {0.7, 0.8, 0.02, 0.0, 0.2, true, false}},
        {"0.5 wide, broad frame", {"--width", "160", "--frame-width", "9"},
         {0.5, 0.8, 0.02, 0.03, 0.0, false, false}},
        {"0.3 narrow, from the back and turned", {"--width", "60"}, {0.3, 0.9, 0.02, 0.0, 0.2, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> args = wedgeArgs();
        args.insert(args.end(), c.size.begin(), c.size.end());
        // The wedge run takes the same thickness and size options as the later --calibrate run, so
        // both see one geometry.
        std::vector<std::string> wedge = args;
        wedge.insert(wedge.end(), {"--calibration-wedge", "wedge.stl"});
        const CliRun print = runCli(wedge, dir.path());
        ASSERT_EQ(print.exitCode, 0) << print.err;
        // The rendering uses 0.25 plate units per pixel.
        writePlatePhoto(dir / "photo.png", c.photo, readStl(readBytes(dir / "wedge.stl")), 0.25);

        args.insert(args.end(), {"--calibrate", "photo.png"});
        const CliRun run = runCli(args, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // "wedge" means the frame was found, unlike the "steps" crop of bare step photos.
        EXPECT_NE(run.out.find("cropped_to: wedge"), std::string::npos) << run.out;
        EXPECT_NEAR(field(run.out, "transmittance_1mm"), c.photo.transmittance,
                    0.05 * c.photo.transmittance)
            << run.out;
        EXPECT_EQ(field(run.out, "steps_used"), 10) << run.out;
    }
}

TEST(CliCalibration, PhotosWithTooLittleToMeasureAreRefusedNamingTheFile)
{
    // The gray of each of the ten steps, 30 pixels wide each.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> steps;
        const char* problem;
    };
    // In "two steps left", four white and four black steps leave only the 180 and 120 steps
    // measurable.
    const Case cases[] = {
        {"all white", std::vector<std::uint8_t>(10, 255), "only 0 of the wedge's 10 steps"},
        {"all black", std::vector<std::uint8_t>(10, 0), "only 0 of the wedge's 10 steps"},
        {"two steps left", {255, 255, 255, 255, 180, 120, 0, 0, 0, 0}, "only 2 of the wedge's 10 steps"},
        {"the same light through every step", std::vector<std::uint8_t>(10, 128),
         "do not grow darker"},
        {"a bright middle", {60, 80, 120, 200, 240, 240, 200, 120, 80, 60}, "do not grow darker"},
    };
    for (const Case& c : cases)
        for (const char* file : {"bad.png", "bad.bmp"}) {
            SCOPED_TRACE(std::string(c.name) + " / " + file);
            TempDir dir;
            // 300 by 40 pixels, with each 30-column band taking one case gray.
            writeGrayPicture(dir / file, 300, 40,
                             [&](int x, int) { return c.steps[static_cast<std::size_t>(x / 30)]; });
            std::vector<std::string> args = wedgeArgs();
            args.insert(args.end(), {"--calibrate", file});
            const CliRun run = runCli(args, dir.path());
            // An unmeasurable photo gives exit code 1, unlike the usage errors that give 2.
            EXPECT_EQ(run.exitCode, 1);
            // The message must name the full path, dir / file.
            EXPECT_NE(run.err.find(dir / file), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
            EXPECT_EQ(run.out.find("transmittance_1mm"), std::string::npos) << run.out;
        }
}

// The top of the wedge read back: every vertex of the flat plate's front
// over the middle of a step stands at that step's thickness, and the window
// in the frame lies over the thinnest step only.
TEST(CliCalibration, TheWedgeIsOneClosedSolidWithItsStepsAtTheirThicknesses)
{
    // These must agree with the --width and --frame-width values passed below.
    constexpr double kWidth = 100.0;
    constexpr double kFrame = 6.0;
    const std::vector<double> thickness = wedgeThicknesses(kThinnest, kThickest);
    for (const char* file : {"wedge.stl", "wedge.obj", "wedge.3mf"}) {
        SCOPED_TRACE(file);
        TempDir dir;
        std::vector<std::string> args = wedgeArgs();
        args.insert(args.end(), {"--width", "100", "--frame-width", "6", "--calibration-wedge", file});
        const CliRun run = runCli(args, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(dir / file), std::string::npos) << run.out;

        const CliRun check = runCli({"--check", file}, dir.path());
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        EXPECT_EQ(checkField(check.out, "watertight"), "yes") << check.out;
        EXPECT_EQ(checkField(check.out, "shells"), "1") << check.out;
        // A 3MF file is only checked with --check, and its vertices are not read back.
        if (std::string(file) == "wedge.3mf")
            continue;

        std::vector<std::array<double, 3>> points;
        const std::string bytes = readBytes(dir / file);
        if (std::string(file) == "wedge.obj")
            points = objVertices(bytes);
        else
            for (const StlTriangle& t : readStl(bytes))
                points.insert(points.end(), t.begin(), t.end());
        // The test assumes the steps start at x = kFrame and are 10 wide each. For example, x = 41
        // gives s = 35, which is step 3 at 0.5 within it.
        const double stepWidth = kWidth / 10.0;
        std::vector<int> seen(10, 0);
        // Both minima start at kThickest, so they fall only when a lower vertex is seen.
        double windowLow = kThickest;
        double beyondWindowLow = kThickest;
        for (const auto& p : points) {
            if (p[2] < 0.01)
                continue;  // the back
            const double s = p[0] - kFrame;
            const int step = static_cast<int>(std::floor(s / stepWidth));
            const double within = s / stepWidth - step;
            // Only the middle 30 to 70 percent of each step is kept, away from the walls where it
            // meets its neighbours.
            if (step < 0 || step > 9 || within < 0.3 || within > 0.7)
                continue;
            // The band from kFrame + 1 to kFrame + 8 holds the steps. Beyond kFrame + 11 lies the
            // window strip, where only step 0 may dip to kThinnest.
            if (p[1] > kFrame + 1.0 && p[1] < kFrame + 8.0) {
                EXPECT_NEAR(p[2], thickness[static_cast<std::size_t>(step)], 1e-3)
                    << "step " << step << " at " << p[0] << ", " << p[1];
                ++seen[static_cast<std::size_t>(step)];
            } else if (p[1] > kFrame + 11.0) {
                double& low = step == 0 ? windowLow : beyondWindowLow;
                low = std::min(low, p[2]);
            }
        }
        // Every step must have been checked through at least one vertex.
        for (int step = 0; step < 10; ++step)
            EXPECT_GT(seen[static_cast<std::size_t>(step)], 0) << "step " << step;
        EXPECT_NEAR(windowLow, kThinnest, 1e-3);
        EXPECT_NEAR(beyondWindowLow, kThickest, 1e-3);
    }
}

TEST(CliCalibration, TheWedgeNeedsAFormatThatHoldsAMeshAndTwoThicknesses)
{
    TempDir dir;
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--calibration-wedge", "wedge.igs"}, "IGES does not hold"},
        {{"--calibration-wedge", "wedge.xyz"}, "cannot tell the format"},
        {{"--thinnest", "2", "--thickest", "2", "--calibration-wedge", "w.stl"}, "--thickest above"},
        {{"--calibration-wedge", "w.stl", "picture.png"}, "takes no input picture"},
        {{"--calibration-wedge", "w.stl", "--profile", "pla"}, "use it with --calibrate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const CliRun run = runCli(c.args, dir.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // None of the refused runs leaves any file in dir.
    EXPECT_EQ(dir.listing(), "");
}

// The thickness of a plain gray plate printed with true light and T1.
double trueLightThickness(double gray, double t1)
{
    // Decodes sRGB gray to linear light, for example 128 gives about 0.216.
    const double g = gray / 255.0;
    const double linear = g <= 0.04045 ? g / 12.92 : std::pow((g + 0.055) / 1.055, 2.4);
    const double dark = std::pow(t1, kThickest);
    const double bright = std::pow(t1, kThinnest);
    // Maps the linear value onto the light range between the thickest and thinnest steps, then
    // takes the log base t1. For t1 = 0.5 the light is 0.125 + 0.216 * 0.535 = 0.241, giving a
    // thickness of 2.05.
    return std::log(dark + linear * (bright - dark)) / std::log(t1);
}

// A uniform picture with no frame makes a flat plate, whose highest vertex is the thickness chosen
// for that gray. The value stays at 0 if the mesh has no triangles.
double plateThickness(const TempDir& dir, const std::vector<std::string>& light, const std::string& out)
{
    std::vector<std::string> args = {"--lithophane", "--thinnest", "0.6", "--thickest", "3",
                                     "--frame-width", "0", "gray.png", "-o", out};
    args.insert(args.end(), light.begin(), light.end());
    const CliRun run = runCli(args, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    double top = 0.0;
    for (const StlTriangle& t : readStl(readBytes(dir / out)))
        for (const auto& p : t)
            top = std::max(top, p[2]);
    return top;
}

TEST(CliCalibration, ASavedProfileSetsTheTransmittanceOfALaterLithophane)
{
    TempDir dir;
    // Pointing XDG_CONFIG_HOME into dir puts the profile file at
    // dir/config/KORVANTE/light-profiles.txt.
    const test::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").c_str());
    writeGrayPicture(dir / "gray.png", 3, 3, [](int, int) { return std::uint8_t{128}; });

    double fitted[2] = {0.0, 0.0};
    // These names, with a hyphen, an underscore and an inner dot, are accepted, unlike those
    // refused in the next test.
    const char* names[2] = {"glass-pla", "thick_white.petg"};
    const double materials[2] = {0.3, 0.7};
    for (int i = 0; i < 2; ++i) {
        const CliRun run = calibrate(dir, {materials[i], 0.9, 0.01, 0.0, 0.1, false}, "w.png",
                                     {"--profile", names[i]});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(dir / "config/KORVANTE/light-profiles.txt"), std::string::npos) << run.out;
        // The fitted value, not the true one, is what the profile holds, which is why it is
        // compared to within 1e-4 below.
        fitted[i] = field(run.out, "transmittance_1mm");
    }
    // Saving one again replaces its line and keeps the other.
    const CliRun again = calibrate(dir, {0.3, 0.9, 0.01, 0.0, 0.1, false}, "w.png", {"--profile", names[0]});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const std::string profiles = readBytes(dir / "config/KORVANTE/light-profiles.txt");
    // Two lines, one per profile, show that re-saving glass-pla replaced its line rather than
    // adding one.
    EXPECT_EQ(std::count(profiles.begin(), profiles.end(), '\n'), 2) << profiles;
    EXPECT_EQ(listFolder(dir / "config/KORVANTE"), "light-profiles.txt");

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        const double withProfile = plateThickness(dir, {"--profile", names[i]}, "p.stl");
        EXPECT_NEAR(withProfile, trueLightThickness(128, fitted[i]), 1e-4);
        // The true material is matched only loosely, since the fit itself has a 5 percent
        // tolerance.
        EXPECT_NEAR(withProfile, trueLightThickness(128, materials[i]), 0.05);
    }
    // The profiles for 0.3 and 0.7 give about 1.72 and 2.28 for gray 128, so a difference above
    // 0.1 shows each profile is really used.
    EXPECT_GT(std::abs(plateThickness(dir, {"--profile", names[0]}, "a.stl") -
                       plateThickness(dir, {"--profile", names[1]}, "b.stl")),
              0.1);
}

TEST(CliCalibration, ProfileNamesAndMissingProfilesAreRefused)
{
    TempDir dir;
    const test::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").c_str());
    writeGrayPicture(dir / "gray.png", 3, 3, [](int, int) { return std::uint8_t{128}; });
    // Names with a path separator, a leading dot, a space, or no characters at all are usage
    // errors.
    for (const char* name : {"../x", "a/b", "a\\b", ".hidden", "two words", ""}) {
        SCOPED_TRACE(name);
        const CliRun run = runCli({"--lithophane", "--profile", name, "gray.png", "-o", "p.stl"}, dir.path());
        EXPECT_EQ(run.exitCode, 2) << run.err;
    }
    const CliRun missing = runCli({"--lithophane", "--profile", "nylon", "gray.png", "-o", "p.stl"}, dir.path());
    // A well-formed name with no saved profile is a run failure, exit code 1, not a usage error.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no light profile 'nylon'"), std::string::npos) << missing.err;
    // --profile and --transmittance together conflict.
    const CliRun both = runCli({"--lithophane", "--profile", "nylon", "--transmittance", "0.4",
                                "gray.png", "-o", "p.stl"}, dir.path());
    EXPECT_EQ(both.exitCode, 2) << both.err;
    // --profile without --lithophane is refused.
    const CliRun relief = runCli({"--profile", "nylon", "gray.png", "-o", "p.stl"}, dir.path());
    EXPECT_EQ(relief.exitCode, 2) << relief.err;
    // Only gray.png remains, so no refused run wrote p.stl or created the config folder.
    EXPECT_EQ(dir.listing(), "gray.png\n");
}

}  // namespace
}  // namespace korvante::clitest
