/*
 * Builds damaged, oversized or unreadable inputs and checks that loadPictureFile throws an
 * ImageError naming the file and the problem. The helpers start from a valid JPEG, BMP or PNG and
 * cut it, rewrite its header or garble its scan. Each table case writes the result to a temporary
 * file and checks the full message as well as the separate path and problem parts. Further tests
 * cover permission errors, folders and relative paths.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <functional>

#include "image/load_picture.h"
#include "picture_fixtures.h"
#include "relief/errors.h"

namespace korvante::test {
namespace {

// 64 x 64 RGB noise from a seeded linear congruential generator, so every run encodes the same
// bytes.
Bytes noisyJpeg()
{
    Bytes samples;
    std::uint32_t state = 12345;
    for (int i = 0; i < 64 * 64 * 3; ++i) {
        state = state * 1103515245u + 12345u;
        samples.push_back(static_cast<std::uint8_t>(state >> 24));
    }
    return encodeJpeg(64, 64, 3, samples, {90, false, false});
}

// Returns the offset of the first FF followed by the marker code, or throws so that a case built
// on a missing marker fails at once.
std::size_t findMarker(const Bytes& b, std::uint8_t marker)
{
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == marker)
            return i;
    throw std::runtime_error("marker not found");
}

Bytes cut(Bytes b, std::size_t keep)
{
    b.resize(keep);
    return b;
}

Bytes jpegAnnouncing(std::uint16_t width, std::uint16_t height)
{
    Bytes b = noisyJpeg();
    // Rewrites the first baseline frame header: height in bytes 5 and 6 and width in bytes 7 and 8
    // after the marker, big-endian. The scan data stays that of the 64 x 64 picture.
    const std::size_t sof = findMarker(b, 0xC0);
    b[sof + 5] = height >> 8;
    b[sof + 6] = height & 0xFF;
    b[sof + 7] = width >> 8;
    b[sof + 8] = width & 0xFF;
    return b;
}

Bytes jpegWithGarbledScan()
{
    Bytes b = noisyJpeg();
    const std::size_t sos = findMarker(b, 0xDA);
    // Starts halfway through the bytes from the scan marker on, and writes 32 restart markers FF
    // D3 over the next 64 bytes.
    const std::size_t middle = sos + (b.size() - sos) / 2;
    for (std::size_t i = middle; i < middle + 64; i += 2) {
        b[i] = 0xFF;
        b[i + 1] = 0xD3;  // restart markers where none are expected
    }
    return b;
}

Bytes twoComponentJpeg()
{
    // An 8 x 8 picture with two components, every sample 100.
    return encodeJpeg(8, 8, 2, Bytes(8 * 8 * 2, 100));
}

Bytes rgbBmp()
{
    RgbRows rows(6, std::vector<Rgb>(7, Rgb{200, 200, 200}));
    return trueColourBmp(24, rows);
}

Bytes rleBmpSample()
{
    return rleBmp(8, {{0, 0, 0}, {255, 255, 255}},
                  {{0, 1, 0, 1, 0, 1}, {1, 1, 1, 0, 0, 0}, {0, 0, 1, 1, 0, 1}, {1, 0, 1, 0, 1, 1}});
}

Bytes pngSample()
{
    return pngHeaderAnnouncing(8, 8);
}

struct ErrorCase {
    const char* name;
    std::function<Bytes()> make;  // empty: no file at all
    const char* problem;
};

class LoadError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LoadError, NamesTheFileAndTheProblem)
{
    const ErrorCase& c = GetParam();
    TempDir folder;
    // With no maker, nothing is written and the path names a file that does not exist.
    const std::string path = c.make ? folder.write("picture", c.make()) : folder.file("missing.bmp");

    try {
        loadPictureFile(path);
        // Reached only when the load returned without throwing.
        FAIL() << "no error for " << c.name;
    } catch (const ImageError& e) {
        const std::string message = e.what();
        // what() must contain both the path and the problem, while problem() holds the problem
        // without the path and path() holds the path alone.
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        // The parts stay apart for the front ends.
        EXPECT_EQ(e.path(), path);
        EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
        EXPECT_EQ(e.problem().find(path), std::string::npos) << e.problem();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadError,
    ::testing::Values(
        ErrorCase{"missing", nullptr, "does not exist"},
        ErrorCase{"empty", [] { return Bytes{}; }, "is empty"},
        ErrorCase{"text", [] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; },
                  "not a BMP, JPEG, PNG or TIFF picture nor an ESRI ASCII grid"},
        ErrorCase{"jpeg_cut_in_the_scan",
                  [] { const Bytes b = noisyJpeg(); return cut(b, b.size() / 2); },
                  "Premature end of JPEG file"},
        ErrorCase{"jpeg_cut_before_the_scan",
                  [] { const Bytes b = noisyJpeg(); return cut(b, findMarker(b, 0xDA)); },
                  "Premature end of JPEG file"},
        ErrorCase{"jpeg_without_end_marker",
                  [] { const Bytes b = noisyJpeg(); return cut(b, b.size() - 2); },
                  "Premature end of JPEG file"},
        ErrorCase{"jpeg_garbled_scan", jpegWithGarbledScan, "Corrupt JPEG data"},
        ErrorCase{"jpeg_signature_only", [] { return Bytes{0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02}; },
                  "JPEG data cannot be decoded"},
        ErrorCase{"jpeg_two_components", twoComponentJpeg, "unknown colour space"},
        ErrorCase{"jpeg_too_large", [] { return jpegAnnouncing(60000, 60000); }, "too large"},
        ErrorCase{"bmp_cut_in_the_pixels",
                  [] { const Bytes b = rgbBmp(); return cut(b, b.size() - 10); }, "truncated"},
        ErrorCase{"bmp_cut_in_the_header", [] { return cut(rgbBmp(), 20); }, "truncated"},
        ErrorCase{"bmp_rle_cut_in_the_runs",
                  [] { const Bytes b = rleBmpSample(); return cut(b, b.size() - 8); }, "truncated"},
        ErrorCase{"bmp_too_wide", [] { return bmpHeaderOnly(100000, 10); }, "too large"},
        ErrorCase{"bmp_too_many_pixels", [] { return bmpHeaderOnly(40000, -40000); }, "too large"},
        ErrorCase{"bmp_negative_width", [] { return bmpHeaderOnly(-5, 5); }, "impossible size"},
        ErrorCase{"png_cut_in_the_data",
                  [] { const Bytes b = pngSample(); return cut(b, b.size() - 20); }, "cannot be decoded"},
        ErrorCase{"png_too_large", [] { return pngHeaderAnnouncing(60000, 60000); }, "too large"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading is refused by the system: its reason travels with the error.
TEST(LoadErrorUnreadable, CarriesTheSystemsReason)
{
    TempDir folder;
    const std::string path = folder.write("locked.bmp", rgbBmp());
    // perms::none removes every right. If fopen still succeeds, the runner ignores permissions and
    // the test is skipped.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    if (std::FILE* probe = std::fopen(path.c_str(), "rb")) {
        std::fclose(probe);
        GTEST_SKIP() << "running with the right to read any file";
    }
    try {
        loadPictureFile(path);
        FAIL() << "no error";
    } catch (const ImageError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(e.problem(), "the file cannot be opened");
        EXPECT_EQ(e.systemError(), std::errc::permission_denied);
        // The full message joins the path, the problem and, in parentheses, the system's text for
        // the error code.
        EXPECT_EQ(std::string(e.what()), "Cannot read the picture \"" + path +
                                             "\": the file cannot be opened (Permission denied).");
    }
}

TEST(LoadErrorFolder, AFolderIsNoPicture)
{
    TempDir folder;
    const std::string path = folder.file("pictures.bmp");
    // A folder named like a BMP must be reported as a folder, with its path.
    std::filesystem::create_directory(path);

    try {
        loadPictureFile(path);
        FAIL() << "no error";
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("folder"), std::string::npos) << e.what();
    }
}

TEST(LoadErrorRelativePath, TheMessageNamesTheAbsolutePath)
{
    TempDir folder;
    // Four bytes starting with BM; if no error were thrown, message would stay empty and the check
    // below would fail.
    folder.write("relative.bmp", Bytes{'B', 'M', 1, 2});
    const std::filesystem::path before = std::filesystem::current_path();
    // The working directory moves to the folder so the load gets only the bare name, yet the
    // message must hold the absolute path.
    std::filesystem::current_path(std::filesystem::path(folder.file("relative.bmp")).parent_path());
    std::string message;
    try {
        loadPictureFile("relative.bmp");
    } catch (const ImageError& e) {
        message = e.what();
    }
    // Restored before the check, so later tests run in the original directory.
    std::filesystem::current_path(before);
    EXPECT_NE(message.find(folder.file("relative.bmp")), std::string::npos) << message;
}

}  // namespace
}  // namespace korvante::test
