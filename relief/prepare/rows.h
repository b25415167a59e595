#pragma once
// The preparation's steps as chains that hand each other rows: a step asks
// the one before it for the rows it needs as it goes down, and keeps only
// those its window still covers. A picture is cut into bands of rows, each
// run on a thread of its own with a chain of its own; as every row is made
// from the same rows by the same sums in any band, the result does not
// depend on how many bands there are.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "relief/height_raster.h"
#include "relief/prepare/height_field.h"

namespace korvante {

class RowSource {
public:
    RowSource(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
    RowSource(const RowSource&) = delete;
    RowSource& operator=(const RowSource&) = delete;
    virtual ~RowSource() = default;

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

    // Row y of the step's result, good until the next call. Within a band
    // rows are asked for top to bottom, some perhaps skipped.
    virtual const float* row(std::int32_t y) = 0;

private:
    std::int32_t width_, height_;
};

inline bool anyWithoutHeight(const float* row, std::int32_t count)
{
    // No early exit: the plain loop runs on vectors, and rows are short.
    bool any = false;
    for (std::int32_t i = 0; i < count; ++i)
        any |= std::isnan(row[i]);
    return any;
}

// The rows of a picture's samples, left-out cells without a height.
class RasterRows final : public RowSource {
public:
    RasterRows(const HeightRaster& raster, bool ignoreWhite);
    const float* row(std::int32_t y) override;

private:
    const HeightRaster& raster_;
    LeftOut leftOut_;
    std::vector<float> buffer_;
};

class FieldRows final : public RowSource {
public:
    explicit FieldRows(const HeightField& field)
        : RowSource(field.width, field.height), field_(field) {}
    const float* row(std::int32_t y) override { return field_.row(y); }

private:
    const HeightField& field_;
};

// The rows of a step before, each passed through pass(in, out) as it comes,
// for a window of rows that only moves down. Whether a row lacks some
// height is noted only where the picture may lack any (holes), so a whole
// picture never pays for the test.
class RowWindow {
public:
    using Pass = std::function<void(const float* in, float* out)>;

    RowWindow(RowSource& from, std::int32_t rowWidth, std::int32_t capacity, bool holes, Pass pass)
        : from_(from), width_(rowWidth), capacity_(capacity), holes_(holes), pass_(std::move(pass)),
          rows_(static_cast<std::size_t>(rowWidth) * static_cast<std::size_t>(capacity)),
          holed_(static_cast<std::size_t>(capacity), 0)
    {
    }

    // Rows first..last at hand; neither may move up between calls, and the
    // window holds at most capacity rows.
    void reach(std::int32_t first, std::int32_t last)
    {
        next_ = std::max(next_, first);
        for (; next_ <= last; ++next_) {
            float* out = slot(next_);
            pass_(from_.row(next_), out);
            holed_[static_cast<std::size_t>(next_ % capacity_)] = holes_ && anyWithoutHeight(out, width_);
        }
    }
    const float* row(std::int32_t y) { return slot(y); }
    bool holed(std::int32_t y) const { return holed_[static_cast<std::size_t>(y % capacity_)] != 0; }
    // Whether any of rows first..last lacks some height.
    bool holed(std::int32_t first, std::int32_t last) const
    {
        if (!holes_)
            return false;
        for (std::int32_t y = first; y <= last; ++y)
            if (holed(y))
                return true;
        return false;
    }

private:
    float* slot(std::int32_t y)
    {
        return rows_.data() + static_cast<std::size_t>(y % capacity_) * static_cast<std::size_t>(width_);
    }

    RowSource& from_;
    std::int32_t width_, capacity_;
    bool holes_;
    Pass pass_;
    std::vector<float> rows_;
    std::vector<std::uint8_t> holed_;
    std::int32_t next_ = 0;
};

// Threads for a preparation: threads if positive, else every hardware
// thread.
int preparationThreads(int threads);

// body(part) for parts 0 .. parts - 1, on up to threads threads at once
// (the calling one among them); the first failure by part is thrown once
// all have ended.
void forParts(int parts, int threads, const std::function<void(int part)>& body);

// body(band, first, end) for the rows [first, end) of each of up to
// threads bands (none thinner than a few rows), each on a thread of its own;
// the first failure by band is thrown once all have ended.
void forBands(std::int32_t rows, int threads,
              const std::function<void(int band, std::int32_t first, std::int32_t end)>& body);
// How many bands forBands makes of rows.
int bandCount(std::int32_t rows, int threads);

}  // namespace korvante
