#pragma once
// What may happen to a picture's heights between the reader and the model,
// in this order, each step optional: resampling to a pitch or a largest
// side, a Gaussian blur, de-terracing, then levels, gamma and inversion.
// Without any step the picture goes to the model exactly as it was read.
#include <cstdint>

#include "relief/height_raster.h"
#include "relief/relief_settings.h"

namespace korvante {

struct Preparation {
    double pitch = 0.0;          // model units per pixel after resampling; 0: none
    std::int32_t maxSide = 0;    // pixels of the longer side after resampling; 0: none
    double smoothSigma = 0.0;    // Gaussian sigma in pixels; 0: none
    bool deterrace = false;
    double gamma = 1.0;          // > 1 lifts the middle heights
    double blackPoint = 0.0;     // share of the level range mapped to the lowest level
    double whitePoint = 1.0;     // share of the level range mapped to the top
    bool invert = false;

    bool any() const
    {
        return pitch > 0.0 || maxSide > 0 || smoothSigma > 0.0 || deterrace || gamma != 1.0 ||
               blackPoint != 0.0 || whitePoint != 1.0 || invert;
    }
    bool operator==(const Preparation&) const = default;
};

// Ranges of the steps' values, shared by the command line and the window.
inline constexpr ValueRange kPitchRange{0.001, 1000.0};
inline constexpr std::int32_t kMaxSideMin = 2;
inline constexpr std::int32_t kMaxSideMax = 65535;
inline constexpr ValueRange kSmoothRange{0.0, 100.0};
inline constexpr ValueRange kGammaRange{0.1, 10.0};

// The size resampling gives a picture of width x height pixels for a relief
// of modelWidth units across: pixel centres pitch apart, or the longer side
// maxSide pixels, the shape kept; the same size without either.
struct PixelSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
PixelSize preparedSize(std::int32_t width, std::int32_t height, const Preparation& p,
                       double modelWidth);

// Whether a picture of this size can be prepared: at most kMaxSideMax pixels
// a side and 2^30 in all; a larger one is refused before any step.
bool preparedSizeFits(PixelSize size);

// The picture after the steps. Cells the relief leaves out (white with
// ignoreWhite, no-data) take no part in any step and stay out. Heights come
// out with 65,536 levels (65,535 and the top for no-data when some cells are
// left out), so a step's fractions survive. Returns the picture unchanged
// when p asks for nothing. The steps run on threads worker threads (0: every
// hardware thread); the result is the same for any number.
Picture preparePicture(const Picture& picture, const Preparation& p, double modelWidth,
                       bool ignoreWhite, int threads = 0);

}  // namespace korvante
