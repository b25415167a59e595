#pragma once
// The openGL picture of the preview: fixed-function lighting fed from one
// vertex buffer built once per scene.
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <QTimer>
#include <cstdint>

#include "preview/navigation.h"
#include "preview/scene.h"

class QOpenGLFunctions_1_5;

namespace korvante {

struct DisplayModes {
    bool solid = false;         // shaded quads; otherwise green outlines
    bool transparency = false;  // depth green, solid mode only
    bool perspective = true;    // 58 degree perspective; otherwise the square orthographic volume
};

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

    // Draws one frame into the bound framebuffer; the context must be current.
    // Public so that a benchmark can time it without the window's flushing.
    void renderFrame();
    // Its two halves: viewport, projection, clear and camera; then the scene.
    void beginFrame();
    void drawScene();

    // Frees the buffers; safe to call more than once.
    void releaseGL();

    // Buffer objects alive in all preview views of the process.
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
    void setFixedState();
    void upload();
    void uploadCoarse();
    void drawPieces(unsigned buffer, std::size_t pieces);
    void applyCursor(NavCursor c);
    void steeringMayHaveEnded();

    const PreviewScene& scene_;
    ViewNavigation nav_;
    DisplayModes modes_;
    QOpenGLFunctions_1_5* gl_ = nullptr;
    unsigned buffer_ = 0;    // four vertices per piece
    unsigned outlines_ = 0;  // the four edges of kOutlineBatch pieces, reused batch by batch
    unsigned coarse_ = 0;    // four vertices per piece of the coarse level
    std::size_t coarsePieces_ = 0;
    std::uint64_t uploadedRevision_ = 0;
    std::uint64_t frames_ = 0;
    unsigned held_ = mbNone;  // mouse buttons down over the view
    QTimer wheelRest_;
    DetailLevel lastLevel_ = DetailLevel::Full;
};

}  // namespace korvante
