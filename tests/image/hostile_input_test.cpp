// Files made to hurt the intake: run-length codes that skip pixels, chunks
// that claim more than the file holds, JPEGs whose data ends early, kinds of
// BMP no reader here decodes, and inputs that are no regular file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "image/load_picture.h"
#include "picture_fixtures.h"
#include "refusal_checks.h"
#include "relief/errors.h"

namespace korvante::test {
namespace {

// Runs the load and returns the error's problem with its reason, or "no error" when the load
// returns normally; exceptions other than ImageError pass through to the test.
std::string problemOf(const std::function<void()>& load)
{
    try {
        load();
    } catch (const ImageError& e) {
        return e.problemWithReason();
    }
    return "no error";
}

// Decodes the bytes in memory under the name "hostile", so no file is written.
std::string decodeProblem(const Bytes& bytes)
{
    return problemOf([&] { decodePicture(bytes, "hostile"); });
}

// ---- run-length bitmaps that skip pixels ----------------------------------

const std::vector<Rgb> kTwoColours = {{10, 20, 30}, {200, 200, 200}};  // grays 20, 200

struct SkipCase {
    const char* name;
    int bits;
    Bytes stream;       // rows stored bottom first
    IndexRows indices;  // what the picture shows, top row first
};

class RleSkips : public ::testing::TestWithParam<SkipCase> {};

// Index 0 of kTwoColours is gray 20 and index 1 is gray 200, so each expected index maps to one of
// these two; any pixel the stream never writes must read as 20.
TEST_P(RleSkips, SkippedPixelsTakePaletteIndexZero)
{
    const SkipCase& c = GetParam();
    // Width and height come from the expected rows and go into the header; the stream need not
    // fill them.
    const int width = static_cast<int>(c.indices.front().size());
    const int height = static_cast<int>(c.indices.size());
    const Bytes bmp = rleBmpWithStream(c.bits, kTwoColours, width, height, c.stream);

    const Picture picture = decodePicture(bmp, "skips.bmp");

    ASSERT_EQ(picture.raster.width(), width);
    ASSERT_EQ(picture.raster.height(), height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(picture.raster.at(x, y), c.indices[y][x] == 0 ? 20 : 200) << x << "," << y;
    EXPECT_EQ(picture.minGray, 20);
    EXPECT_EQ(picture.maxGray, 200);
}

// Streams use the BMP run-length codes: a count and an index paint that many pixels, 0 0 ends a
// line, 0 1 ends the bitmap and 0 2 dx dy moves right dx and up dy. In "delta", one pixel lands at
// x 0 of the bottom row and the move goes to x 3 one row up, where one pixel is painted. The end
// of line then moves to the top row, and 4 1 fills it. In RLE4 the byte 0x11 holds two 4-bit
// indices, both 1, used in turn for the three pixels.
INSTANTIATE_TEST_SUITE_P(
    Streams, RleSkips,
    ::testing::Values(
        // bottom row: two pixels, then end of line
        SkipCase{"end_of_line_early", 8,
                 {2, 1, 0, 0, /**/ 4, 1, 0, 0, /**/ 4, 1, 0, 1},
                 {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 0}}},
        // one pixel, then a move two right and one up, one pixel, end
        SkipCase{"delta", 8,
                 {1, 1, 0, 2, 2, 1, 1, 1, 0, 0, /**/ 4, 1, 0, 1},
                 {{1, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}}},
        SkipCase{"end_of_bitmap_early", 8, {4, 1, 0, 1},
                 {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}}},
        SkipCase{"rle4_end_of_bitmap_early", 4, {3, 0x11, 0, 0, /**/ 0, 1},
                 {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RleSkipsAgain, TheSameFileGivesTheSamePictureEveryTime)
{
    // The stream is only the end-of-bitmap code, so all 300 x 200 pixels are skipped. Three
    // further decodes must match the first one pixel for pixel, and the middle pixel reads gray
    // 20.
    const Bytes bmp = rleBmpWithStream(8, kTwoColours, 300, 200, {0, 1});
    const Picture first = decodePicture(bmp, "a.bmp");
    for (int run = 0; run < 3; ++run) {
        const Picture again = decodePicture(bmp, "a.bmp");
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(again.raster.at(x, y), first.raster.at(x, y));
    }
    EXPECT_EQ(first.raster.at(150, 100), 20);
}

// ---- BMP kinds no reader here decodes --------------------------------------

Bytes bmpWith(std::uint16_t bits, std::uint32_t compression)
{
    // A 24-bit 4 x 4 BMP with a patched header: bytes 28 and 29 hold the bits per pixel and bytes
    // 30 to 33 the compression, both little-endian. The pixel data stays 24-bit, so the refusal
    // has to come from the header.
    Bytes b = trueColourBmp(24, RgbRows(4, std::vector<Rgb>(4, Rgb{1, 2, 3})));
    b[28] = bits & 0xFF;
    b[29] = bits >> 8;
    for (int i = 0; i < 4; ++i)
        b[30 + i] = (compression >> (8 * i)) & 0xFF;
    return b;
}

struct UnsupportedCase {
    const char* name;
    std::uint16_t bits;
    std::uint32_t compression;
    const char* problem;
};

class UnsupportedBmp : public ::testing::TestWithParam<UnsupportedCase> {};

TEST_P(UnsupportedBmp, SaysWhatIsNotSupported)
{
    const UnsupportedCase& c = GetParam();
    EXPECT_EQ(decodeProblem(bmpWith(c.bits, c.compression)), c.problem);
}

// Compression 4 and 5 are the BMP codes for embedded JPEG and PNG data, as the expected messages
// say.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnsupportedBmp,
    ::testing::Values(
        UnsupportedCase{"two_bits", 2, 0,
                        "BMP pictures with 2 bits a pixel are not supported (only 1, 4, 8, 16, 24 "
                        "and 32)"},
        UnsupportedCase{"forty_eight_bits", 48, 0,
                        "BMP pictures with 48 bits a pixel are not supported (only 1, 4, 8, 16, "
                        "24 and 32)"},
        UnsupportedCase{"sixty_four_bits", 64, 0,
                        "BMP pictures with 64 bits a pixel are not supported (only 1, 4, 8, 16, "
                        "24 and 32)"},
        UnsupportedCase{"jpeg_inside", 24, 4, "JPEG-compressed BMP pictures are not supported"},
        UnsupportedCase{"png_inside", 24, 5, "PNG-compressed BMP pictures are not supported"}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt refuses run-length pictures above its own size limit with "Unknown
// error"; they are decoded here, so only our limits apply.
TEST(RleLarge, APictureOverQtsLimitLoads)
{
    // 12000 x 12000 is 144 million pixels, and the stream ends at once, so all of them are skipped
    // and the far corner reads gray 20.
    const Bytes bmp = rleBmpWithStream(8, kTwoColours, 12000, 12000, {0, 1});
    const Picture picture = decodePicture(bmp, "large.bmp");
    EXPECT_EQ(picture.raster.width(), 12000);
    EXPECT_EQ(picture.raster.at(11999, 11999), 20);
}

// ---- PNG chunks -------------------------------------------------------------

Bytes smallPng() { return encodePng(8, 8, {PNG_COLOR_TYPE_GRAY, 8}); }

class PngChunkBomb : public ::testing::TestWithParam<const char*> {};

TEST_P(PngChunkBomb, AChunkLongerThanTheFileIsRefusedBeforeAllocation)
{
    // The inserted chunk holds three data bytes but states a length of 0x7FFFFFFF, the largest a
    // PNG chunk may declare; the message must quote that length and the chunk type.
    const Bytes png = withPngChunk(smallPng(), GetParam(), {'k', 0, 'v'}, 0x7FFFFFFF);
    EXPECT_EQ(decodeProblem(png), std::string("the PNG data cannot be decoded (its chunk \"") +
                                      GetParam() +
                                      "\" claims 2147483647 bytes, more than the file holds: the "
                                      "file is cut short or damaged)");
}

// The types cover the three text chunks, the suggested palette, the ICC profile and the image
// data.
INSTANTIATE_TEST_SUITE_P(Chunks, PngChunkBomb,
                         ::testing::Values("tEXt", "zTXt", "iTXt", "sPLT", "iCCP", "IDAT"));

// A compressed text of 64 MB in a small file: skipped unread.
TEST(PngCompressedText, IsNotInflated)
{
    // 64 MiB of zeros shrink to a small zlib stream at level 9; compress2 gets a buffer of
    // compressBound bytes and reports the size it used.
    const Bytes zeros(64 * 1024 * 1024, 0);
    uLongf size = compressBound(zeros.size());
    Bytes packed(size);
    ASSERT_EQ(compress2(packed.data(), &size, zeros.data(), zeros.size(), 9), Z_OK);
    packed.resize(size);
    // zTXt data is a keyword, a zero separator and a compression-method byte (0 for zlib),
    // followed by the compressed text.
    Bytes data{'k', 0, 0};  // keyword, separator, compression method
    data.insert(data.end(), packed.begin(), packed.end());

    const Picture picture = decodePicture(withPngChunk(smallPng(), "zTXt", data), "text.png");
    EXPECT_EQ(picture.raster.width(), 8);
}

// libpng's messages are ours to word: nothing of them reaches stderr.
TEST(PngMessages, LibpngPrintsNothing)
{
    // The capture starts before any decode, so anything libpng prints during both loads lands in
    // it.
    const StderrCapture capture;
    const Bytes png = smallPng();
    Bytes badText = withPngChunk(png, "tEXt", {'k', 0, 'v'});
    // Eight signature bytes and the 25-byte IHDR chunk come first, and 8 more skip the inserted
    // chunk's length and type. The flip therefore hits its first data byte and breaks only its
    // CRC.
    badText[8 + 25 + 8] ^= 0xFF;  // the text chunk's data after IHDR: a CRC warning
    Bytes badImage = png;
    const std::string text(png.begin(), png.end());
    // find gives the offset of the IDAT type. Four more bytes reach its data, and 2 beyond that
    // the byte lies in the compressed stream after its two-byte zlib header.
    badImage[text.find("IDAT") + 6] ^= 0xFF;  // an error inside libpng
    const std::string damaged = decodeProblem(badImage);
    const std::string crc = decodeProblem(badText);

    EXPECT_NE(damaged.find("the PNG data cannot be decoded"), std::string::npos) << damaged;
    // A bad CRC in the text chunk is tolerated and the picture loads, while the damaged image data
    // is refused as undecodable.
    EXPECT_EQ(crc, "no error");
    EXPECT_EQ(capture.written(), "");
}

// ---- JPEG data that ends early ------------------------------------------------

Bytes noise(int width, int height, int components, int flatRowsAtBottom = 0)
{
    Bytes samples;
    // A linear congruential generator with a fixed seed supplies the top byte of its state, so
    // every run encodes the same picture; the last flatRowsAtBottom rows are white (255).
    std::uint32_t state = 99;
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * components; ++i) {
            state = state * 1103515245u + 12345u;
            samples.push_back(y >= height - flatRowsAtBottom ? 255 : static_cast<std::uint8_t>(state >> 24));
        }
    return samples;
}

Bytes cutWithEndMarker(const Bytes& jpeg, double keep)
{
    // Keeps the given fraction of the bytes, rounded down, and appends the end-of-image marker FF
    // D9. The file thus looks finished while its scan data stops early.
    Bytes b(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * keep));
    b.push_back(0xFF);
    b.push_back(0xD9);
    return b;
}

void expectSamePixels(const Picture& a, const Picture& b)
{
    ASSERT_EQ(a.raster.width(), b.raster.width());
    ASSERT_EQ(a.raster.height(), b.raster.height());
    for (int y = 0; y < a.raster.height(); ++y)
        for (int x = 0; x < a.raster.width(); ++x)
            ASSERT_EQ(a.raster.at(x, y), b.raster.at(x, y)) << x << "," << y;
}

struct ArithmeticCase {
    const char* name;
    int width, height, components, flatRows;
    bool progressive;
};

class ArithmeticJpeg : public ::testing::TestWithParam<ArithmeticCase> {};

// Arithmetic and Huffman coding store the same coefficients: a complete
// arithmetic file decodes to the Huffman file's pixels.
TEST_P(ArithmeticJpeg, CompleteFileLoadsAsItsHuffmanTwin)
{
    const ArithmeticCase& c = GetParam();
    const Bytes samples = noise(c.width, c.height, c.components, c.flatRows);
    // Both files share samples and options and differ only in arithmetic, so any pixel difference
    // would come from the entropy decoding.
    JpegOptions options{90, c.progressive, true, false};
    const Bytes huffman = encodeJpeg(c.width, c.height, c.components, samples, options);
    options.arithmetic = true;
    const Bytes arithmetic = encodeJpeg(c.width, c.height, c.components, samples, options);

    expectSamePixels(decodePicture(arithmetic, "a.jpg"), decodePicture(huffman, "h.jpg"));
}

TEST_P(ArithmeticJpeg, CutFileWithEndMarkerIsRefused)
{
    const ArithmeticCase& c = GetParam();
    // The last field is the one set through options.arithmetic above, so this file is
    // arithmetic-coded; it is cut at 10% and at 50% of its length.
    JpegOptions options{90, c.progressive, true, true};
    const Bytes jpeg = encodeJpeg(c.width, c.height, c.components,
                                  noise(c.width, c.height, c.components, c.flatRows), options);
    for (const double keep : {0.1, 0.5}) {
        // A progressive file may also lose whole scans: refused as incomplete.
        const std::string problem = decodeProblem(cutWithEndMarker(jpeg, keep));
        EXPECT_TRUE(problem.find("the JPEG data cannot be decoded") != std::string::npos ||
                    problem.find("ends before its last scan") != std::string::npos)
            << keep << ": " << problem;
    }
}

// flat_bottom makes its lower 48 of 96 rows white; progressive is the only progressive case.
INSTANTIATE_TEST_SUITE_P(
    Files, ArithmeticJpeg,
    ::testing::Values(ArithmeticCase{"gray", 64, 64, 1, 0, false},
                      ArithmeticCase{"colour", 48, 40, 3, 0, false},
                      ArithmeticCase{"flat_bottom", 64, 96, 1, 48, false},
                      ArithmeticCase{"progressive", 64, 64, 3, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Narrow and flat at the end: its rows of blocks cost almost nothing, the
// decoder reaches the end marker early and must still accept the file.
TEST(ArithmeticJpegFlat, AFlatNarrowPictureLoads)
{
    // 8 x 400 is one block wide and 50 blocks tall, every sample 128, arithmetic-coded; with one
    // gray throughout, minGray equals maxGray.
    const Bytes samples(8 * 400, 128);
    const Bytes jpeg = encodeJpeg(8, 400, 1, samples, {90, false, true, true});
    const Picture picture = decodePicture(jpeg, "flat.jpg");
    EXPECT_EQ(picture.raster.height(), 400);
    EXPECT_EQ(picture.minGray, picture.maxGray);
}

TEST(ProgressiveJpeg, OnlyTheFirstScanIsRefused)
{
    const Bytes jpeg = encodeJpeg(64, 64, 3, noise(64, 64, 3), {90, true, true, false});
    // The second scan header ends the first scan.
    std::size_t second = 0;
    int scans = 0;
    // FF DA is the start-of-scan marker. Inside entropy-coded data an FF byte is followed only by
    // a stuffed 00 or a restart code, so FF DA occurs only at scan headers. The loop stops at the
    // second one.
    for (std::size_t i = 0; i + 1 < jpeg.size() && scans < 2; ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA && ++scans == 2)
            second = i;
    ASSERT_GT(second, 0u);
    // Everything before the second scan header, plus an end-of-image marker, is a file that holds
    // only the first scan.
    Bytes firstScan(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(second));
    firstScan.push_back(0xFF);
    firstScan.push_back(0xD9);

    EXPECT_EQ(decodeProblem(firstScan),
              "the progressive JPEG ends before its last scan (the picture would be blurred)");
    // The uncut file decodes, so the refusal above comes from the missing scans.
    EXPECT_EQ(decodeProblem(jpeg), "no error");
}

// A few hundred bytes announcing a huge picture: refused at its first rows
// (the memory taken follows the rows decoded, which a benchmark would show).
TEST(TinyJpegClaimingHugeSize, IsRefused)
{
    // Finds the first baseline (C0) or arithmetic sequential (C9) frame header and the first scan
    // header. A frame header opens with its two-byte marker, two-byte length and one-byte
    // precision, so bytes 5 and 6 hold the height and 7 and 8 the width, big-endian. The file is
    // then cut 20 bytes after the scan marker and closed with FF D9.
    const auto claiming = [](Bytes jpeg, std::uint16_t width, std::uint16_t height) {
        std::size_t sof = 0, sos = 0;
        for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
            if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC9) && !sof)
                sof = i;
            if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA && !sos)
                sos = i;
        }
        jpeg[sof + 5] = height >> 8;
        jpeg[sof + 6] = height & 0xFF;
        jpeg[sof + 7] = width >> 8;
        jpeg[sof + 8] = width & 0xFF;
        jpeg.resize(sos + 20);
        jpeg.insert(jpeg.end(), {0xFF, 0xD9});
        return jpeg;
    };
    const Bytes samples = noise(16, 16, 1);
    const Bytes huffman = claiming(encodeJpeg(16, 16, 1, samples), 32768, 32768);
    const Bytes arithmetic =
        claiming(encodeJpeg(16, 16, 1, samples, {90, false, true, true}), 29201, 25461);
    // The Huffman file announcing 32768 x 32768 stays under 400 bytes; both files must be refused
    // as undecodable.
    EXPECT_LT(huffman.size(), 400u);
    EXPECT_NE(decodeProblem(huffman).find("the JPEG data cannot be decoded"), std::string::npos);
    EXPECT_NE(decodeProblem(arithmetic).find("the JPEG data cannot be decoded"), std::string::npos);
}

// ---- inputs that are no regular file, names that are no UTF-8 ---------------

TEST(PictureInputs, TheWindowRefusesAFifoWithoutWaiting)
{
    TempDir folder;
    const std::string fifo = folder.file("recent.png");
    // mkfifo makes a named pipe. Opening one for reading blocks until a writer appears, and none
    // appears here, so the default load must refuse it without blocking on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string problem = problemOf([&] { loadPictureFile(fifo); });
    EXPECT_NE(problem.find("not a regular file"), std::string::npos) << problem;
}

TEST(PictureInputs, TheCommandLineReadsAFifoOnce)
{
    TempDir folder;
    const std::string fifo = folder.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Bytes bmp = trueColourBmp(24, RgbRows(3, std::vector<Rgb>(5, Rgb{90, 90, 90})));
    // The writer's open blocks until the reader opens the pipe, so it runs on its own thread.
    // Closing its end gives the reader end of file after the whole BMP.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        const ssize_t written = ::write(fd, bmp.data(), bmp.size());
        ::close(fd);
        EXPECT_EQ(written, static_cast<ssize_t>(bmp.size()));
    });
    Picture picture;
    const std::string problem =
        problemOf([&] { picture = loadPictureFile(fifo, PictureInputs::FilesAndStreams); });
    // Joined before the checks, so the writer has finished and verified its count whichever way
    // the load ended.
    writer.join();
    EXPECT_EQ(problem, "no error");
    EXPECT_EQ(picture.raster.width(), 5);
    EXPECT_EQ(picture.raster.at(4, 2), 90);
}

TEST(PictureInputs, AFolderThatCannotBeEnteredSaysPermissionDenied)
{
    TempDir folder;
    const std::string locked = folder.file("locked");
    std::filesystem::create_directory(locked);
    const std::string path = folder.write("locked/p.bmp", trueColourBmp(24, {{{1, 2, 3}}}));
    // Read without execute lets the folder be listed but its entries not be reached. If access
    // still finds the file, the runner bypasses permissions, so the folder is restored and the
    // test skipped.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    if (::access(path.c_str(), F_OK) == 0) {
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "running with the right to enter any folder";
    }
    const std::string problem = problemOf([&] { loadPictureFile(path); });
    // Full rights come back before the check, so the temporary folder can still be removed.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(problem, "the file cannot be opened (Permission denied)");
}

struct NameCase {
    const char* name;
    std::function<Bytes()> make;
};

class Latin1Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Latin1Names, ThePathIsPassedOnAsItsBytes)
{
    TempDir folder;
    // The name carries the byte 0xE9, which is not valid UTF-8 on its own, and fileName must equal
    // the path unchanged. Each maker gives a picture 8 pixels wide.
    const std::string path = folder.write(std::string("lat1-\xe9.") + GetParam().name, GetParam().make());
    const Picture picture = loadPictureFile(path);
    EXPECT_EQ(picture.fileName, path);
    EXPECT_EQ(picture.raster.width(), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Latin1Names,
    ::testing::Values(NameCase{"png", smallPng},
                      NameCase{"bmp", [] { return trueColourBmp(24, RgbRows(2, std::vector<Rgb>(8, Rgb{5, 5, 5}))); }},
                      NameCase{"jpg", [] { return encodeJpeg(8, 8, 1, Bytes(64, 7)); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvante::test
