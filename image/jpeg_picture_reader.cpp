#include "image/jpeg_picture_reader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "image/gray_conversion.h"
#include "image/picture_error.h"

namespace korvante {

namespace {

// libjpeg's error manager must not return from error_exit. It jumps back to
// the setjmp of Guarded(), whose skipped frames hold nothing to destroy; the
// C++ exception is thrown from there.
struct TJpegErrors {
    jpeg_error_mgr Manager;  // first, so libjpeg's pointer is ours too
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->Message);
    std::longjmp(errors->Jump, 1);
}

// These warnings mean the picture would be returned with invented pixels.
bool IsDataLossWarning(int code)
{
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
        return true;
    default:
        return false;
    }
}

void EmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && IsDataLossWarning(cinfo->err->msg_code))
        ErrorExit(cinfo);
    if (level < 0)
        ++cinfo->err->num_warnings;
}

void OutputNothing(j_common_ptr) {}

// The one clean-up path: whatever happened, the decompressor and the file are
// released when the session ends.
struct TJpegSession {
    jpeg_decompress_struct Info{};
    TJpegErrors Errors;
    std::FILE* File = nullptr;
    bool Created = false;

    ~TJpegSession()
    {
        if (Created)
            jpeg_destroy_decompress(&Info);
        if (File)
            std::fclose(File);
    }
};

template <typename Step>
bool Guarded(TJpegSession& session, Step step)
{
    if (setjmp(session.Errors.Jump) != 0)
        return false;
    step();
    return true;
}

[[noreturn]] void ThrowJpegError(const std::string& path, const TJpegSession& session)
{
    throw PictureError(path, std::string("the JPEG data cannot be decoded (") +
                                 session.Errors.Message + ")");
}

// Adobe applications write CMYK inverted (255 = no ink) and mark the file;
// without the mark the values are plain ink amounts.
void CmykToRgb(const std::uint8_t* cmyk, std::int32_t width, bool inverted, std::uint8_t* rgb)
{
    for (std::int32_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        rgb[0] = static_cast<std::uint8_t>(c * k / 255);
        rgb[1] = static_cast<std::uint8_t>(m * k / 255);
        rgb[2] = static_cast<std::uint8_t>(y * k / 255);
    }
}

}  // namespace

TPicture ReadJpegPicture(const std::string& path)
{
    TJpegSession s;
    s.File = std::fopen(path.c_str(), "rb");
    if (!s.File)
        throw PictureError(path, "the file cannot be opened");

    s.Info.err = jpeg_std_error(&s.Errors.Manager);
    s.Errors.Manager.error_exit = ErrorExit;
    s.Errors.Manager.emit_message = EmitMessage;
    s.Errors.Manager.output_message = OutputNothing;
    jpeg_decompress_struct* info = &s.Info;
    std::FILE* file = s.File;

    if (!Guarded(s, [info] { jpeg_create_decompress(info); }))
        ThrowJpegError(path, s);
    s.Created = true;
    if (!Guarded(s, [info, file] {
            jpeg_stdio_src(info, file);
            jpeg_read_header(info, TRUE);
        }))
        ThrowJpegError(path, s);

    CheckPictureSize(path, info->image_width, info->image_height);
    int components = 0;
    switch (info->jpeg_color_space) {
    case JCS_GRAYSCALE:
        info->out_color_space = JCS_GRAYSCALE;
        components = 1;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        info->out_color_space = JCS_RGB;
        components = 3;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        info->out_color_space = JCS_CMYK;
        components = 4;
        break;
    default:
        throw PictureError(path, "the JPEG uses an unknown colour space with " +
                                     std::to_string(info->num_components) + " components");
    }
    info->scale_num = 1;
    info->scale_denom = 1;
    if (!Guarded(s, [info] { jpeg_start_decompress(info); }))
        ThrowJpegError(path, s);
    if (info->output_components != components)
        throw PictureError(path, "the JPEG decoder delivered " +
                                     std::to_string(info->output_components) +
                                     " components instead of " + std::to_string(components));

    const auto width = static_cast<std::int32_t>(info->output_width);
    const auto height = static_cast<std::int32_t>(info->output_height);
    TPicture picture;
    picture.Raster = GrayRaster(width, height);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * components);
    std::vector<std::uint8_t> rgb(components == 4 ? static_cast<std::size_t>(width) * 3 : 0);
    const bool inverted = info->saw_Adobe_marker;
    TGrayTally tally;
    for (std::int32_t y = 0; y < height; ++y) {
        JSAMPROW row = line.data();
        JDIMENSION got = 0;
        if (!Guarded(s, [info, &row, &got] { got = jpeg_read_scanlines(info, &row, 1); }))
            ThrowJpegError(path, s);
        if (got != 1)
            throw PictureError(path, "the JPEG decoder stopped at line " + std::to_string(y));
        std::uint8_t* gray = picture.Raster.Row(y);
        if (components == 1) {
            std::copy_n(line.data(), width, gray);
            TallyGray(gray, width, tally);
        } else if (components == 3) {
            ConvertToGray(line.data(), width, gray, tally);
        } else {
            CmykToRgb(line.data(), width, inverted, rgb.data());
            ConvertToGray(rgb.data(), width, gray, tally);
        }
    }
    if (!Guarded(s, [info] { jpeg_finish_decompress(info); }))
        ThrowJpegError(path, s);
    ApplyGrayTally(tally, picture);
    return picture;
}

}  // namespace korvante
