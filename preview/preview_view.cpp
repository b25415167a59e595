#include "preview/preview_view.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_1_5>
#include <QOpenGLVersionFunctionsFactory>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

#include "preview/background_drawer.h"
#include "preview/cursors.h"
#include "preview/renderer_heap.h"
#include "relief/errors.h"

namespace korvante {

namespace {

int gLiveBuffers = 0;

// coarse pieces converted per glBufferSubData, so the upload never needs a
// second copy of the level in memory.
constexpr std::size_t kUploadChunk = 65536;

// How long one slice of the picture at rest may keep the event loop waiting:
// short enough that a drag starting meanwhile is answered within a frame of
// 30 a second.
constexpr qint64 kRestSliceMs = 25;

// pieces made and handed to the renderer at a time when a frame draws every
// piece: the software renderer drew a frame a third faster in draws of this
// size than in draws of kOutlineBatch pieces, for about 20 MB more memory.
constexpr std::size_t kStreamPieces = 8 * kOutlineBatch;

// Scenes of up to this many pieces keep their vertices in one buffer, as
// uploading once makes a full frame about half as costly again: 96 MB here.
constexpr std::size_t kKeptPieces = std::size_t{1} << 20;

// The same between events, while the picture at rest is drawn: small enough
// that a drag starting meanwhile waits for no more than a frame or two.
constexpr std::size_t kRestSlicePieces = 2 * kOutlineBatch;

// Percent of a picture at rest the view draws itself when the background
// drawer takes the rest.
constexpr std::size_t kOwnShareOfRest = 50;

unsigned heldButtons(Qt::MouseButtons b)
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

MouseButton pressedButton(Qt::MouseButton b)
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

QSurfaceFormat previewSurfaceFormat()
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

void requireOpenGL()
{
    QOpenGLContext context;
    context.setFormat(previewSurfaceFormat());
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
        throw Error(ProblemId::OpenGlUnavailable);
    }
}

PreviewView::PreviewView(const PreviewScene& scene, QWidget* parent)
    : QOpenGLWidget(parent), scene_(scene)
{
    setFormat(previewSurfaceFormat());
    // Moves without a button still update the last position, so the next
    // drag starts where the mouse is.
    setMouseTracking(true);
    wheelRest_.setSingleShot(true);
    wheelRest_.setInterval(kWheelRestMs);
    connect(&wheelRest_, &QTimer::timeout, this, &PreviewView::steeringMayHaveEnded);
    restSlice_.setSingleShot(true);
    restSlice_.setInterval(0);
    connect(&restSlice_, &QTimer::timeout, this, &PreviewView::continueRestPicture);
}

PreviewView::~PreviewView() { releaseGL(); }

int PreviewView::liveBuffers() { return gLiveBuffers; }

void PreviewView::initializeGL()
{
    gl_ = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_5>(context());
    if (!gl_)
        return;
    // The context can go away before the widget (moving to another window);
    // the buffer must go with it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &PreviewView::releaseGL,
            Qt::UniqueConnection);
    softwareRenderer_ =
        isSoftwareRenderer(reinterpret_cast<const char*>(gl_->glGetString(GL_RENDERER)));
    if (softwareRenderer_)
        keepHeapBetweenFrames();
    canBlit_ = QOpenGLFramebufferObject::hasOpenGLFramebufferObjects() &&
               QOpenGLFramebufferObject::hasOpenGLFramebufferBlit();
    setFixedState(*gl_);
}

void PreviewView::upload()
{
    // The background drawer may be reading the buffers about to change.
    if (drawer_) {
        drawer_->cancel();
        drawer_->waitIdle();
    }
    const std::size_t pieces = scene_.pieceCount();
    unsigned& used = pieces <= kKeptPieces ? kept_ : stream_;
    unsigned& unused = pieces <= kKeptPieces ? stream_ : kept_;
    if (unused != 0) {
        gl_->glDeleteBuffers(1, &unused);
        unused = 0;
        --gLiveBuffers;
    }
    if (used == 0) {
        gl_->glGenBuffers(1, &used);
        ++gLiveBuffers;
    }
    if (kept_ != 0) {
        std::vector<PreviewVertex>().swap(streamed_);
        const std::size_t quads = scene_.quadCount();
        gl_->glBindBuffer(GL_ARRAY_BUFFER, kept_);
        gl_->glBufferData(GL_ARRAY_BUFFER,
                          static_cast<GLsizeiptr>(firstVertexOf(quads, pieces) * sizeof(PreviewVertex)),
                          nullptr, GL_STATIC_DRAW);
        // A chunk at a time, so the upload needs no second copy of the scene.
        std::vector<PreviewVertex> chunk(4 * std::min(pieces, kUploadChunk));
        PieceCursor cursor;
        while (cursor.index < pieces) {
            const std::size_t from = firstVertexOf(quads, cursor.index);
            if (scene_.fillNext(cursor, kUploadChunk, chunk.data()) == 0)
                break;
            const std::size_t vertices = firstVertexOf(quads, cursor.index) - from;
            gl_->glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(from * sizeof(PreviewVertex)),
                                 static_cast<GLsizeiptr>(vertices * sizeof(PreviewVertex)),
                                 chunk.data());
        }
        gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);
        keptPieces_ = pieces;
        keptQuads_ = quads;
        // Another context sees the data once this one has finished with it.
        if (softwareRenderer_)
            gl_->glFinish();
    } else {
        streamed_.resize(4 * kStreamPieces);
        keptPieces_ = keptQuads_ = 0;
    }
    if (outlines_ == 0) {
        const std::vector<GLushort> edges = outlineIndices();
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
    uploadCoarse();
    uploadedRevision_ = scene_.revision();
    uploaded_ = true;
}

void PreviewView::uploadCoarse()
{
    coarsePieces_ = scene_.coarsePieceCount();
    coarseQuads_ = scene_.coarseQuadCount();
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
    gl_->glBufferData(
        GL_ARRAY_BUFFER,
        static_cast<GLsizeiptr>(firstVertexOf(coarseQuads_, coarsePieces_) * sizeof(PreviewVertex)),
        nullptr, GL_STATIC_DRAW);
    std::size_t done = 0;
    scene_.fillCoarseVertices(kUploadChunk, [&](const PreviewVertex* v, std::size_t vertices) {
        gl_->glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(done * sizeof(PreviewVertex)),
                             static_cast<GLsizeiptr>(vertices * sizeof(PreviewVertex)), v);
        done += vertices;
    });
    gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void PreviewView::releaseGL()
{
    // Its context shares the buffers below and must go first.
    drawer_.reset();
    drawerTried_ = false;
    restSlice_.stop();
    restStarted_ = restDone_ = false;
    uploaded_ = false;
    if (kept_ == 0 && stream_ == 0 && outlines_ == 0 && coarse_ == 0 && !rest_)
        return;
    makeCurrent();
    for (unsigned* b : {&kept_, &stream_, &outlines_, &coarse_}) {
        if (*b == 0)
            continue;
        if (gl_)
            gl_->glDeleteBuffers(1, b);
        *b = 0;
        --gLiveBuffers;
    }
    if (rest_) {
        rest_.reset();
        --gLiveBuffers;
    }
    doneCurrent();
    std::vector<PreviewVertex>().swap(streamed_);
}

QSize PreviewView::pixelSize() const
{
    const qreal dpr = devicePixelRatioF();
    return {static_cast<int>(width() * dpr), static_cast<int>(height() * dpr)};
}

PreviewView::FrameKey PreviewView::frameKey() const
{
    const QSize size = pixelSize();
    return {nav_.angleX,       nav_.angleY, nav_.panX,         nav_.panY,   nav_.viewDistance,
            modes_,            scene_.revision(),                size.width(), size.height()};
}

bool PreviewView::drawsProgressively() const
{
    return canBlit_ && !steering() && scene_.pieceCount() > progressiveFrom_ &&
           scene_.hasCoarseLevel();
}

bool PreviewView::restPictureReady() const
{
    return rest_ && restDone_ && restKey_ == frameKey();
}

void PreviewView::paintGL()
{
    if (!gl_)
        return;
    if (!drawsProgressively()) {
        stopBackgroundDrawer();
        renderFrame();
    } else if (restPictureReady()) {
        const QRect all(QPoint(0, 0), pixelSize());
        QOpenGLFramebufferObject::blitFramebuffer(nullptr, all, rest_.get(), all,
                                                  GL_COLOR_BUFFER_BIT, GL_NEAREST);
        lastLevel_ = DetailLevel::Full;
    } else {
        // The coarse level now, every piece once the slices are through.
        beginFrame();
        if (!uploaded_ || uploadedRevision_ != scene_.revision())
            upload();
        drawPieces(coarse_, coarseQuads_, coarsePieces_);
        lastLevel_ = DetailLevel::Coarse;
        if (!restSlice_.isActive())
            restSlice_.start();
    }
    ++frames_;
}

void PreviewView::continueRestPicture()
{
    if (!gl_ || !drawsProgressively()) {
        stopBackgroundDrawer();
        return;
    }
    makeCurrent();
    const FrameKey key = frameKey();
    const QSize size = pixelSize();
    if (!rest_ || rest_->size() != size) {
        if (!rest_)
            ++gLiveBuffers;
        rest_ = makeFramePicture(size);
        restStarted_ = false;
    }
    if (!uploaded_ || uploadedRevision_ != scene_.revision())
        upload();
    rest_->bind();
    if (!restStarted_ || !(restKey_ == key)) {
        restKey_ = key;
        restCursor_ = {};
        restDone_ = false;
        restOwnDone_ = false;
        restStarted_ = true;
        beginFrame();
        restEnd_ = shareRestPicture();
    } else {
        setCamera();
    }
    QElapsedTimer slice;
    slice.start();
    while (!restOwnDone_ && slice.elapsed() < kRestSliceMs) {
        const std::size_t most =
            restShared_ ? std::min(kRestSlicePieces, restEnd_ - restCursor_.drawn) : kRestSlicePieces;
        restOwnDone_ = drawFullSlice(restCursor_, most) == 0;
    }
    if (restOwnDone_ && !restDone_) {
        if (!restShared_) {
            restDone_ = true;
        } else if (drawer_->finished()) {
            joinRestPicture();
            restDone_ = true;
        }
    }
    rest_->release();
    doneCurrent();
    if (restDone_)
        update();
    else if (!restOwnDone_)
        restSlice_.start();
    // Otherwise the background drawer calls again when its part is through.
}

std::size_t PreviewView::shareRestPicture()
{
    restShared_ = false;
    if (kept_ == 0 || keptPieces_ < 2 || !softwareRenderer_ || QThread::idealThreadCount() < 2)
        return keptPieces_;
    if (!drawerTried_) {
        drawerTried_ = true;
        drawer_ = BackgroundDrawer::create(context());
    }
    if (!drawer_)
        return keptPieces_;
    // The view's part is drawn between events, the drawer's without a
    // break, so the view takes the smaller share.
    const std::size_t split = keptPieces_ * kOwnShareOfRest / 100;
    BackgroundDrawer::Job job;
    job.view = frameView();
    job.modes = modes_;
    job.buffer = kept_;
    job.outlines = outlines_;
    job.quads = keptQuads_;
    job.first = split;
    job.pieces = keptPieces_ - split;
    drawer_->start(job, [this] {
        QMetaObject::invokeMethod(this, [this] { continueRestPicture(); }, Qt::QueuedConnection);
    });
    restShared_ = true;
    return split;
}

void PreviewView::joinRestPicture()
{
    const QSize size = rest_->size();
    std::vector<std::uint8_t> colour;
    std::vector<std::uint32_t> depth;
    readPicture(*gl_, size.width(), size.height(), colour, depth);
    joinPictures(colour, depth, drawer_->colour(), drawer_->depth());
    gl_->glBindTexture(GL_TEXTURE_2D, rest_->texture());
    gl_->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width(), size.height(), GL_RGBA,
                         GL_UNSIGNED_BYTE, colour.data());
    gl_->glBindTexture(GL_TEXTURE_2D, 0);
    ++restOnTwoThreads_;
}

void PreviewView::stopBackgroundDrawer()
{
    if (drawer_)
        drawer_->cancel();
}

void PreviewView::renderFrame()
{
    beginFrame();
    drawScene();
}

void PreviewView::beginFrame()
{
    setCamera();
    gl_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

FrameView PreviewView::frameView() const
{
    const QSize size = pixelSize();
    FrameView v;
    v.angleX = nav_.angleX;
    v.angleY = nav_.angleY;
    v.panX = nav_.panX;
    v.panY = nav_.panY;
    v.viewDistance = nav_.viewDistance;
    v.half = scene_.half();
    v.width = size.width();
    v.height = size.height();
    return v;
}

void PreviewView::setCamera() { korvante::setCamera(*gl_, frameView(), modes_); }

void PreviewView::drawScene()
{
    lastLevel_ = DetailLevel::Full;
    if (scene_.empty())
        return;
    if (!uploaded_ || uploadedRevision_ != scene_.revision())
        upload();
    if (steering() && coarse_ != 0) {
        lastLevel_ = DetailLevel::Coarse;
        drawPieces(coarse_, coarseQuads_, coarsePieces_);
        return;
    }
    FullCursor cursor;
    while (drawFullSlice(cursor, kStreamPieces) > 0) {
    }
}

std::size_t PreviewView::drawFullSlice(FullCursor& cursor, std::size_t most)
{
    if (kept_ != 0) {
        const std::size_t kept = std::min(most, keptPieces_ - cursor.drawn);
        if (kept > 0)
            drawPieces(kept_, keptQuads_, kept, cursor.drawn);
        cursor.drawn += kept;
        return kept;
    }
    // The vertices are made from the scene slice by slice on every full
    // frame: kept for the whole scene they would take 96 bytes a piece, and
    // making them costs far less than the software renderer spends drawing
    // them. Four of them per piece, the primitives an uploaded scene draws:
    // triangles of shared pixel vertices, flat shaded, would draw a third
    // faster but now and then settle a depth tie at the relief's edge the
    // other way.
    const std::size_t from = cursor.scene.index;
    const std::size_t pieces = scene_.fillNext(cursor.scene, most, streamed_.data());
    if (pieces == 0)
        return 0;
    const std::size_t quads = scene_.quadCount() > from ? scene_.quadCount() - from : 0;
    gl_->glBindBuffer(GL_ARRAY_BUFFER, stream_);
    gl_->glBufferData(
        GL_ARRAY_BUFFER,
        static_cast<GLsizeiptr>(firstVertexOf(quads, pieces) * sizeof(PreviewVertex)),
        streamed_.data(), GL_STREAM_DRAW);
    drawPieces(stream_, quads, pieces);
    return pieces;
}

void PreviewView::drawPieces(unsigned buffer, std::size_t quads, std::size_t pieces, std::size_t first)
{
    korvante::drawPieces(*gl_, modes_, buffer, outlines_, quads, pieces, first);
}

void PreviewView::redraw()
{
    // A request, not a synchronous paint: the widget stack composes frames
    // at its own pace, and a burst of mouse moves over a large scene then
    // costs one frame instead of one per event.
    update();
}

void PreviewView::applyCursor(NavCursor c)
{
    switch (c) {
    case NavCursor::Rotate:
        setCursor(rotateCursor());
        break;
    case NavCursor::Zoom:
        setCursor(zoomCursor());
        break;
    case NavCursor::Pan:
        setCursor(Qt::SizeAllCursor);
        break;
    case NavCursor::Default:
        unsetCursor();
        break;
    case NavCursor::Unchanged:
        break;
    }
}

void PreviewView::steeringMayHaveEnded()
{
    if (!steering() && lastLevel_ == DetailLevel::Coarse)
        redraw();
}

void PreviewView::mousePressEvent(QMouseEvent* e)
{
    held_ = heldButtons(e->buttons());
    const QPoint p = e->position().toPoint();
    applyCursor(nav_.mouseDown(pressedButton(e->button()), p.x(), p.y()));
}

void PreviewView::mouseMoveEvent(QMouseEvent* e)
{
    // A move tells which buttons are down, so a release that went elsewhere
    // still ends the drag.
    held_ = heldButtons(e->buttons());
    const QPoint p = e->position().toPoint();
    if (nav_.mouseMove(held_, p.x(), p.y()))
        redraw();
    else
        steeringMayHaveEnded();
}

void PreviewView::mouseReleaseEvent(QMouseEvent* e)
{
    held_ = heldButtons(e->buttons());
    applyCursor(nav_.mouseUp());
    steeringMayHaveEnded();
}

void PreviewView::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click arrives only here.
    mousePressEvent(e);
    nav_.reset();
    redraw();
}

void PreviewView::wheelEvent(QWheelEvent* e)
{
    nav_.wheel(e->angleDelta().y());
    wheelRest_.start();
    redraw();
    e->ignore();
}

}  // namespace korvante
