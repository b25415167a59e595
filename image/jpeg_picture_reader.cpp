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
#include "image/raster_rows.h"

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

// Arithmetic coding has no warning for data that ends early: at a marker the
// decoder goes on with zero bits, which decode to a plausible, invented rest
// of the picture. A correct stream also relies on this, as its encoder drops
// the trailing zero bytes, but only for a few bytes: flat areas cost next to
// nothing. So each arithmetic scan gets that many zero bytes put back before
// the marker that ends it; a decoder that still reaches the marker with a
// whole row of blocks to decode is reading a stream that was cut.
constexpr std::size_t kDroppedZeroAllowance = 64;

bool isArithmeticFrame(std::uint8_t marker)
{
    switch (marker) {
    case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
        return true;
    default:
        return false;
    }
}

bool isRestart(std::uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// The file with kDroppedZeroAllowance zero bytes before the marker ending each
// scan, or nothing when the file is not arithmetic-coded (or not laid out as
// expected: libjpeg then says what is wrong).
std::vector<std::uint8_t> withDroppedZerosRestored(std::span<const std::uint8_t> b)
{
    std::vector<std::size_t> scanEnds;
    bool arithmetic = false;
    std::size_t at = 2;
    while (at + 4 <= b.size() && b[at] == 0xFF) {
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD9 || isRestart(marker) || marker == 0x01) {
            at += 2;
            continue;
        }
        const std::size_t length = (std::size_t{b[at + 2]} << 8) | b[at + 3];
        arithmetic |= isArithmeticFrame(marker);
        at += 2 + length;
        if (marker != 0xDA)
            continue;
        while (at + 1 < b.size() && !(b[at] == 0xFF && b[at + 1] != 0 && !isRestart(b[at + 1])))
            ++at;
        scanEnds.push_back(std::min(at, b.size()));
    }
    if (!arithmetic || scanEnds.empty())
        return {};
    std::vector<std::uint8_t> padded;
    padded.reserve(b.size() + scanEnds.size() * kDroppedZeroAllowance);
    std::size_t from = 0;
    for (const std::size_t end : scanEnds) {
        padded.insert(padded.end(), b.begin() + static_cast<std::ptrdiff_t>(from),
                      b.begin() + static_cast<std::ptrdiff_t>(end));
        padded.insert(padded.end(), kDroppedZeroAllowance, 0);
        from = end;
    }
    padded.insert(padded.end(), b.begin() + static_cast<std::ptrdiff_t>(from), b.end());
    return padded;
}

bool arithmeticDataEndedEarly(j_decompress_ptr info)
{
    const int marker = info->unread_marker;
    return info->arith_code && marker != 0 && !isRestart(static_cast<std::uint8_t>(marker)) &&
           info->input_iMCU_row < info->total_iMCU_rows;
}

// Called between the rows of blocks while a multi-scan file is taken in.
void watchScans(j_common_ptr common)
{
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (arithmeticDataEndedEarly(info))
        ERREXIT(info, JERR_INPUT_EOF);
}

// The one clean-up path: whatever happened, the decompressor is released
// when the session ends.
struct JpegSession {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    jpeg_progress_mgr progress{};
    bool created = false;

    ~JpegSession()
    {
        if (created)
            jpeg_destroy_decompress(&info);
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
    throw pictureError(path, Problem(ProblemId::PictureDataUndecodable, "JPEG", session.errors.message));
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

// A progressive file is complete only when every coefficient of every
// component was sent and refined to its last bit; a file cut after its first
// scans would show a blurred picture.
bool allCoefficientsRefined(const jpeg_decompress_struct& info)
{
    if (!info.progressive_mode || !info.coef_bits)
        return true;
    for (int c = 0; c < info.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info.coef_bits[c][k] != 0)
                return false;
    return true;
}

}  // namespace

Picture readJpegPicture(std::span<const std::uint8_t> file, const std::string& path)
{
    const std::vector<std::uint8_t> padded = withDroppedZerosRestored(file);
    const std::span<const std::uint8_t> bytes = padded.empty() ? file : padded;
    JpegSession s;
    s.info.err = jpeg_std_error(&s.errors.manager);
    s.errors.manager.error_exit = errorExit;
    s.errors.manager.emit_message = emitMessage;
    s.errors.manager.output_message = outputNothing;
    jpeg_decompress_struct* info = &s.info;

    if (!guarded(s, [info] { jpeg_create_decompress(info); }))
        throwJpegError(path, s);
    s.created = true;
    s.progress.progress_monitor = watchScans;
    info->progress = &s.progress;
    if (!guarded(s, [info, bytes] {
            jpeg_mem_src(info, bytes.data(), static_cast<unsigned long>(bytes.size()));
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
        throw pictureError(path, Problem(ProblemId::JpegColourSpaceUnknown, info->num_components));
    }
    info->scale_num = 1;
    info->scale_denom = 1;
    if (!guarded(s, [info] { jpeg_start_decompress(info); }))
        throwJpegError(path, s);
    if (info->output_components != components)
        throw pictureError(path, Problem(ProblemId::JpegComponentsUnexpected, info->output_components,
                                         components));
    if (!allCoefficientsRefined(*info))
        throw pictureError(path, ProblemId::JpegProgressiveIncomplete);

    const auto width = static_cast<std::int32_t>(info->output_width);
    const auto height = static_cast<std::int32_t>(info->output_height);
    Picture picture;
    RasterRows<std::uint8_t> raster(width, height, kByteLevels);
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
            throw pictureError(path, Problem(ProblemId::JpegStoppedAtLine, y));
        if (arithmeticDataEndedEarly(info))
            throw pictureError(path, ProblemId::JpegArithmeticDataEndsEarly);
        std::uint8_t* gray = raster.next();
        if (components == 1) {
            copyGray(line.data(), width, gray, tally);
        } else if (components == 3) {
            convertToGray(line.data(), width, gray, tally);
        } else {
            cmykToRgb(line.data(), width, inverted, rgb.data());
            convertToGray(rgb.data(), width, gray, tally);
        }
    }
    if (!guarded(s, [info] { jpeg_finish_decompress(info); }))
        throwJpegError(path, s);
    picture.raster = raster.finish();
    applyGrayTally(tally, picture);
    return picture;
}

}  // namespace korvante
