#pragma once
// Formats the pieces of a pass on two threads and writes the texts in the
// order the pieces came, on a third: the pass itself only collects pieces.
// Formatting numbers is what costs in a text format, and a pass hands its
// pieces on one at a time, so without this the second core would idle.
//
// Items are gathered into batches; a few batches (items and text) are reused
// for the whole file, so memory stays the same whatever its size. Format
// must turn a batch into text from the items alone (and from data that does
// not change during the pass): the two formatters run at the same time, each
// with its worker number 0 or 1 for any cache of its own. Write gets the
// texts one after the other, in order, on one thread.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <utility>
#include <vector>

namespace korvante {

template <class Item, class Text>
class OrderedBatches {
public:
    using Format = std::function<void(std::span<const Item> items, Text& text, int worker)>;
    using Write = std::function<void(Text& text)>;

    OrderedBatches(Format format, Write write, std::size_t batchItems = 1024)
        : format_(std::move(format)), write_(std::move(write)), batchItems_(batchItems)
    {
        for (Slot& slot : slots_)
            slot.items.reserve(batchItems_);
        try {
            formatters_[0] = std::thread([this] { formatLoop(0); });
            formatters_[1] = std::thread([this] { formatLoop(1); });
            writer_ = std::thread([this] { writeLoop(); });
        } catch (...) {
            stop();
            throw;
        }
    }

    // Stops the threads; batches not finished are dropped.
    ~OrderedBatches() { stop(); }
    OrderedBatches(const OrderedBatches&) = delete;
    OrderedBatches& operator=(const OrderedBatches&) = delete;

    // Rethrows, on the calling thread, an error a formatter or the writer met.
    void add(const Item& item)
    {
        Slot& slot = slots_[filling_];
        slot.items.push_back(item);
        if (slot.items.size() >= batchItems_)
            submit();
    }

    // Formats and writes everything added and waits for it. Rethrows an
    // error of a formatter or the writer.
    void finish()
    {
        if (!slots_[filling_].items.empty())
            submit();
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return error_ || written_ == submitted_; });
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    enum class State { Free, Filled, Formatting, Formatted, Writing };
    struct Slot {
        std::vector<Item> items;
        Text text{};
        State state = State::Free;
    };
    // Two being formatted, one being written, one being filled.
    static constexpr std::size_t kSlots = 4;

    void submit()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (error_)
            std::rethrow_exception(error_);
        slots_[filling_].state = State::Filled;
        ++submitted_;
        filling_ = (filling_ + 1) % kSlots;
        changed_.notify_all();
        Slot& next = slots_[filling_];
        changed_.wait(lock, [&] { return error_ || next.state == State::Free; });
        if (error_)
            std::rethrow_exception(error_);
        next.items.clear();
    }

    void fail(std::exception_ptr error)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!error_)
            error_ = std::move(error);
        changed_.notify_all();
    }

    void formatLoop(int worker)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stop_ || slots_[formatNext_].state == State::Filled; });
            if (stop_)
                return;
            Slot& slot = slots_[formatNext_];
            formatNext_ = (formatNext_ + 1) % kSlots;
            slot.state = State::Formatting;
            lock.unlock();
            try {
                format_(std::span<const Item>(slot.items), slot.text, worker);
            } catch (...) {
                fail(std::current_exception());
            }
            lock.lock();
            slot.state = State::Formatted;
            changed_.notify_all();
        }
    }

    void writeLoop()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock,
                          [this] { return stop_ || slots_[writeNext_].state == State::Formatted; });
            if (stop_)
                return;
            Slot& slot = slots_[writeNext_];
            slot.state = State::Writing;
            const bool failed = error_ != nullptr;  // nothing after a failure
            lock.unlock();
            try {
                if (!failed)
                    write_(slot.text);
            } catch (...) {
                fail(std::current_exception());
            }
            lock.lock();
            slot.state = State::Free;
            writeNext_ = (writeNext_ + 1) % kSlots;
            ++written_;
            changed_.notify_all();
        }
    }

    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : formatters_)
            if (t.joinable())
                t.join();
        if (writer_.joinable())
            writer_.join();
    }

    Format format_;
    Write write_;
    std::size_t batchItems_;
    Slot slots_[kSlots];
    std::size_t filling_ = 0;     // the pass thread's slot
    std::size_t formatNext_ = 0;  // under mutex_
    std::size_t writeNext_ = 0;   // under mutex_
    std::size_t submitted_ = 0;   // under mutex_
    std::size_t written_ = 0;     // under mutex_

    std::mutex mutex_;
    std::condition_variable changed_;
    std::exception_ptr error_;
    bool stop_ = false;
    std::thread formatters_[2];
    std::thread writer_;
};

}  // namespace korvante
