#include "relief/optimisation.h"

namespace korvante {

std::int32_t processCell(Emitter& emitter, std::int32_t c, std::int32_t width,
                         const LeftOut& leftOut)
{
    const Sample* top = emitter.top();
    const Sample* bottom = emitter.bottom();
    const Sample base = top[c];
    const std::int32_t last = width - 1;

    std::int32_t n = 1;
    // The left pixel below must match too, or the first cell is not flat.
    if (bottom[c] == base) {
        while (c + n < last && top[c + n] == base && bottom[c + n] == base)
            ++n;
    }
    if (n > 1)
        emitter.emitCellSpan(c, n - 1);

    // The cell that leaves the run goes out alone, unless it touches a
    // sample that is left out; it is then dropped for good.
    if (leftOut(top[c + n]) || leftOut(bottom[c + n]) || leftOut(bottom[c]))
        return c + n;
    emitter.emitCellSpan(c + n - 1, 1);
    return c + n;
}

}  // namespace korvante
