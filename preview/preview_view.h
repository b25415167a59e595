#pragma once
// The openGL picture of the preview: fixed-function lighting fed with the
// scene's vertices, streamed through one small buffer, and a coarse level
// uploaded once per scene.
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

#include "preview/navigation.h"
#include "preview/piece_drawing.h"
#include "preview/scene.h"

class QOpenGLFramebufferObject;
class QOpenGLFunctions_1_5;

namespace korvante {

class BackgroundDrawer;

// Which pieces a frame drew: all of them, or the scene's coarse level.
enum class DetailLevel { Full, Coarse };

// Compatibility profile: the view relies on lights, colour material and
// client-side arrays of the fixed pipeline.
QSurfaceFormat previewSurfaceFormat();

// Throws Error "error initialising openGL" when no context of that
// format can be made current.
void requireOpenGL();

class PreviewView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit PreviewView(const PreviewScene& scene, QWidget* parent = nullptr);
    ~PreviewView() override;

    ViewNavigation& navigation() { return nav_; }
    const DisplayModes& modes() const { return modes_; }
    void setModes(const DisplayModes& modes) { modes_ = modes; }

    // Asks for a frame with the current view and modes.
    void redraw();

    // Frames drawn since creation.
    std::uint64_t framesDrawn() const { return frames_; }

    // While a mouse button drags the view, and until the wheel has rested for
    // this long, a scene with a coarse level is drawn from it; the first frame
    // after that draws every piece again.
    static constexpr int kWheelRestMs = 200;
    bool steering() const { return held_ != 0 || wheelRest_.isActive(); }
    DetailLevel lastFrameLevel() const { return lastLevel_; }

    // A scene with a coarse level and more pieces than this shows the coarse
    // level at once when a frame at rest is asked for, and draws every piece
    // into a picture of its own a slice at a time between events; the frame
    // shows that picture once it is complete, so a drag can start at any time.
    static constexpr std::size_t kDefaultProgressiveFrom = 200000;
    void setProgressiveFrom(std::size_t pieces) { progressiveFrom_ = pieces; }
    // Whether the picture at rest for the present view is complete.
    bool restPictureReady() const;
    // Pictures at rest whose later pieces a second context drew on another
    // thread: under a software renderer with two cores or more, for scenes
    // whose vertices are uploaded once.
    std::uint64_t restPicturesOnTwoThreads() const { return restOnTwoThreads_; }

    // Draws one complete frame into the bound framebuffer; the context must
    // be current. Public so that a benchmark can time it without the window's
    // flushing.
    void renderFrame();
    // Its two halves: viewport, projection, clear and camera; then the scene.
    void beginFrame();
    void drawScene();

    // Frees the buffers and the picture at rest; safe to call more than once.
    void releaseGL();

    // openGL objects (buffers and framebuffers) alive in all preview views of
    // the process.
    static int liveBuffers();

protected:
    void initializeGL() override;
    void paintGL() override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    // Everything a frame's picture depends on.
    struct FrameKey {
        double angleX = 0, angleY = 0, panX = 0, panY = 0, viewDistance = 0;
        DisplayModes modes;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        bool operator==(const FrameKey&) const = default;
    };
    FrameKey frameKey() const;
    QSize pixelSize() const;
    FrameView frameView() const;
    void setCamera();
    void upload();
    void uploadCoarse();
    // Streams the next at most `most` pieces from cursor on; returns how
    // many, 0 at the end.
    struct FullCursor {
        PieceCursor scene;
        std::size_t drawn = 0;
    };
    std::size_t drawFullSlice(FullCursor& cursor, std::size_t most);
    // pieces from first on of the vertices in buffer, whose first `quads`
    // pieces have four vertices each.
    void drawPieces(unsigned buffer, std::size_t quads, std::size_t pieces, std::size_t first = 0);
    bool drawsProgressively() const;
    void continueRestPicture();
    // Starts the later pieces of the picture at rest on the background
    // drawer when there is one; returns where the view's own part ends.
    std::size_t shareRestPicture();
    // The background drawer's part joined into the picture at rest.
    void joinRestPicture();
    void stopBackgroundDrawer();
    void applyCursor(NavCursor c);
    void steeringMayHaveEnded();

    const PreviewScene& scene_;
    ViewNavigation nav_;
    DisplayModes modes_;
    QOpenGLFunctions_1_5* gl_ = nullptr;
    unsigned kept_ = 0;      // the vertices of a scene within kKeptPieces
    std::size_t keptPieces_ = 0;
    std::size_t keptQuads_ = 0;
    unsigned stream_ = 0;    // else those of a slice, refilled slice by slice
    unsigned outlines_ = 0;  // outlineIndices(), reused batch by batch
    unsigned coarse_ = 0;    // the vertices of the coarse level
    std::size_t coarsePieces_ = 0;
    std::size_t coarseQuads_ = 0;
    std::uint64_t uploadedRevision_ = 0;
    bool uploaded_ = false;
    std::size_t progressiveFrom_ = kDefaultProgressiveFrom;
    bool canBlit_ = false;  // framebuffer objects and blits: else every frame draws in full
    // The picture at rest drawn slice by slice, what it shows and how far it got.
    std::unique_ptr<QOpenGLFramebufferObject> rest_;
    FrameKey restKey_;
    FullCursor restCursor_;
    bool restStarted_ = false;
    bool restDone_ = false;
    bool restOwnDone_ = false;  // the view's own part is drawn
    std::size_t restEnd_ = 0;   // pieces the view draws itself
    bool restShared_ = false;   // the rest from restEnd_ on is the drawer's
    QTimer restSlice_;
    bool softwareRenderer_ = false;
    bool drawerTried_ = false;
    std::unique_ptr<BackgroundDrawer> drawer_;
    std::uint64_t restOnTwoThreads_ = 0;
    std::vector<PreviewVertex> streamed_;  // the slice on its way to stream_
    std::uint64_t frames_ = 0;
    unsigned held_ = mbNone;  // mouse buttons down over the view
    QTimer wheelRest_;
    DetailLevel lastLevel_ = DetailLevel::Full;
};

}  // namespace korvante
