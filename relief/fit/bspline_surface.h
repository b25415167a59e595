#pragma once
// A B-spline height field: clamped knots in u and v, a grid of poles holding
// Z, and X and Y affine in u and v. The parameters are the picture's pixel
// indices (u the column, v the row, 0 .. W - 1 and 0 .. H - 1), so a pixel
// centre has whole-number parameters; X and Y follow the relief's mapping
// (relief/mapping.h) exactly affinely, where the pass's tables round the
// quotient c / (W - 1) in 32-bit floats (below 1e-7 of the width apart).
#include <cstdint>
#include <vector>

namespace korvante::fit {

struct BSplineSurface {
    int degreeU = 3;
    int degreeV = 3;
    std::vector<double> knotsU;  // clamped, over [0, W - 1]
    std::vector<double> knotsV;  // clamped, over [0, H - 1]
    std::int32_t polesU = 0;
    std::int32_t polesV = 0;
    // Z of pole (i, j) at poles[j * polesU + i]: i along u, j along v.
    std::vector<double> poles;
    // X = xAtU0 + xPerU * u, Y = yAtV0 + yPerV * v (yPerV < 0: row 0 is the
    // picture's top, at the largest Y).
    double xAtU0 = 0.0;
    double xPerU = 1.0;
    double yAtV0 = 0.0;
    double yPerV = -1.0;

    double pole(std::int32_t i, std::int32_t j) const
    {
        return poles[static_cast<std::size_t>(j) * static_cast<std::size_t>(polesU) +
                     static_cast<std::size_t>(i)];
    }

    // Z at parameters (u, v), by de Boor's algorithm in u on the degreeV + 1
    // pole rows that matter and then in v.
    double heightAtParameters(double u, double v) const;
    // Z above model position (x, y).
    double heightAt(double x, double y) const;
    double uOfX(double x) const { return (x - xAtU0) / xPerU; }
    double vOfY(double y) const { return (y - yAtV0) / yPerV; }
};

// The de Boor value of a curve of degree p with these knots and poles at t.
double deBoor(const std::vector<double>& knots, int degree, const double* poles, double t);

}  // namespace korvante::fit
