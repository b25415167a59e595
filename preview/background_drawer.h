#pragma once
// A second openGL context, sharing buffers with the view's, that draws a
// later part of a frame's pieces into a picture of its own on a thread of its
// own. Under a software renderer one thread sets up every triangle of a
// frame, so a million-piece picture at rest waited for one core while the
// other idled; split at a piece, the two parts are drawn side by side.
//
// The parts join exactly: with the depth test "less", a pixel shows the
// first piece, in drawing order, of those nearest at that pixel. For the
// first part A and the later part B that is B's pixel where B's depth is
// below A's and A's pixel otherwise, whatever the pieces.
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "preview/piece_drawing.h"

class QOpenGLContext;
class QOpenGLFunctions_1_5;
class QOpenGLFramebufferObject;
class QOffscreenSurface;

namespace korvante {

class BackgroundDrawer {
public:
    // null when no context sharing objects with `share` can be made current
    // on another thread.
    static std::unique_ptr<BackgroundDrawer> create(QOpenGLContext* share);
    ~BackgroundDrawer();

    struct Job {
        FrameView view;
        DisplayModes modes;
        unsigned buffer = 0;    // the view's buffer of vertices
        unsigned outlines = 0;  // and its index buffer for wire mode
        std::size_t quads = 0;  // pieces of four vertices before the triangles
        std::size_t first = 0;
        std::size_t pieces = 0;
    };
    // Starts drawing the job; done runs on the drawer's thread once the
    // picture is read back, not after a cancel. A job still running is
    // cancelled first.
    void start(const Job& job, std::function<void()> done);
    // Asks a running job to stop after the draw call it is in; returns at once.
    void cancel();
    // Waits until no job runs; after cancel() that is a draw call at most.
    void waitIdle();
    // Whether the last started job is complete; then its picture, bottom row
    // first as glReadPixels gives it: RGBA bytes and depth as 32-bit values.
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    const std::vector<std::uint8_t>& colour() const { return colour_; }
    const std::vector<std::uint32_t>& depth() const { return depth_; }

private:
    class Thread;
    BackgroundDrawer() = default;
    void run();
    // false when cancelled.
    bool draw(QOpenGLFunctions_1_5& gl, const Job& job,
              std::unique_ptr<QOpenGLFramebufferObject>& picture);

    std::unique_ptr<QOffscreenSurface> surface_;
    QOpenGLContext* context_ = nullptr;  // lives on, and is deleted by, the thread
    std::unique_ptr<QThread> thread_;

    std::mutex mutex_;
    std::condition_variable changed_;
    enum class State { Starting, Ready, Failed };
    State state_ = State::Starting;  // of the thread's context
    bool quit_ = false;
    bool pending_ = false;  // a job waits to be taken
    bool busy_ = false;     // a job is being drawn
    Job job_;
    std::function<void()> done_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    std::vector<std::uint8_t> colour_;
    std::vector<std::uint32_t> depth_;
};

// The colour and depth of the bound framebuffer, bottom row first.
void readPicture(QOpenGLFunctions_1_5& gl, int width, int height, std::vector<std::uint8_t>& colour,
                 std::vector<std::uint32_t>& depth);

// Joins the later part's picture into the first part's, pixel by pixel:
// colour from `later` where its depth is below `first`'s.
void joinPictures(std::vector<std::uint8_t>& firstColour, const std::vector<std::uint32_t>& firstDepth,
                  const std::vector<std::uint8_t>& laterColour,
                  const std::vector<std::uint32_t>& laterDepth);

}  // namespace korvante
