#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording.h"
#include "relief/pass.h"

using namespace korvante;
using namespace korvante::testing;

namespace {

struct Face {
    double c[4][3];
};

bool Same(const TQuad3D& q, const Face& f)
{
    const TPoint3D* p[4] = {&q.P1, &q.P2, &q.P3, &q.P4};
    for (int i = 0; i < 4; ++i)
        if (p[i]->X != f.c[i][0] || p[i]->Y != f.c[i][1] || p[i]->Z != f.c[i][2])
            return false;
    return true;
}

std::string Describe(const TQuad3D& q)
{
    std::string s;
    for (const TPoint3D* p : {&q.P1, &q.P2, &q.P3, &q.P4})
        s += "(" + std::to_string(p->X) + ", " + std::to_string(p->Y) + ", " +
             std::to_string(p->Z) + ") ";
    return s;
}

// A 4 x 2 picture (aspect 2) in one gray, so its edge is uniform in both its
// darkest and its brightest gray.
TPicture FlatWidePicture()
{
    return MakeUniformPicture(4, 2, 200);
}

}  // namespace

TEST(BoxFaces, RecessedBoxWithBorderAndInnerWalls)
{
    // Width 40, aspect 2, border 2, depth 3, total depth 5:
    // Ym = 20, Yt = 22, Xr = 42, box top at 3, base at -2, inner walls 0..3.
    const Face expected[13] = {
        {{{-2, -2, -2}, {42, -2, -2}, {-2, 22, -2}, {42, 22, -2}}},  // base
        {{{-2, -2, 3}, {-2, -2, -2}, {-2, 22, 3}, {-2, 22, -2}}},    // wall X = -R
        {{{42, 22, -2}, {42, -2, -2}, {42, 22, 3}, {42, -2, 3}}},    // wall X = Xr
        {{{42, -2, -2}, {-2, -2, -2}, {42, -2, 3}, {-2, -2, 3}}},    // wall Y = -R
        {{{-2, 22, -2}, {42, 22, -2}, {-2, 22, 3}, {42, 22, 3}}},    // wall Y = Yt
        {{{42, 20, 3}, {-2, 20, 3}, {42, 22, 3}, {-2, 22, 3}}},      // strip behind
        {{{-2, -2, 3}, {-2, 0, 3}, {42, -2, 3}, {42, 0, 3}}},        // strip in front
        {{{-2, 0, 3}, {-2, 20, 3}, {0, 0, 3}, {0, 20, 3}}},          // strip left
        {{{42, 0, 3}, {40, 0, 3}, {42, 20, 3}, {40, 20, 3}}},        // strip right
        {{{0, 0, 0}, {0, 0, 3}, {0, 20, 0}, {0, 20, 3}}},            // inner X = 0
        {{{40, 20, 3}, {40, 0, 3}, {40, 20, 0}, {40, 0, 0}}},        // inner X = B
        {{{40, 0, 3}, {0, 0, 3}, {40, 0, 0}, {0, 0, 0}}},            // inner Y = 0
        {{{0, 20, 3}, {40, 20, 3}, {0, 20, 0}, {40, 20, 0}}},        // inner Y = Ym
    };
    TReliefSettings s;
    s.Werte.Breite = 40;
    s.Werte.Rand = 2;
    s.Werte.Tiefe = 3;
    s.Werte.Gesamttiefe = 5;
    RecordingConsumer rec;
    ComputeSurfaces(FlatWidePicture(), s, rec);
    const std::vector<TQuad3D> faces = rec.BoxFaces();
    ASSERT_EQ(faces.size(), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE(Same(faces[static_cast<std::size_t>(i)], expected[i]))
            << "face " << i + 1 << ": " << Describe(faces[static_cast<std::size_t>(i)]);
}

TEST(BoxFaces, EmbossedBoxHeights)
{
    // Embossed: top at 0, base at -total depth, inner walls from depth down to 0.
    const Face expected[] = {
        {{{-2, -2, -5}, {42, -2, -5}, {-2, 22, -5}, {42, 22, -5}}},  // base
        {{{-2, -2, 0}, {-2, -2, -5}, {-2, 22, 0}, {-2, 22, -5}}},    // wall X = -R
        {{{42, 20, 0}, {-2, 20, 0}, {42, 22, 0}, {-2, 22, 0}}},      // strip behind
        {{{0, 0, 3}, {0, 0, 0}, {0, 20, 3}, {0, 20, 0}}},            // inner X = 0
    };
    const std::size_t index[] = {0, 1, 5, 9};
    TReliefSettings s;
    s.Werte.Breite = 40;
    s.Werte.Rand = 2;
    s.Werte.Tiefe = 3;
    s.Werte.Gesamttiefe = 5;
    s.Erhaben = true;
    RecordingConsumer rec;
    ComputeSurfaces(FlatWidePicture(), s, rec);
    const std::vector<TQuad3D> faces = rec.BoxFaces();
    ASSERT_EQ(faces.size(), 13u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Same(faces[index[i]], expected[i]))
            << "face " << index[i] + 1 << ": " << Describe(faces[index[i]]);
}

TEST(BoxFaces, WhichFacesForWhichSettings)
{
    enum Edge { Dark, Bright, Mixed };
    struct Case {
        const char* name;
        bool cube, embossed, darkHigh;
        double rand;
        Edge edge;
        std::vector<int> faces;  // table numbers, in emission order
    };
    const std::vector<int> outer = {1, 2, 3, 4, 5};
    const std::vector<int> bordered = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const std::vector<int> noBorder = {1, 2, 3, 4, 5, 10, 11, 12, 13};
    const Case cases[] = {
        {"no box", false, false, true, 3.0, Bright, {}},
        {"recessed without border never has inner walls", true, false, true, 0.0, Bright, outer},
        {"embossed without border, dark high, dark edge", true, true, true, 0.0, Dark, noBorder},
        {"recessed, border, dark high, bright edge", true, false, true, 3.0, Bright, all},
        {"recessed, border, dark high, dark edge", true, false, true, 3.0, Dark, bordered},
        {"recessed, border, dark low, dark edge", true, false, false, 3.0, Dark, all},
        {"embossed, border, dark low, bright edge", true, true, false, 3.0, Bright, all},
        {"embossed, border, dark high, bright edge", true, true, true, 3.0, Bright, bordered},
        {"edge not uniform", true, true, true, 3.0, Mixed, bordered},
    };
    // 4 x 3 pictures whose two inner pixels differ from the frame.
    const TPicture dark = MakePicture({{10, 10, 10, 10}, {10, 200, 90, 10}, {10, 10, 10, 10}});
    const TPicture bright = MakePicture({{200, 200, 200, 200}, {200, 10, 90, 200}, {200, 200, 200, 200}});
    const TPicture mixed = MakePicture({{10, 10, 10, 10}, {10, 200, 90, 200}, {10, 10, 10, 10}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TReliefSettings s;
        s.Wuerfel = c.cube;
        s.Erhaben = c.embossed;
        s.SchwarzDick = c.darkHigh;
        s.Werte.Rand = c.rand;
        const TPicture& p = c.edge == Dark ? dark : c.edge == Bright ? bright : mixed;

        EventLog log;
        RecordingConsumer rec(&log);
        const TPassResult result = ComputeSurfaces(p, s, rec);
        const std::vector<TQuad3D> faces = rec.BoxFaces();

        EXPECT_EQ(BoxFaceCount(s, p), static_cast<int>(c.faces.size()));
        ASSERT_EQ(faces.size(), c.faces.size());
        EXPECT_EQ(result.SurfaceCount, 6 + static_cast<std::int64_t>(c.faces.size()));

        // Box faces come after every relief piece.
        bool boxSeen = false;
        for (const std::string& e : log.Events) {
            if (e == "box") {
                boxSeen = true;
            } else if (e == "relief") {
                EXPECT_FALSE(boxSeen) << "relief piece after a box face";
            }
        }

        // Each face lies where its table number says: the base at the
        // lowest Z, walls vertical, strips flat at the top, inner walls on the
        // relief's rectangle.
        const double B = s.Werte.Breite, R = s.Werte.Rand, Ym = B / p.AspectRatio;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            const TQuad3D& q = faces[i];
            const int number = c.faces[i];
            SCOPED_TRACE("face " + std::to_string(number) + ": " + Describe(q));
            const TPoint3D* pts[4] = {&q.P1, &q.P2, &q.P3, &q.P4};
            auto allX = [&](double x) {
                for (auto* pt : pts)
                    if (pt->X != x)
                        return false;
                return true;
            };
            auto allY = [&](double y) {
                for (auto* pt : pts)
                    if (pt->Y != y)
                        return false;
                return true;
            };
            auto flat = [&] {
                for (auto* pt : pts)
                    if (pt->Z != q.P1.Z)
                        return false;
                return true;
            };
            switch (number) {
            case 1: EXPECT_TRUE(flat()); EXPECT_EQ(q.P1.X, -R); EXPECT_EQ(q.P4.Y, Ym + R); break;
            case 2: EXPECT_TRUE(allX(-R)); break;
            case 3: EXPECT_TRUE(allX(R + B)); break;
            case 4: EXPECT_TRUE(allY(-R)); break;
            case 5: EXPECT_TRUE(allY(Ym + R)); break;
            case 6: EXPECT_TRUE(flat()); EXPECT_EQ(q.P1.Y, Ym); break;
            case 7: EXPECT_TRUE(flat()); EXPECT_EQ(q.P1.Y, -R); break;
            case 8: EXPECT_TRUE(flat()); EXPECT_EQ(q.P3.X, 0.0); break;
            case 9: EXPECT_TRUE(flat()); EXPECT_EQ(q.P2.X, B); break;
            case 10: EXPECT_TRUE(allX(0.0)); break;
            case 11: EXPECT_TRUE(allX(B)); break;
            case 12: EXPECT_TRUE(allY(0.0)); break;
            case 13: EXPECT_TRUE(allY(Ym)); break;
            }
        }
    }
}
