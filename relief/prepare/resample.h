#pragma once
// A height field brought to another size. Shrinking averages the area each
// new pixel covers; enlarging interpolates with a cubic kernel (Keys, a =
// -1/2), kept within the heights it draws from so an edge gains no halo.
// Both run one axis at a time. Cells without a height stay out: a new pixel
// is such a cell when less than half of what it draws from holds a height,
// and otherwise takes only the heights there, so no no-data value ever
// bleeds into a neighbour.
#include <cstdint>
#include <vector>

#include "relief/prepare/rows.h"

namespace korvante {

// The input pixels each output pixel draws from along an axis, and how much.
struct Taps {
    std::vector<std::int32_t> first;   // by output pixel
    std::vector<std::int32_t> offset;  // of its weights in weights; one more than pixels
    std::vector<float> weights;
    std::vector<double> total;  // the weights' sum, added up as an output's sum is
    bool cubic = false;         // enlarging: kept within the heights drawn from
    bool someWithoutWeight = false;  // some output's weights cancel out
    // Every output's taps again, widest() of them each, tap k of all outputs
    // side by side: those an output lacks repeat its first tap with no
    // weight, which adds nothing to a sum (one that starts at +0 never
    // becomes -0) and is no new height for the bounds.
    std::vector<std::int32_t> spreadIndex;
    std::vector<float> spreadWeight;
    std::int32_t spreadTaps = 0;

    Taps(std::int32_t from, std::int32_t to);
    std::int32_t count(std::int32_t j) const
    {
        return offset[static_cast<std::size_t>(j) + 1] - offset[static_cast<std::size_t>(j)];
    }
    const float* weightsOf(std::int32_t j) const
    {
        return weights.data() + offset[static_cast<std::size_t>(j)];
    }
    std::int32_t widest() const;
};

// The rows of from at width x height (each other than from's).
// holes: whether from may lack any height; without, no cell is tested.
class ResampledRows final : public RowSource {
public:
    ResampledRows(RowSource& from, std::int32_t width, std::int32_t height, bool holes);
    const float* row(std::int32_t y) override;

private:
    Taps across_, down_;
    RowWindow rows_;
    std::vector<double> sum_;
    std::vector<float> lo_, hi_, out_;
    std::vector<const float*> tapRows_;
};

}  // namespace korvante
