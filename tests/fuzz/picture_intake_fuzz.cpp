// libFuzzer entry for picture intake: any bytes are decoded as a picture
// file would be. A refusal (ImageError) or a picture is fine; a crash, a
// sanitizer report, a hang or an allocation beyond -rss_limit_mb is a fault.
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>

#include "image/load_picture.h"
#include "relief/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const korvante::Picture picture =
            korvante::decodePicture(std::span<const std::uint8_t>(data, size), "fuzz");
        // Every pixel is read once, so a row left unfilled shows up under MSan
        // and a wrong size under ASan.
        unsigned sum = 0;
        for (std::int32_t y = 0; y < picture.raster.height(); ++y)
            for (std::int32_t x = 0; x < picture.raster.width(); ++x)
                sum += picture.raster.at(x, y);
        volatile unsigned sink = sum;
        (void)sink;
    } catch (const korvante::ImageError&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
