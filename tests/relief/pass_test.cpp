#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "piece_checks.h"
#include "recording.h"
#include "relief/emission.h"
#include "relief/mapping.h"
#include "relief/pass.h"

using namespace korvante;
using namespace korvante::testing;

namespace {

TReliefSettings NoBox()
{
    TReliefSettings s;
    s.Wuerfel = false;
    return s;
}

}  // namespace

TEST(ComputeSurfaces, TinyPicturesRowsAndCells)
{
    struct Case {
        int w, h;
        std::int64_t pieces, rows, cellsTotal;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0},  {1, 4, 0, 3, 0},  {5, 1, 0, 0, 0},
        {2, 2, 1, 1, 1},  {3, 2, 2, 1, 2},  {2, 3, 2, 2, 2},
        {4, 3, 6, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const TPicture p = MakeUniformPicture(c.w, c.h, 100);
        RecordingConsumer rec;
        RecordingObserver obs;
        const TPassResult result = ComputeSurfaces(p, NoBox(), rec, &obs);
        EXPECT_EQ(result.SurfaceCount, c.pieces);
        EXPECT_FALSE(result.Cancelled);
        EXPECT_EQ(static_cast<std::int64_t>(rec.Pieces.size()), c.pieces);
        ASSERT_EQ(static_cast<std::int64_t>(obs.Rows.size()), c.rows);
        ASSERT_EQ(obs.Started.size(), 1u);
        EXPECT_EQ(obs.Started[0], c.cellsTotal);
        EXPECT_EQ(obs.Ended, 1);
        EXPECT_EQ(rec.BeginCalls, 1);
        for (std::size_t i = 0; i < obs.Rows.size(); ++i) {
            const TRowProgress& row = obs.Rows[i];
            EXPECT_EQ(row.RowsDone, static_cast<std::int64_t>(i) + 1);
            EXPECT_EQ(row.RowsTotal, c.h - 1);
            EXPECT_EQ(row.CellsDone, (c.w - 1) * row.RowsDone);
            EXPECT_EQ(row.CellsTotal, c.cellsTotal);
            EXPECT_EQ(row.SurfacesSoFar, (c.w - 1) * row.RowsDone);
        }
        ExpectPiecesMatchPicture(rec, p, NoBox());
    }
}

TEST(ComputeSurfaces, WalksRowsTopDownAndCellsLeftToRight)
{
    const TPicture p = MakePicture({{0, 40, 80}, {120, 160, 200}, {240, 20, 60}});
    TReliefSettings s = NoBox();
    s.Werte.Breite = 30.0;
    s.Werte.Tiefe = 2.5;
    RecordingConsumer rec;
    ComputeSurfaces(p, s, rec);
    const std::vector<TPieceRef> refs = rec.ReliefRefs();
    ASSERT_EQ(refs.size(), 4u);
    const int expected[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (std::size_t i = 0; i < refs.size(); ++i) {
        EXPECT_EQ(refs[i].C0, expected[i][0]);
        EXPECT_EQ(refs[i].C1, expected[i][0] + 1);
        EXPECT_EQ(refs[i].R, expected[i][1]);
    }
    ExpectPiecesMatchPicture(rec, p, s);

    // The first piece by hand: P1 upper left (0, 0) at the top of the
    // relief, P4 lower right (1, 1) one pitch right and down.
    const TQuad3D& q = rec.Pieces[0].Quad;
    EXPECT_EQ(q.P1.X, 0.0);
    EXPECT_EQ(q.P1.Y, 30.0);  // width 30, aspect 1
    EXPECT_EQ(q.P1.Z, 2.5);   // darkest gray, dark high
    EXPECT_EQ(q.P4.X, 15.0);
    EXPECT_EQ(q.P4.Y, 15.0);
    EXPECT_NEAR(q.P4.Z, 2.5 * (240 - 160) / 240.0, 1e-12);
}

TEST(ComputeSurfaces, SingleGrayPictureIsFlatAtZero)
{
    const TPicture p = MakeUniformPicture(4, 3, 128);
    RecordingConsumer rec;
    ComputeSurfaces(p, NoBox(), rec);
    ASSERT_EQ(rec.Pieces.size(), 6u);
    for (const RecordedPiece& piece : rec.Pieces)
        for (const TPoint3D* pt : {&piece.Quad.P1, &piece.Quad.P2, &piece.Quad.P3, &piece.Quad.P4})
            EXPECT_EQ(pt->Z, 0.0);
}

TEST(ComputeSurfaces, IgnoreWhiteLeavesOutCellsWithAWhiteCorner)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> rows;
        bool ignoreWhite;
        std::vector<int> columns;  // C0 of the pieces of row 0
    };
    const Case cases[] = {
        {"white upper left", {{255, 9}, {9, 9}}, true, {}},
        {"white upper right", {{9, 255}, {9, 9}}, true, {}},
        {"white lower left", {{9, 9}, {255, 9}}, true, {}},
        {"white lower right", {{9, 9}, {9, 255}}, true, {}},
        {"254 is not white", {{254, 254}, {254, 9}}, true, {0}},
        {"switch off keeps white", {{255, 255}, {255, 255}}, false, {0}},
        {"one white pixel removes both its cells", {{9, 9, 9, 9}, {9, 255, 9, 9}}, true, {2}},
        {"all white", {{255, 255, 255}, {255, 255, 255}}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPicture p = MakePicture(c.rows);
        TReliefSettings s = NoBox();
        s.Transparent = c.ignoreWhite;
        RecordingConsumer rec;
        RecordingObserver obs;
        const TPassResult result = ComputeSurfaces(p, s, rec, &obs);
        std::vector<int> columns;
        for (const TPieceRef& ref : rec.ReliefRefs())
            columns.push_back(ref.C0);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(result.SurfaceCount, static_cast<std::int64_t>(c.columns.size()));
        ASSERT_EQ(obs.Rows.size(), 1u);
        EXPECT_EQ(obs.Rows[0].SurfacesSoFar, static_cast<std::int64_t>(c.columns.size()));
        EXPECT_EQ(obs.Rows[0].CellsDone, p.Raster.Width() - 1);  // every cell was visited
        ExpectPiecesMatchPicture(rec, p, s);
    }
}

TEST(ComputeSurfaces, AllWhitePictureGivesOnlyTheBox)
{
    const TPicture p = MakeUniformPicture(5, 4, 255);
    TReliefSettings s;
    s.Transparent = true;
    RecordingConsumer rec;
    const TPassResult result = ComputeSurfaces(p, s, rec);
    EXPECT_TRUE(rec.ReliefRefs().empty());
    EXPECT_EQ(result.SurfaceCount, BoxFaceCount(s, p));
    EXPECT_EQ(rec.BoxFaces().size(), static_cast<std::size_t>(BoxFaceCount(s, p)));
}

TEST(ComputeSurfaces, ReportsProgressAfterEveryRow)
{
    // 101 x 51: 50 rows of 100 cells each.
    const TPicture p = MakeUniformPicture(101, 51, 7);
    EventLog log;
    RecordingConsumer rec(&log);
    RecordingObserver obs(&log);
    TReliefSettings s;  // box on, border 3: the faces come after the last row
    const TPassResult result = ComputeSurfaces(p, s, rec, &obs);

    ASSERT_EQ(obs.Started, std::vector<std::int64_t>{5000});
    ASSERT_EQ(obs.Rows.size(), 50u);
    for (std::size_t i = 0; i < obs.Rows.size(); ++i) {
        const TRowProgress& row = obs.Rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(row.RowsDone, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(row.RowsTotal, 50);
        EXPECT_EQ(row.CellsDone, 100 * static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(row.CellsTotal, 5000);
        EXPECT_EQ(row.SurfacesSoFar, 100 * static_cast<std::int64_t>(i + 1));
        EXPECT_GE(row.ElapsedSeconds, i ? obs.Rows[i - 1].ElapsedSeconds : 0);
    }
    EXPECT_EQ(obs.Rows.back().RowsDone, 50);
    EXPECT_EQ(obs.Rows.back().CellsDone, 5000);
    EXPECT_EQ(result.SurfaceCount, 5000 + BoxFaceCount(s, p));

    // started, begin, then rows of 100 pieces each closed by a report, the
    // box faces, ended.
    ASSERT_GE(log.Events.size(), 3u);
    EXPECT_EQ(log.Events[0], "started");
    EXPECT_EQ(log.Events[1], "begin");
    std::size_t i = 2;
    for (int row = 0; row < 50; ++row) {
        for (int cell = 0; cell < 100; ++cell, ++i)
            ASSERT_EQ(log.Events.at(i), "relief") << "row " << row << " cell " << cell;
        ASSERT_EQ(log.Events.at(i++), "row");
    }
    for (int face = 0; face < BoxFaceCount(s, p); ++face, ++i)
        ASSERT_EQ(log.Events.at(i), "box");
    ASSERT_EQ(log.Events.at(i++), "ended");
    EXPECT_EQ(i, log.Events.size());
}

TEST(ComputeSurfaces, CancelEndsAfterTheRowWithoutBox)
{
    struct Case {
        std::int64_t cancelRow;
        std::int64_t pieces;
    };
    // 4 x 4: three rows of three cells.
    const Case cases[] = {{1, 3}, {2, 6}, {3, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cancel after row " + std::to_string(c.cancelRow));
        const TPicture p = MakeUniformPicture(4, 4, 50);
        TReliefSettings s;  // box on
        ASSERT_GT(BoxFaceCount(s, p), 0);
        RecordingConsumer rec;
        RecordingObserver obs;
        obs.CancelAfterRow = c.cancelRow;
        const TPassResult result = ComputeSurfaces(p, s, rec, &obs);
        EXPECT_TRUE(result.Cancelled);
        EXPECT_EQ(result.SurfaceCount, c.pieces);
        EXPECT_EQ(static_cast<std::int64_t>(rec.Pieces.size()), c.pieces);
        EXPECT_TRUE(rec.BoxFaces().empty());
        EXPECT_EQ(static_cast<std::int64_t>(obs.Rows.size()), c.cancelRow);
        EXPECT_EQ(obs.Ended, 1);
    }
}

TEST(ComputeSurfaces, ConsumerErrorPassesThroughAndEndsThePass)
{
    struct Case {
        std::size_t throwAt;
        std::size_t rowsReported;
    };
    // 3 x 3 with box: pieces 0-3 are relief (two per row), 4 on are box faces.
    const Case cases[] = {{0, 0}, {3, 1}, {4, 2}, {8, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("throw at piece " + std::to_string(c.throwAt));
        const TPicture p = MakeUniformPicture(3, 3, 50);
        RecordingConsumer rec;
        rec.ThrowAt = c.throwAt;
        RecordingObserver obs;
        EXPECT_THROW(ComputeSurfaces(p, TReliefSettings{}, rec, &obs), std::runtime_error);
        EXPECT_EQ(rec.Pieces.size(), c.throwAt);
        EXPECT_EQ(obs.Rows.size(), c.rowsReported);
        EXPECT_EQ(obs.Ended, 1);
    }
}

TEST(ComputeSurfaces, WorksWithoutObserver)
{
    const TPicture p = MakeUniformPicture(3, 4, 50);
    RecordingConsumer rec;
    const TPassResult result = ComputeSurfaces(p, NoBox(), rec);
    EXPECT_EQ(result.SurfaceCount, 6);
    EXPECT_FALSE(result.Cancelled);
}

TEST(Emitter, CountsAPieceOnlyOnceTheConsumerTookIt)
{
    const TPicture p = MakeUniformPicture(3, 2, 10);
    TReliefGrid grid;
    grid.X = {0.0, 1.0, 2.0};
    grid.Y = {1.0, 0.0};
    struct Case {
        const char* name;
        bool relief;
    };
    for (const Case c : {Case{"box face", false}, Case{"relief piece", true}}) {
        SCOPED_TRACE(c.name);
        RecordingConsumer rec;
        rec.ThrowAt = 1;
        TEmitter emitter(rec, grid);
        emitter.StartRow(0, p.Raster.Row(0), p.Raster.Row(1));
        auto emit = [&] {
            if (c.relief)
                emitter.EmitCellSpan(0, 1);
            else
                emitter.EmitQuad(TQuad3D{});
        };
        emit();
        EXPECT_EQ(emitter.SurfaceCount(), 1);
        EXPECT_THROW(emit(), std::runtime_error);
        EXPECT_EQ(emitter.SurfaceCount(), 1);
    }
}
