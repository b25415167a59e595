/*
 * Runs computeSurfaces on small pictures and checks the box faces that a RecordingConsumer
 * collects around the relief. Exact corners are compared in p1 to p4 order, so the corner order of
 * each face is tested too. A table maps settings and the picture's edge gray to the numbered faces
 * that must appear, in emission order. The pass log checks that every box face comes after every
 * relief piece.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording.h"
#include "relief/pass.h"

using namespace korvante;
using namespace korvante::testing;

namespace {

// Four corners as x, y, z, in the same order as a quad's p1 to p4.
struct Face {
    double c[4][3];
};

// Compares corner by corner with exact equality. No tolerance is needed because every expected
// coordinate here is a small whole number. The same corners in another order count as a different
// face.
bool same(const Quad3D& q, const Face& f)
{
    const Point3D* p[4] = {&q.p1, &q.p2, &q.p3, &q.p4};
    for (int i = 0; i < 4; ++i)
        if (p[i]->x != f.c[i][0] || p[i]->y != f.c[i][1] || p[i]->z != f.c[i][2])
            return false;
    return true;
}

// Builds the failure message; std::to_string prints each coordinate with six decimals.
std::string describe(const Quad3D& q)
{
    std::string s;
    for (const Point3D* p : {&q.p1, &q.p2, &q.p3, &q.p4})
        s += "(" + std::to_string(p->x) + ", " + std::to_string(p->y) + ", " +
             std::to_string(p->z) + ") ";
    return s;
}

// A 4 x 2 picture (aspect 2) in one gray, so its edge is uniform in both its
// darkest and its brightest gray.
Picture flatWidePicture()
{
    return makeUniformPicture(4, 2, 200);
}

}  // namespace

TEST(boxFaces, RecessedBoxWithBorderAndInnerWalls)
{
    // width 40, aspect 2, border 2, depth 3, total depth 5:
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
    // Only the dimensions are set, and the remaining defaults must still give all 13 faces for
    // this picture.
    ReliefSettings s;
    s.dimensions.width = 40;
    s.dimensions.borderWidth = 2;
    s.dimensions.reliefDepth = 3;
    s.dimensions.boxDepth = 5;
    RecordingConsumer rec;
    computeSurfaces(flatWidePicture(), s, rec);
    // Holds only the faces recorded as box faces, in emission order, so row i of the table is the
    // i-th face.
    const std::vector<Quad3D> faces = rec.boxFaces();
    ASSERT_EQ(faces.size(), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE(same(faces[static_cast<std::size_t>(i)], expected[i]))
            << "face " << i + 1 << ": " << describe(faces[static_cast<std::size_t>(i)]);
}

// Against the recessed case, the top moves from 3 to 0 and the base from -2 to -5. Inner X = 0
// keeps its span 0..3, but the z of each corner swaps: (0,0,0) there becomes (0,0,3) here.
TEST(boxFaces, EmbossedBoxHeights)
{
    // embossed: top at 0, base at -total depth, inner walls from depth down to 0.
    const Face expected[] = {
        {{{-2, -2, -5}, {42, -2, -5}, {-2, 22, -5}, {42, 22, -5}}},  // base
        {{{-2, -2, 0}, {-2, -2, -5}, {-2, 22, 0}, {-2, 22, -5}}},    // wall X = -R
        {{{42, 20, 0}, {-2, 20, 0}, {42, 22, 0}, {-2, 22, 0}}},      // strip behind
        {{{0, 0, 3}, {0, 0, 0}, {0, 20, 3}, {0, 20, 0}}},            // inner X = 0
    };
    // Zero-based positions of the faces numbered 1, 2, 6 and 10 in the table above.
    const std::size_t index[] = {0, 1, 5, 9};
    ReliefSettings s;
    s.dimensions.width = 40;
    s.dimensions.borderWidth = 2;
    s.dimensions.reliefDepth = 3;
    s.dimensions.boxDepth = 5;
    s.embossed = true;
    RecordingConsumer rec;
    computeSurfaces(flatWidePicture(), s, rec);
    const std::vector<Quad3D> faces = rec.boxFaces();
    ASSERT_EQ(faces.size(), 13u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(same(faces[index[i]], expected[i]))
            << "face " << index[i] + 1 << ": " << describe(faces[index[i]]);
}

// Across these cases, strips 6 to 9 come only with a nonzero border. Inner walls 10 to 13 need a
// uniform edge; for an embossed box that edge must map high, and for a recessed box it must map
// low and have a border beside it.
TEST(boxFaces, WhichFacesForWhichSettings)
{
    enum Edge { Dark, Bright, Mixed };
    struct Case {
        const char* name;
        bool cube, embossed, darkHigh;
        double border;
        Edge edge;
        // Numbers from the table in RecessedBoxWithBorderAndInnerWalls, 1-based, in the order the
        // faces must be emitted.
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
    const Picture dark = makePicture({{10, 10, 10, 10}, {10, 200, 90, 10}, {10, 10, 10, 10}});
    const Picture bright = makePicture({{200, 200, 200, 200}, {200, 10, 90, 200}, {200, 200, 200, 200}});
    // Only the right pixel of the middle row is bright, which is enough to break the dark frame's
    // uniformity.
    const Picture mixed = makePicture({{10, 10, 10, 10}, {10, 200, 90, 200}, {10, 10, 10, 10}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReliefSettings s;
        s.closedBox = c.cube;
        s.embossed = c.embossed;
        s.darkIsHigh = c.darkHigh;
        s.dimensions.borderWidth = c.border;
        const Picture& p = c.edge == Dark ? dark : c.edge == Bright ? bright : mixed;

        EventLog log;
        // The recorder writes "box" or "relief" into the shared log for each surface it receives,
        // in order.
        RecordingConsumer rec(&log);
        const PassResult result = computeSurfaces(p, s, rec);
        const std::vector<Quad3D> faces = rec.boxFaces();

        // boxFaceCount must predict from the settings and the picture alone how many faces the
        // pass emits.
        EXPECT_EQ(boxFaceCount(s, p), static_cast<int>(c.faces.size()));
        ASSERT_EQ(faces.size(), c.faces.size());
        // Each case yields the same 6 relief pieces, so the total differs between cases only by
        // the box faces.
        EXPECT_EQ(result.surfaceCount, 6 + static_cast<std::int64_t>(c.faces.size()));

        // Box faces come after every relief piece.
        bool boxSeen = false;
        // Once a box entry has appeared, any later relief entry fails.
        for (const std::string& e : log.events) {
            if (e == "box") {
                boxSeen = true;
            } else if (e == "relief") {
                EXPECT_FALSE(boxSeen) << "relief piece after a box face";
            }
        }

        // Each face lies where its table number says: the base at the
        // lowest Z, walls vertical, strips flat at the top, inner walls on the
        // relief's rectangle.
        const double B = s.dimensions.width, R = s.dimensions.borderWidth, Ym = B / p.aspectRatio;
        // Each face is checked by one property its number implies, not by its exact corners. For
        // example, the base's p1.x is -R and its p4.y is Ym + R, as in the first table row, where
        // R = 2 and Ym = 20 give -2 and 22.
        for (std::size_t i = 0; i < faces.size(); ++i) {
            const Quad3D& q = faces[i];
            const int number = c.faces[i];
            SCOPED_TRACE("face " + std::to_string(number) + ": " + describe(q));
            const Point3D* pts[4] = {&q.p1, &q.p2, &q.p3, &q.p4};
            auto allX = [&](double x) {
                for (auto* pt : pts)
                    if (pt->x != x)
                        return false;
                return true;
            };
            auto allY = [&](double y) {
                for (auto* pt : pts)
                    if (pt->y != y)
                        return false;
                return true;
            };
            auto flat = [&] {
                for (auto* pt : pts)
                    if (pt->z != q.p1.z)
                        return false;
                return true;
            };
            switch (number) {
            case 1: EXPECT_TRUE(flat()); EXPECT_EQ(q.p1.x, -R); EXPECT_EQ(q.p4.y, Ym + R); break;
            case 2: EXPECT_TRUE(allX(-R)); break;
            case 3: EXPECT_TRUE(allX(R + B)); break;
            case 4: EXPECT_TRUE(allY(-R)); break;
            case 5: EXPECT_TRUE(allY(Ym + R)); break;
            case 6: EXPECT_TRUE(flat()); EXPECT_EQ(q.p1.y, Ym); break;
            case 7: EXPECT_TRUE(flat()); EXPECT_EQ(q.p1.y, -R); break;
            // The left and right strips are told apart by an inner corner: p3 of the left strip
            // lies on X = 0, and p2 of the right strip lies on X = B.
            case 8: EXPECT_TRUE(flat()); EXPECT_EQ(q.p3.x, 0.0); break;
            case 9: EXPECT_TRUE(flat()); EXPECT_EQ(q.p2.x, B); break;
            case 10: EXPECT_TRUE(allX(0.0)); break;
            case 11: EXPECT_TRUE(allX(B)); break;
            case 12: EXPECT_TRUE(allY(0.0)); break;
            case 13: EXPECT_TRUE(allY(Ym)); break;
            }
        }
    }
}
