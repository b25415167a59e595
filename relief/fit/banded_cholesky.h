#pragma once
// A symmetric positive definite band matrix factorised once (Cholesky) and
// solved for many right-hand sides: the normal equations of a least-squares
// B-spline fit, whose half bandwidth is the degree.
#include <cstdint>
#include <vector>

namespace korvante::fit {

class BandedCholesky {
public:
    // n unknowns, entries (i, i - d) for d = 0 .. bandwidth; set them with add().
    BandedCholesky(std::int32_t n, int bandwidth);

    void add(std::int32_t i, std::int32_t j, double value);  // i >= j, i - j <= bandwidth

    // False when the matrix is not positive definite (a fit with fewer
    // sites under some poles than poles): then nothing may be solved.
    bool factorise();

    // Solves in place for `width` right-hand sides at once, unknown i's
    // values being x[i * width .. i * width + width).
    void solve(double* x, std::int32_t width) const;

    std::int32_t size() const { return n_; }

private:
    double& at(std::int32_t i, int d) { return band_[static_cast<std::size_t>(i) * (bandwidth_ + 1) + d]; }
    double at(std::int32_t i, int d) const
    {
        return band_[static_cast<std::size_t>(i) * (bandwidth_ + 1) + d];
    }

    std::int32_t n_;
    int bandwidth_;
    std::vector<double> band_;  // row i: (i, i), (i, i - 1), ... (i, i - bandwidth)
};

}  // namespace korvante::fit
