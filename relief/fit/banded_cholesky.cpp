/*
 * Solves symmetric banded systems by Cholesky factorisation: add sums entries in, factorise turns
 * the band into L in place, and solve reuses L for many right-hand sides. Row i keeps bandwidth +
 * 1 values, with offset d holding column i - d.
 */
#include "relief/fit/banded_cholesky.h"

#include <algorithm>
#include <cmath>

namespace korvante::fit {

BandedCholesky::BandedCholesky(std::int32_t n, int bandwidth)
    : n_(n), bandwidth_(bandwidth),
      band_(static_cast<std::size_t>(n) * static_cast<std::size_t>(bandwidth + 1), 0.0)
{
}

void BandedCholesky::add(std::int32_t i, std::int32_t j, double value)
{
    // The entry goes at offset i - j from the diagonal; only the lower band is stored, so callers
    // give i >= j.
    at(i, static_cast<int>(i - j)) += value;
}

bool BandedCholesky::factorise()
{
    // Relative to the largest diagonal entry: a pivot far below it means a
    // pole without sites of its own.
    double largest = 0.0;
    for (std::int32_t i = 0; i < n_; ++i)
        largest = std::max(largest, at(i, 0));
    // The floor scales with the matrix: e.g. a largest diagonal of 1e4 rejects any pivot up to
    // 1e-9.
    const double floor = largest * 1e-13;
    for (std::int32_t i = 0; i < n_; ++i) {
        const int first = static_cast<int>(std::min<std::int32_t>(bandwidth_, i));
        // Descending d walks the columns from left to right, so L(i, k) for every k < j is final
        // before L(i, j) needs it.
        for (int d = first; d >= 1; --d) {
            const std::int32_t j = i - d;
            double s = at(i, d);
            // Sum over k < j of L(i, k) L(j, k), both within the band.
            for (int e = d + 1; e <= first; ++e) {
                const int ej = e - d;
                if (ej > bandwidth_)
                    break;
                s -= at(i, e) * at(j, ej);
            }
            at(i, d) = s / at(j, 0);
        }
        double diag = at(i, 0);
        for (int d = 1; d <= first; ++d)
            diag -= at(i, d) * at(i, d);
        // The negated test also rejects NaN. A false return leaves the band only partly
        // factorised, so solve must not be called after it.
        if (!(diag > floor))
            return false;
        at(i, 0) = std::sqrt(diag);
    }
    return true;
}

void BandedCholesky::solve(double* x, std::int32_t width) const
{
    const auto row = [x, width](std::int32_t i) { return x + static_cast<std::size_t>(i) * width; };
    // The forward pass solves L y = b row by row; the width right-hand sides sit side by side in
    // x, row-major, and are overwritten with the answer.
    for (std::int32_t i = 0; i < n_; ++i) {
        double* xi = row(i);
        const int first = static_cast<int>(std::min<std::int32_t>(bandwidth_, i));
        for (int d = 1; d <= first; ++d) {
            const double l = at(i, d);
            const double* xj = row(i - d);
            for (std::int32_t k = 0; k < width; ++k)
                xi[k] -= l * xj[k];
        }
        const double inv = 1.0 / at(i, 0);
        for (std::int32_t k = 0; k < width; ++k)
            xi[k] *= inv;
    }
    for (std::int32_t i = n_ - 1; i >= 0; --i) {
        double* xi = row(i);
        const int last = static_cast<int>(std::min<std::int32_t>(bandwidth_, n_ - 1 - i));
        for (int d = 1; d <= last; ++d) {
            // L(i + d, i) is the transpose's entry at (i, i + d), so this backward pass solves Lᵀ
            // x = y.
            const double l = at(i + d, d);
            const double* xj = row(i + d);
            for (std::int32_t k = 0; k < width; ++k)
                xi[k] -= l * xj[k];
        }
        const double inv = 1.0 / at(i, 0);
        for (std::int32_t k = 0; k < width; ++k)
            xi[k] *= inv;
    }
}

}  // namespace korvante::fit
