#include "image/jpeg_picture_reader.h"

#include <algorithm>
#include <cerrno>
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
// the setjmp of guarded(), whose skipped frames hold nothing to destroy; the
// C++ exception is thrown from there.
struct JpegErrors {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer is ours too
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// These warnings mean the picture would be returned with invented pixels.
bool isDataLossWarning(int code)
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

void emitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && isDataLossWarning(cinfo->err->msg_code))
        errorExit(cinfo);
    if (level < 0)
        ++cinfo->err->num_warnings;
}

void outputNothing(j_common_ptr) {}

// The one clean-up path: whatever happened, the decompressor and the file are
// released when the session ends.
struct JpegSession {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    std::FILE* file = nullptr;
    bool created = false;

    ~JpegSession()
    {
        if (created)
            jpeg_destroy_decompress(&info);
        if (file)
            std::fclose(file);
    }
};

template <typename Step>
bool guarded(JpegSession& session, Step step)
{
    if (setjmp(session.errors.jump) != 0)
        return false;
    step();
    return true;
}

[[noreturn]] void throwJpegError(const std::string& path, const JpegSession& session)
{
    throw pictureError(path, std::string("the JPEG data cannot be decoded (") +
                                 session.errors.message + ")");
}

// Adobe applications write CMYK inverted (255 = no ink) and mark the file;
// without the mark the values are plain ink amounts.
void cmykToRgb(const std::uint8_t* cmyk, std::int32_t width, bool inverted, std::uint8_t* rgb)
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

Picture readJpegPicture(const std::string& path)
{
    JpegSession s;
    s.file = std::fopen(path.c_str(), "rb");
    if (!s.file)
        throw pictureError(path, "the file cannot be opened", systemErrorOf(errno));

    s.info.err = jpeg_std_error(&s.errors.manager);
    s.errors.manager.error_exit = errorExit;
    s.errors.manager.emit_message = emitMessage;
    s.errors.manager.output_message = outputNothing;
    jpeg_decompress_struct* info = &s.info;
    std::FILE* file = s.file;

    if (!guarded(s, [info] { jpeg_create_decompress(info); }))
        throwJpegError(path, s);
    s.created = true;
    if (!guarded(s, [info, file] {
            jpeg_stdio_src(info, file);
            jpeg_read_header(info, TRUE);
        }))
        throwJpegError(path, s);

    checkPictureSize(path, info->image_width, info->image_height);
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
        throw pictureError(path, "the JPEG uses an unknown colour space with " +
                                     std::to_string(info->num_components) + " components");
    }
    info->scale_num = 1;
    info->scale_denom = 1;
    if (!guarded(s, [info] { jpeg_start_decompress(info); }))
        throwJpegError(path, s);
    if (info->output_components != components)
        throw pictureError(path, "the JPEG decoder delivered " +
                                     std::to_string(info->output_components) +
                                     " components instead of " + std::to_string(components));

    const auto width = static_cast<std::int32_t>(info->output_width);
    const auto height = static_cast<std::int32_t>(info->output_height);
    Picture picture;
    picture.raster = GrayRaster(width, height);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * components);
    std::vector<std::uint8_t> rgb(components == 4 ? static_cast<std::size_t>(width) * 3 : 0);
    const bool inverted = info->saw_Adobe_marker;
    GrayTally tally;
    for (std::int32_t y = 0; y < height; ++y) {
        JSAMPROW row = line.data();
        JDIMENSION got = 0;
        if (!guarded(s, [info, &row, &got] { got = jpeg_read_scanlines(info, &row, 1); }))
            throwJpegError(path, s);
        if (got != 1)
            throw pictureError(path, "the JPEG decoder stopped at line " + std::to_string(y));
        std::uint8_t* gray = picture.raster.row(y);
        if (components == 1) {
            std::copy_n(line.data(), width, gray);
            tallyGray(gray, width, tally);
        } else if (components == 3) {
            convertToGray(line.data(), width, gray, tally);
        } else {
            cmykToRgb(line.data(), width, inverted, rgb.data());
            convertToGray(rgb.data(), width, gray, tally);
        }
    }
    if (!guarded(s, [info] { jpeg_finish_decompress(info); }))
        throwJpegError(path, s);
    applyGrayTally(tally, picture);
    return picture;
}

}  // namespace korvante
