#include "image/png_picture_reader.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <csetjmp>
#include <vector>

#include "image/gray_conversion.h"
#include "image/picture_error.h"
#include "image/raster_rows.h"

namespace korvante {

namespace {

constexpr std::size_t kSignatureBytes = 8;
// The largest ancillary chunk libpng may hold or inflate. Nothing here keeps
// one, but libpng still reads the chunks it always handles.
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
           (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// A chunk whose length runs past the end of the file is refused before
// libpng allocates anything for it.
void checkChunkLengths(std::span<const std::uint8_t> bytes, const std::string& path)
{
    std::size_t at = kSignatureBytes;
    while (bytes.size() - at >= 8) {
        const std::uint32_t length = bigEndian32(bytes.data() + at);
        std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        for (char& c : type)  // a damaged type is shown, not printed raw
            if (!std::isalpha(static_cast<unsigned char>(c)))
                c = '?';
        const std::uint64_t rest = bytes.size() - at - 8;
        if (length > PNG_UINT_31_MAX || std::uint64_t{length} + 4 > rest)
            throw pictureError(path, Problem(ProblemId::PngChunkBeyondFile, type, length));
        at += 12 + std::size_t{length};
        if (type == "IEND")
            return;
    }
}

struct PngSession {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::jmp_buf jump;
    std::string message;
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~PngSession()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

[[noreturn]] void errorFn(png_structp png, png_const_charp message)
{
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    session->message = message ? message : "unknown error";
    std::longjmp(session->jump, 1);
}

void warningFn(png_structp, png_const_charp) {}

void readFn(png_structp png, png_bytep data, png_size_t length)
{
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    if (session->bytes.size() - session->at < length)
        png_error(png, "the file ends before the picture is complete");
    std::copy_n(session->bytes.data() + session->at, length, data);
    session->at += length;
}

template <typename Step>
bool guarded(PngSession& session, Step step)
{
    if (setjmp(session.jump) != 0)
        return false;
    step();
    return true;
}

// How the rows libpng delivers become gray, chosen as QImage chooses its
// image format for the same file.
struct RowLayout {
    enum Kind { Indexed, Rgb, Wide } kind = Indexed;
    std::array<std::uint8_t, 256> grayOf{};
    std::array<bool, 256> colouredOf{};
    // Every byte is its own gray (8-bit gray without a transparent one):
    // the rows are only widened.
    bool plainGray = false;
    int channels = 1;  // of a Wide row: gray, gray and alpha, RGB or RGBA
    int bytesPerPixel = 1;

    std::int32_t levelCount() const { return kind == Wide ? kWordLevels : kByteLevels; }
};

RowLayout setUpTransforms(png_structp png, png_infop info)
{
    RowLayout layout;
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool littleEndian = std::endian::native == std::endian::little;

    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        if (depth < 8)
            png_set_packing(png);
        png_colorp palette = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &palette, &count);
        for (int i = 0; i < count && i < 256; ++i) {
            const unsigned r = palette[i].red, g = palette[i].green, b = palette[i].blue;
            layout.grayOf[i] = static_cast<std::uint8_t>((r + g + b) / 3);
            layout.colouredOf[i] = r != g || r != b;
        }
        return layout;
    }
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 16) {
        if (depth < 8)
            png_set_packing(png);
        const int levels = 1 << depth;
        for (int i = 0; i < levels; ++i)
            layout.grayOf[i] = static_cast<std::uint8_t>(i * 255 / (levels - 1));
        // QImage shows the transparent gray of a 2- to 8-bit gray file as
        // transparent black, which our conversion reads as black.
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        png_color_16p key = nullptr;
        if (depth > 1 && hasTrns && png_get_tRNS(png, info, &alphas, &alphaCount, &key) && key &&
            key->gray < levels)
            layout.grayOf[key->gray] = 0;
        layout.plainGray = true;
        for (int i = 0; i < 256; ++i)
            layout.plainGray = layout.plainGray && layout.grayOf[static_cast<std::size_t>(i)] == i;
        return layout;
    }
    if (depth == 16) {
        // Every channel keeps its 16 bits; a colour key or alpha plays no
        // part in the gray, so neither is expanded.
        layout.kind = RowLayout::Wide;
        layout.channels = png_get_channels(png, info);
        layout.bytesPerPixel = 2 * layout.channels;
        // Gray is read from the file's byte order directly (grayFromBigEndian),
        // which saves libpng a pass over every row.
        if (littleEndian && layout.channels >= 3)
            png_set_swap(png);
        return layout;
    }
    layout.kind = RowLayout::Rgb;
    layout.bytesPerPixel = 3;
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    if (colourType & PNG_COLOR_MASK_ALPHA)
        png_set_strip_alpha(png);
    return layout;
}

// The rows of up to 8 bits a channel (Indexed, Rgb), into the bytes their
// 256 levels keep.
void convertRow(const RowLayout& layout, const std::uint8_t* in, std::int32_t width,
                std::uint8_t* gray, GrayTally& tally)
{
    if (layout.kind == RowLayout::Rgb) {
        convertToGray(in, width, gray, tally);
        return;
    }
    if (layout.plainGray) {
        copyGray(in, width, gray, tally);
        return;
    }
    for (std::int32_t x = 0; x < width; ++x) {
        gray[x] = layout.grayOf[in[x]];
        tally.colorFound |= layout.colouredOf[in[x]];
        tally.seen[gray[x]] = true;
    }
}

// A row of 16-bit gray (and alpha) samples as the file stores them, most
// significant byte first.
void grayFromBigEndian(const std::uint8_t* in, int stride, std::int32_t width, Sample* gray, GrayTally& tally)
{
    std::uint8_t* seen = tally.seen.data();
    const auto step = static_cast<std::size_t>(2 * stride);
    for (std::int32_t x = 0; x < width; ++x, in += step) {
        const auto v = static_cast<Sample>(in[0] << 8 | in[1]);
        gray[x] = v;
        seen[v] = 1;
    }
}

// The rows of 16 bits a channel (Wide).
void convertRow(const RowLayout& layout, const std::uint8_t* in, std::int32_t width, Sample* gray,
                GrayTally& tally)
{
    if (layout.channels < 3 && std::endian::native == std::endian::little) {
        grayFromBigEndian(in, layout.channels, width, gray, tally);
        return;
    }
    ChannelRow row;
    row.stride = layout.channels;
    for (int c = 0; c < 3; ++c)
        row.channel[c] = in + 2 * (layout.channels < 3 ? 0 : c);
    reduceToGray16(row, layout.channels < 3 ? 1 : 3, width, gray, tally);
}

}  // namespace

Picture readPngPicture(std::span<const std::uint8_t> bytes, const std::string& path)
{
    checkChunkLengths(bytes, path);
    // The size is judged as for every reader before libpng sees the header.
    if (bytes.size() >= 24 && std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR"))
        checkPictureSize(path, bigEndian32(bytes.data() + 16), bigEndian32(bytes.data() + 20));
    PngSession s;
    s.bytes = bytes;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, errorFn, warningFn);
    if (!s.png)
        throw std::bad_alloc();
    s.info = png_create_info_struct(s.png);
    if (!s.info)
        throw std::bad_alloc();
    png_structp png = s.png;
    png_infop info = s.info;

    const auto headerError = [&] {
        return pictureError(path, Problem(ProblemId::PictureHeaderUnreadable, "PNG", s.message));
    };
    const auto dataError = [&] {
        return pictureError(path, Problem(ProblemId::PictureDataUndecodable, "PNG", s.message));
    };

    if (!guarded(s, [&] {
            png_set_read_fn(png, &s, readFn);
            png_set_user_limits(png, static_cast<png_uint_32>(kMaxPictureSide),
                                static_cast<png_uint_32>(kMaxPictureSide));
            png_set_chunk_cache_max(png, 128);
            png_set_chunk_malloc_max(png, kMaxChunkBytes);
            png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
#if defined(PNG_SET_OPTION_SUPPORTED) && defined(PNG_MAXIMUM_INFLATE_WINDOW)
            // Files with a wrong window size in their zlib header still read,
            // as they do elsewhere.
            png_set_option(png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
#endif
#if defined(PNG_SET_OPTION_SUPPORTED) && defined(PNG_IGNORE_ADLER32)
            // Every chunk's CRC already guards the compressed rows; the
            // stream's second checksum costs a twentieth of reading a
            // 16-bit picture.
            png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
            png_read_info(png, info);
        }))
        throw headerError();

    const auto width = static_cast<std::int64_t>(png_get_image_width(png, info));
    const auto height = static_cast<std::int64_t>(png_get_image_height(png, info));
    checkPictureSize(path, width, height);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;

    RowLayout layout;
    int passes = 1;
    if (!guarded(s, [&] {
            layout = setUpTransforms(png, info);
            if (interlaced)
                passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
        }))
        throw dataError();
    const auto w = static_cast<std::int32_t>(width);
    const auto h = static_cast<std::int32_t>(height);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes < static_cast<std::size_t>(w) * layout.bytesPerPixel)
        throw pictureError(path, ProblemId::PngRowLayoutUnexpected);

    Picture picture;
    GrayTally tally(layout.levelCount());
    if (!interlaced) {
        std::vector<std::uint8_t> row(rowBytes);
        const auto readRows = [&]<typename T>(RasterRows<T> raster) {
            for (std::int32_t y = 0; y < h; ++y) {
                png_bytep rowData = row.data();
                if (!guarded(s, [&] { png_read_row(png, rowData, nullptr); }))
                    throw dataError();
                convertRow(layout, row.data(), w, raster.next(), tally);
            }
            picture.raster = raster.finish();
        };
        if (layout.kind == RowLayout::Wide)
            readRows(RasterRows<Sample>(w, h, layout.levelCount()));
        else
            readRows(RasterRows<std::uint8_t>(w, h, layout.levelCount()));
    } else {
        // The passes fill every row several times, so the decoded rows are
        // kept until the last pass; the first row must decode before the
        // memory is taken.
        std::vector<std::uint8_t> first(rowBytes);
        png_bytep firstData = first.data();
        if (!guarded(s, [&] { png_read_row(png, firstData, nullptr); }))
            throw dataError();
        std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(h));
        std::copy(first.begin(), first.end(), rows.begin());
        for (int pass = 0; pass < passes; ++pass) {
            for (std::int32_t y = pass == 0 ? 1 : 0; y < h; ++y) {
                png_bytep rowData = rows.data() + rowBytes * static_cast<std::size_t>(y);
                if (!guarded(s, [&] { png_read_row(png, rowData, nullptr); }))
                    throw dataError();
            }
        }
        picture.raster = HeightRaster(w, h, 0, layout.levelCount());
        for (std::int32_t y = 0; y < h; ++y) {
            const std::uint8_t* in = rows.data() + rowBytes * static_cast<std::size_t>(y);
            if (layout.kind == RowLayout::Wide)
                convertRow(layout, in, w, picture.raster.rowOf<Sample>(y), tally);
            else
                convertRow(layout, in, w, picture.raster.rowOf<std::uint8_t>(y), tally);
        }
    }
    applyGrayTally(tally, picture);
    return picture;
}

}  // namespace korvante
