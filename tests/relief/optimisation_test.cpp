#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "piece_checks.h"
#include "recording.h"
#include "relief/pass.h"

using namespace korvante;
using namespace korvante::testing;

namespace {

struct Span {
    int c0, c1, r;
    bool operator==(const Span&) const = default;
};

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
        const TPicture p = MakePicture(c.rows);
        TReliefSettings s;
        s.Wuerfel = false;
        s.Optimieren = true;
        s.Transparent = c.ignoreWhite;
        RecordingConsumer rec;
        RecordingObserver obs;
        const TPassResult result = ComputeSurfaces(p, s, rec, &obs);
        std::vector<Span> spans;
        for (const TPieceRef& ref : rec.ReliefRefs())
            spans.push_back({ref.C0, ref.C1, ref.R});
        EXPECT_EQ(spans, c.pieces);
        EXPECT_EQ(result.SurfaceCount, static_cast<std::int64_t>(c.pieces.size()));
        EXPECT_EQ(obs.Rows.back().SurfacesSoFar, static_cast<std::int64_t>(c.pieces.size()));
        EXPECT_EQ(obs.Rows.back().CellsDone, obs.Rows.back().CellsTotal);
        ExpectPiecesMatchPicture(rec, p, s);
    }
}

TEST(Optimisation, MergedPieceIsFlatAndReachesItsLastColumn)
{
    const TPicture p = MakePicture({{0, 0, 0, 0, 255}, {0, 0, 0, 0, 255}});
    TReliefSettings s;
    s.Wuerfel = false;
    s.Optimieren = true;
    s.Werte.Breite = 40.0;  // pitch of a quarter: exact in 32 bits
    RecordingConsumer rec;
    ComputeSurfaces(p, s, rec);
    ASSERT_EQ(rec.Pieces.size(), 2u);
    const TQuad3D& run = rec.Pieces[0].Quad;  // columns 0..3: three flat cells
    EXPECT_EQ(run.P1.X, 0.0);
    EXPECT_EQ(run.P3.X, 0.0);
    EXPECT_EQ(run.P2.X, 30.0);
    EXPECT_EQ(run.P4.X, 30.0);
    for (const TPoint3D* pt : {&run.P1, &run.P2, &run.P3, &run.P4})
        EXPECT_EQ(pt->Z, s.Werte.Tiefe);  // black, dark high
    const TQuad3D& last = rec.Pieces[1].Quad;  // columns 3..4, black to white
    EXPECT_EQ(last.P1.X, 30.0);
    EXPECT_EQ(last.P2.X, 40.0);
    EXPECT_EQ(last.P2.Z, 0.0);
}
