#pragma once
// A Gaussian blur of a height field, one axis at a time, that leaves cells
// without a height out: each cell takes the weighted mean of the heights
// around it that exist, and a cell without a height stays without.
#include <cstdint>
#include <vector>

#include "relief/prepare/rows.h"

namespace korvante {

// The rows of from blurred with a Gaussian of sigma pixels (sigma > 0).
// holes: whether from may lack any height; without, no cell is tested.
class SmoothedRows final : public RowSource {
public:
    SmoothedRows(RowSource& from, double sigma, bool holes);
    const float* row(std::int32_t y) override;

private:
    std::vector<float> kernel_;
    std::int32_t radius_;
    float whole_;  // the sum of the kernel's weights, added up as a row's sums are
    RowWindow across_;
    std::vector<float> sum_, weight_, out_;
};

}  // namespace korvante
