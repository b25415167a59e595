#pragma once
// Heights measured as numbers (floats, wide integers, the text of a grid)
// become levels: read once to find their range, then again to spread that
// range evenly over the levels, so nothing but the raster itself is held.
// A cell without a height (the grid's no-data value, NaN, an infinity)
// takes the top level, the data the levels below it.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "image/gray_conversion.h"
#include "relief/height_raster.h"

namespace korvante {

// What the first reading found.
class ElevationRange {
public:
    // value NaN: a cell without a height.
    void add(double value)
    {
        if (!std::isfinite(value)) {
            ++noDataCells_;
            return;
        }
        lowest_ = value < lowest_ ? value : lowest_;
        highest_ = value > highest_ ? value : highest_;
    }

    bool anyData() const { return lowest_ <= highest_; }
    double lowest() const { return lowest_; }
    double highest() const { return highest_; }
    std::int64_t noDataCells() const { return noDataCells_; }

private:
    double lowest_ = std::numeric_limits<double>::infinity();
    double highest_ = -std::numeric_limits<double>::infinity();
    std::int64_t noDataCells_ = 0;
};

// The level of each value, the second time round.
class ElevationLevels {
public:
    // range must hold data (anyData).
    explicit ElevationLevels(const ElevationRange& range);

    // With no-data cells the data end one level below the top, which marks
    // them; else they use every level.
    Sample topDataLevel() const { return top_; }
    Sample levelOf(double value) const
    {
        if (!std::isfinite(value))
            return static_cast<Sample>(kWordLevels - 1);
        // A quarter of each value, exact, keeps the span finite even
        // between the largest values of opposite sign.
        const double t = (value * 0.25 - lowQuarter_) * factor_;
        const double level = std::floor(t + 0.5);
        return static_cast<Sample>(level < 0.0 ? 0.0 : level > top_ ? top_ : level);
    }

private:
    double lowQuarter_;
    double factor_;
    Sample top_;
};

// Counts the levels of a row of data; the no-data level is left out of the
// statistics, which are the data's alone.
void tallyLevels(const Sample* row, std::int32_t width, bool hasNoData, GrayTally& tally);

// The picture's statistics and grid facts once every row has its levels:
// the raster marked as holding no-data cells when it does, the type
// grayscale whatever two levels the data use.
void finishElevationPicture(Picture& picture, const ElevationRange& range, const GrayTally& tally,
                            std::optional<double> cellSize, bool isGrid);

}  // namespace korvante
