// The picture at rest against the pieces of the pass drawn one by one from a
// vertex array of their own, as the preview drew them when it kept a copy of
// every piece: the same pixels for every setting and display mode, whether
// the relief comes from the heights on the pixel grid or from kept pieces,
// and whether the frame is drawn at once or in slices between events.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_1_5>
#include <QOpenGLVersionFunctionsFactory>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "preview_fixture.h"
#include "relief/pass.h"

namespace korvante {
namespace {

using testing_preview::grabFrame;

// 25 x 19 pixels: a slope, a flat field that merging joins into runs, a
// wave, and white pixels scattered over all three.
Picture mixedPicture()
{
    return testing_preview::grayPicture(25, 19, [](int c, int r) {
        if ((c * 7 + r * 3) % 23 == 0)
            return 255;
        if (c < 8)
            return 20 + 9 * c + 4 * r;
        return c < 16 ? 120 : static_cast<int>(128 + 100 * std::sin(c * 0.9) * std::cos(r * 0.7));
    });
}

using Triangle = std::array<Point3D, 3>;

// Every piece of a pass as it came, and every triangle, for the reference
// drawing.
class PieceCopies : public QuadConsumer {
public:
    void addSurface(const Quad3D& q) override { pieces.push_back(q); }
    std::vector<Quad3D> pieces;
    std::vector<Triangle> triangles;
};

// Forwards a pass to a scene and keeps a copy of every piece.
class SceneAndCopies : public QuadConsumer {
public:
    SceneAndCopies(PreviewScene& scene, PieceCopies& copies) : scene_(scene), copies_(copies) {}
    void beginPass(const ReliefGrid& grid) override { scene_.beginPass(grid); }
    void addSurface(const Quad3D& q) override
    {
        scene_.addSurface(q);
        copies_.addSurface(q);
    }
    void addReliefPiece(const Quad3D& q, const PieceRef& ref) override
    {
        scene_.addReliefPiece(q, ref);
        copies_.addSurface(q);
    }
    void addTriangle(const Triangle& t)
    {
        scene_.addTriangle(t[0], t[1], t[2]);
        copies_.triangles.push_back(t);
    }

private:
    PreviewScene& scene_;
    PieceCopies& copies_;
};

struct Vertex {
    float position[3];
    short normal[3];
    unsigned char colour[4];
};

// The pieces drawn in one call from client memory: four vertices per piece
// in the outline order P2 P4 P3 P1 with its normal and its depth green,
// quads when solid, the four edges as lines otherwise; then the triangles
// a b c in a second call, as b a c with the normal (a - c) x (b - c) and the
// green of b, triangles when solid, three edges otherwise.
QImage referenceFrame(PreviewView& view, const std::vector<Quad3D>& pieces,
                      const std::vector<Triangle>& triangles = {})
{
    Point3D lo = pieces.empty() ? triangles.front()[0] : pieces.front().p1, hi = lo;
    auto widen = [&](const Point3D* p) {
        lo = {std::min(lo.x, p->x), std::min(lo.y, p->y), std::min(lo.z, p->z)};
        hi = {std::max(hi.x, p->x), std::max(hi.y, p->y), std::max(hi.z, p->z)};
    };
    for (const Quad3D& q : pieces)
        for (const Point3D* p : {&q.p1, &q.p2, &q.p3, &q.p4})
            widen(p);
    for (const Triangle& t : triangles)
        for (const Point3D& p : t)
            widen(&p);
    const Point3D c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    std::vector<Vertex> vertices;
    std::vector<GLuint> edges;
    auto add = [&](std::initializer_list<const Point3D*> corners, const Point3D& n) {
        auto unit = [](double v) { return static_cast<short>(std::lround(v * 32767.0)); };
        const double firstZ = static_cast<float>((*corners.begin())->z);
        const double green = hi.z > lo.z ? 1.0 - 0.8 * (firstZ - lo.z) / (hi.z - lo.z) : 0.6;
        const auto first = static_cast<GLuint>(vertices.size());
        for (const Point3D* p : corners) {
            vertices.push_back(
                {{static_cast<float>(static_cast<float>(p->x) - c.x),
                  static_cast<float>(static_cast<float>(p->y) - c.y),
                  static_cast<float>(static_cast<float>(p->z) - c.z)},
                 {unit(n.x), unit(n.y), unit(n.z)},
                 {0, static_cast<unsigned char>(std::lround(std::clamp(green, 0.0, 1.0) * 255)), 0,
                  255}});
        }
        const auto count = static_cast<GLuint>(corners.size());
        for (GLuint k = 0; k < count; ++k) {
            edges.push_back(first + k);
            edges.push_back(first + (k + 1) % count);
        }
    };
    for (const Quad3D& q : pieces)
        add({&q.p2, &q.p4, &q.p3, &q.p1}, pieceNormal(q));
    const auto quadVertices = static_cast<GLsizei>(vertices.size());
    const auto quadEdges = static_cast<GLsizei>(edges.size());
    for (const Triangle& t : triangles) {
        const Point3D& a = t[0];
        const Point3D& b = t[1];
        const Point3D& cc = t[2];
        const Point3D u{a.x - cc.x, a.y - cc.y, a.z - cc.z}, v{b.x - cc.x, b.y - cc.y, b.z - cc.z};
        Point3D n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        n = len > 0 ? Point3D{n.x / len, n.y / len, n.z / len} : Point3D{0, 0, 1};
        add({&b, &a, &cc}, n);
    }

    view.makeCurrent();
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_5>(view.context());
    const qreal dpr = view.devicePixelRatioF();
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setInternalTextureFormat(GL_RGBA8);
    QOpenGLFramebufferObject target(
        QSize(static_cast<int>(view.width() * dpr), static_cast<int>(view.height() * dpr)), format);
    target.bind();
    view.beginFrame();
    const DisplayModes& modes = view.modes();
    const bool depthGreen = modes.solid && modes.transparency;
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    gl->glEnableClientState(GL_NORMAL_ARRAY);
    gl->glVertexPointer(3, GL_FLOAT, sizeof(Vertex), vertices.front().position);
    gl->glNormalPointer(GL_SHORT, sizeof(Vertex), vertices.front().normal);
    if (depthGreen) {
        gl->glEnableClientState(GL_COLOR_ARRAY);
        gl->glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), vertices.front().colour);
    } else if (modes.solid) {
        gl->glColor3f(0.3f, 0.6f, 0.3f);
    } else {
        gl->glColor3f(0.0f, 1.0f, 0.0f);
    }
    const auto allVertices = static_cast<GLsizei>(vertices.size());
    const auto allEdges = static_cast<GLsizei>(edges.size());
    if (modes.solid) {
        gl->glDrawArrays(GL_QUADS, 0, quadVertices);
        gl->glDrawArrays(GL_TRIANGLES, quadVertices, allVertices - quadVertices);
    } else {
        gl->glDrawElements(GL_LINES, quadEdges, GL_UNSIGNED_INT, edges.data());
        gl->glDrawElements(GL_LINES, allEdges - quadEdges, GL_UNSIGNED_INT,
                           edges.data() + quadEdges);
    }
    gl->glDisableClientState(GL_COLOR_ARRAY);
    gl->glDisableClientState(GL_NORMAL_ARRAY);
    gl->glDisableClientState(GL_VERTEX_ARRAY);
    target.release();
    const QImage frame = target.toImage().convertToFormat(QImage::Format_RGB32);
    view.doneCurrent();
    return frame;
}

int differentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

struct SettingsCase {
    const char* what;
    bool box, embossed, ignoreWhite, merged, darkIsHigh;
};

const SettingsCase kSettings[] = {
    {"box, recessed", true, false, false, false, true},
    {"no box", false, false, false, false, true},
    {"embossed", true, true, false, false, true},
    {"ignore white", true, false, true, false, true},
    {"merged runs", true, false, false, true, true},
    {"merged runs, ignore white, embossed, dark low", true, true, true, true, false},
    {"merged runs, ignore white, no box", false, false, true, true, true},
};

struct ModesCase {
    const char* what;
    DisplayModes modes;
    double angleX, angleY;
};

const ModesCase kModes[] = {
    {"solid", {true, false, true}, 0, 0},
    {"wire", {false, false, true}, 0, 0},
    {"transparency, turned", {true, true, true}, -50, 30},
    {"orthographic wire, turned", {false, false, false}, 35, -120},
    {"orthographic solid, turned", {true, false, false}, 70, 200},
};

// A shown 240 x 200 preview of a pass with the given settings; its pieces
// land in copies as well.
std::unique_ptr<PreviewWindow> passedForm(const SettingsCase& s, PieceCopies& copies,
                                          std::size_t coarseLimit)
{
    ReliefSettings settings;
    settings.closedBox = s.box;
    settings.embossed = s.embossed;
    settings.ignoreWhite = s.ignoreWhite;
    settings.mergeFlatRuns = s.merged;
    settings.darkIsHigh = s.darkIsHigh;
    auto form = std::make_unique<PreviewWindow>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->scene().setCoarseLimit(coarseLimit);
    SceneAndCopies pass(form->scene(), copies);
    computeSurfaces(mixedPicture(), settings, pass);
    form->resize(240, 200);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

TEST(PreviewRestPicture, IsThePassDrawnPieceByPieceForEverySettingAndMode)
{
    for (const SettingsCase& s : kSettings) {
        SCOPED_TRACE(s.what);
        PieceCopies copies;
        auto form = passedForm(s, copies, PreviewScene::kDefaultCoarseLimit);
        ASSERT_TRUE(form);
        // Every relief piece is drawn from the heights, none kept one by one.
        const std::size_t boxFaces = s.box ? 5u : 0u;
        EXPECT_EQ(form->scene().pieceCount(), copies.pieces.size());
        EXPECT_GE(form->scene().gridPieceCount() + 13, copies.pieces.size());
        EXPECT_GE(form->scene().gridPieceCount() + boxFaces, 24u * 18u / 3u);
        for (const ModesCase& m : kModes) {
            SCOPED_TRACE(m.what);
            form->setModes(m.modes);
            form->view()->navigation().angleX = m.angleX;
            form->view()->navigation().angleY = m.angleY;
            const QImage got = grabFrame(*form).convertToFormat(QImage::Format_RGB32);
            const QImage want = referenceFrame(*form->view(), copies.pieces);
            EXPECT_EQ(differentPixels(got, want), 0);
            // Not a blank frame that matches a blank reference.
            QImage blank(got.size(), QImage::Format_RGB32);
            blank.fill(Qt::black);
            EXPECT_GT(differentPixels(got, blank), 2000);
        }
    }
}

// Under a software renderer the later half of the pieces is drawn by a
// second context on another thread and joined by depth: ties between the
// halves (merged runs, the box's faces against the relief's edge) must be
// settled as one context would settle them.
TEST(PreviewRestPicture, DrawnInSlicesAfterTheCoarseLevelEndsAsTheSamePicture)
{
    for (const SettingsCase& s : kSettings) {
        SCOPED_TRACE(s.what);
        PieceCopies copies;
        auto form = passedForm(s, copies, 20);
        ASSERT_TRUE(form);
        ASSERT_GT(form->scene().coarseStep(), 0);
        PreviewView* view = form->view();
        view->setProgressiveFrom(0);
        for (const ModesCase& m : kModes) {
            SCOPED_TRACE(m.what);
            form->setModes(m.modes);
            view->navigation().angleX = m.angleX;
            view->navigation().angleY = m.angleY;
            view->redraw();
            // The first frame of a new view is the coarse level; the slices
            // then bring every piece without further input.
            const QImage first = grabFrame(*form).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(view->lastFrameLevel(), DetailLevel::Coarse);
            EXPECT_FALSE(view->restPictureReady());
            const auto twoThreadsBefore = view->restPicturesOnTwoThreads();
            ASSERT_TRUE(QTest::qWaitFor([&] { return view->restPictureReady(); }, 5000));
            const QImage rest = grabFrame(*form).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(view->lastFrameLevel(), DetailLevel::Full);
            if (testing_preview::softwareRenderer(*view) && QThread::idealThreadCount() > 1 &&
                QOpenGLContext::supportsThreadedOpenGL()) {
                EXPECT_EQ(view->restPicturesOnTwoThreads(), twoThreadsBefore + 1);
            }
            const QImage want = referenceFrame(*view, copies.pieces);
            EXPECT_EQ(differentPixels(rest, want), 0);
            // Seen from above the coarse level shows; turned nearly edge-on
            // it can look like the full picture.
            if (m.angleX == 0 && m.angleY == 0) {
                EXPECT_GT(differentPixels(first, want), 50);
            }
        }
    }
}

// A turn while the picture at rest is being drawn throws the unfinished
// picture away on both threads; the next rest draws the new view in full.
TEST(PreviewRestPicture, ATurnDuringTheSlicesGivesThePictureOfTheNewView)
{
    PieceCopies copies;
    auto form = passedForm(kSettings[0], copies, 20);
    ASSERT_TRUE(form);
    PreviewView* view = form->view();
    view->setProgressiveFrom(0);
    form->setModes(kModes[0].modes);
    for (double angle : {10.0, 25.0, 40.0}) {
        SCOPED_TRACE(angle);
        view->redraw();
        QCoreApplication::processEvents();
        view->navigation().angleY = angle;
        view->redraw();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->restPictureReady(); }, 5000));
        const QImage rest = grabFrame(*form).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(differentPixels(rest, referenceFrame(*view, copies.pieces)), 0);
    }
}

// nx x ny cells of a wave, two triangles each, turning counter-clockwise
// seen from above.
std::vector<Triangle> waveTriangles(int nx, int ny, double scale)
{
    auto at = [&](int i, int j) {
        return Point3D{scale * i, scale * j, 3 + 2 * std::sin(i * 0.5) * std::cos(j * 0.4)};
    };
    std::vector<Triangle> t;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            t.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            t.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return t;
}

// A tent of triangles over a scene's box: a fan from a point above its centre.
std::vector<Triangle> tentOver(const PreviewScene& scene)
{
    const Point3D lo = scene.min(), hi = scene.max();
    const Point3D apex{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z + 4};
    const Point3D rim[4] = {{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z},
                            {lo.x, hi.y, hi.z}};
    std::vector<Triangle> t;
    for (int k = 0; k < 4; ++k) {
        const Point3D& p = rim[k];
        const Point3D& q = rim[(k + 1) % 4];
        for (int s = 0; s < 4; ++s) {
            auto along = [&](double f) {
                return Point3D{p.x + f * (q.x - p.x), p.y + f * (q.y - p.y), p.z};
            };
            t.push_back({along(s / 4.0), along((s + 1) / 4.0), apex});
        }
    }
    return t;
}

struct MeshCase {
    const char* what;
    bool pass;      // the pass's relief and box first
    bool tent;      // a few triangles over them
    int waveCells;  // a wave of this many cells square, 2 triangles each
};

const MeshCase kMeshes[] = {
    {"relief, box and a tent of triangles", true, true, 0},
    {"triangles only", false, false, 24},
    {"relief, box and many triangles", true, false, 24},
};

std::unique_ptr<PreviewWindow> meshForm(const MeshCase& m, PieceCopies& copies,
                                        std::size_t coarseLimit)
{
    auto form = std::make_unique<PreviewWindow>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->scene().setCoarseLimit(coarseLimit);
    SceneAndCopies scene(form->scene(), copies);
    if (m.pass)
        computeSurfaces(mixedPicture(), ReliefSettings{}, scene);
    if (m.tent)
        for (const Triangle& t : tentOver(form->scene()))
            scene.addTriangle(t);
    for (const Triangle& t : waveTriangles(m.waveCells, m.waveCells, 4.0))
        scene.addTriangle(t);
    form->resize(240, 200);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

// A mesh's triangles come after the four-cornered pieces in the view's
// buffers with three vertices each: every frame, at once or in slices on one
// or two threads, is the reference drawing of pieces and triangles.
TEST(PreviewRestPicture, TrianglesAreDrawnAsTrianglesAfterThePieces)
{
    for (const MeshCase& m : kMeshes) {
        SCOPED_TRACE(m.what);
        for (std::size_t limit : {PreviewScene::kDefaultCoarseLimit, std::size_t{20}}) {
            SCOPED_TRACE(limit);
            PieceCopies copies;
            auto form = meshForm(m, copies, limit);
            ASSERT_TRUE(form);
            PreviewView* view = form->view();
            const PreviewScene& scene = form->scene();
            ASSERT_EQ(scene.triangleCount(), copies.triangles.size());
            ASSERT_EQ(scene.pieceCount(), copies.pieces.size() + copies.triangles.size());
            const bool progressive = limit == 20;
            EXPECT_EQ(scene.hasCoarseLevel(), progressive);
            view->setProgressiveFrom(0);
            for (const ModesCase& mode : kModes) {
                SCOPED_TRACE(mode.what);
                form->setModes(mode.modes);
                view->navigation().angleX = mode.angleX;
                view->navigation().angleY = mode.angleY;
                view->redraw();
                const QImage first = grabFrame(*form).convertToFormat(QImage::Format_RGB32);
                if (progressive) {
                    EXPECT_EQ(view->lastFrameLevel(), DetailLevel::Coarse);
                    ASSERT_TRUE(QTest::qWaitFor([&] { return view->restPictureReady(); }, 5000));
                }
                const QImage rest = grabFrame(*form).convertToFormat(QImage::Format_RGB32);
                EXPECT_EQ(view->lastFrameLevel(), DetailLevel::Full);
                const QImage want = referenceFrame(*view, copies.pieces, copies.triangles);
                EXPECT_EQ(differentPixels(rest, want), 0);
                QImage blank(rest.size(), QImage::Format_RGB32);
                blank.fill(Qt::black);
                EXPECT_GT(differentPixels(rest, blank), 2000);
                // From above the coarse copy of many triangles shows; the tent
                // hides the coarse relief.
                if (progressive && m.waveCells > 0 && mode.angleX == 0 && mode.angleY == 0) {
                    EXPECT_GT(differentPixels(first, want), 50);
                }
            }
        }
    }
}

// A triangle looks as it did when the scene kept it as a piece c b c a with
// a corner twice.
TEST(PreviewRestPicture, ATriangleLooksAsThePieceWithACornerTwice)
{
    const std::vector<Triangle> wave = waveTriangles(12, 10, 4.0);
    std::vector<Quad3D> asPieces;
    for (const auto& [a, b, c] : wave)
        asPieces.push_back(Quad3D{c, b, c, a});
    PieceCopies copies;
    auto form = meshForm({"wave", false, false, 0}, copies, PreviewScene::kDefaultCoarseLimit);
    ASSERT_TRUE(form);
    for (const Triangle& t : wave)
        form->scene().addTriangle(t[0], t[1], t[2]);
    for (const ModesCase& mode : kModes) {
        if (!mode.modes.solid)
            continue;  // a piece's outline has an edge of no length
        SCOPED_TRACE(mode.what);
        form->setModes(mode.modes);
        form->view()->navigation().angleX = mode.angleX;
        form->view()->navigation().angleY = mode.angleY;
        const QImage got = grabFrame(*form).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(differentPixels(got, referenceFrame(*form->view(), asPieces)), 0);
    }
}

}  // namespace
}  // namespace korvante
