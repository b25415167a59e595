#include "image/load_picture.h"

#include <cerrno>
#include <cstring>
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

std::string AbsolutePath(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

TPictureKind ReadKind(const std::string& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status))
        throw PictureError(path, "the file does not exist");
    if (fs::is_directory(status))
        throw PictureError(path, "it is a folder, not a picture file");

    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw PictureError(path, std::string("the file cannot be opened (") +
                                     std::strerror(errno) + ")");
    unsigned char head[kPictureSignatureBytes] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0)
        throw PictureError(path, "the file is empty");
    const TPictureKind kind = DetectPictureKind(head, got);
    if (kind == TPictureKind::Unknown)
        throw PictureError(path, "the file is not a BMP, JPEG or PNG picture");
    return kind;
}

}  // namespace

TPicture LoadPictureFile(const std::string& path)
{
    if (path.empty())
        throw ImageError("Cannot read a picture: no file name was given.");
    const std::string absolute = AbsolutePath(path);

    TPicture picture;
    switch (ReadKind(absolute)) {
    case TPictureKind::Bmp:
        CheckBmpFile(absolute);
        picture = ReadQtPicture(absolute, "bmp");
        break;
    case TPictureKind::Png:
        picture = ReadQtPicture(absolute, "png");
        break;
    case TPictureKind::Jpeg:
        picture = ReadJpegPicture(absolute);
        break;
    case TPictureKind::Unknown:
        break;
    }
    picture.FileName = absolute;
    picture.AspectRatio =
        static_cast<double>(picture.Raster.Width()) / static_cast<double>(picture.Raster.Height());
    return picture;
}

void PaintEdgeColour(TPicture& picture, bool bright)
{
    GrayRaster& raster = picture.Raster;
    if (raster.Empty())
        return;
    const std::uint8_t gray = bright ? picture.MaxGray : picture.MinGray;
    const std::int32_t w = raster.Width();
    const std::int32_t h = raster.Height();
    for (std::int32_t x = 0; x < w; ++x) {
        raster.Set(x, 0, gray);
        raster.Set(x, h - 1, gray);
    }
    for (std::int32_t y = 0; y < h; ++y) {
        raster.Set(0, y, gray);
        raster.Set(w - 1, y, gray);
    }
}

const char* PictureTypeText(TPictureType type)
{
    switch (type) {
    case TPictureType::Color:
        return "Color image";
    case TPictureType::BlackWhite:
        return "Black/white";
    case TPictureType::Grayscale:
        return "Grayscale";
    }
    return "Grayscale";
}

}  // namespace korvante
