#pragma once
// Checks shared by the pass tests.
#include <gtest/gtest.h>

#include <string>

#include "recording.h"
#include "relief/mapping.h"

namespace korvante::testing {

// Every relief piece names its columns, row and samples; those must be the
// picture's pixels, and its corners their mapped coordinates in corner order.
inline void expectPiecesMatchPicture(const RecordingConsumer& rec, const Picture& p,
                              const ReliefSettings& s)
{
    const int w = p.raster.width();
    const int h = p.raster.height();
    const double b = s.dimensions.width;
    auto z = [&](Sample g) {
        return sampleToZ(g, p.minGray, p.maxGray, s.darkIsHigh, s.dimensions.reliefDepth);
    };
    for (const RecordedPiece& piece : rec.pieces) {
        if (!piece.ref)
            continue;
        const PieceRef& ref = *piece.ref;
        const Quad3D& q = piece.quad;
        SCOPED_TRACE("piece at column " + std::to_string(ref.c0) + " row " + std::to_string(ref.r));
        ASSERT_GE(ref.c0, 0);
        ASSERT_LT(ref.c0, ref.c1);
        ASSERT_LT(ref.c1, w);
        ASSERT_LT(ref.r + 1, h);
        EXPECT_EQ(ref.g1, p.raster.at(ref.c0, ref.r));
        EXPECT_EQ(ref.g2, p.raster.at(ref.c1, ref.r));
        EXPECT_EQ(ref.g3, p.raster.at(ref.c0, ref.r + 1));
        EXPECT_EQ(ref.g4, p.raster.at(ref.c1, ref.r + 1));
        const double x0 = columnToX(ref.c0, w, b), x1 = columnToX(ref.c1, w, b);
        const double y0 = rowToY(ref.r, h, b, p.aspectRatio);
        const double y1 = rowToY(ref.r + 1, h, b, p.aspectRatio);
        EXPECT_EQ(q.p1.x, x0);
        EXPECT_EQ(q.p2.x, x1);
        EXPECT_EQ(q.p3.x, x0);
        EXPECT_EQ(q.p4.x, x1);
        EXPECT_EQ(q.p1.y, y0);
        EXPECT_EQ(q.p2.y, y0);
        EXPECT_EQ(q.p3.y, y1);
        EXPECT_EQ(q.p4.y, y1);
        EXPECT_EQ(q.p1.z, z(ref.g1));
        EXPECT_EQ(q.p2.z, z(ref.g2));
        EXPECT_EQ(q.p3.z, z(ref.g3));
        EXPECT_EQ(q.p4.z, z(ref.g4));
        // and the same values through the grid the consumer was given
        EXPECT_EQ(q.p2.x, rec.grid.x[static_cast<std::size_t>(ref.c1)]);
        EXPECT_EQ(q.p3.y, rec.grid.y[static_cast<std::size_t>(ref.r + 1)]);
        EXPECT_EQ(q.p4.z, rec.grid.z[ref.g4]);
    }
}

}  // namespace korvante::testing
