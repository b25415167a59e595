#pragma once
// Height files made by the tests themselves, in memory: 16-bit PNGs through
// libpng, TIFFs and GeoTIFFs of any layout through libtiff, ESRI ASCII grids
// as text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvante::test {

using FileBytes = std::vector<std::uint8_t>;

// channels 1 (gray), 2 (gray, alpha), 3 (RGB) or 4 (RGBA); samples holds
// channels values a pixel, the top row first.
FileBytes encodePng16(int width, int height, int channels, const std::vector<std::uint16_t>& samples,
                      bool interlaced = false);

enum class TiffSamples { Unsigned, Signed, Float };

struct TiffFixture {
    int width = 1;
    int height = 1;
    int bits = 8;
    TiffSamples samples = TiffSamples::Unsigned;
    int samplesPerPixel = 1;
    int photometric = 1;  // PHOTOMETRIC_MINISBLACK
    bool separatePlanes = false;
    bool bigEndian = false;
    int tileSide = 0;  // a multiple of 16 for tiles; 0 for strips
    int rowsPerStrip = 1;
    int compression = 1;  // COMPRESSION_NONE; JPEG with YCbCr takes RGB values
    std::optional<std::string> noData;  // GDAL's tag 42113
    std::vector<double> pixelScale;     // tag 33550 when given
    std::vector<std::uint16_t> geoKeys;  // tag 34735 when given
    std::vector<std::uint16_t> colourMap;  // red, green, blue tables of a palette
};

// values: samplesPerPixel values a pixel, the top row first, each converted
// to the sample type (rounded toward zero for integers).
FileBytes encodeTiff(const TiffFixture& fixture, const std::vector<double>& values);

// The geo keys of a grid in a projected (1) or geographic (2) model.
std::vector<std::uint16_t> geoKeysOfModel(int modelType);

// An ESRI ASCII grid: the header lines as given, then the rows of values,
// one line each, the values written as given.
std::string asciiGrid(const std::string& header, const std::vector<std::vector<std::string>>& rows);

}  // namespace korvante::test
