/*
 * Encodes test height files entirely in memory. PNGs go through libpng, with a write callback that
 * appends to a byte vector and an error callback that throws. TIFFs go through libtiff opened on a
 * MemoryFile, whose read, write, seek and size callbacks behave like a growable file. encodeTiff
 * sets the tags from a TiffFixture and then feeds tiles or scanlines built by pixelsOf, which
 * stores each value in the fixture's sample type through putSample. geoKeysOfModel and asciiGrid
 * build the small inputs for the GeoTIFF key tag and the text grid format.
 */
#include "support/height_files.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace korvante::test {

namespace {

// Installed as libpng's error handler, so a failed write leaves encodePng16 as a runtime_error
// that carries libpng's message.
[[noreturn]] void pngWriteFailed(png_structp, png_const_charp message)
{
    throw std::runtime_error(std::string("cannot write the PNG fixture: ") + message);
}

// The io pointer is the FileBytes given to png_set_write_fn, so each chunk of output is appended
// in the order libpng produces it.
void appendPng(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<FileBytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A TIFF being written into memory; libtiff seeks back to patch offsets.
struct MemoryFile {
    FileBytes bytes;
    // The current position; after a seek it may lie past the end, and writeMemory then grows bytes
    // to reach it.
    std::uint64_t at = 0;
};

MemoryFile& fileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

tmsize_t readMemory(thandle_t handle, void* into, tmsize_t size)
{
    MemoryFile& f = fileOf(handle);
    // Reads at most what lies between at and the end; a position at or past the end yields 0
    // bytes, which libtiff reads as end of file.
    const auto n = std::min<std::uint64_t>(static_cast<std::uint64_t>(size),
                                           f.at < f.bytes.size() ? f.bytes.size() - f.at : 0);
    std::memcpy(into, f.bytes.data() + f.at, n);
    f.at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t writeMemory(thandle_t handle, void* from, tmsize_t size)
{
    MemoryFile& f = fileOf(handle);
    const auto n = static_cast<std::uint64_t>(size);
    // A write overwrites earlier bytes when libtiff has sought back and zero-fills any gap when it
    // has sought past the end; e.g. at = 10 on 8 bytes with 4 to write resizes to 14.
    if (f.bytes.size() < f.at + n)
        f.bytes.resize(f.at + n);
    std::memcpy(f.bytes.data() + f.at, from, n);
    f.at += n;
    return size;
}

toff_t seekMemory(thandle_t handle, toff_t offset, int whence)
{
    MemoryFile& f = fileOf(handle);
    // whence picks the base (the current position, the end, or the start for SEEK_SET), the offset
    // is added, and the new position is returned.
    f.at = (whence == SEEK_CUR ? f.at : whence == SEEK_END ? f.bytes.size() : 0) + offset;
    return f.at;
}

int closeMemory(thandle_t) { return 0; }
toff_t sizeOfMemory(thandle_t handle) { return fileOf(handle).bytes.size(); }
// There is no handle to close and no memory mapping; the map callback returns 0, so libtiff reads
// through readMemory instead.
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}

// Registers three GeoTIFF tags with libtiff so TIFFSetField accepts them by number. Passcount 1
// makes the two array tags take a count before their data, as encodeTiff passes them; the ASCII
// tag takes only the string.
const TIFFFieldInfo kGeoFields[] = {
    {33550, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, const_cast<char*>("ModelPixelScaleTag")},
    {34735, -1, -1, TIFF_SHORT, FIELD_CUSTOM, 1, 1, const_cast<char*>("GeoKeyDirectoryTag")},
    {42113, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, const_cast<char*>("GDALNoDataTag")},
};

// One sample of the fixture's type at out.
void putSample(const TiffFixture& fixture, double value, std::uint8_t* out)
{
    // Copies the bytes of v in the host's byte order.
    const auto put = [out](auto v) { std::memcpy(out, &v, sizeof v); };
    // Integer casts truncate toward zero, e.g. Signed, 16 bits, -3.7 stores -3. For integers, any
    // bit count other than 8 or 16 is written as 32 bits; for floats, any count other than 32 is
    // written as a double.
    switch (fixture.samples) {
    case TiffSamples::Unsigned:
        if (fixture.bits == 8)
            return put(static_cast<std::uint8_t>(value));
        if (fixture.bits == 16)
            return put(static_cast<std::uint16_t>(value));
        return put(static_cast<std::uint32_t>(value));
    case TiffSamples::Signed:
        if (fixture.bits == 8)
            return put(static_cast<std::int8_t>(value));
        if (fixture.bits == 16)
            return put(static_cast<std::int16_t>(value));
        return put(static_cast<std::int32_t>(value));
    case TiffSamples::Float:
        if (fixture.bits == 32)
            return put(static_cast<float>(value));
        return put(value);
    }
}

// The samples of plane (all of them when they lie together) for the pixels
// x0..x0+w-1 of row y, w wide, zero beyond the picture.
FileBytes pixelsOf(const TiffFixture& fixture, const std::vector<double>& values, int x0, int y, int w,
                   int plane)
{
    // One sample is bits / 8 bytes wide. With separate planes, a row holds one sample per pixel,
    // taken from plane; otherwise all samples lie side by side. e.g. 3 contiguous 16-bit samples
    // with w = 4 give 24 bytes.
    const int bytes = fixture.bits / 8;
    const int perPixel = fixture.separatePlanes ? 1 : fixture.samplesPerPixel;
    FileBytes row(static_cast<std::size_t>(w * perPixel * bytes));
    for (int i = 0; i < w; ++i) {
        const int x = x0 + i;
        // Pixels past the right or bottom edge keep the zeros the row was created with, which pads
        // edge tiles to the full tile side.
        if (x >= fixture.width || y >= fixture.height)
            continue;
        for (int s = 0; s < perPixel; ++s) {
            const int sample = fixture.separatePlanes ? plane : s;
            // values keeps every sample of a pixel together whatever the file's planar layout, so
            // the index steps by samplesPerPixel and then picks sample s or the plane.
            const double v = values[static_cast<std::size_t>((y * fixture.width + x) * fixture.samplesPerPixel + sample)];
            putSample(fixture, v, row.data() + (i * perPixel + s) * bytes);
        }
    }
    return row;
}

}  // namespace

FileBytes encodePng16(int width, int height, int channels, const std::vector<std::uint16_t>& samples,
                      bool interlaced)
{
    // channels indexes this table, so it must be 1 to 4.
    static const int kTypes[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                 PNG_COLOR_TYPE_RGB_ALPHA};
    FileBytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngWriteFailed, nullptr);
    png_infop info = png_create_info_struct(png);
    // Output goes to out through appendPng; no flush callback is given.
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 16,
                 kTypes[channels - 1], interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<FileBytes> rows(static_cast<std::size_t>(height),
                                FileBytes(static_cast<std::size_t>(width * channels * 2)));
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * channels; ++i) {
            const std::uint16_t v = samples[static_cast<std::size_t>(y * width * channels + i)];
            // PNG stores 16-bit samples most significant byte first, e.g. 0x1234 becomes 0x12,
            // 0x34.
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(2 * i)] = static_cast<std::uint8_t>(v >> 8);
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(2 * i + 1)] = static_cast<std::uint8_t>(v);
        }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // png_write_image takes all rows at once and writes the Adam7 passes itself when interlacing
    // is set.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

FileBytes encodeTiff(const TiffFixture& fixture, const std::vector<double>& values)
{
    MemoryFile file;
    // "wb" or "wl" fixes the file's byte order; the name only appears in libtiff's messages.
    TIFF* tiff = TIFFClientOpen("fixture.tif", fixture.bigEndian ? "wb" : "wl", &file, readMemory, writeMemory,
                                seekMemory, closeMemory, sizeOfMemory, mapNothing, unmapNothing);
    if (!tiff)
        throw std::runtime_error("cannot start the TIFF fixture");
    // The merge must come before the geo tags are set, or libtiff rejects their numbers.
    TIFFMergeFieldInfo(tiff, kGeoFields, 3);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(fixture.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(fixture.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(fixture.bits));
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT,
                 static_cast<std::uint16_t>(fixture.samples == TiffSamples::Unsigned ? SAMPLEFORMAT_UINT
                                            : fixture.samples == TiffSamples::Signed ? SAMPLEFORMAT_INT
                                                                                  : SAMPLEFORMAT_IEEEFP));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(fixture.samplesPerPixel));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, static_cast<std::uint16_t>(fixture.photometric));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG,
                 static_cast<std::uint16_t>(fixture.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, static_cast<std::uint16_t>(fixture.compression));
    if (fixture.compression == COMPRESSION_JPEG && fixture.photometric == PHOTOMETRIC_YCBCR) {
        // libjpeg takes the RGB given and stores YCbCr, as cameras do.
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        // Highest JPEG quality, so decoded values stay close to those given.
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 100);
    }
    // Two or four samples are read as gray or RGB plus one unassociated alpha, so exactly one
    // extra sample is declared.
    if (fixture.samplesPerPixel == 2 || fixture.samplesPerPixel == 4) {
        const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, std::uint16_t{1}, &extra);
    }
    if (!fixture.colourMap.empty()) {
        // colourMap holds the red, green and blue tables back to back, each a third of its length;
        // e.g. 768 entries give 256 per colour.
        const std::size_t n = fixture.colourMap.size() / 3;
        TIFFSetField(tiff, TIFFTAG_COLORMAP, fixture.colourMap.data(), fixture.colourMap.data() + n,
                     fixture.colourMap.data() + 2 * n);
    }
    if (fixture.noData)
        TIFFSetField(tiff, 42113, fixture.noData->c_str());
    if (!fixture.pixelScale.empty())
        TIFFSetField(tiff, 33550, static_cast<std::uint32_t>(fixture.pixelScale.size()), fixture.pixelScale.data());
    if (!fixture.geoKeys.empty())
        TIFFSetField(tiff, 34735, static_cast<std::uint32_t>(fixture.geoKeys.size()), fixture.geoKeys.data());

    // With separate planes, each sample plane is written in full before the next, and every tile
    // or scanline is tagged with its plane number.
    const int planes = fixture.separatePlanes ? fixture.samplesPerPixel : 1;
    // libtiff reports a failed write with -1. After the first failure, the && skips later writes,
    // and the file is still closed before the throw.
    bool written = true;
    if (fixture.tileSide > 0) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, static_cast<std::uint32_t>(fixture.tileSide));
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, static_cast<std::uint32_t>(fixture.tileSide));
        for (int p = 0; p < planes; ++p)
            for (int ty = 0; ty < fixture.height; ty += fixture.tileSide)
                for (int tx = 0; tx < fixture.width; tx += fixture.tileSide) {
                    FileBytes tile;
                    // Every tile is tileSide rows of tileSide pixels; e.g. width 20 with side 16
                    // gives two tiles across, the second holding 4 real columns and 12 zero
                    // columns.
                    for (int r = 0; r < fixture.tileSide; ++r) {
                        const FileBytes row = pixelsOf(fixture, values, tx, ty + r, fixture.tileSide, p);
                        tile.insert(tile.end(), row.begin(), row.end());
                    }
                    written = written && TIFFWriteTile(tiff, tile.data(), static_cast<std::uint32_t>(tx),
                                                       static_cast<std::uint32_t>(ty), 0,
                                                       static_cast<std::uint16_t>(p)) >= 0;
                }
    } else {
        // Strips only group rows in the file; TIFFWriteScanline still takes one row at a time, in
        // increasing y within each plane.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(fixture.rowsPerStrip));
        for (int p = 0; p < planes; ++p)
            for (int y = 0; y < fixture.height; ++y) {
                FileBytes row = pixelsOf(fixture, values, 0, y, fixture.width, p);
                written = written && TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y),
                                                       static_cast<std::uint16_t>(p)) >= 0;
            }
    }
    // Closing writes the directory, so file.bytes is complete only after this.
    TIFFClose(tiff);
    if (!written)
        throw std::runtime_error("cannot write the TIFF fixture");
    return file.bytes;
}

// The first four shorts are the key directory header and the last four the single key entry: key
// id, location 0, count 1, then the value itself.
std::vector<std::uint16_t> geoKeysOfModel(int modelType)
{
    // Version 1.1.0, one key: GTModelTypeGeoKey (1024) held in the directory.
    return {1, 1, 0, 1, 1024, 0, 1, static_cast<std::uint16_t>(modelType)};
}

std::string asciiGrid(const std::string& header, const std::vector<std::vector<std::string>>& rows)
{
    // The header is copied untouched, so it must end with its own newline; values are joined by
    // single spaces, and each row ends with a newline.
    std::string text = header;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            text += (i ? " " : "") + row[i];
        text += "\n";
    }
    return text;
}

}  // namespace korvante::test
