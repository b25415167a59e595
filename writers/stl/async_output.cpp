/*
 * Double buffering with one writing thread. The caller fills the current buffer through reserve
 * and commit. A full buffer goes to submit, which first waits until the thread has written the
 * previous one, so at most one buffer is being written while the other is filled. The thread
 * writes outside the lock and stores any exception, which the next waitIdle rethrows on the
 * caller's thread.
 */
#include "writers/stl/async_output.h"

namespace korvante {

AsyncOutput::AsyncOutput(std::ostream& out, std::size_t bufferBytes)
    : out_(out), bufferBytes_(bufferBytes)
{
    // new char[] leaves the bytes untouched: fresh pages are costly to fill.
    buffers_[0].reset(new char[bufferBytes_]);
    buffers_[1].reset(new char[bufferBytes_]);
    cursor_ = buffers_[0].get();
    end_ = cursor_ + bufferBytes_;
    // The thread starts last, after the buffers and cursors are set, because run reads the shared
    // members.
    thread_ = std::thread([this] { run(); });
}

AsyncOutput::~AsyncOutput()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // stop_ is set under the lock so run cannot miss it between its check and its wait; a
        // buffer already submitted is still written, since run returns only when it is not busy.
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void AsyncOutput::waitIdle(std::unique_lock<std::mutex>& lock)
{
    changed_.wait(lock, [this] { return !busy_; });
    if (error_)
        std::rethrow_exception(error_);
}

void AsyncOutput::submit(char* data, std::size_t size)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Waiting first keeps the buffer the thread may still be writing from being reused, and
    // surfaces its error before more is handed over; an empty buffer returns after the wait.
    waitIdle(lock);
    if (size == 0)
        return;
    pending_ = data;
    pendingSize_ = size;
    busy_ = true;
    lock.unlock();
    changed_.notify_all();
}

void AsyncOutput::swapBuffers()
{
    char* begin = buffers_[current_].get();
    // submit waits until the other buffer has been written, so it is free.
    submit(begin, static_cast<std::size_t>(cursor_ - begin));
    // Switches between buffer 0 and buffer 1.
    current_ ^= 1;
    cursor_ = buffers_[current_].get();
    end_ = cursor_ + bufferBytes_;
}

void AsyncOutput::finish()
{
    char* begin = buffers_[current_].get();
    submit(begin, static_cast<std::size_t>(cursor_ - begin));
    // The cursor goes back to the start, so a second finish submits nothing.
    cursor_ = begin;
    std::unique_lock<std::mutex> lock(mutex_);
    waitIdle(lock);
}

void AsyncOutput::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || stop_; });
        if (!busy_)
            return;
        const char* data = pending_;
        const std::size_t size = pendingSize_;
        // The write runs without the lock, so the caller can keep filling the other buffer
        // meanwhile.
        lock.unlock();
        std::exception_ptr error;
        try {
            out_.write(data, static_cast<std::streamsize>(size));
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error)
            error_ = error;
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace korvante
