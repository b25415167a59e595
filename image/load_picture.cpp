#include "image/load_picture.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "image/bmp_check.h"
#include "image/jpeg_picture_reader.h"
#include "image/picture_error.h"
#include "image/picture_kind.h"
#include "image/qt_picture_reader.h"

namespace korvante {

namespace fs = std::filesystem;

namespace {

std::string absolutePath(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

PictureKind readKind(const std::string& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status))
        throw pictureError(path, "the file does not exist");
    if (fs::is_directory(status))
        throw pictureError(path, "it is a folder, not a picture file");

    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw pictureError(path, "the file cannot be opened", systemErrorOf(errno));
    unsigned char head[kPictureSignatureBytes] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0)
        throw pictureError(path, "the file is empty");
    const PictureKind kind = detectPictureKind(head, got);
    if (kind == PictureKind::Unknown)
        throw pictureError(path, "the file is not a BMP, JPEG or PNG picture");
    return kind;
}

}  // namespace

Picture loadPictureFile(const std::string& path)
{
    if (path.empty())
        throw ImageError("no file name was given");
    const std::string absolute = absolutePath(path);

    Picture picture;
    switch (readKind(absolute)) {
    case PictureKind::Bmp:
        checkBmpFile(absolute);
        picture = readQtPicture(absolute, "bmp");
        break;
    case PictureKind::Png:
        picture = readQtPicture(absolute, "png");
        break;
    case PictureKind::Jpeg:
        picture = readJpegPicture(absolute);
        break;
    case PictureKind::Unknown:
        break;
    }
    picture.fileName = absolute;
    picture.aspectRatio =
        static_cast<double>(picture.raster.width()) / static_cast<double>(picture.raster.height());
    return picture;
}

void paintEdgeColour(Picture& picture, bool bright)
{
    GrayRaster& raster = picture.raster;
    if (raster.empty())
        return;
    const std::uint8_t gray = bright ? picture.maxGray : picture.minGray;
    const std::int32_t w = raster.width();
    const std::int32_t h = raster.height();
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
    return "Grayscale";
}

}  // namespace korvante
