/*
 * Tests computeSurfaces, which walks a picture's cells from the top row down and hands each relief
 * piece and box face to a QuadConsumer while reporting each finished row to an optional
 * PassObserver. The recording doubles capture the pieces, the progress and the order of every
 * call, and expectPiecesMatchPicture checks each relief piece against the picture's pixels and
 * mapped coordinates. The cases cover tiny pictures, visiting order, left-out white cells, box
 * faces, cancellation, consumer errors and the Emitter's count. A last case checks that a consumer
 * taking whole rows sees exactly the pieces and progress that a consumer taking them one by one
 * sees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "piece_checks.h"
#include "recording.h"
#include "relief/emission.h"
#include "relief/mapping.h"
#include "relief/pass.h"

using namespace korvante;
using namespace korvante::testing;

namespace {

// With closedBox off, the pass emits no box faces, so the piece count equals the number of kept
// cells.
ReliefSettings noBox()
{
    ReliefSettings s;
    s.closedBox = false;
    return s;
}

}  // namespace

TEST(computeSurfaces, TinyPicturesRowsAndCells)
{
    struct Case {
        int w, h;
        std::int64_t pieces, rows, cellsTotal;
    };
    // A w x h picture has (w-1)*(h-1) cells in h-1 rows, so 4x3 gives 3*2 = 6 pieces in 2 rows. A
    // picture one pixel wide has no cells, yet 1x4 still reports its 3 empty rows.
    const Case cases[] = {
        {1, 1, 0, 0, 0},  {1, 4, 0, 3, 0},  {5, 1, 0, 0, 0},
        {2, 2, 1, 1, 1},  {3, 2, 2, 1, 2},  {2, 3, 2, 2, 2},
        {4, 3, 6, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Picture p = makeUniformPicture(c.w, c.h, 100);
        RecordingConsumer rec;
        RecordingObserver obs;
        const PassResult result = computeSurfaces(p, noBox(), rec, &obs);
        EXPECT_EQ(result.surfaceCount, c.pieces);
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(static_cast<std::int64_t>(rec.pieces.size()), c.pieces);
        ASSERT_EQ(static_cast<std::int64_t>(obs.rows.size()), c.rows);
        ASSERT_EQ(obs.started.size(), 1u);
        EXPECT_EQ(obs.started[0], c.cellsTotal);
        EXPECT_EQ(obs.ended, 1);
        EXPECT_EQ(rec.beginCalls, 1);
        for (std::size_t i = 0; i < obs.rows.size(); ++i) {
            const RowProgress& row = obs.rows[i];
            EXPECT_EQ(row.rowsDone, static_cast<std::int64_t>(i) + 1);
            EXPECT_EQ(row.rowsTotal, c.h - 1);
            // Every cell of a uniform gray-100 picture is kept, so cellsDone and surfacesSoFar
            // both grow by w-1 per row; for 4x3 they read 3, then 6.
            EXPECT_EQ(row.cellsDone, (c.w - 1) * row.rowsDone);
            EXPECT_EQ(row.cellsTotal, c.cellsTotal);
            EXPECT_EQ(row.surfacesSoFar, (c.w - 1) * row.rowsDone);
        }
        expectPiecesMatchPicture(rec, p, noBox());
    }
}

TEST(computeSurfaces, WalksRowsTopDownAndCellsLeftToRight)
{
    const Picture p = makePicture({{0, 40, 80}, {120, 160, 200}, {240, 20, 60}});
    ReliefSettings s = noBox();
    s.dimensions.width = 30.0;
    s.dimensions.reliefDepth = 2.5;
    RecordingConsumer rec;
    computeSurfaces(p, s, rec);
    const std::vector<PieceRef> refs = rec.reliefRefs();
    ASSERT_EQ(refs.size(), 4u);
    // Pairs are (c0, r): both cells of row 0 from left to right, then both cells of row 1.
    const int expected[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (std::size_t i = 0; i < refs.size(); ++i) {
        EXPECT_EQ(refs[i].c0, expected[i][0]);
        EXPECT_EQ(refs[i].c1, expected[i][0] + 1);
        EXPECT_EQ(refs[i].r, expected[i][1]);
    }
    expectPiecesMatchPicture(rec, p, s);

    // The first piece by hand: P1 upper left (0, 0) at the top of the
    // relief, P4 lower right (1, 1) one pitch right and down.
    const Quad3D& q = rec.pieces[0].quad;
    EXPECT_EQ(q.p1.x, 0.0);
    EXPECT_EQ(q.p1.y, 30.0);  // width 30, aspect 1
    EXPECT_EQ(q.p1.z, 2.5);   // darkest gray, dark high
    EXPECT_EQ(q.p4.x, 15.0);
    EXPECT_EQ(q.p4.y, 15.0);
    // The sample at (1,1) is 160 and the picture spans 0 to 240, so with dark high it sits 80/240
    // of the depth up, about 0.833.
    EXPECT_NEAR(q.p4.z, 2.5 * (240 - 160) / 240.0, 1e-12);
}

// Here minGray equals maxGray, so there is no gray range to spread the depth over, and every
// corner of every piece is expected at z 0.
TEST(computeSurfaces, SingleGrayPictureIsFlatAtZero)
{
    const Picture p = makeUniformPicture(4, 3, 128);
    RecordingConsumer rec;
    computeSurfaces(p, noBox(), rec);
    ASSERT_EQ(rec.pieces.size(), 6u);
    for (const RecordedPiece& piece : rec.pieces)
        for (const Point3D* pt : {&piece.quad.p1, &piece.quad.p2, &piece.quad.p3, &piece.quad.p4})
            EXPECT_EQ(pt->z, 0.0);
}

TEST(computeSurfaces, IgnoreWhiteLeavesOutCellsWithAWhiteCorner)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> rows;
        bool ignoreWhite;
        std::vector<int> columns;  // C0 of the pieces of row 0
    };
    // A cell is dropped when any of its four corners is exactly 255. In the 4x2 case the white
    // pixel at (1,1) is a corner of the cells at columns 0 and 1, which leaves only column 2.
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
        const Picture p = makePicture(c.rows);
        ReliefSettings s = noBox();
        s.ignoreWhite = c.ignoreWhite;
        RecordingConsumer rec;
        RecordingObserver obs;
        const PassResult result = computeSurfaces(p, s, rec, &obs);
        std::vector<int> columns;
        for (const PieceRef& ref : rec.reliefRefs())
            columns.push_back(ref.c0);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(result.surfaceCount, static_cast<std::int64_t>(c.columns.size()));
        ASSERT_EQ(obs.rows.size(), 1u);
        EXPECT_EQ(obs.rows[0].surfacesSoFar, static_cast<std::int64_t>(c.columns.size()));
        // Dropped cells still count as visited, so cellsDone reaches w-1 even when no piece was
        // emitted.
        EXPECT_EQ(obs.rows[0].cellsDone, p.raster.width() - 1);  // every cell was visited
        expectPiecesMatchPicture(rec, p, s);
    }
}

TEST(computeSurfaces, AllWhitePictureGivesOnlyTheBox)
{
    const Picture p = makeUniformPicture(5, 4, 255);
    ReliefSettings s;
    s.ignoreWhite = true;
    RecordingConsumer rec;
    const PassResult result = computeSurfaces(p, s, rec);
    EXPECT_TRUE(rec.reliefRefs().empty());
    // With the box on and every cell white, each surface counted is a box face.
    EXPECT_EQ(result.surfaceCount, boxFaceCount(s, p));
    EXPECT_EQ(rec.boxFaces().size(), static_cast<std::size_t>(boxFaceCount(s, p)));
}

TEST(computeSurfaces, ReportsProgressAfterEveryRow)
{
    // 101 x 51: 50 rows of 100 cells each.
    const Picture p = makeUniformPicture(101, 51, 7);
    EventLog log;
    RecordingConsumer rec(&log);
    RecordingObserver obs(&log);
    ReliefSettings s;  // box on, border 3: the faces come after the last row
    const PassResult result = computeSurfaces(p, s, rec, &obs);

    // 101x51 pixels give 100 cells in each of 50 rows, so 5000 cells in total.
    ASSERT_EQ(obs.started, std::vector<std::int64_t>{5000});
    ASSERT_EQ(obs.rows.size(), 50u);
    for (std::size_t i = 0; i < obs.rows.size(); ++i) {
        const RowProgress& row = obs.rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(row.rowsDone, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(row.rowsTotal, 50);
        EXPECT_EQ(row.cellsDone, 100 * static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(row.cellsTotal, 5000);
        EXPECT_EQ(row.surfacesSoFar, 100 * static_cast<std::int64_t>(i + 1));
        // elapsedSeconds may stay the same between rows but must never go back.
        EXPECT_GE(row.elapsedSeconds, i ? obs.rows[i - 1].elapsedSeconds : 0);
    }
    EXPECT_EQ(obs.rows.back().rowsDone, 50);
    EXPECT_EQ(obs.rows.back().cellsDone, 5000);
    EXPECT_EQ(result.surfaceCount, 5000 + boxFaceCount(s, p));

    // started, begin, then rows of 100 pieces each closed by a report, the
    // box faces, ended.
    ASSERT_GE(log.events.size(), 3u);
    EXPECT_EQ(log.events[0], "started");
    EXPECT_EQ(log.events[1], "begin");
    // The per-row events start after the "started" and "begin" events at indices 0 and 1.
    std::size_t i = 2;
    for (int row = 0; row < 50; ++row) {
        for (int cell = 0; cell < 100; ++cell, ++i)
            ASSERT_EQ(log.events.at(i), "relief") << "row " << row << " cell " << cell;
        ASSERT_EQ(log.events.at(i++), "row");
    }
    for (int face = 0; face < boxFaceCount(s, p); ++face, ++i)
        ASSERT_EQ(log.events.at(i), "box");
    ASSERT_EQ(log.events.at(i++), "ended");
    EXPECT_EQ(i, log.events.size());
}

// Once rowFinished returns false, the pass stops after that row. It emits no box faces, marks the
// result cancelled and still calls passEnded exactly once.
TEST(computeSurfaces, CancelEndsAfterTheRowWithoutBox)
{
    struct Case {
        std::int64_t cancelRow;
        std::int64_t pieces;
    };
    // 4 x 4: three rows of three cells.
    const Case cases[] = {{1, 3}, {2, 6}, {3, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cancel after row " + std::to_string(c.cancelRow));
        const Picture p = makeUniformPicture(4, 4, 50);
        ReliefSettings s;  // box on
        ASSERT_GT(boxFaceCount(s, p), 0);
        RecordingConsumer rec;
        RecordingObserver obs;
        obs.cancelAfterRow = c.cancelRow;
        const PassResult result = computeSurfaces(p, s, rec, &obs);
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(result.surfaceCount, c.pieces);
        EXPECT_EQ(static_cast<std::int64_t>(rec.pieces.size()), c.pieces);
        EXPECT_TRUE(rec.boxFaces().empty());
        EXPECT_EQ(static_cast<std::int64_t>(obs.rows.size()), c.cancelRow);
        EXPECT_EQ(obs.ended, 1);
    }
}

TEST(computeSurfaces, ConsumerErrorPassesThroughAndEndsThePass)
{
    struct Case {
        std::size_t throwAt;
        std::size_t rowsReported;
    };
    // 3 x 3 with box: pieces 0-3 are relief (two per row), 4 on are box faces.
    const Case cases[] = {{0, 0}, {3, 1}, {4, 2}, {8, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("throw at piece " + std::to_string(c.throwAt));
        const Picture p = makeUniformPicture(3, 3, 50);
        RecordingConsumer rec;
        rec.throwAt = c.throwAt;
        RecordingObserver obs;
        // The consumer's exception leaves computeSurfaces unchanged, yet passEnded is still called
        // once.
        EXPECT_THROW(computeSurfaces(p, ReliefSettings{}, rec, &obs), std::runtime_error);
        EXPECT_EQ(rec.pieces.size(), c.throwAt);
        EXPECT_EQ(obs.rows.size(), c.rowsReported);
        EXPECT_EQ(obs.ended, 1);
    }
}

TEST(computeSurfaces, WorksWithoutObserver)
{
    // A 3x4 picture has 2 cells in each of 3 rows, giving 6 pieces, and a null observer changes
    // nothing.
    const Picture p = makeUniformPicture(3, 4, 50);
    RecordingConsumer rec;
    const PassResult result = computeSurfaces(p, noBox(), rec);
    EXPECT_EQ(result.surfaceCount, 6);
    EXPECT_FALSE(result.cancelled);
}

// The Emitter counts a surface only after the consumer's call returns. With throwAt 1, the second
// emit throws and the count stays at 1, for box faces and relief pieces alike.
TEST(Emitter, CountsAPieceOnlyOnceTheConsumerTookIt)
{
    const Picture p = makeUniformPicture(3, 2, 10);
    ReliefGrid grid;
    grid.x = {0.0, 1.0, 2.0};
    grid.y = {1.0, 0.0};
    // Relief z values are read from grid.z by sample, so all 256 byte levels get an entry.
    grid.z.assign(256, 0.0);
    struct Case {
        const char* name;
        bool relief;
    };
    for (const Case c : {Case{"box face", false}, Case{"relief piece", true}}) {
        SCOPED_TRACE(c.name);
        RecordingConsumer rec;
        rec.throwAt = 1;
        Emitter emitter(rec, grid);
        // The buffer holds two rows of samples, and startRow is given row 0 and row 1, the top and
        // bottom edges of the cells it will emit.
        std::vector<Sample> rows(2 * static_cast<std::size_t>(p.raster.width()));
        emitter.startRow(0, p.raster.row(0, rows.data()),
                         p.raster.row(1, rows.data() + p.raster.width()));
        auto emit = [&] {
            if (c.relief)
                emitter.emitCellSpan(0, 1);
            else
                emitter.emitQuad(Quad3D{});
        };
        emit();
        EXPECT_EQ(emitter.surfaceCount(), 1);
        EXPECT_THROW(emit(), std::runtime_error);
        EXPECT_EQ(emitter.surfaceCount(), 1);
    }
}

namespace {

// Takes relief pieces a row at a time and keeps, for each piece in the order
// of the pass, its ref or (for a box face) its corners.
class RowRecorder : public QuadConsumer {
public:
    // Returning true makes the pass deliver relief pieces through addReliefRow, and the test
    // expects addReliefPiece never to be called, which singlePieces counts.
    bool takesReliefRows() const override { return true; }
    void addSurface(const Quad3D& q) override { pieces.push_back({q, std::nullopt}); }
    void addReliefPiece(const Quad3D&, const PieceRef&) override { ++singlePieces; }
    void addReliefRow(std::span<const PieceRef> refs) override
    {
        // The row is kept whole to check its grouping. Each ref is also appended to pieces with an
        // empty quad, so that only refs are compared with the one-by-one run.
        rows.emplace_back(refs.begin(), refs.end());
        for (const PieceRef& ref : refs)
            pieces.push_back({Quad3D{}, ref});
    }

    std::vector<RecordedPiece> pieces;
    std::vector<std::vector<PieceRef>> rows;
    int singlePieces = 0;
};

// Compares the columns, the row and the four corner samples field by field.
bool sameRef(const PieceRef& a, const PieceRef& b)
{
    return a.c0 == b.c0 && a.c1 == b.c1 && a.r == b.r && a.g1 == b.g1 && a.g2 == b.g2 &&
           a.g3 == b.g3 && a.g4 == b.g4;
}

}  // namespace

// A consumer that takes rows gets the very pieces, in the same order, that
// one taking them one by one gets, each row in one call before anything of
// the next row or the box, and the same progress.
TEST(computeSurfaces, RowsGiveThePiecesOneByOneGives)
{
    // White pixels, a lone dark pixel and flat runs make ignoreWhite and mergeFlatRuns change the
    // pieces, so each setting is compared on a picture where it matters.
    const Picture p = makePicture({{9, 9, 9, 40, 255, 7},
                                   {9, 9, 9, 40, 40, 7},
                                   {9, 9, 255, 255, 40, 7},
                                   {80, 9, 9, 9, 9, 9}});
    struct Case {
        const char* name;
        bool box, merge, ignoreWhite;
    };
    for (const Case c : {Case{"plain", false, false, false}, Case{"box", true, false, false},
                         Case{"merged runs", true, true, false},
                         Case{"white left out", false, false, true},
                         Case{"merged, white left out", true, true, true}}) {
        SCOPED_TRACE(c.name);
        ReliefSettings s;
        s.closedBox = c.box;
        s.mergeFlatRuns = c.merge;
        s.ignoreWhite = c.ignoreWhite;
        RecordingConsumer single;
        RecordingObserver singleProgress;
        const PassResult singleResult = computeSurfaces(p, s, single, &singleProgress);
        RowRecorder byRow;
        RecordingObserver rowProgress;
        const PassResult rowResult = computeSurfaces(p, s, byRow, &rowProgress);

        EXPECT_EQ(byRow.singlePieces, 0);
        EXPECT_EQ(rowResult.surfaceCount, singleResult.surfaceCount);
        ASSERT_EQ(byRow.pieces.size(), single.pieces.size());
        for (std::size_t i = 0; i < single.pieces.size(); ++i) {
            SCOPED_TRACE("piece " + std::to_string(i));
            ASSERT_EQ(byRow.pieces[i].ref.has_value(), single.pieces[i].ref.has_value());
            if (single.pieces[i].ref)
                EXPECT_TRUE(sameRef(*byRow.pieces[i].ref, *single.pieces[i].ref));
            else
                EXPECT_EQ(std::memcmp(&byRow.pieces[i].quad, &single.pieces[i].quad, sizeof(Quad3D)), 0);
        }
        // Each addReliefRow call must be non-empty and hold pieces of a single row r.
        for (const std::vector<PieceRef>& row : byRow.rows) {
            ASSERT_FALSE(row.empty());
            for (const PieceRef& ref : row)
                EXPECT_EQ(ref.r, row.front().r);
        }
        // Both kinds of consumer must see the same number of row reports with the same running
        // surface counts.
        ASSERT_EQ(rowProgress.rows.size(), singleProgress.rows.size());
        for (std::size_t i = 0; i < rowProgress.rows.size(); ++i)
            EXPECT_EQ(rowProgress.rows[i].surfacesSoFar, singleProgress.rows[i].surfacesSoFar);
    }
}
