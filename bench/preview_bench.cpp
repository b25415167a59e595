// frame time of the 3D preview under the software renderer (run it under
// xvfb-run): the vertex buffer drawing at rest and while the mouse steers
// (the coarse level of a large relief), next to drawing the same scene in
// immediate mode, one glBegin/glEnd per piece, in the same run and context.
// The scene comes from a real relief pass over a generated wavy picture.
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_preview_bench [pieces...]
// Given a picture size instead (WxH, one per process so the peak memory is its
// own), it measures the preview as a user meets it: the pass straight into the
// scene, the first frame, steering frames and the full redraw after a turn,
// and the process's peak resident memory.
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_preview_bench 3000x2000
#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions_1_5>
#include <QMouseEvent>
#include <QOpenGLVersionFunctionsFactory>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "preview/preview_window.h"
#include "relief/pass.h"

using namespace korvante;

namespace {

// A wavy picture of columns x rows pixels: (columns - 1) x (rows - 1) pieces.
Picture wavyPicture(int columns, int rows)
{
    Picture p;
    p.raster = GrayRaster(columns, rows);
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

// Peak resident memory of this process so far, from the kernel's count.
double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

bool waitExposed(QWidget& form)
{
    QElapsedTimer waited;
    waited.start();
    while (!(form.windowHandle() && form.windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    return form.windowHandle()->isExposed();
}

// The preview as the window opens it: no copies besides the scene's own.
int measureAsUser(int columns, int rows)
{
    const Picture picture = wavyPicture(columns, rows);
    QElapsedTimer sinceStart;
    sinceStart.start();
    PreviewWindow form;
    computeSurfaces(picture, ReliefSettings{}, form.scene());
    const double passMs = sinceStart.nsecsElapsed() / 1e6;
    form.resize(630, 645);
    form.show();
    if (!waitExposed(form)) {
        std::fprintf(stderr, "window not exposed\n");
        return 1;
    }
    PreviewView* view = form.view();
    view->makeCurrent();
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_5>(view->context());
    DisplayModes modes;
    modes.solid = true;
    view->setModes(modes);
    view->renderFrame();
    gl->glFinish();
    const double firstMs = sinceStart.nsecsElapsed() / 1e6;

    // A turn: press, drag a little, measure steering frames, release, and
    // measure the full redraw at rest.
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
    sendMouse(view, QEvent::MouseButtonRelease, Qt::NoButton);
    view->makeCurrent();
    const double atRest = medianMs(5, *gl, [&] { view->renderFrame(); });
    std::printf("%dx%d picture, %zu pieces: pass %.0f ms, first frame %.0f ms, steering %.1f ms "
                "(%s, %.0f frames/s), full redraw after a turn %.1f ms, scene %.1f MB, "
                "peak memory %.0f MB\n",
                columns, rows, form.scene().pieceCount(), passMs, firstMs, steering,
                coarse ? "coarse" : "full", 1000.0 / steering, atRest,
                form.scene().storageBytes() / 1048576.0, peakMegabytes());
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
    if (argc == 2 && std::strchr(argv[1], 'x') != nullptr) {
        int columns = 0, rows = 0;
        if (std::sscanf(argv[1], "%dx%d", &columns, &rows) != 2 || columns < 2 || rows < 2) {
            std::fprintf(stderr, "picture size as WxH, at least 2x2\n");
            return 1;
        }
        return measureAsUser(columns, rows);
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

        form.resize(630, 645);
        form.show();
        if (!waitExposed(form)) {
            std::fprintf(stderr, "window not exposed\n");
            return 1;
        }
        PreviewView* view = form.view();
        view->makeCurrent();
        auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_5>(view->context());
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
                    "vertex buffer %.1f MB, coarse level %zu pieces (step %d) %.1f MB\n",
                    scene.pieceCount(), firstMs, scene.storageBytes() / 1048576.0,
                    scene.pieceCount() * 4.0 * sizeof(PreviewVertex) / 1048576.0, coarsePieces,
                    scene.coarseStep(), coarsePieces * 4.0 * sizeof(PreviewVertex) / 1048576.0);
        view->doneCurrent();
        std::fflush(stdout);
    }
    return 0;
}
