// What the preview holds of a relief: the heights on the pixel grid in place
// of a copy of every piece, the same vertices whichever way a piece is held,
// and openGL objects that go with the context.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "preview_fixture.h"
#include "relief/pass.h"

namespace korvante {
namespace {

// columns x rows pixels of gentle waves with a flat band and white spots.
Picture wavePicture(int columns, int rows)
{
    return testing_preview::grayPicture(columns, rows, [](int c, int r) {
        if ((c * 13 + r * 7) % 97 == 0)
            return 255;
        return r % 40 < 10 ? 90 : static_cast<int>(120 + 100 * std::sin(c * 0.03 + r * 0.05));
    });
}

struct Settings {
    const char* what;
    bool box, ignoreWhite, merged;
};

const Settings kSettings[] = {
    {"plain", true, false, false},
    {"ignore white, merged runs", true, true, true},
    {"no box, merged runs", false, false, true},
};

ReliefSettings reliefSettings(const Settings& s)
{
    ReliefSettings r;
    r.closedBox = s.box;
    r.ignoreWhite = s.ignoreWhite;
    r.mergeFlatRuns = s.merged;
    return r;
}

// Passes every piece on as a piece without a place in the picture, so the
// scene keeps each one by one.
class OneByOne : public QuadConsumer {
public:
    explicit OneByOne(PreviewScene& scene) : scene_(scene) {}
    void addSurface(const Quad3D& q) override { scene_.addSurface(q); }

private:
    PreviewScene& scene_;
};

TEST(PreviewFootprint, ALargeReliefTakesAboutOneBytePerPixelWhateverItsPieces)
{
    const int columns = 900, rows = 500;
    const Picture picture = wavePicture(columns, rows);
    const double pixels = double(columns) * rows;
    for (const Settings& s : kSettings) {
        SCOPED_TRACE(s.what);
        PreviewScene scene;
        const PassResult pass = computeSurfaces(picture, reliefSettings(s), scene);
        ASSERT_EQ(scene.pieceCount(), static_cast<std::size_t>(pass.surfaceCount));
        EXPECT_GE(scene.gridPieceCount() + 13, scene.pieceCount());
        // a byte a sample of 256 levels, two bits per cell, the X, Y and Z
        // tables and the box faces.
        const double bound = pixels * 1.25 + 8.0 * (columns + rows) + 2048 + 13 * 54;
        EXPECT_LE(double(scene.storageBytes()), bound);
        EXPECT_GE(double(scene.storageBytes()), pixels);
    }
}

TEST(PreviewFootprint, PiecesFromTheGridGiveTheVerticesOfPiecesHeldOneByOne)
{
    const Picture picture = wavePicture(61, 47);
    for (const Settings& s : kSettings) {
        SCOPED_TRACE(s.what);
        PreviewScene grid, kept;
        computeSurfaces(picture, reliefSettings(s), grid);
        OneByOne forward(kept);
        computeSurfaces(picture, reliefSettings(s), forward);
        ASSERT_EQ(grid.pieceCount(), kept.pieceCount());
        ASSERT_GT(grid.gridPieceCount(), grid.pieceCount() / 2);
        ASSERT_EQ(kept.gridPieceCount(), 0u);
        const std::size_t n = grid.pieceCount();
        std::vector<PreviewVertex> a(4 * n), b(4 * n);
        grid.fillVertices(0, n, a.data());
        kept.fillVertices(0, n, b.data());
        EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(PreviewVertex)));
        // From the middle of a row, across the end of the grid pieces, and
        // in small steps of a cursor.
        for (std::size_t first : {n / 3, grid.gridPieceCount() - 2}) {
            std::vector<PreviewVertex> part(4 * std::min<std::size_t>(5, n - first));
            grid.fillVertices(first, part.size() / 4, part.data());
            EXPECT_EQ(0, std::memcmp(part.data(), &b[4 * first], part.size() * sizeof(PreviewVertex)))
                << first;
        }
        PieceCursor cursor;
        std::vector<PreviewVertex> walked;
        std::vector<PreviewVertex> step(4 * 7);
        while (const std::size_t got = grid.fillNext(cursor, 7, step.data()))
            walked.insert(walked.end(), step.begin(), step.begin() + 4 * got);
        ASSERT_EQ(walked.size(), b.size());
        EXPECT_EQ(0, std::memcmp(walked.data(), b.data(), b.size() * sizeof(PreviewVertex)));
    }
}

// A 16-bit picture: the grid keeps every sample whole (no two of these
// waves' neighbours share a byte), its Z table has a value per level, and
// what it draws is what the pieces held one by one give.
TEST(PreviewFootprint, SixteenBitReliefsGiveTheVerticesOfPiecesHeldOneByOne)
{
    const int columns = 61, rows = 47;
    const Picture picture = testing_preview::grayPicture(
        columns, rows,
        [](int c, int r) {
            if ((c * 13 + r * 7) % 97 == 0)
                return 65535;
            return r % 40 < 10 ? 9000 + 256 * (c % 2) : static_cast<int>(32000 + 30000 * std::sin(c * 0.03 + r * 0.05));
        },
        65536);
    const double pixels = double(columns) * rows;
    for (const Settings& s : kSettings) {
        SCOPED_TRACE(s.what);
        PreviewScene grid, kept;
        computeSurfaces(picture, reliefSettings(s), grid);
        OneByOne forward(kept);
        computeSurfaces(picture, reliefSettings(s), forward);
        ASSERT_EQ(grid.pieceCount(), kept.pieceCount());
        ASSERT_GT(grid.gridPieceCount(), grid.pieceCount() / 2);
        const std::size_t n = grid.pieceCount();
        std::vector<PreviewVertex> a(4 * n), b(4 * n);
        grid.fillVertices(0, n, a.data());
        kept.fillVertices(0, n, b.data());
        EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(PreviewVertex)));
        // Two bytes a sample of more than 256 levels.
        const double bound = pixels * 2.25 + 8.0 * (columns + rows) + 65536 * 8.0 + 13 * 54;
        EXPECT_LE(double(grid.storageBytes()), bound);
        EXPECT_GE(double(grid.storageBytes()), 2 * pixels);
    }
}

TEST(PreviewFootprint, ReliefPiecesOutOfThePassOrderAreHeldOneByOne)
{
    const ReliefGrid grid = testing_preview::tinyGrid();  // 4 x 3 pixels
    auto piece = [&](int c0, int c1, int r, std::uint8_t g) {
        return Quad3D{{grid.x[c0], grid.y[r], grid.z[g]}, {grid.x[c1], grid.y[r], grid.z[g]},
                      {grid.x[c0], grid.y[r + 1], grid.z[g]}, {grid.x[c1], grid.y[r + 1], grid.z[g]}};
    };
    const Quad3D face{{0, 0, -1}, {3, 0, -1}, {0, 2, -1}, {3, 2, -1}};
    struct Case {
        const char* what;
        std::function<void(PreviewScene&)> fill;
        std::size_t grid;
    };
    const Case cases[] = {
        {"in order", [&](PreviewScene& s) {
             s.addReliefPiece(piece(0, 1, 0, 5), {0, 1, 0, 5, 5, 5, 5});
             s.addReliefPiece(piece(1, 3, 0, 5), {1, 3, 0, 5, 5, 5, 5});
             s.addSurface(face);
         }, 2},
        {"a piece left of the last", [&](PreviewScene& s) {
             s.addReliefPiece(piece(1, 2, 0, 5), {1, 2, 0, 5, 5, 5, 5});
             s.addReliefPiece(piece(0, 1, 0, 5), {0, 1, 0, 5, 5, 5, 5});
         }, 0},
        {"a corner's gray unlike its neighbour's", [&](PreviewScene& s) {
             s.addReliefPiece(piece(0, 1, 0, 5), {0, 1, 0, 5, 5, 5, 5});
             s.addReliefPiece(piece(1, 2, 0, 7), {1, 2, 0, 7, 7, 7, 7});
         }, 0},
        {"corners off the grid's tables", [&](PreviewScene& s) {
             s.addReliefPiece(piece(0, 1, 0, 5), {0, 1, 0, 5, 5, 5, 5});
             s.addReliefPiece(piece(1, 2, 0, 6), {1, 2, 0, 5, 5, 5, 5});
         }, 0},
        {"a relief piece after a box face", [&](PreviewScene& s) {
             s.addReliefPiece(piece(0, 1, 0, 5), {0, 1, 0, 5, 5, 5, 5});
             s.addSurface(face);
             s.addReliefPiece(piece(1, 2, 0, 5), {1, 2, 0, 5, 5, 5, 5});
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewScene scene;
        scene.beginPass(grid);
        c.fill(scene);
        EXPECT_EQ(scene.gridPieceCount(), c.grid);
        // Whichever way they are held, the pieces come out in their order:
        // a scene without a pass keeps every one of them one by one.
        PreviewScene plain;
        c.fill(plain);
        ASSERT_EQ(plain.gridPieceCount(), 0u);
        const std::size_t n = scene.pieceCount();
        std::vector<PreviewVertex> got(4 * n);
        scene.fillVertices(0, n, got.data());
        ASSERT_EQ(plain.pieceCount(), n);
        std::vector<PreviewVertex> want(4 * n);
        plain.fillVertices(0, n, want.data());
        EXPECT_EQ(0, std::memcmp(got.data(), want.data(), got.size() * sizeof(PreviewVertex)));
    }
}

TEST(PreviewFootprint, TheViewsBuffersAndPictureAtRestGoWithItsContext)
{
    ASSERT_EQ(PreviewView::liveBuffers(), 0);
    auto form = std::make_unique<PreviewWindow>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->scene().setCoarseLimit(100);
    computeSurfaces(wavePicture(61, 47), ReliefSettings{}, form->scene());
    ASSERT_GT(form->scene().coarseStep(), 0);
    PreviewView* view = form->view();
    view->setProgressiveFrom(0);
    form->solidCheck->setChecked(true);
    form->resize(300, 300);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    testing_preview::grabFrame(*form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->restPictureReady(); }, 5000));
    // vertex stream, outline indices, coarse level and the picture at rest.
    EXPECT_EQ(PreviewView::liveBuffers(), 4);

    // Into another window: the old context goes, and everything made in it
    // with it; the new one builds them again.
    QWidget other;
    other.setLayout(new QVBoxLayout);
    other.resize(300, 300);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.layout()->addWidget(view);
    EXPECT_EQ(PreviewView::liveBuffers(), 0);
    EXPECT_FALSE(view->restPictureReady());
    view->show();
    testing_preview::grabFrame(*form);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->restPictureReady(); }, 5000));
    EXPECT_EQ(PreviewView::liveBuffers(), 4);

    // Back where it came from, so that the window frees it with itself.
    view->setParent(form.get());
    form.reset();
    EXPECT_EQ(PreviewView::liveBuffers(), 0);
}

}  // namespace
}  // namespace korvante
