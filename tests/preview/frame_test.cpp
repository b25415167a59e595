// Frames of small scenes, read back from the view. The expected colours come
// from the fixed-function lighting equation with the window's lights: global
// ambient 0.2, light 1 ambient 0.6 and light 0 diffuse 0.8 from the eye,
// so a colour C on a piece whose normal makes angle a with the view shows as
// C x (0.8 + 0.8 cos a), clamped to 1.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "preview_fixture.h"

namespace korvante {
namespace {

using namespace testing_preview;

QColor lit(double r, double g, double b, double cosToEye = 1.0)
{
    const double k = 0.2 + 0.6 + 0.8 * std::max(cosToEye, 0.0);
    auto channel = [k](double c) { return static_cast<int>(std::lround(std::min(1.0, c * k) * 255.0)); };
    return QColor(channel(r), channel(g), channel(b));
}

const QColor kBlack(0, 0, 0);
const QColor kSolid = lit(0.3, 0.6, 0.3);
const QColor kWire = lit(0.0, 1.0, 0.0);

::testing::AssertionResult near(const QColor& got, const QColor& want, int x, int y)
{
    const int tol = 3;
    if (std::abs(got.red() - want.red()) <= tol && std::abs(got.green() - want.green()) <= tol &&
        std::abs(got.blue() - want.blue()) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << got.red() << "," << got.green() << ","
           << got.blue() << ", expected " << want.red() << "," << want.green() << ","
           << want.blue();
}

struct Probe {
    int x, y;
    QColor colour;
};

void expectProbes(const QImage& frame, const std::vector<Probe>& probes, const char* what)
{
    for (const Probe& p : probes)
        EXPECT_TRUE(near(at(frame, p.x, p.y), p.colour, p.x, p.y)) << what;
}

TEST(PreviewFrame, PerspectiveShowsTheModelCentredAtFiftyEightDegrees)
{
    // A 4 x 4 level square: eye at 1.5 x (2 + 2) + 1 = 7 above it, so its
    // edge lies 2 / (7 tan 29 deg) of the half width away from the centre.
    auto form = shownForm({levelPiece(0, 0, 4, 4, 0)}, 600, 600, true, false, true);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->view()->size(), QSize(600, 600));
    const QImage frame = grabFrame(*form);
    ASSERT_EQ(frame.size(), QSize(600, 600));
    const double edge = 300.0 * 2.0 / (7.0 * std::tan(29.0 * std::numbers::pi / 180.0));
    const int in = static_cast<int>(0.9 * edge), out = static_cast<int>(1.1 * edge);
    expectProbes(frame,
                 {{300, 300, kSolid},
                  {300 + in, 300, kSolid},
                  {300 - in, 300, kSolid},
                  {300, 300 - in, kSolid},
                  {300, 300 + in, kSolid},
                  {300 + out, 300, kBlack},
                  {300 - out, 300, kBlack},
                  {300, 300 - out, kBlack},
                  {300, 300 + out, kBlack},
                  {2, 2, kBlack},
                  {597, 597, kBlack}},
                 "perspective");
}

TEST(PreviewFrame, WireModeDrawsTheOutlineOfEachPieceInGreen)
{
    // Orthographic, 20 units across 400 pixels: the 10 x 10 piece's edges
    // fall on pixels 100 and 300. The diagonal through (200, 200) is no edge.
    for (bool transparency : {false, true}) {
        auto form = shownForm({levelPiece(0, 0, 10, 10, 0)}, 400, 400, false, transparency, false);
        ASSERT_TRUE(form);
        const QImage frame = grabFrame(*form);
        for (int row : {200, 150}) {
            std::vector<int> lit;
            for (int x = 0; x < 400; ++x) {
                const QColor c = at(frame, x, row);
                if (c != kBlack) {
                    EXPECT_TRUE(near(c, kWire, x, row));
                    lit.push_back(x);
                }
            }
            ASSERT_FALSE(lit.empty());
            EXPECT_LE(std::abs(lit.front() - 100), 2) << "transparency " << transparency;
            EXPECT_LE(std::abs(lit.back() - 300), 2) << "transparency " << transparency;
            for (int x : lit)
                EXPECT_TRUE(std::abs(x - 100) <= 2 || std::abs(x - 300) <= 2)
                    << "stray line at " << x << ", row " << row;
        }
    }
}

TEST(PreviewFrame, SolidColoursAndTheDepthGreen)
{
    // Three 10 x 10 level pieces side by side at heights 0, 5 and 10 seen from
    // above, orthographic: 40 units across 400 pixels, centres at 100, 200, 300.
    const std::vector<Quad3D> steps = {levelPiece(0, 0, 10, 10, 0), levelPiece(10, 0, 20, 10, 5),
                                        levelPiece(20, 0, 30, 10, 10)};
    struct Case {
        const char* what;
        bool transparency;
        QColor low, middle, high;
    };
    const Case cases[] = {
        {"plain solid", false, kSolid, kSolid, kSolid},
        {"depth green 1.0, 0.6, 0.2", true, lit(0, 1.0, 0), lit(0, 0.6, 0), lit(0, 0.2, 0)},
    };
    for (const Case& c : cases) {
        auto form = shownForm(steps, 400, 400, true, c.transparency, false);
        ASSERT_TRUE(form);
        const QImage frame = grabFrame(*form);
        expectProbes(frame,
                     {{100, 200, c.low},
                      {200, 200, c.middle},
                      {300, 200, c.high},
                      {200, 120, kBlack},
                      {200, 280, kBlack},
                      {30, 200, kBlack},
                      {370, 200, kBlack}},
                     c.what);
    }
}

TEST(PreviewFrame, ShadingFollowsTheSlopeOfAPieceWhereverItLies)
{
    // One piece away from the origin and above zero, tilted about the Y axis:
    // its normal leans from the eye by the tilt.
    for (double degrees : {0.0, 60.0, -60.0, 75.0}) {
        auto form =
            shownForm({slopedPiece(5, 5, 6, 6, 3, degrees)}, 400, 400, true, false, false);
        ASSERT_TRUE(form);
        const QImage frame = grabFrame(*form);
        const double c = std::cos(degrees * std::numbers::pi / 180.0);
        EXPECT_TRUE(near(at(frame, 200, 200), lit(0.3, 0.6, 0.3, c), 200, 200))
            << degrees << " degrees";
    }
}

TEST(PreviewFrame, OrthographicVolumeStaysSquareSoAWideWindowStretches)
{
    // 20 units across 400 pixels but also across 200: the 10 x 10 square
    // covers 200 x 100 pixels.
    auto form = shownForm({levelPiece(0, 0, 10, 10, 0)}, 400, 200, true, false, false);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->view()->size(), QSize(400, 200));
    const QImage frame = grabFrame(*form);
    expectProbes(frame,
                 {{104, 100, kSolid},
                  {296, 100, kSolid},
                  {200, 54, kSolid},
                  {200, 146, kSolid},
                  {96, 100, kBlack},
                  {304, 100, kBlack},
                  {200, 46, kBlack},
                  {200, 154, kBlack}},
                 "2:1");
}

TEST(PreviewFrame, AnEmptySceneIsBlack)
{
    for (bool perspective : {true, false}) {
        auto form = shownForm({}, 200, 200, true, false, perspective);
        ASSERT_TRUE(form);
        const QImage frame = grabFrame(*form);
        expectProbes(frame, {{100, 100, kBlack}, {1, 1, kBlack}, {198, 198, kBlack}}, "empty");
        form->close();
        EXPECT_EQ(PreviewView::liveBuffers(), 0);
    }
}

}  // namespace
}  // namespace korvante
