#pragma once
// Checks shared by the pass tests.
#include <gtest/gtest.h>

#include <string>

#include "recording.h"
#include "relief/mapping.h"

namespace korvante::testing {

// Every relief piece names its columns, row and grays; those must be the
// picture's pixels, and its corners their mapped coordinates in corner order.
inline void ExpectPiecesMatchPicture(const RecordingConsumer& rec, const TPicture& p,
                              const TReliefSettings& s)
{
    const int w = p.Raster.Width();
    const int h = p.Raster.Height();
    const double b = s.Werte.Breite;
    auto z = [&](std::uint8_t g) {
        return GrayToZ(g, p.MinGray, p.MaxGray, s.SchwarzDick, s.Werte.Tiefe);
    };
    for (const RecordedPiece& piece : rec.Pieces) {
        if (!piece.Ref)
            continue;
        const TPieceRef& ref = *piece.Ref;
        const TQuad3D& q = piece.Quad;
        SCOPED_TRACE("piece at column " + std::to_string(ref.C0) + " row " + std::to_string(ref.R));
        ASSERT_GE(ref.C0, 0);
        ASSERT_LT(ref.C0, ref.C1);
        ASSERT_LT(ref.C1, w);
        ASSERT_LT(ref.R + 1, h);
        EXPECT_EQ(ref.G1, p.Raster.At(ref.C0, ref.R));
        EXPECT_EQ(ref.G2, p.Raster.At(ref.C1, ref.R));
        EXPECT_EQ(ref.G3, p.Raster.At(ref.C0, ref.R + 1));
        EXPECT_EQ(ref.G4, p.Raster.At(ref.C1, ref.R + 1));
        const double x0 = ColumnToX(ref.C0, w, b), x1 = ColumnToX(ref.C1, w, b);
        const double y0 = RowToY(ref.R, h, b, p.AspectRatio);
        const double y1 = RowToY(ref.R + 1, h, b, p.AspectRatio);
        EXPECT_EQ(q.P1.X, x0);
        EXPECT_EQ(q.P2.X, x1);
        EXPECT_EQ(q.P3.X, x0);
        EXPECT_EQ(q.P4.X, x1);
        EXPECT_EQ(q.P1.Y, y0);
        EXPECT_EQ(q.P2.Y, y0);
        EXPECT_EQ(q.P3.Y, y1);
        EXPECT_EQ(q.P4.Y, y1);
        EXPECT_EQ(q.P1.Z, z(ref.G1));
        EXPECT_EQ(q.P2.Z, z(ref.G2));
        EXPECT_EQ(q.P3.Z, z(ref.G3));
        EXPECT_EQ(q.P4.Z, z(ref.G4));
        // and the same values through the grid the consumer was given
        EXPECT_EQ(q.P2.X, rec.Grid.X[static_cast<std::size_t>(ref.C1)]);
        EXPECT_EQ(q.P3.Y, rec.Grid.Y[static_cast<std::size_t>(ref.R + 1)]);
        EXPECT_EQ(q.P4.Z, rec.Grid.Z[ref.G4]);
    }
}

}  // namespace korvante::testing
