#pragma once
// Heights as the preparation works on them: one float per pixel in the
// input's level units (0 .. levels - 1, fractions allowed), NaN where a cell
// holds no height. Every step reads and writes this form, so a step never
// loses precision to the 16-bit samples until the end.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace korvante {

struct HeightField {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<float> values;  // row-major, top row first

    HeightField() = default;
    HeightField(std::int32_t w, std::int32_t h)
        : width(w), height(h),
          values(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                 std::numeric_limits<float>::quiet_NaN())
    {
    }

    const float* row(std::int32_t y) const
    {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    float* row(std::int32_t y)
    {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    float& at(std::int32_t x, std::int32_t y)
    {
        return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    float at(std::int32_t x, std::int32_t y) const
    {
        return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

inline bool holdsHeight(float v) { return !std::isnan(v); }

}  // namespace korvante
