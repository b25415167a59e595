/*
 * Reads a TIFF held in memory through libtiff and turns it into a height raster with gray
 * statistics. Client callbacks read from a TiffSession over the bytes, and the same session keeps
 * libtiff's first error text for the messages of every ImageError thrown later. layoutOf checks
 * the directory into a TiffLayout, and TiffRows then hands out rows band by band from strips,
 * scanlines or tiles. Unsigned 8- and 16-bit files without a no-data value keep their levels in
 * one pass. Every other file goes through readHeights, which reads all rows twice: once to find
 * the elevation range, then again to map each height to a level.
 */
#include "image/tiff_picture_reader.h"

#include <tiffio.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "image/elevation_levels.h"
#include "image/gray_conversion.h"
#include "image/number_text.h"
#include "image/picture_error.h"
#include "image/raster_rows.h"

namespace korvante {

namespace {

// The most one strip, tile or band of tile rows may need. The buffers are
// taken untouched, so a file that announces more than it holds costs only
// what it really decodes.
constexpr std::uint64_t kMaxBufferBytes = std::uint64_t{1} << 30;

// Tags looked up through tagValues; hasGeoTags treats the presence of any of these five as a sign
// that the picture is a grid.
constexpr std::uint32_t kModelPixelScaleTag = 33550;
constexpr std::uint32_t kModelTiepointTag = 33922;
constexpr std::uint32_t kModelTransformationTag = 34264;
constexpr std::uint32_t kGeoKeyDirectoryTag = 34735;
constexpr std::uint32_t kGdalNoDataTag = 42113;
// The key and value geographicModel searches for in the key directory; a match makes cellSizeOf
// give no cell size.
constexpr std::uint16_t kModelTypeGeoKey = 1024;
constexpr std::uint16_t kModelTypeGeographic = 2;

// The file as libtiff reads it: from memory, mapped, with its first error's
// words kept for the message.
struct TiffSession {
    // Not owned: the handle maps and reads these bytes directly, so the session must outlive it;
    // readTiffPicture declares the handle after the session, so the handle is closed first.
    std::span<const std::uint8_t> bytes;
    // The read position; seekTo may leave it past the end, where reads return nothing.
    std::uint64_t at = 0;
    // Empty until libtiff reports an error; only the first error is kept.
    std::string message;
};

// The handle is the TiffSession pointer given as client data to TIFFClientOpenExt.
TiffSession& sessionOf(thandle_t handle) { return *static_cast<TiffSession*>(handle); }

// Copies up to size bytes from the position and advances it. For example, with 100 bytes, position
// 90 and size 32, it copies 10 and stops at 100. At or past the end it returns 0, which libtiff
// sees as the end of the file.
tmsize_t readBytes(thandle_t handle, void* into, tmsize_t size)
{
    TiffSession& s = sessionOf(handle);
    if (size <= 0 || s.at >= s.bytes.size())
        return 0;
    const auto n = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), s.bytes.size() - s.at);
    std::memcpy(into, s.bytes.data() + s.at, n);
    s.at += n;
    return static_cast<tmsize_t>(n);
}

// The file is opened for reading, so no write is expected; any write reports 0 bytes written.
tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    TiffSession& s = sessionOf(handle);
    // Any whence other than SEEK_CUR and SEEK_END counts from the start. The offset is added
    // without a bound check.
    const std::uint64_t base = whence == SEEK_CUR ? s.at : whence == SEEK_END ? s.bytes.size() : 0;
    s.at = base + offset;  // beyond the end reads nothing
    return s.at;
}

int closeNothing(thandle_t) { return 0; }

toff_t sizeOf(thandle_t handle) { return sessionOf(handle).bytes.size(); }

// Hands libtiff the caller's bytes as the mapped file, so it reads them in place without copying
// them through readBytes.
int mapBytes(thandle_t handle, void** base, toff_t* size)
{
    TiffSession& s = sessionOf(handle);
    // libtiff only reads what it maps from a file opened for reading.
    *base = const_cast<std::uint8_t*>(s.bytes.data());
    *size = s.bytes.size();
    return 1;
}

void unmapNothing(thandle_t, void*, toff_t) {}

// Registered with the session as its user data. A later error never replaces the first one, and
// vsnprintf cuts a longer text to what fits in the buffer.
int keepFirstError(TIFF*, void* user, const char*, const char* format, va_list arguments)
{
    auto& s = *static_cast<TiffSession*>(user);
    if (s.message.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        s.message = text;
    }
    return 1;
}

// Warnings are discarded, so they never become the message shown in an ImageError.
int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// TIFFClose ends the handle; through closeNothing and unmapNothing, it leaves the caller's bytes
// alone.
struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// Each single allocation libtiff makes is capped at kMaxBufferBytes, and errors go to this
// session. When the open fails, the message is the first error, or "no image directory" if libtiff
// reported none.
TiffHandle openTiff(TiffSession& session, const std::string& path)
{
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    // A failed options allocation is treated as running out of memory.
    if (!options)
        throw std::bad_alloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(kMaxBufferBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), keepFirstError, &session);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);
    // Path is passed only as the name; all data comes through the callbacks and the mapping over
    // session.bytes.
    TiffHandle tiff(TIFFClientOpenExt(path.c_str(), "r", &session, readBytes, writeNothing, seekTo,
                                      closeNothing, sizeOf, mapBytes, unmapNothing, options.get()));
    if (!tiff)
        throw pictureError(path, Problem(ProblemId::PictureHeaderUnreadable, "TIFF",
                                         session.message.empty() ? "no image directory"
                                                                 : session.message));
    return tiff;
}

// An untouched block of memory: pages are only taken once decoded into.
struct Block {
    std::unique_ptr<std::uint8_t[]> data;
    std::uint64_t size = 0;
};

// Rejects 0, which libtiff's size functions may return for a damaged layout, as well as sizes
// above the cap. The array new leaves the bytes uninitialised, so the pages are not touched until
// data is decoded into them.
Block takeBlock(std::uint64_t size, const std::string& path)
{
    if (size == 0 || size > kMaxBufferBytes)
        throw pictureError(path, Problem(ProblemId::TiffBlockTooLarge, size, kMaxBufferBytes));
    return {std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]), size};
}

// A tag that libtiff keeps as it found it: its values and their type.
struct TagValues {
    // The data points into libtiff's own storage rather than a copy, and it is read while the
    // handle stays open.
    TIFFDataType type = TIFF_NOTYPE;
    std::uint32_t count = 0;
    const void* data = nullptr;
};

// Gives none for an unknown tag, for a failed read and for any fixed-count field that is not
// ASCII. Callers therefore only ever see counted arrays or text.
std::optional<TagValues> tagValues(TIFF* tiff, std::uint32_t tag)
{
    const TIFFField* field = TIFFFindField(tiff, tag, TIFF_ANY);
    if (!field)
        return std::nullopt;
    TagValues values;
    values.type = TIFFFieldDataType(field);
    void* data = nullptr;
    if (TIFFFieldPassCount(field)) {
        // libtiff writes a 32-bit count for TIFF_VARIABLE2 fields and a 16-bit count otherwise, so
        // the variable that receives it must have that width.
        if (TIFFFieldReadCount(field) == TIFF_VARIABLE2) {
            std::uint32_t count = 0;
            if (!TIFFGetField(tiff, tag, &count, &data))
                return std::nullopt;
            values.count = count;
        } else {
            std::uint16_t count = 0;
            if (!TIFFGetField(tiff, tag, &count, &data))
                return std::nullopt;
            values.count = count;
        }
    } else if (values.type == TIFF_ASCII) {
        if (!TIFFGetField(tiff, tag, &data) || !data)
            return std::nullopt;
        // The terminator is counted, so noDataValue may rely on a NUL lying within count.
        values.count = static_cast<std::uint32_t>(std::strlen(static_cast<const char*>(data)) + 1);
    } else {
        return std::nullopt;
    }
    values.data = data;
    return values;
}

// Text that is not ASCII is rejected, with "?" shown as the text. The scan stops at the count or a
// NUL, whichever comes first. Blanks are trimmed before parsing, so " -9999 " gives -9999. Text
// that does not parse is reported as it was written, untrimmed.
std::optional<double> noDataValue(TIFF* tiff, const std::string& path)
{
    const std::optional<TagValues> tag = tagValues(tiff, kGdalNoDataTag);
    if (!tag)
        return std::nullopt;
    if (tag->type != TIFF_ASCII)
        throw pictureError(path, Problem(ProblemId::GeoTiffNoDataInvalid, "?"));
    const auto* text = static_cast<const char*>(tag->data);
    std::size_t length = 0;
    while (length < tag->count && text[length] != '\0')
        ++length;
    std::string_view written(text, length);
    // GDAL pads the value with blanks at times.
    while (!written.empty() && std::isspace(static_cast<unsigned char>(written.front())))
        written.remove_prefix(1);
    while (!written.empty() && std::isspace(static_cast<unsigned char>(written.back())))
        written.remove_suffix(1);
    const std::optional<double> value = numberInText(written);
    if (!value)
        throw pictureError(path, Problem(ProblemId::GeoTiffNoDataInvalid, shownText({text, length})));
    return value;
}

bool geographicModel(TIFF* tiff)
{
    const std::optional<TagValues> keys = tagValues(tiff, kGeoKeyDirectoryTag);
    // Following the GeoTIFF layout, the directory starts with four shorts, and the fourth of them
    // is the number of keys; a directory shorter than that header is taken as not geographic.
    if (!keys || keys->type != TIFF_SHORT || keys->count < 4)
        return false;
    const auto* k = static_cast<const std::uint16_t*>(keys->data);
    // Each key is four shorts, and the number listed is cut to what the count really holds. For
    // example, count 12 with k[3] equal to 5 examines only (12-4)/4 = 2 keys.
    const std::uint32_t listed = std::min<std::uint32_t>(k[3], (keys->count - 4) / 4);
    for (std::uint32_t i = 0; i < listed; ++i) {
        const std::uint16_t* key = k + 4 + 4 * i;
        // Only a key whose location is 0 is read, since its value sits in its own fourth short.
        // The first such key decides the result.
        if (key[0] == kModelTypeGeoKey && key[1] == 0)
            return key[3] == kModelTypeGeographic;
    }
    return false;
}

// The distance between cells in X from the pixel scale; none without one or
// in degrees, which are no length.
std::optional<double> cellSizeOf(TIFF* tiff, const std::string& path)
{
    const std::optional<TagValues> scale = tagValues(tiff, kModelPixelScaleTag);
    if (!scale)
        return std::nullopt;
    const auto* values = static_cast<const double*>(scale->data);
    // Short-circuit order matters here: values[0] and values[1] are read only after the type and
    // count checks pass. Both X and Y must be positive and finite even though only X is returned,
    // so a bad Y throws too, even for a geographic model.
    if (scale->type != TIFF_DOUBLE || scale->count < 2 || !std::isfinite(values[0]) ||
        !(values[0] > 0.0) || !std::isfinite(values[1]) || !(values[1] > 0.0))
        throw pictureError(path, ProblemId::GeoTiffPixelScaleInvalid);
    if (geographicModel(tiff))
        return std::nullopt;
    return values[0];
}

// Presence is enough; the tags are not validated here.
bool hasGeoTags(TIFF* tiff)
{
    for (const std::uint32_t tag : {kModelPixelScaleTag, kModelTiepointTag, kModelTransformationTag,
                                    kGeoKeyDirectoryTag, kGdalNoDataTag})
        if (tagValues(tiff, tag))
            return true;
    return false;
}

enum class SampleKind { Unsigned, Signed, Float };

// What the directory says about the pixels, checked.
struct TiffLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;
    int bits = 8;
    SampleKind kind = SampleKind::Unsigned;
    int samplesPerPixel = 1;
    bool separatePlanes = false;
    int channels = 1;  // used: 1 (gray, an index) or 3 (RGB)
    bool palette = false;
    bool minIsWhite = false;
    bool tiled = false;

    int sampleBytes() const { return bits / 8; }
    // Bytes of one row of one plane (of all samples when they lie together).
    std::uint64_t planeRowBytes() const
    {
        return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(sampleBytes()) *
               static_cast<std::uint64_t>(separatePlanes ? 1 : samplesPerPixel);
    }
    // 8- and 16-bit unsigned samples keep their levels.
    bool keepsLevels() const { return kind == SampleKind::Unsigned && bits <= 16; }
};

// TIFFGetFieldDefaulted supplies libtiff's default for a missing tag; otherwise is used only when
// even that fails. T must have the width libtiff writes for the tag.
template <typename T>
T field(TIFF* tiff, std::uint32_t tag, T otherwise)
{
    T value{};
    return TIFFGetFieldDefaulted(tiff, tag, &value) ? value : otherwise;
}

TiffLayout layoutOf(TIFF* tiff, const std::string& path)
{
    TiffLayout layout;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Return values are not checked, so a missing tag leaves 0, and checkPictureSize decides
    // whether that is acceptable.
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    checkPictureSize(path, width, height);
    layout.width = static_cast<std::int32_t>(width);
    layout.height = static_cast<std::int32_t>(height);

    // The fallback of 1 bit can never pass the check below, so it ends as an unsupported format.
    layout.bits = field<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    const std::uint16_t format = field<std::uint16_t>(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    const bool integer = format == SAMPLEFORMAT_UINT || format == SAMPLEFORMAT_INT;
    const bool supported = (integer && (layout.bits == 8 || layout.bits == 16 || layout.bits == 32)) ||
                           (format == SAMPLEFORMAT_IEEEFP && (layout.bits == 32 || layout.bits == 64));
    if (!supported)
        throw pictureError(path, Problem(ProblemId::TiffSampleFormatUnsupported, layout.bits, format));
    layout.kind = format == SAMPLEFORMAT_UINT  ? SampleKind::Unsigned
                  : format == SAMPLEFORMAT_INT ? SampleKind::Signed
                                               : SampleKind::Float;
    layout.samplesPerPixel = field<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    // The planar setting is consulted only when there is more than one sample; one sample always
    // lies together.
    layout.separatePlanes = layout.samplesPerPixel > 1 &&
                            field<std::uint16_t>(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) ==
                                PLANARCONFIG_SEPARATE;
    layout.tiled = TIFFIsTiled(tiff) != 0;

    // Read without a default, so a file missing the tag is treated as min-is-black.
    std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    const std::uint16_t compression = field<std::uint16_t>(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // With JPEGCOLORMODE set to RGB, libtiff's JPEG decoding yields RGB rows, so the layout is
    // recorded as RGB from here on.
    if (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG) {
        // libjpeg turns it into RGB, which is what the rows then hold.
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        photometric = PHOTOMETRIC_RGB;
    }
    switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
        layout.minIsWhite = true;
        break;
    case PHOTOMETRIC_MINISBLACK:
        break;
    case PHOTOMETRIC_RGB:
        layout.channels = 3;
        break;
    case PHOTOMETRIC_PALETTE:
        // A palette needs 8- or 16-bit unsigned indices, because levelTableOf builds a table with
        // one entry per possible value.
        if (!layout.keepsLevels())
            throw pictureError(path, Problem(ProblemId::TiffSampleFormatUnsupported, layout.bits, format));
        layout.palette = true;
        break;
    default:
        throw pictureError(path, Problem(ProblemId::TiffPhotometricUnsupported, photometric));
    }
    // For example, an RGB file declaring one sample per pixel has no place for green and blue.
    if (layout.samplesPerPixel < layout.channels)
        throw pictureError(path, Problem(ProblemId::TiffChannelsMissing, layout.samplesPerPixel,
                                         layout.channels));
    return layout;
}

// The rows of the image, each channel's samples where ChannelRow says. Rows
// are asked for in order, from row 0 and, for a second reading, from row 0
// again; a strip band or a band of tiles is decoded once for its rows.
class TiffRows {
public:
    // The band height is set by the layout. Tiled files use the tile length, clipped to the image
    // height. Separate-plane strips use rows-per-strip, clamped to 1..height. Contiguous strips
    // are read one scanline at a time. One buffer per plane then holds a band.
    TiffRows(TIFF* tiff, const TiffLayout& layout, TiffSession& session, const std::string& path)
        : tiff_(tiff), layout_(layout), session_(session), path_(path)
    {
        if (layout_.tiled) {
            std::uint32_t tileWidth = 0;
            std::uint32_t tileLength = 0;
            TIFFGetField(tiff_, TIFFTAG_TILEWIDTH, &tileWidth);
            TIFFGetField(tiff_, TIFFTAG_TILELENGTH, &tileLength);
            if (tileWidth == 0 || tileLength == 0)
                throw dataError("a tile of no size");
            tileWidth_ = tileWidth;
            bandRows_ = static_cast<std::int32_t>(std::min<std::uint32_t>(tileLength, height()));
            tile_ = takeBlock(TIFFTileSize64(tiff_), path_);
            tileBytes_ = static_cast<tmsize_t>(tile_.size);
            tileRowBytes_ = TIFFTileRowSize64(tiff_);
            // Guards the copy in readTileBand: the tile buffer must hold all tile rows, and each
            // tile row must hold tileWidth pixels.
            if (tileRowBytes_ * tileLength > tile_.size || tileRowBytes_ < pixelBytes() * tileWidth_)
                throw dataError("unexpected tile layout");
        } else if (layout_.separatePlanes) {
            const std::uint32_t rowsPerStrip = field<std::uint32_t>(tiff_, TIFFTAG_ROWSPERSTRIP, height());
            bandRows_ = static_cast<std::int32_t>(std::clamp<std::uint32_t>(rowsPerStrip, 1, height()));
        } else {
            bandRows_ = 1;
            if (TIFFScanlineSize64(tiff_) < layout_.planeRowBytes())
                throw dataError("unexpected row layout");
        }
        // For contiguous strips, TIFFReadScanline writes a whole scanline, so the buffer grows to
        // TIFFScanlineSize64 whenever that exceeds planeRowBytes.
        const std::uint64_t rowBytes = std::max<std::uint64_t>(
            layout_.planeRowBytes(), layout_.tiled || layout_.separatePlanes ? 0 : TIFFScanlineSize64(tiff_));
        for (int p = 0; p < planeCount(); ++p)
            planes_.push_back(takeBlock(rowBytes * static_cast<std::uint64_t>(bandRows_), path_));
    }

    // Decodes only when y falls outside the loaded band. The band start is rounded down to a
    // multiple of bandRows_; with 16 rows per band, y 37 loads the band at 32. The returned
    // pointers point into planes_ and remain usable only until a call loads another band.
    ChannelRow row(std::int32_t y)
    {
        if (bandStart_ < 0 || y < bandStart_ || y >= bandStart_ + bandRows_) {
            bandStart_ = y - y % bandRows_;
            if (layout_.tiled)
                readTileBand();
            else if (layout_.separatePlanes)
                readStripBand();
            else if (TIFFReadScanline(tiff_, planes_[0].data.get(), static_cast<std::uint32_t>(y), 0) < 0)
                throw dataError();
        }
        const std::uint64_t offset = static_cast<std::uint64_t>(y - bandStart_) * layout_.planeRowBytes();
        ChannelRow row;
        // With separate planes, each channel has its own buffer and a stride of 1. With samples
        // together, channel c starts c samples in, and the stride is samplesPerPixel: in 8-bit
        // RGBA, blue is at +2 with stride 4.
        for (int c = 0; c < layout_.channels; ++c)
            row.channel[c] = layout_.separatePlanes
                                 ? planes_[static_cast<std::size_t>(c)].data.get() + offset
                                 : planes_[0].data.get() + offset + static_cast<std::uint64_t>(c * layout_.sampleBytes());
        row.stride = layout_.separatePlanes ? 1 : layout_.samplesPerPixel;
        return row;
    }

private:
    std::uint32_t height() const { return static_cast<std::uint32_t>(layout_.height); }
    // Only the first channels planes are decoded; any extra planes are never read.
    int planeCount() const { return layout_.separatePlanes ? layout_.channels : 1; }
    std::uint64_t pixelBytes() const
    {
        return static_cast<std::uint64_t>(layout_.sampleBytes()) *
               static_cast<std::uint64_t>(layout_.separatePlanes ? 1 : layout_.samplesPerPixel);
    }
    // The last band may be short: height 100 with 16-row bands starting at 96 holds 4 rows.
    std::int32_t rowsInBand() const { return std::min(bandRows_, layout_.height - bandStart_); }

    // Prefers libtiff's first error over the fixed text, so the reported cause is the underlying
    // one.
    ImageError dataError(const char* otherwise = "the data ends early or is damaged") const
    {
        return pictureError(path_, Problem(ProblemId::PictureDataUndecodable, "TIFF",
                                           session_.message.empty() ? otherwise : session_.message));
    }

    // bandStart_ is a multiple of rows-per-strip, so it is the first row of a strip in each plane.
    // A strip that decodes to fewer bytes than the band needs throws.
    void readStripBand()
    {
        const auto expected = static_cast<tmsize_t>(static_cast<std::uint64_t>(rowsInBand()) *
                                                    layout_.planeRowBytes());
        for (int p = 0; p < planeCount(); ++p) {
            const std::uint32_t strip =
                TIFFComputeStrip(tiff_, static_cast<std::uint32_t>(bandStart_), static_cast<std::uint16_t>(p));
            if (TIFFReadEncodedStrip(tiff_, strip, planes_[static_cast<std::size_t>(p)].data.get(), expected) !=
                expected)
                throw dataError();
        }
    }

    // Each tile across the band is decoded whole into tile_, and only the image's part of it is
    // copied. With width 100 and 64-wide tiles, the second tile gives 36 columns, and only
    // rowsInBand rows are copied, so the tile padding is dropped.
    void readTileBand()
    {
        const std::uint64_t rowBytes = layout_.planeRowBytes();
        const std::int32_t rows = rowsInBand();
        for (int p = 0; p < planeCount(); ++p) {
            std::uint8_t* band = planes_[static_cast<std::size_t>(p)].data.get();
            for (std::uint64_t x = 0; x < static_cast<std::uint64_t>(layout_.width); x += tileWidth_) {
                if (TIFFReadTile(tiff_, tile_.data.get(), static_cast<std::uint32_t>(x),
                                 static_cast<std::uint32_t>(bandStart_), 0, static_cast<std::uint16_t>(p)) != tileBytes_)
                    throw dataError();
                const std::uint64_t columns =
                    std::min<std::uint64_t>(tileWidth_, static_cast<std::uint64_t>(layout_.width) - x);
                for (std::int32_t r = 0; r < rows; ++r)
                    std::memcpy(band + static_cast<std::uint64_t>(r) * rowBytes + x * pixelBytes(),
                                tile_.data.get() + static_cast<std::uint64_t>(r) * tileRowBytes_,
                                columns * pixelBytes());
            }
        }
    }

    TIFF* tiff_;
    // The layout, session and path belong to the caller, who must keep them alive while rows are
    // read.
    const TiffLayout& layout_;
    TiffSession& session_;
    const std::string& path_;
    std::vector<Block> planes_;  // a band of rows of each plane read
    Block tile_;
    std::uint64_t tileWidth_ = 0;
    std::uint64_t tileRowBytes_ = 0;
    tmsize_t tileBytes_ = 0;
    std::int32_t bandRows_ = 1;
    // -1 means no band is loaded yet, so the first call to row always decodes.
    std::int32_t bandStart_ = -1;
};

// The level of each value of a picture that keeps its levels and is no
// plain gray or RGB: a palette's grays, or min-is-white turned over.
struct LevelTable {
    std::vector<Sample> level;
    std::vector<std::uint8_t> coloured;
};

LevelTable levelTableOf(TIFF* tiff, const TiffLayout& layout, const std::string& path)
{
    // One entry per possible value: 256 for 8 bits, 65536 for 16 bits.
    const std::size_t size = std::size_t{1} << layout.bits;
    LevelTable table{std::vector<Sample>(size), std::vector<std::uint8_t>(size)};
    if (layout.minIsWhite) {
        for (std::size_t v = 0; v < size; ++v)
            table.level[v] = static_cast<Sample>(size - 1 - v);
        return table;
    }
    std::uint16_t* red = nullptr;
    std::uint16_t* green = nullptr;
    std::uint16_t* blue = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
        throw pictureError(path, Problem(ProblemId::PictureHeaderUnreadable, "TIFF", "a palette picture without a colour map"));
    // The map's entries are 16 bits; an 8-bit picture's grays are their
    // high bytes, as a PNG palette's.
    const int shift = layout.bits == 8 ? 8 : 0;
    for (std::size_t v = 0; v < size; ++v) {
        const unsigned r = red[v] >> shift, g = green[v] >> shift, b = blue[v] >> shift;
        // The gray is the plain average of the three entries, with the remainder cut off; for
        // example, 10, 20 and 31 give 20.
        table.level[v] = static_cast<Sample>((r + g + b) / 3);
        table.coloured[v] = r != g || r != b;
    }
    return table;
}

// T is the type of the file's channels (8 or 16 bits), which is also the
// type the raster keeps its levels in.
template <typename T>
Picture readLevelsOf(TIFF* tiff, const TiffLayout& layout, TiffSession& session,
                     const std::string& path)
{
    constexpr std::int32_t levels = sizeof(T) == 1 ? kByteLevels : kWordLevels;
    const bool tabled = layout.palette || layout.minIsWhite;
    const LevelTable table = tabled ? levelTableOf(tiff, layout, path) : LevelTable{};
    TiffRows rows(tiff, layout, session, path);
    RasterRows<T> raster(layout.width, layout.height, levels);
    GrayTally tally(levels);
    for (std::int32_t y = 0; y < layout.height; ++y) {
        const ChannelRow row = rows.row(y);
        T* out = raster.next();
        if (!tabled) {
            if constexpr (sizeof(T) == 1)
                reduceToGray8(row, layout.channels, layout.width, out, tally);
            else
                reduceToGray16(row, layout.channels, layout.width, out, tally);
        } else {
            for (std::int32_t x = 0; x < layout.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(x) * static_cast<std::size_t>(row.stride);
                // T matches the bit depth, so v is always below the table size.
                const unsigned v = sampleAt<T>(row.channel[0], at);
                out[x] = static_cast<T>(table.level[v]);
                tally.seen[out[x]] = 1;
                tally.colorFound = tally.colorFound || table.coloured[v];
            }
        }
    }
    Picture picture;
    picture.raster = raster.finish();
    applyGrayTally(tally, picture);
    return picture;
}

Picture readKeepingLevels(TIFF* tiff, const TiffLayout& layout, TiffSession& session,
                          const std::string& path)
{
    // keepsLevels admits only 8 or 16 bits here, so anything other than 8 is 16.
    return layout.bits == 8 ? readLevelsOf<std::uint8_t>(tiff, layout, session, path)
                            : readLevelsOf<std::uint16_t>(tiff, layout, session, path);
}

template <typename T>
void valuesOf(const ChannelRow& row, int channels, std::int32_t width,
              const std::optional<double>& noData, double* out)
{
    const auto stride = static_cast<std::size_t>(row.stride);
    for (std::int32_t x = 0; x < width; ++x) {
        const std::size_t at = static_cast<std::size_t>(x) * stride;
        // Samples are converted to double in their own type, so signed and float values keep their
        // sign and fraction.
        const auto first = static_cast<double>(sampleAt<T>(row.channel[0], at));
        double value = channels < 3 ? first
                                    : (first + static_cast<double>(sampleAt<T>(row.channel[1], at)) +
                                       static_cast<double>(sampleAt<T>(row.channel[2], at))) /
                                          3.0;
        // No-data is tested on the first channel only, even when an RGB height is averaged. For
        // example, with no-data -9999, an int16 sample of -9999 gives NaN.
        if (noData && first == *noData)
            value = std::nan("");
        out[x] = value;
    }
}

// The row's heights, NaN where there is none.
void heightsOf(const TiffLayout& layout, const ChannelRow& row, const std::optional<double>& noData,
               double* out)
{
    const int c = layout.channels;
    const std::int32_t w = layout.width;
    // layoutOf admits only these bit depths for each kind, so every kind maps to one of its cases.
    switch (layout.kind) {
    case SampleKind::Unsigned:
        if (layout.bits == 8)
            return valuesOf<std::uint8_t>(row, c, w, noData, out);
        if (layout.bits == 16)
            return valuesOf<std::uint16_t>(row, c, w, noData, out);
        return valuesOf<std::uint32_t>(row, c, w, noData, out);
    case SampleKind::Signed:
        if (layout.bits == 8)
            return valuesOf<std::int8_t>(row, c, w, noData, out);
        if (layout.bits == 16)
            return valuesOf<std::int16_t>(row, c, w, noData, out);
        return valuesOf<std::int32_t>(row, c, w, noData, out);
    case SampleKind::Float:
        if (layout.bits == 32)
            return valuesOf<float>(row, c, w, noData, out);
        return valuesOf<double>(row, c, w, noData, out);
    }
}

// The first pass gathers the range, and a file in which every cell is no-data throws. The second
// pass decodes the rows again instead of keeping them, so only one row of doubles is held at a
// time, and each height is mapped to a 16-bit level.
Picture readHeights(TIFF* tiff, const TiffLayout& layout, TiffSession& session, const std::string& path,
                    std::optional<double> noData, std::optional<double> cellSize, bool isGrid)
{
    // A float sample is compared with the no-data value as the file's
    // writer rounded it.
    if (noData && layout.kind == SampleKind::Float && layout.bits == 32)
        noData = static_cast<double>(static_cast<float>(*noData));
    TiffRows rows(tiff, layout, session, path);
    std::vector<double> heights(static_cast<std::size_t>(layout.width));
    ElevationRange range;
    for (std::int32_t y = 0; y < layout.height; ++y) {
        heightsOf(layout, rows.row(y), noData, heights.data());
        for (const double h : heights)
            range.add(h);
    }
    if (!range.anyData())
        throw pictureError(path, ProblemId::GridWithoutHeights);

    const ElevationLevels levels(range);
    RasterRows<Sample> raster(layout.width, layout.height, kWordLevels);
    GrayTally tally(kWordLevels);
    for (std::int32_t y = 0; y < layout.height; ++y) {
        heightsOf(layout, rows.row(y), noData, heights.data());
        Sample* out = raster.next();
        for (std::int32_t x = 0; x < layout.width; ++x)
            out[x] = levels.levelOf(heights[static_cast<std::size_t>(x)]);
        // Each row's levels are tallied as soon as they are written, with a flag saying whether
        // the range found any no-data cell.
        tallyLevels(out, layout.width, range.noDataCells() > 0, tally);
    }
    Picture picture;
    picture.raster = raster.finish();
    finishElevationPicture(picture, range, tally, cellSize, isGrid);
    return picture;
}

}  // namespace

Picture readTiffPicture(std::span<const std::uint8_t> bytes, const std::string& path)
{
    TiffSession session;
    session.bytes = bytes;
    // Any throw from here on is an ImageError. cellSizeOf can throw for a bad pixel scale even in
    // a file that ends up read as a plain picture.
    const TiffHandle tiff = openTiff(session, path);
    const TiffLayout layout = layoutOf(tiff.get(), path);
    const std::optional<double> noData = noDataValue(tiff.get(), path);
    const std::optional<double> cellSize = cellSizeOf(tiff.get(), path);
    // Float samples, or any geo tag, make the result a grid.
    const bool isGrid = layout.kind == SampleKind::Float || hasGeoTags(tiff.get());

    // A no-data value sends even 8- or 16-bit unsigned files through readHeights, so their no-data
    // cells become NaN rather than a level.
    if (layout.keepsLevels() && !noData) {
        Picture picture = readKeepingLevels(tiff.get(), layout, session, path);
        if (isGrid)
            picture.grid = ElevationGrid{static_cast<double>(picture.minGray),
                                         static_cast<double>(picture.maxGray), cellSize, 0};
        return picture;
    }
    return readHeights(tiff.get(), layout, session, path, noData, cellSize, isGrid);
}

}  // namespace korvante
