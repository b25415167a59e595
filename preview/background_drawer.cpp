/*
 * Draws part of a frame on a worker thread with its own OpenGL context, which shares objects with
 * the view's context, and merges the resulting picture into another. create() starts the thread
 * and blocks until run() reports whether the context could be made current. start() hands a Job
 * over under mutex_ and wakes run(), which draws it in chunks, checks cancelled_ between chunks,
 * reads the colour and depth back into colour_ and depth_, and only then sets finished_ and calls
 * done. joinPictures() then combines that picture with the first part's, pixel by pixel.
 */
#include "preview/background_drawer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_1_5>
#include <QOpenGLVersionFunctionsFactory>
#include <algorithm>
#include <cstring>

namespace korvante {

namespace {

// pieces per draw call, so a cancel waits for no more than one of them.
constexpr std::size_t kPiecesPerCall = 32768;

}  // namespace

// Only forwards QThread::run to the drawer, so the drawer's state stays in one class.
class BackgroundDrawer::Thread : public QThread {
public:
    explicit Thread(BackgroundDrawer& drawer) : drawer_(drawer) {}

protected:
    void run() override { drawer_.run(); }

private:
    BackgroundDrawer& drawer_;
};

std::unique_ptr<BackgroundDrawer> BackgroundDrawer::create(QOpenGLContext* share)
{
    // Some platforms and drivers cannot render from two threads at once.
    if (!share || !QOpenGLContext::supportsThreadedOpenGL())
        return nullptr;
    std::unique_ptr<BackgroundDrawer> drawer(new BackgroundDrawer);
    drawer->surface_ = std::make_unique<QOffscreenSurface>();
    drawer->surface_->setFormat(share->format());
    drawer->surface_->create();
    if (!drawer->surface_->isValid())
        return nullptr;
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(share->format());
    context->setShareContext(share);
    if (!context->create() || !QOpenGLContext::areSharing(context.get(), share))
        return nullptr;
    drawer->thread_ = std::make_unique<Thread>(*drawer);
    // Moved before the thread starts, so run() can make the context current on that thread.
    context->moveToThread(drawer->thread_.get());
    // From here on run() deletes the context, even when it fails to make it current.
    drawer->context_ = context.release();
    {
        std::unique_lock lock(drawer->mutex_);
        drawer->thread_->start();
        // Blocks until run() has tried makeCurrent; a Failed state returns null, and the
        // destructor then joins the thread that already ended.
        drawer->changed_.wait(lock, [&] { return drawer->state_ != State::Starting; });
        if (drawer->state_ != State::Ready)
            return nullptr;
    }
    return drawer;
}

BackgroundDrawer::~BackgroundDrawer()
{
    if (thread_) {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            // quit_ wakes the wait in run(); cancelled_ stops a job being drawn after its current
            // chunk, so joining the thread waits for one draw call at most.
            cancelled_.store(true);
        }
        changed_.notify_all();
        thread_->wait();
    }
    // A context whose thread never ran is still ours.
    if (state_ == State::Starting)
        delete context_;
}

void BackgroundDrawer::start(const Job& job, std::function<void()> done)
{
    std::unique_lock lock(mutex_);
    // Stops the running job at its next chunk so the wait below ends soon. Clearing finished_
    // keeps the previous job's picture from being taken for this job's.
    cancelled_.store(true);
    changed_.wait(lock, [&] { return !busy_; });
    cancelled_.store(false);
    finished_.store(false);
    job_ = job;
    done_ = std::move(done);
    pending_ = true;
    lock.unlock();
    changed_.notify_all();
}

void BackgroundDrawer::cancel()
{
    std::lock_guard lock(mutex_);
    cancelled_.store(true);
    // A job not yet taken is dropped and never drawn, so its done never runs.
    pending_ = false;
}

void BackgroundDrawer::waitIdle()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !busy_ && !pending_; });
}

void BackgroundDrawer::run()
{
    QOpenGLFunctions_1_5* gl = nullptr;
    // When makeCurrent fails, gl stays null, the state becomes Failed and the thread ends at once.
    if (context_->makeCurrent(surface_.get()))
        gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_5>(context_);
    {
        std::lock_guard lock(mutex_);
        state_ = gl ? State::Ready : State::Failed;
    }
    changed_.notify_all();
    if (gl) {
        setFixedState(*gl);
        // Kept across jobs and rebuilt only when the view's size changes.
        std::unique_ptr<QOpenGLFramebufferObject> picture;
        for (;;) {
            Job job;
            std::function<void()> done;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return quit_ || pending_; });
                if (quit_)
                    break;
                job = job_;
                done = std::move(done_);
                pending_ = false;
                busy_ = true;
            }
            const bool complete = draw(*gl, job, picture);
            bool finished = false;
            {
                std::lock_guard lock(mutex_);
                busy_ = false;
                // The picture counts only if every chunk was drawn, no cancel came in and no newer
                // job waits.
                finished = complete && !cancelled_.load() && !pending_;
                // The release store pairs with the acquire in finished(), so a reader that sees
                // true also sees colour_ and depth_ as readPicture left them.
                finished_.store(finished, std::memory_order_release);
            }
            changed_.notify_all();
            // Called outside the lock, so done may call back into the drawer.
            if (finished && done)
                done();
        }
        // Freed while the context is still current, because the framebuffer's GL objects belong to
        // it.
        picture.reset();
        context_->doneCurrent();
    }
    delete context_;
    context_ = nullptr;
}

bool BackgroundDrawer::draw(QOpenGLFunctions_1_5& gl, const Job& job,
                            std::unique_ptr<QOpenGLFramebufferObject>& picture)
{
    const QSize size(job.view.width, job.view.height);
    if (!picture || picture->size() != size)
        picture = makeFramePicture(size);
    picture->bind();
    setCamera(gl, job.view, job.modes);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // For example, 70,000 pieces give calls of 32,768, 32,768 and 4,464 pieces, starting at first,
    // first + 32,768 and first + 65,536.
    for (std::size_t done = 0; done < job.pieces; done += kPiecesPerCall) {
        if (cancelled_.load(std::memory_order_relaxed)) {
            // Unbinds the framebuffer on the way out as well.
            picture->release();
            return false;
        }
        drawPieces(gl, job.modes, job.buffer, job.outlines, job.quads,
                   std::min(kPiecesPerCall, job.pieces - done), job.first + done);
    }
    readPicture(gl, size.width(), size.height(), colour_, depth_);
    picture->release();
    return true;
}

void readPicture(QOpenGLFunctions_1_5& gl, int width, int height, std::vector<std::uint8_t>& colour,
                 std::vector<std::uint32_t>& depth)
{
    // Multiplied in size_t so that a large width × height does not overflow int.
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    colour.resize(4 * pixels);
    depth.resize(pixels);
    // Each RGBA row is 4 × width bytes, so with an alignment of 4 the rows have no padding and
    // fill the vectors exactly.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
    gl.glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
}

void joinPictures(std::vector<std::uint8_t>& firstColour, const std::vector<std::uint32_t>& firstDepth,
                  const std::vector<std::uint8_t>& laterColour,
                  const std::vector<std::uint32_t>& laterDepth)
{
    // Mismatched sizes join only the pixels both pictures have.
    const std::size_t pixels = std::min(firstDepth.size(), laterDepth.size());
    for (std::size_t i = 0; i < pixels; ++i) {
        // Strictly less: at equal depth the first part's pixel stays, as the earlier piece wins
        // under the "less" depth test.
        if (laterDepth[i] < firstDepth[i])
            std::memcpy(&firstColour[4 * i], &laterColour[4 * i], 4);
    }
}

}  // namespace korvante
