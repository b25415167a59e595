// frame time of the 3D preview under the software renderer (run it under
// xvfb-run): the streamed drawing of every piece at rest and while the mouse steers
// (the coarse level of a large relief), next to drawing the same scene in
// immediate mode, one glBegin/glEnd per piece, in the same run and context.
// The scene comes from a real relief pass over a generated wavy picture.
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_preview_bench [pieces...]
// Given a picture size instead (WxH, one per process so the peak memory is its
// own), it measures the preview as a user meets it: the pass straight into the
// scene, the first frame (the coarse level of a large relief) and the picture
// at rest with every piece, steering frames, the full redraw after a turn as
// the window does it and as one frame in a row, what making the vertices
// costs of it, and the process's peak resident memory.
// "grid" after the size also times an indexed pixel grid in the same context.
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_preview_bench 3000x2000 [grid]
// "mesh E" after the size shows the watertight solid simplified to the largest
// error E (a mesh without a pixel grid) instead of the pass; "mesh-as-pieces
// E" hands its triangles to the scene as pieces with a corner twice, as the
// preview once took them, for the figures before and after.
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_preview_bench 1000x1000 mesh 0.02
#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions_1_5>
#include <QMouseEvent>
#include <QOpenGLVersionFunctionsFactory>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_process.h"
#include "preview/preview_window.h"
#include "relief/model.h"
#include "relief/pass.h"

using namespace korvante;

namespace {

// A wavy picture of columns x rows pixels: (columns - 1) x (rows - 1) pieces.
Picture wavyPicture(int columns, int rows)
{
    Picture p;
    p.raster = HeightRaster(columns, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            p.raster.set(c, r, static_cast<std::uint8_t>(std::lround(
                                   127.5 * (1.0 + std::sin(c * 0.05) * std::cos(r * 0.07)))));
    p.fileName = "wavy.bmp";
    p.aspectRatio = 1.0;
    p.minGray = 0;
    p.maxGray = 255;
    p.grayLevelCount = 256;
    return p;
}

// Hands every piece of a pass to the scene and keeps a heap copy of each for
// the immediate-mode drawing.
class SceneAndCopies : public QuadConsumer {
public:
    explicit SceneAndCopies(PreviewScene& scene) : scene_(scene) {}
    void beginPass(const ReliefGrid& grid) override
    {
        scene_.beginPass(grid);
        copies.reserve((grid.x.size() - 1) * (grid.y.size() - 1) + 13);
    }
    void addSurface(const Quad3D& q) override
    {
        scene_.addSurface(q);
        copies.push_back(std::make_unique<Quad3D>(q));
    }
    void addReliefPiece(const Quad3D& q, const PieceRef& ref) override
    {
        scene_.addReliefPiece(q, ref);
        copies.push_back(std::make_unique<Quad3D>(q));
    }
    std::vector<std::unique_ptr<Quad3D>> copies;

private:
    PreviewScene& scene_;
};

void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButtons held)
{
    const QPointF pos(100, 100);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The baseline: immediate-mode drawing, every piece re-sent on every frame
// from its own heap copy, with one colour, one normal and four vertices.
void drawImmediate(QOpenGLFunctions_1_5& gl, const std::vector<std::unique_ptr<Quad3D>>& quads,
                   const PreviewScene& scene, bool solid)
{
    const Point3D c = scene.centre();
    for (const auto& q : quads) {
        gl.glBegin(solid ? GL_QUADS : GL_LINE_LOOP);
        if (solid)
            gl.glColor3f(0.3f, 0.6f, 0.3f);
        else
            gl.glColor3f(0.0f, 1.0f, 0.0f);
        const Point3D n = pieceNormal(*q);
        gl.glNormal3d(n.x, n.y, n.z);
        for (const Point3D* p : {&q->p2, &q->p4, &q->p3, &q->p1})
            gl.glVertex3f(static_cast<float>(p->x - c.x), static_cast<float>(p->y - c.y),
                          static_cast<float>(p->z - c.z));
        gl.glEnd();
    }
}

template <typename Draw>
double medianMs(int frames, QOpenGLFunctions_1_5& gl, Draw draw)
{
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer t;
        t.start();
        draw();
        gl.glFinish();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

std::vector<unsigned char> readPixels(QOpenGLFunctions_1_5& gl, int w, int h)
{
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// Share of pixels whose colour differs by more than 8 in some channel.
double differentShare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            if (std::abs(int(a[i + k]) - int(b[i + k])) > 8) {
                ++differ;
                break;
            }
    return double(differ) / double(a.size() / 4);
}

// Shows the form at the preview's size and makes its view current; null when
// the window never became visible.
QOpenGLFunctions_1_5* showAndMakeCurrent(PreviewWindow& form)
{
    form.resize(630, 645);
    form.show();
    QElapsedTimer waited;
    waited.start();
    while (!(form.windowHandle() && form.windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    if (!form.windowHandle()->isExposed()) {
        std::fprintf(stderr, "window not exposed\n");
        return nullptr;
    }
    form.view()->makeCurrent();
    return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_5>(form.view()->context());
}

// A candidate for the drawing: the heights on the pixel grid, one vertex per
// pixel (every step-th pixel), two triangles per cell through a 32-bit index
// buffer, flat shaded with the cell's normal and green on the vertex that
// ends both of its triangles (its top right corner, on the diagonal the
// renderer splits the drawn quads along). Returns the upload and the median
// frame.
struct GridFigures {
    double uploadMs, frameMs, megabytes, differing;
    std::size_t cells;
};

// Forwards a pass to the scene and keeps what the candidate drawing needs:
// the heights on the pixel grid and the pieces without a place in it.
class SceneAndHeights : public QuadConsumer {
public:
    explicit SceneAndHeights(PreviewScene& scene) : scene_(scene) {}
    void beginPass(const ReliefGrid& grid) override
    {
        scene_.beginPass(grid);
        heights.begin(grid);
    }
    void addSurface(const Quad3D& q) override
    {
        scene_.addSurface(q);
        loose.push_back(std::make_unique<Quad3D>(q));
    }
    void addReliefPiece(const Quad3D& q, const PieceRef& ref) override
    {
        scene_.addReliefPiece(q, ref);
        heights.record(ref);
    }
    ReliefHeights heights;
    std::vector<std::unique_ptr<Quad3D>> loose;

private:
    PreviewScene& scene_;
};

GridFigures drawIndexedGrid(QOpenGLFunctions_1_5& gl, PreviewView& view,
                            const SceneAndHeights& pass, const PreviewScene& scene, int step,
                            const std::vector<unsigned char>& today)
{
    QElapsedTimer t;
    t.start();
    const ReliefHeights& heights = pass.heights;
    const int columns = (heights.columns() - 1 + step - 1) / step + 1;
    const int rows = (heights.rows() - 1 + step - 1) / step + 1;
    const Point3D c = scene.centre();
    std::vector<PreviewVertex> vertices(static_cast<std::size_t>(columns) * rows);
    // The last column and row of a coarse level sit on the picture's edge.
    auto at = [&](int col, int row) {
        const Point3D p = heights.corner(std::min(col * step, heights.columns() - 1),
                                         std::min(row * step, heights.rows() - 1));
        // Through floats as the scene stores its corners.
        return Point3D{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    };
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            PreviewVertex& v = vertices[static_cast<std::size_t>(row) * columns + col];
            const Point3D p = at(col, row);
            v.position[0] = static_cast<float>(p.x - c.x);
            v.position[1] = static_cast<float>(p.y - c.y);
            v.position[2] = static_cast<float>(p.z - c.z);
            // Owner of cell (col - 1, row): its top right corner, P2.
            Point3D n{0, 0, 1};
            if (col > 0 && row + 1 < rows)
                n = pieceNormal(Quad3D{at(col - 1, row), p, at(col - 1, row + 1), at(col, row + 1)});
            v.normal[0] = static_cast<std::int16_t>(std::lround(n.x * 32767));
            v.normal[1] = static_cast<std::int16_t>(std::lround(n.y * 32767));
            v.normal[2] = static_cast<std::int16_t>(std::lround(n.z * 32767));
            v.colour[0] = 0;
            v.colour[1] = static_cast<std::uint8_t>(std::lround(255 * scene.transparencyGreen(p.z)));
            v.colour[2] = 0;
            v.colour[3] = 255;
        }
    std::vector<GLuint> indices;
    indices.reserve(static_cast<std::size_t>(columns - 1) * (rows - 1) * 6);
    for (int row = 0; row + 1 < rows; ++row)
        for (int col = 0; col + 1 < columns; ++col) {
            const GLuint p1 = row * columns + col, p2 = p1 + 1, p3 = p1 + columns, p4 = p3 + 1;
            for (GLuint i : {p4, p3, p2, p3, p1, p2})
                indices.push_back(i);
        }
    GLuint buffers[2];
    gl.glGenBuffers(2, buffers);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(PreviewVertex)),
                    vertices.data(), GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)),
                    indices.data(), GL_STATIC_DRAW);
    const double megabytes =
        (vertices.size() * sizeof(PreviewVertex) + indices.size() * sizeof(GLuint)) / 1048576.0;
    const std::size_t count = indices.size();
    std::vector<PreviewVertex>().swap(vertices);
    std::vector<GLuint>().swap(indices);
    const auto stride = static_cast<GLsizei>(sizeof(PreviewVertex));
    auto draw = [&] {
        view.beginFrame();
        gl.glShadeModel(GL_FLAT);
        gl.glEnableClientState(GL_VERTEX_ARRAY);
        gl.glEnableClientState(GL_NORMAL_ARRAY);
        gl.glColor3f(0.3f, 0.6f, 0.3f);
        gl.glVertexPointer(3, GL_FLOAT, stride,
                           reinterpret_cast<const void*>(offsetof(PreviewVertex, position)));
        gl.glNormalPointer(GL_SHORT, stride,
                           reinterpret_cast<const void*>(offsetof(PreviewVertex, normal)));
        gl.glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, nullptr);
        gl.glDisableClientState(GL_NORMAL_ARRAY);
        gl.glDisableClientState(GL_VERTEX_ARRAY);
        gl.glShadeModel(GL_SMOOTH);
        gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
        drawImmediate(gl, pass.loose, scene, true);
        gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    };
    draw();
    gl.glFinish();
    const double uploadMs = t.nsecsElapsed() / 1e6;
    const double frameMs = medianMs(5, gl, draw);
    const double differing = differentShare(today, readPixels(gl, view.width(), view.height()));
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl.glDeleteBuffers(2, buffers);
    return {uploadMs, frameMs, megabytes, differing, count / 6};
}

// Runs the event loop until done() holds; the milliseconds it took, or -1
// after a minute.
template <typename Done>
double msUntil(Done done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 60000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return t.nsecsElapsed() / 1e6;
}

// The preview as the window opens it: the pass straight into the scene, the
// window shown, its first frame (the coarse level of a large relief) and the
// picture at rest once every piece is drawn, steering frames, the redraw
// after a turn as the window does it (coarse at once, every piece in slices
// between events) and as one frame drawn in a row, and the peak memory.
enum class SceneFrom { Pass, Mesh, MeshAsPieces };

// The simplified solid's triangles into the scene; the milliseconds the
// simplification took, which the figures leave out.
double fillWithMesh(PreviewScene& scene, const Picture& picture, double maxError, bool asPieces)
{
    ReliefSettings settings;
    settings.watertight = true;
    settings.simplify = true;
    settings.maxError = maxError;
    QElapsedTimer t;
    t.start();
    const ModelBuild build = buildModel(picture, settings);
    const double buildMs = t.nsecsElapsed() / 1e6;
    const IndexedMesh& mesh = build.model->mesh();
    if (!asPieces)
        scene.reserveTriangles(mesh.triangleCount());
    std::vector<std::array<Point3D, 3>> corners(4096);
    for (std::uint64_t first = 0; first < mesh.triangleCount();) {
        const auto n = static_cast<std::size_t>(
            std::min<std::uint64_t>(corners.size(), mesh.triangleCount() - first));
        mesh.trianglePoints(first, n, corners.data());
        for (std::size_t i = 0; i < n; ++i) {
            const auto& [a, b, c] = corners[i];
            if (asPieces)
                scene.addSurface(Quad3D{c, b, c, a});
            else
                scene.addTriangle(a, b, c);
        }
        first += n;
    }
    scene.prepareCoarseLevel();
    return buildMs;
}

int measureAsUser(int columns, int rows, bool withGrid, SceneFrom from, double maxError)
{
    const Picture picture = wavyPicture(columns, rows);
    QElapsedTimer sinceStart;
    sinceStart.start();
    const double cpuAtStart = cpuSeconds();
    PreviewWindow form;
    SceneAndHeights pass(form.scene());
    double buildMs = 0;
    if (from == SceneFrom::Pass)
        computeSurfaces(picture, ReliefSettings{}, pass);
    else
        buildMs = fillWithMesh(form.scene(), picture, maxError, from == SceneFrom::MeshAsPieces);
    const double passMs = sinceStart.nsecsElapsed() / 1e6 - buildMs;
    PreviewView* view = form.view();
    DisplayModes modes;
    modes.solid = true;
    form.setModes(modes);
    form.resize(630, 645);
    form.show();
    if (msUntil([&] { return view->framesDrawn() > 0; }) < 0) {
        std::fprintf(stderr, "no frame drawn\n");
        return 1;
    }
    const double firstMs = sinceStart.nsecsElapsed() / 1e6 - buildMs;
    const bool firstCoarse = view->lastFrameLevel() == DetailLevel::Coarse;
    msUntil([&] { return view->lastFrameLevel() == DetailLevel::Full; });
    const double restMs = sinceStart.nsecsElapsed() / 1e6 - buildMs;
    const double restCpu = cpuSeconds() - cpuAtStart;

    view->makeCurrent();
    QOpenGLFunctions_1_5* gl =
        QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_5>(view->context());
    // A turn: press, drag a little, measure steering frames, release.
    sendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton);
    {
        const QPointF to(140, 120);
        QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
    view->makeCurrent();
    const double steering = medianMs(9, *gl, [&] { view->renderFrame(); });
    const bool coarse = view->lastFrameLevel() == DetailLevel::Coarse;
    const double cpuAtRelease = cpuSeconds();
    QElapsedTimer sinceRelease;
    sinceRelease.start();
    sendMouse(view, QEvent::MouseButtonRelease, Qt::NoButton);
    const auto framesAtRelease = view->framesDrawn();
    msUntil([&] {
        return view->framesDrawn() > framesAtRelease &&
               view->lastFrameLevel() == DetailLevel::Full;
    });
    const double afterTurnMs = sinceRelease.nsecsElapsed() / 1e6;
    const double afterTurnCpu = cpuSeconds() - cpuAtRelease;
    view->makeCurrent();
    const double cpuBeforeRow = cpuSeconds();
    const double inARow = medianMs(3, *gl, [&] { view->renderFrame(); });
    const double inARowCpu = (cpuSeconds() - cpuBeforeRow) / 3.0;
    const auto today = readPixels(*gl, view->width(), view->height());

    // What making the vertices of a frame costs apart from drawing them.
    std::vector<PreviewVertex> slice(4 * 16384);
    const double cpuBeforeMaking = cpuSeconds();
    PieceCursor cursor;
    while (form.scene().fillNext(cursor, 16384, slice.data()) > 0) {
    }
    const double makingMs = (cpuSeconds() - cpuBeforeMaking) * 1000.0;

    if (from != SceneFrom::Pass)
        std::printf("%s of a solid simplified in %.0f ms (left out below), %zu triangles: ",
                    from == SceneFrom::Mesh ? "triangles" : "pieces", buildMs,
                    form.scene().pieceCount());
    std::printf("%dx%d picture, %zu pieces: pass %.0f ms, first frame %.0f ms (%s), every piece "
                "shown %.0f ms (%.2f s CPU), steering %.1f ms (%s, %.0f frames/s), full redraw "
                "after a turn %.0f ms (%.2f s CPU; in one frame %.0f ms, %.2f s CPU), making every "
                "vertex %.0f ms CPU, scene %.1f MB, peak memory %.0f MB\n",
                columns, rows, form.scene().pieceCount(), passMs, firstMs,
                firstCoarse ? "coarse" : "full", restMs, restCpu, steering,
                coarse ? "coarse" : "full", 1000.0 / steering, afterTurnMs, afterTurnCpu, inARow,
                inARowCpu, makingMs, form.scene().storageBytes() / 1048576.0, peakRssMb());
    if (withGrid) {
        // Every pixel, then the step that leaves about one cell per pixel of
        // the view.
        const double pixels = double(view->width()) * view->height();
        const int fit = std::max(1, static_cast<int>(std::ceil(
                                        std::sqrt(double(columns) * rows / pixels))));
        for (int step : {1, fit}) {
            const GridFigures g = drawIndexedGrid(*gl, *view, pass, form.scene(), step, today);
            std::printf("  indexed grid, step %d: %zu cells, buffers %.1f MB, upload and first "
                        "frame %.0f ms, frame %.1f ms, pixels differing from today %.4f\n",
                        step, g.cells, g.megabytes, g.uploadMs, g.frameMs, g.differing);
            if (step == fit)
                break;
        }
    }
    view->doneCurrent();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs a display: run under xvfb-run\n");
        return 1;
    }
    QApplication app(argc, argv);
    if (argc >= 2 && argc <= 4 && std::strchr(argv[1], 'x') != nullptr) {
        int columns = 0, rows = 0;
        if (std::sscanf(argv[1], "%dx%d", &columns, &rows) != 2 || columns < 2 || rows < 2) {
            std::fprintf(stderr, "picture size as WxH, at least 2x2\n");
            return 1;
        }
        const std::string mode = argc >= 3 ? argv[2] : "";
        if (mode == "mesh" || mode == "mesh-as-pieces") {
            const double maxError = argc == 4 ? std::atof(argv[3]) : 0.02;
            return measureAsUser(columns, rows, false,
                                 mode == "mesh" ? SceneFrom::Mesh : SceneFrom::MeshAsPieces,
                                 maxError);
        }
        return measureAsUser(columns, rows, mode == "grid", SceneFrom::Pass, 0);
    }
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {250000, 1000000};

    for (int count : counts) {
        const int side = std::max(1, static_cast<int>(std::lround(std::sqrt(double(count)))));
        PreviewWindow form;
        SceneAndCopies pass(form.scene());
        computeSurfaces(wavyPicture(side + 1, side + 1), ReliefSettings{}, pass);
        const std::vector<std::unique_ptr<Quad3D>>& quads = pass.copies;
        const PreviewScene& scene = form.scene();

        QOpenGLFunctions_1_5* gl = showAndMakeCurrent(form);
        if (gl == nullptr)
            return 1;
        PreviewView* view = form.view();
        const char* renderer = reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER));
        const int w = view->width(), h = view->height();
        std::printf("renderer: %s, %dx%d pixels\n", renderer ? renderer : "?", w, h);

        QElapsedTimer upload;
        upload.start();
        DisplayModes modes;
        modes.solid = true;
        view->setModes(modes);
        view->renderFrame();  // the first frame builds the vertex buffers
        gl->glFinish();
        const double firstMs = upload.nsecsElapsed() / 1e6;
        const std::size_t coarsePieces = scene.coarsePieceCount();

        for (bool solid : {true, false}) {
            modes.solid = solid;
            view->setModes(modes);
            const double buffered = medianMs(9, *gl, [&] { view->renderFrame(); });
            const auto bufferedPixels = readPixels(*gl, w, h);

            // A held button makes every frame a steering frame.
            sendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton);
            view->makeCurrent();
            const double steering = medianMs(9, *gl, [&] { view->renderFrame(); });
            const bool coarse = view->lastFrameLevel() == DetailLevel::Coarse;
            sendMouse(view, QEvent::MouseButtonRelease, Qt::NoButton);
            view->makeCurrent();

            const double immediate = medianMs(3, *gl, [&] {
                view->beginFrame();
                drawImmediate(*gl, quads, scene, solid);
            });
            const auto immediatePixels = readPixels(*gl, w, h);
            std::printf("%8zu pieces %-5s  buffer %7.1f ms  steering %7.1f ms (%s)  "
                        "immediate %7.1f ms  immediate/buffer x%5.1f  immediate/steering x%5.1f  "
                        "pixels differing %.4f\n",
                        scene.pieceCount(), solid ? "solid" : "wire", buffered, steering,
                        coarse ? "coarse" : "full", immediate, immediate / buffered,
                        immediate / steering, differentShare(bufferedPixels, immediatePixels));
        }
        std::printf("%8zu pieces first frame with upload %.1f ms, scene %.1f MB, "
                    "vertices of a full frame %.1f MB (streamed), coarse level %zu pieces (step %d) %.1f MB\n",
                    scene.pieceCount(), firstMs, scene.storageBytes() / 1048576.0,
                    scene.pieceCount() * 4.0 * sizeof(PreviewVertex) / 1048576.0, coarsePieces,
                    scene.coarseStep(), coarsePieces * 4.0 * sizeof(PreviewVertex) / 1048576.0);
        view->doneCurrent();
        std::fflush(stdout);
    }
    return 0;
}
