/*
 * Turns a file name or a byte buffer into a gray Picture. The kind is detected from the bytes,
 * each kind goes to its own reader, and the file name and aspect ratio are set afterwards.
 * Run-length bitmaps use their own reader; other bitmaps go to Qt once checkBmp has accepted their
 * header.
 */
#include "image/load_picture.h"

#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "image/ascii_grid_reader.h"
#include "image/bmp_check.h"
#include "image/bmp_rle_reader.h"
#include "image/jpeg_picture_reader.h"
#include "image/picture_error.h"
#include "image/picture_kind.h"
#include "image/png_picture_reader.h"
#include "image/qt_picture_reader.h"
#include "image/tiff_picture_reader.h"

namespace korvante {

namespace fs = std::filesystem;

namespace {

std::string absolutePath(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    // When fs::absolute fails, the name is used as given.
    return ec ? path : absolute.lexically_normal().string();
}

Picture decode(std::span<const std::uint8_t> bytes, const std::string& path,
               const std::function<void()>& decoded)
{
    if (bytes.empty())
        throw pictureError(path, ProblemId::FileIsEmpty);
    Picture picture;
    switch (detectPictureKind(bytes.data(), bytes.size())) {
    case PictureKind::Bmp: {
        const BmpLayout layout = checkBmp(bytes, path);
        // checkBmp runs for every bitmap, so both readers see only headers it accepted.
        picture = layout.runLength() ? readRleBmp(bytes, layout, path)
                                     : readQtPicture(bytes, path, "bmp", decoded);
        break;
    }
    case PictureKind::Png:
        picture = readPngPicture(bytes, path);
        break;
    case PictureKind::Jpeg:
        picture = readJpegPicture(bytes, path);
        break;
    case PictureKind::Tiff:
        picture = readTiffPicture(bytes, path);
        break;
    case PictureKind::AsciiGrid:
        picture = readAsciiGrid(bytes, path);
        break;
    case PictureKind::Unknown:
        throw pictureError(path, ProblemId::FileIsNoPicture);
    }
    picture.fileName = path;
    // Width over height: a 300 by 200 raster gives 1.5.
    picture.aspectRatio =
        static_cast<double>(picture.raster.width()) / static_cast<double>(picture.raster.height());
    return picture;
}

}  // namespace

Picture decodePicture(std::span<const std::uint8_t> bytes, const std::string& path)
{
    return decode(bytes, path, {});
}

Picture decodePicture(std::vector<std::uint8_t>&& bytes, const std::string& path)
{
    std::vector<std::uint8_t> held = std::move(bytes);
    // Only the Qt bitmap path receives this callback. When called, it frees held's storage by
    // swapping with an empty vector, which, unlike clear, also gives up the capacity.
    return decode(held, path, [&held] { std::vector<std::uint8_t>().swap(held); });
}

Picture loadPictureFile(const std::string& path, PictureInputs accepted)
{
    if (path.empty())
        throw ImageError(ProblemId::NoFileName);
    const bool standardInput =
        isStandardInputName(path) && accepted == PictureInputs::FilesAndStreams;
    const std::string name = standardInput ? path : absolutePath(path);
    return decodePicture(readPictureInput(name, accepted), name);
}

void paintEdgeColour(Picture& picture, bool bright)
{
    HeightRaster& raster = picture.raster;
    if (raster.empty())
        return;
    const Sample gray = bright ? picture.maxGray : picture.minGray;
    const std::int32_t w = raster.width();
    const std::int32_t h = raster.height();
    // The corners are set by both loops; a raster one pixel wide or high gets its single row or
    // column painted.
    for (std::int32_t x = 0; x < w; ++x) {
        raster.set(x, 0, gray);
        raster.set(x, h - 1, gray);
    }
    for (std::int32_t y = 0; y < h; ++y) {
        raster.set(0, y, gray);
        raster.set(w - 1, y, gray);
    }
}

const char* pictureTypeText(PictureType type)
{
    switch (type) {
    case PictureType::Color:
        return "Color image";
    case PictureType::BlackWhite:
        return "Black/white";
    case PictureType::Grayscale:
        return "Grayscale";
    }
    // Reached only for a value outside the enum's three members.
    return "Grayscale";
}

}  // namespace korvante
