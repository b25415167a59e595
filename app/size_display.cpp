/*
 * Keeps kB up to 100 and divides larger figures by 1024, so 4096 kB shows as 4 MB and 3,000,000 kB
 * shows as about 2930 MB, which is flagged huge.
 */
#include "app/size_display.h"

namespace korvante {

SizeDisplay sizeForDisplay(float kilobytes)
{
    SizeDisplay d;
    d.value = kilobytes;
    if (kilobytes > 100.0f) {
        d.value = kilobytes / 1024.0f;
        d.megabytes = true;
    }
    d.huge = d.value > 2000.0f;
    return d;
}

}  // namespace korvante
