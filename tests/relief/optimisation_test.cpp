/*
 * Checks that mergeFlatRuns in computeSurfaces joins flat cells along a row into single pieces.
 * For each picture, the recorded column spans must match the expected ones, and the pass's and
 * observer's counts must equal the number of pieces. Every piece must agree with the picture. It
 * also traces one merged piece's coordinates to check that it is flat and reaches its last column.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "piece_checks.h"
#include "recording.h"
#include "relief/pass.h"

using namespace korvante;
using namespace korvante::testing;

namespace {

// A relief piece covering columns c0 to c1 of cell row r.
struct Span {
    int c0, c1, r;
    bool operator==(const Span&) const = default;
};

// Lets gtest print spans when the vectors differ.
std::ostream& operator<<(std::ostream& os, const Span& s)
{
    return os << "[" << s.c0 << ".." << s.c1 << " row " << s.r << "]";
}

}  // namespace

TEST(Optimisation, MergesFlatRunsAlongARow)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> rows;
        bool ignoreWhite;
        std::vector<Span> pieces;
    };
    // A flat run always leaves the row's last flat cell as its own piece: 5 equal pixels give
    // cells 0..4, merged as [0..3] plus [3..4]. A cell counts as flat only if both its rows agree,
    // and runs stay within one cell row.
    const Case cases[] = {
        {"flat rows: one run and the last cell alone",
         {{7, 7, 7, 7, 7}, {7, 7, 7, 7, 7}}, false, {{0, 3, 0}, {3, 4, 0}}},
        {"runs never span two rows",
         {{7, 7, 7, 7}, {7, 7, 7, 7}, {7, 7, 7, 7}}, false,
         {{0, 2, 0}, {2, 3, 0}, {0, 2, 1}, {2, 3, 1}}},
        {"two pixels wide: the only cell alone", {{7, 7}, {7, 7}}, false, {{0, 1, 0}}},
        {"one flat cell then a change",
         {{5, 5, 9, 9}, {5, 5, 9, 9}}, false, {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}}},
        {"long run then a change",
         {{5, 5, 5, 5, 9, 9}, {5, 5, 5, 5, 9, 9}}, false, {{0, 3, 0}, {3, 4, 0}, {4, 5, 0}}},
        {"lower left differs: no run from that cell",
         {{7, 7, 7, 7, 7, 7}, {8, 7, 7, 7, 7, 7}}, false, {{0, 1, 0}, {1, 4, 0}, {4, 5, 0}}},
        {"run stops where the lower row changes",
         {{7, 7, 7, 7, 7}, {7, 7, 7, 3, 7}}, false, {{0, 2, 0}, {2, 3, 0}, {3, 4, 0}}},
        {"uneven picture: every cell alone",
         {{1, 2, 3}, {4, 5, 6}}, false, {{0, 1, 0}, {1, 2, 0}}},
        {"white transition cell kept without the switch",
         {{5, 5, 5, 255}, {5, 5, 5, 5}}, false, {{0, 2, 0}, {2, 3, 0}}},
        {"white transition cell dropped, not sent later",
         {{5, 5, 5, 255}, {5, 5, 5, 5}}, true, {{0, 2, 0}}},
        {"white run skipped cell by cell", {{255, 255, 255, 5}, {255, 255, 255, 5}}, true, {}},
        {"white run merged without the switch",
         {{255, 255, 255, 5}, {255, 255, 255, 5}}, false, {{0, 2, 0}, {2, 3, 0}}},
        {"run after a white cell",
         {{255, 5, 5, 5, 5}, {255, 5, 5, 5, 5}}, true, {{1, 3, 0}, {3, 4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture p = makePicture(c.rows);
        ReliefSettings s;
        // Without the closed box, only relief pieces are recorded.
        s.closedBox = false;
        s.mergeFlatRuns = true;
        s.ignoreWhite = c.ignoreWhite;
        RecordingConsumer rec;
        RecordingObserver obs;
        const PassResult result = computeSurfaces(p, s, rec, &obs);
        std::vector<Span> spans;
        for (const PieceRef& ref : rec.reliefRefs())
            spans.push_back({ref.c0, ref.c1, ref.r});
        EXPECT_EQ(spans, c.pieces);
        EXPECT_EQ(result.surfaceCount, static_cast<std::int64_t>(c.pieces.size()));
        // The observer's last row must hold the final totals.
        EXPECT_EQ(obs.rows.back().surfacesSoFar, static_cast<std::int64_t>(c.pieces.size()));
        EXPECT_EQ(obs.rows.back().cellsDone, obs.rows.back().cellsTotal);
        expectPiecesMatchPicture(rec, p, s);
    }
}

// Five columns over width 40 put a column every 10, so the run's end at column 3 lies at 30
// exactly.
TEST(Optimisation, MergedPieceIsFlatAndReachesItsLastColumn)
{
    const Picture p = makePicture({{0, 0, 0, 0, 255}, {0, 0, 0, 0, 255}});
    ReliefSettings s;
    s.closedBox = false;
    s.mergeFlatRuns = true;
    s.dimensions.width = 40.0;  // pitch of a quarter: exact in 32 bits
    RecordingConsumer rec;
    computeSurfaces(p, s, rec);
    ASSERT_EQ(rec.pieces.size(), 2u);
    const Quad3D& run = rec.pieces[0].quad;  // columns 0..3: three flat cells
    EXPECT_EQ(run.p1.x, 0.0);
    EXPECT_EQ(run.p3.x, 0.0);
    EXPECT_EQ(run.p2.x, 30.0);
    EXPECT_EQ(run.p4.x, 30.0);
    for (const Point3D* pt : {&run.p1, &run.p2, &run.p3, &run.p4})
        EXPECT_EQ(pt->z, s.dimensions.reliefDepth);  // black, dark high
    const Quad3D& last = rec.pieces[1].quad;  // columns 3..4, black to white
    EXPECT_EQ(last.p1.x, 30.0);
    EXPECT_EQ(last.p2.x, 40.0);
    // The white pixel at column 4 lies at Z = 0.
    EXPECT_EQ(last.p2.z, 0.0);
}
