#include "preview/preview_view.h"

#include <QCoreApplication>
#include <QMatrix4x4>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_1_5>
#include <QOpenGLVersionFunctionsFactory>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

#include "preview/cursors.h"
#include "relief/errors.h"

namespace korvante {

namespace {

int gLiveBuffers = 0;

// Pieces converted per glBufferSubData, so the upload never needs a second
// full copy of the scene in memory.
constexpr std::size_t kUploadChunk = 65536;

// Wire mode draws the pieces' edges as lines from 16-bit indices, one batch
// of pieces at a time (4 x 16384 vertices fit 16 bits). Separate lines cost
// the software renderer far less than polygons in line mode, and each batch
// reuses the same small index buffer.
constexpr std::size_t kOutlineBatch = 16384;

unsigned HeldButtons(Qt::MouseButtons b)
{
    unsigned held = mbNone;
    if (b & Qt::LeftButton)
        held |= mbLeft;
    if (b & Qt::RightButton)
        held |= mbRight;
    if (b & Qt::MiddleButton)
        held |= mbMiddle;
    return held;
}

TMouseButton PressedButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbNone;
    }
}

}  // namespace

QSurfaceFormat PreviewSurfaceFormat()
{
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setVersion(2, 1);
    f.setRedBufferSize(8);
    f.setGreenBufferSize(8);
    f.setBlueBufferSize(8);
    f.setAlphaBufferSize(8);
    f.setDepthBufferSize(24);
    f.setStencilBufferSize(0);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return f;
}

void RequireOpenGL()
{
    QOpenGLContext context;
    context.setFormat(PreviewSurfaceFormat());
    bool ok = context.create() && !context.isOpenGLES();
    if (ok) {
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        ok = surface.isValid() && context.makeCurrent(&surface) &&
             QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_5>(&context) != nullptr;
        if (ok)
            context.doneCurrent();
    }
    if (!ok) {
        throw KorvanteError(
            QCoreApplication::translate("korvante::TFormOpenGL", "Error initialising OpenGL")
                .toStdString());
    }
}

TPreviewView::TPreviewView(const TPreviewScene& scene, QWidget* parent)
    : QOpenGLWidget(parent), scene_(scene)
{
    setFormat(PreviewSurfaceFormat());
    // Moves without a button still update the last position, so the next
    // drag starts where the mouse is.
    setMouseTracking(true);
    wheelRest_.setSingleShot(true);
    wheelRest_.setInterval(kWheelRestMs);
    connect(&wheelRest_, &QTimer::timeout, this, &TPreviewView::SteeringMayHaveEnded);
}

TPreviewView::~TPreviewView() { ReleaseGL(); }

int TPreviewView::LiveBuffers() { return gLiveBuffers; }

void TPreviewView::initializeGL()
{
    gl_ = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_5>(context());
    if (!gl_)
        return;
    // The context can go away before the widget (moving to another window);
    // the buffer must go with it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TPreviewView::ReleaseGL,
            Qt::UniqueConnection);
    SetFixedState();
}

void TPreviewView::SetFixedState()
{
    static const float kDiffuse0[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    static const float kPosition1[4] = {10.0f, 10.0f, 100.0f, 1.0f};
    static const float kAmbient1[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    gl_->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl_->glEnable(GL_LIGHTING);
    gl_->glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse0);
    // With an identity model-view the second light stays fixed in eye space.
    gl_->glMatrixMode(GL_MODELVIEW);
    gl_->glLoadIdentity();
    gl_->glLightfv(GL_LIGHT1, GL_POSITION, kPosition1);
    gl_->glLightfv(GL_LIGHT1, GL_AMBIENT, kAmbient1);
    gl_->glEnable(GL_LIGHT0);
    gl_->glEnable(GL_LIGHT1);
    gl_->glEnable(GL_NORMALIZE);
    gl_->glEnable(GL_DEPTH_TEST);
    gl_->glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    gl_->glEnable(GL_COLOR_MATERIAL);
}

void TPreviewView::Upload()
{
    if (buffer_ == 0) {
        gl_->glGenBuffers(1, &buffer_);
        ++gLiveBuffers;
    }
    const std::size_t pieces = scene_.PieceCount();
    gl_->glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl_->glBufferData(GL_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(pieces * 4 * sizeof(TPreviewVertex)), nullptr,
                      GL_STATIC_DRAW);
    std::vector<TPreviewVertex> chunk(4 * std::min(pieces, kUploadChunk));
    for (std::size_t first = 0; first < pieces; first += kUploadChunk) {
        const std::size_t count = std::min(kUploadChunk, pieces - first);
        scene_.FillVertices(first, count, chunk.data());
        gl_->glBufferSubData(GL_ARRAY_BUFFER,
                             static_cast<GLintptr>(first * 4 * sizeof(TPreviewVertex)),
                             static_cast<GLsizeiptr>(count * 4 * sizeof(TPreviewVertex)),
                             chunk.data());
    }
    gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);

    if (outlines_ == 0) {
        // Vertices come in outline order, so the edges are 0-1, 1-2, 2-3, 3-0.
        std::vector<GLushort> edges;
        edges.reserve(8 * kOutlineBatch);
        for (std::size_t i = 0; i < kOutlineBatch; ++i) {
            const auto b = static_cast<GLushort>(4 * i);
            for (GLushort k : {0, 1, 1, 2, 2, 3, 3, 0})
                edges.push_back(static_cast<GLushort>(b + k));
        }
        gl_->glGenBuffers(1, &outlines_);
        ++gLiveBuffers;
        gl_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, outlines_);
        gl_->glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                          static_cast<GLsizeiptr>(edges.size() * sizeof(GLushort)), edges.data(),
                          GL_STATIC_DRAW);
        gl_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Built with the scene rather than at the first drag, so the drag starts
    // without a stall.
    UploadCoarse();
    uploadedRevision_ = scene_.Revision();
}

void TPreviewView::UploadCoarse()
{
    coarsePieces_ = scene_.CoarsePieceCount();
    if (coarsePieces_ == 0) {
        if (coarse_ != 0) {
            gl_->glDeleteBuffers(1, &coarse_);
            coarse_ = 0;
            --gLiveBuffers;
        }
        return;
    }
    if (coarse_ == 0) {
        gl_->glGenBuffers(1, &coarse_);
        ++gLiveBuffers;
    }
    gl_->glBindBuffer(GL_ARRAY_BUFFER, coarse_);
    gl_->glBufferData(GL_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(coarsePieces_ * 4 * sizeof(TPreviewVertex)), nullptr,
                      GL_STATIC_DRAW);
    std::size_t done = 0;
    scene_.FillCoarseVertices(kUploadChunk, [&](const TPreviewVertex* v, std::size_t pieces) {
        gl_->glBufferSubData(GL_ARRAY_BUFFER,
                             static_cast<GLintptr>(done * 4 * sizeof(TPreviewVertex)),
                             static_cast<GLsizeiptr>(pieces * 4 * sizeof(TPreviewVertex)), v);
        done += pieces;
    });
    gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TPreviewView::ReleaseGL()
{
    if (buffer_ == 0 && outlines_ == 0 && coarse_ == 0)
        return;
    makeCurrent();
    for (unsigned* b : {&buffer_, &outlines_, &coarse_}) {
        if (*b == 0)
            continue;
        if (gl_)
            gl_->glDeleteBuffers(1, b);
        *b = 0;
        --gLiveBuffers;
    }
    doneCurrent();
}

void TPreviewView::paintGL()
{
    if (!gl_)
        return;
    RenderFrame();
    ++frames_;
}

void TPreviewView::RenderFrame()
{
    BeginFrame();
    DrawScene();
}

void TPreviewView::BeginFrame()
{
    const TPoint3D half = scene_.Half();
    const double extent = half.X + half.Y;
    const qreal dpr = devicePixelRatioF();
    const int w = static_cast<int>(width() * dpr);
    const int h = static_cast<int>(height() * dpr);

    gl_->glViewport(0, 0, w, h);
    gl_->glMatrixMode(GL_PROJECTION);
    gl_->glLoadIdentity();
    if (modes_.Perspective) {
        QMatrix4x4 p;
        p.perspective(58.0f, static_cast<float>(static_cast<double>(w) / static_cast<double>(h)),
                      0.01f, 100000.0f);
        gl_->glLoadMatrixf(p.constData());
    } else if (extent > 0.0) {
        // Square whatever the window's shape: a wide window stretches the model.
        gl_->glOrtho(-extent, extent, -extent, extent, 0.0, 100000.0);
    }
    gl_->glMatrixMode(GL_MODELVIEW);

    gl_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    QMatrix4x4 eye;
    eye.lookAt(QVector3D(0.0f, 0.0f, static_cast<float>(1.5 * extent + nav_.ViewDistance)),
               QVector3D(0.0f, 0.0f, -1.0f), QVector3D(0.0f, 1.0f, 0.0f));
    gl_->glLoadMatrixf(eye.constData());
    gl_->glTranslatef(static_cast<float>(nav_.PanX), static_cast<float>(-nav_.PanY), 0.0f);
    gl_->glRotatef(static_cast<float>(nav_.AngleX), 1.0f, 0.0f, 0.0f);
    gl_->glRotatef(static_cast<float>(nav_.AngleY), 0.0f, 1.0f, 0.0f);
}

void TPreviewView::DrawScene()
{
    lastLevel_ = TDetailLevel::Full;
    if (scene_.Empty())
        return;
    if (buffer_ == 0 || uploadedRevision_ != scene_.Revision())
        Upload();
    if (Steering() && coarse_ != 0) {
        lastLevel_ = TDetailLevel::Coarse;
        DrawPieces(coarse_, coarsePieces_);
    } else {
        DrawPieces(buffer_, scene_.PieceCount());
    }
}

void TPreviewView::DrawPieces(unsigned buffer, std::size_t pieces)
{
    const auto stride = static_cast<GLsizei>(sizeof(TPreviewVertex));
    const bool depthGreen = modes_.Solid && modes_.Transparency;
    gl_->glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl_->glEnableClientState(GL_VERTEX_ARRAY);
    gl_->glEnableClientState(GL_NORMAL_ARRAY);
    if (depthGreen)
        gl_->glEnableClientState(GL_COLOR_ARRAY);
    else if (modes_.Solid)
        gl_->glColor3f(0.3f, 0.6f, 0.3f);
    else
        gl_->glColor3f(0.0f, 1.0f, 0.0f);
    auto pointAt = [&](std::size_t firstVertex) {
        const std::size_t base = firstVertex * sizeof(TPreviewVertex);
        gl_->glVertexPointer(3, GL_FLOAT, stride,
                             reinterpret_cast<const void*>(base + offsetof(TPreviewVertex, Position)));
        gl_->glNormalPointer(GL_SHORT, stride,
                             reinterpret_cast<const void*>(base + offsetof(TPreviewVertex, Normal)));
        if (depthGreen)
            gl_->glColorPointer(4, GL_UNSIGNED_BYTE, stride,
                                reinterpret_cast<const void*>(base + offsetof(TPreviewVertex, Colour)));
    };

    if (modes_.Solid) {
        pointAt(0);
        gl_->glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(4 * pieces));
    } else {
        gl_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, outlines_);
        for (std::size_t first = 0; first < pieces; first += kOutlineBatch) {
            const std::size_t count = std::min(kOutlineBatch, pieces - first);
            pointAt(4 * first);
            gl_->glDrawElements(GL_LINES, static_cast<GLsizei>(8 * count), GL_UNSIGNED_SHORT,
                                nullptr);
        }
        gl_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    if (depthGreen)
        gl_->glDisableClientState(GL_COLOR_ARRAY);
    gl_->glDisableClientState(GL_NORMAL_ARRAY);
    gl_->glDisableClientState(GL_VERTEX_ARRAY);
    gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TPreviewView::Redraw()
{
    // A request, not a synchronous paint: the widget stack composes frames
    // at its own pace, and a burst of mouse moves over a large scene then
    // costs one frame instead of one per event.
    update();
}

void TPreviewView::ApplyCursor(TNavCursor c)
{
    switch (c) {
    case TNavCursor::Rotate:
        setCursor(RotateCursor());
        break;
    case TNavCursor::Zoom:
        setCursor(ZoomCursor());
        break;
    case TNavCursor::Pan:
        setCursor(Qt::SizeAllCursor);
        break;
    case TNavCursor::Default:
        unsetCursor();
        break;
    case TNavCursor::Unchanged:
        break;
    }
}

void TPreviewView::SteeringMayHaveEnded()
{
    if (!Steering() && lastLevel_ == TDetailLevel::Coarse)
        Redraw();
}

void TPreviewView::mousePressEvent(QMouseEvent* e)
{
    held_ = HeldButtons(e->buttons());
    const QPoint p = e->position().toPoint();
    ApplyCursor(nav_.MouseDown(PressedButton(e->button()), p.x(), p.y()));
}

void TPreviewView::mouseMoveEvent(QMouseEvent* e)
{
    // A move tells which buttons are down, so a release that went elsewhere
    // still ends the drag.
    held_ = HeldButtons(e->buttons());
    const QPoint p = e->position().toPoint();
    if (nav_.MouseMove(held_, p.x(), p.y()))
        Redraw();
    else
        SteeringMayHaveEnded();
}

void TPreviewView::mouseReleaseEvent(QMouseEvent* e)
{
    held_ = HeldButtons(e->buttons());
    ApplyCursor(nav_.MouseUp());
    SteeringMayHaveEnded();
}

void TPreviewView::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click arrives only here.
    mousePressEvent(e);
    nav_.Reset();
    Redraw();
}

void TPreviewView::wheelEvent(QWheelEvent* e)
{
    nav_.Wheel(e->angleDelta().y());
    wheelRest_.start();
    Redraw();
    e->ignore();
}

}  // namespace korvante
