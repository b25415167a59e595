/*
 * Computes the largest preview size inside a panel while keeping a fixed width-to-height ratio.
 * The control's offset is kept as a margin on both sides, and the derived side is rounded
 * half-to-even.
 */
#include "app/fit_preview.h"

#include <cmath>

namespace korvante {

long long roundHalfEven(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double lower = std::floor(v);
    const double diff = v - lower;
    double r = lower;
    // fmod keeps the sign, so negatives round the same way: -2.5 has lower -3, fmod gives -1, and
    // the result is -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0.0))
        r = lower + 1.0;
    return static_cast<long long>(r);
}

QSize fitPreviewSize(double aspect, int panelWidth, int panelHeight, int left, int top)
{
    const int w0 = panelWidth - 2 * left;
    const int h0 = panelHeight - 2 * top;
    long long w = w0;
    long long h = h0;
    if (!(aspect > 0.0) || !std::isfinite(aspect))
        return QSize(w0, h0);
    if (aspect > 1.0) {
        h = roundHalfEven(w0 / aspect);
        if (h > h0) {
            h = h0;
            w = roundHalfEven(h0 * aspect);
        }
    } else {
        w = roundHalfEven(h0 * aspect);
        if (w > w0) {
            w = w0;
            h = roundHalfEven(w0 / aspect);
        }
    }
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

}  // namespace korvante
