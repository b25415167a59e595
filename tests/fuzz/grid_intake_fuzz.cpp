// libFuzzer entry for the readers of heights: bytes that begin as a TIFF
// does ('I' or 'M') go to the TIFF reader, any others to the ESRI ASCII grid
// reader, each straight, so a mutation that spoils the signature still
// reaches the header it spoils. A refusal (ImageError) or a picture is fine;
// a crash, a sanitizer report, a hang or an allocation beyond -rss_limit_mb
// is a fault.
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>

#include "every_sample.h"
#include "image/ascii_grid_reader.h"
#include "image/tiff_picture_reader.h"
#include "relief/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const korvante::Picture picture = size > 0 && (data[0] == 'I' || data[0] == 'M')
                                              ? korvante::readTiffPicture(bytes, "fuzz.tif")
                                              : korvante::readAsciiGrid(bytes, "fuzz.asc");
        readEverySample(picture);
    } catch (const korvante::ImageError&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
