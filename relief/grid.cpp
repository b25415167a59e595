#include "relief/grid.h"

#include "relief/mapping.h"

namespace korvante {

TReliefGrid MakeReliefGrid(const TPicture& picture, const TReliefSettings& settings)
{
    const std::int32_t width = picture.Raster.Width();
    const std::int32_t height = picture.Raster.Height();
    const double breite = settings.Werte.Breite;

    TReliefGrid grid;
    grid.X.resize(static_cast<std::size_t>(width > 0 ? width : 0));
    for (std::int32_t c = 0; c < width; ++c)
        grid.X[static_cast<std::size_t>(c)] = ColumnToX(c, width, breite);
    grid.Y.resize(static_cast<std::size_t>(height > 0 ? height : 0));
    for (std::int32_t r = 0; r < height; ++r)
        grid.Y[static_cast<std::size_t>(r)] = RowToY(r, height, breite, picture.AspectRatio);
    for (int g = 0; g < 256; ++g)
        grid.Z[static_cast<std::size_t>(g)] =
            GrayToZ(static_cast<std::uint8_t>(g), picture.MinGray, picture.MaxGray,
                    settings.SchwarzDick, settings.Werte.Tiefe);
    return grid;
}

}  // namespace korvante
