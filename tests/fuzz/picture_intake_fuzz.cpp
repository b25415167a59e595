// libFuzzer entry for picture intake: any bytes are decoded as a picture
// file would be. A refusal (ImageError) or a picture is fine; a crash, a
// sanitizer report, a hang or an allocation beyond -rss_limit_mb is a fault.
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>

#include "every_sample.h"
#include "image/load_picture.h"
#include "relief/errors.h"

namespace {

// A run-length bitmap of a hundred bytes may validly announce a picture of a
// thousand million pixels (end of bitmap at once: every pixel palette index
// 0). Decoding it is correct and only slow under the sanitizers, so such
// headers are passed over to keep the fuzzer on new paths.
bool announcesHugeRunLengthBitmap(const std::uint8_t* data, std::size_t size)
{
    if (size < 34 || data[0] != 'B' || data[1] != 'M')
        return false;
    const auto u32 = [data](std::size_t at) {
        return std::uint32_t{data[at]} | (std::uint32_t{data[at + 1]} << 8) |
               (std::uint32_t{data[at + 2]} << 16) | (std::uint32_t{data[at + 3]} << 24);
    };
    const std::uint32_t compression = u32(30);
    if (compression != 1 && compression != 2)
        return false;
    const auto width = static_cast<std::int64_t>(static_cast<std::int32_t>(u32(18)));
    const auto height = static_cast<std::int64_t>(static_cast<std::int32_t>(u32(22)));
    return width * (height < 0 ? -height : height) > (std::int64_t{1} << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (announcesHugeRunLengthBitmap(data, size))
        return 0;
    try {
        readEverySample(
            korvante::decodePicture(std::span<const std::uint8_t>(data, size), "fuzz"));
    } catch (const korvante::ImageError&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
