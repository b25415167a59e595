#pragma once
// Hands full buffers to a second thread that writes them to a stream, so that
// formatting the next buffer and writing the last one overlap. Two buffers
// are reused for the whole file: memory stays the same whatever its size.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

namespace korvante {

class AsyncOutput {
public:
    // bufferBytes is the size of each of the two buffers; reserve never asks
    // for more than a small part of it.
    explicit AsyncOutput(std::ostream& out, std::size_t bufferBytes = std::size_t{1} << 20);
    ~AsyncOutput();  // stops the thread; anything not finished is dropped
    AsyncOutput(const AsyncOutput&) = delete;
    AsyncOutput& operator=(const AsyncOutput&) = delete;

    // Room for at least n bytes (n <= bufferBytes). Rethrows, on the calling
    // thread, a write error the writing thread met.
    char* reserve(std::size_t n)
    {
        if (static_cast<std::size_t>(end_ - cursor_) < n)
            swapBuffers();
        return cursor_;
    }
    void commit(std::size_t n) { cursor_ += n; }

    // Writes the rest and waits for it; afterwards the stream is the caller's
    // again. Rethrows a write error.
    void finish();

private:
    void swapBuffers();
    void submit(char* data, std::size_t size);
    void waitIdle(std::unique_lock<std::mutex>& lock);
    void run();

    std::ostream& out_;
    std::size_t bufferBytes_;
    std::unique_ptr<char[]> buffers_[2];
    int current_ = 0;
    char* cursor_ = nullptr;
    char* end_ = nullptr;

    std::mutex mutex_;
    std::condition_variable changed_;
    const char* pending_ = nullptr;
    std::size_t pendingSize_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};

}  // namespace korvante
