#pragma once
// Formats the parts of one output on worker threads and hands their texts on
// in the order of the parts. Formatting numbers is what costs in a file
// format, so it is spread over the cores while one thread writes.
//
// A fixed ring of slots, each with its job and its text, is reused for the
// whole output, so memory stays the same whatever its size. A slot goes
// round: filled with a job, formatted by any worker, handed on in order,
// free again. Jobs come one of two ways:
//  - pushed: a producer (a pass that finds its pieces one at a time) adds
//    items, gathered into jobs (std::vector) of a few thousand; a writer
//    thread of the mechanism's own gets the texts in order; finish() waits
//    for the last.
//  - numbered: jobs are the numbers 0 .. count-1, known beforehand, and the
//    caller takes the texts in order with next() (at its own pace, e.g. when
//    a compressor asks for more).
// Format turns a job into text from the job alone (and from data that does
// not change meanwhile): workers run at the same time, each with its number
// 0 .. workers-1 for any cache of its own. An error of a worker or the writer
// stops the rest and is rethrown on the caller's thread.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <span>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace korvante {

template <class Job, class Text>
class OrderedFormatting {
public:
    using Format = std::function<void(Job& job, Text& text, unsigned worker)>;
    using Write = std::function<void(Text& text)>;

    // Pushed jobs of batchItems items, written by write on a thread of its
    // own. Slots: those being formatted, one being written, one being filled.
    OrderedFormatting(Format format, Write write, unsigned workers, std::size_t batchItems)
        : format_(std::move(format)),
          write_(std::move(write)),
          slots_(workers + 2),
          batchItems_(batchItems)
    {
        for (Slot& slot : slots_)
            slot.job.reserve(batchItems_);
        start(workers);
    }

    // Numbered jobs 0 .. count-1 (Job is a std::size_t), taken with next().
    // workers 0: one per core, at most 8. Slots: two per worker, so each has
    // one ready while the caller still works on the text before.
    OrderedFormatting(std::size_t count, Format format, unsigned workers = 0)
        : format_(std::move(format)), total_(count)
    {
        if (workers == 0)
            workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        slots_.resize(std::size_t{2} * workers + 1);
        for (Slot& slot : slots_)
            fillWithNextNumber(slot);
        start(workers);
    }

    // Stops the threads; jobs not written are dropped.
    ~OrderedFormatting() { stop(); }
    OrderedFormatting(const OrderedFormatting&) = delete;
    OrderedFormatting& operator=(const OrderedFormatting&) = delete;

    // Pushed jobs: adds an item to the job being filled, which goes to the
    // workers once full. Rethrows an error met meanwhile.
    template <class Item>
    void add(Item&& item)
    {
        Job& job = slots_[filling_].job;
        job.push_back(std::forward<Item>(item));
        if (job.size() >= batchItems_)
            submit();
    }

    // Pushed jobs: adds the items in their order, as many add() calls would;
    // for a Job with append(std::span<const Item>), which copies them at once.
    template <class Item>
    void addAll(std::span<const Item> items)
    {
        while (!items.empty()) {
            Job& job = slots_[filling_].job;
            const std::size_t n = std::min(items.size(), batchItems_ - std::min(batchItems_, job.size()));
            job.append(items.first(n));
            items = items.subspan(n);
            if (job.size() >= batchItems_)
                submit();
        }
    }

    // Pushed jobs: no more come; waits until every one is written.
    void finish()
    {
        if (!slots_[filling_].job.empty())
            submit();
        std::unique_lock<std::mutex> lock(mutex_);
        total_ = submitted_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return error_ || handed_ == total_; });
        throwIfFailed();
    }

    // The next text in order, valid until the next call (which frees its
    // slot); null after the last.
    Text* next()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (handing_) {
            release(*handing_);
            handing_ = nullptr;
        }
        Slot& slot = slots_[handNext_];
        changed_.wait(lock, [&] {
            return error_ || stop_ || handed_ == total_ || slot.state == State::Formatted;
        });
        throwIfFailed();
        if (stop_ || handed_ == total_)
            return nullptr;
        slot.state = State::Handed;
        handNext_ = (handNext_ + 1) % slots_.size();
        handing_ = &slot;
        return &slot.text;
    }

private:
    enum class State { Free, Filled, Formatting, Formatted, Handed };
    struct Slot {
        Job job{};
        Text text{};
        State state = State::Free;
    };
    static constexpr std::size_t kUnknown = std::numeric_limits<std::size_t>::max();

    // Hands the producer's job to the workers and waits until the next slot
    // is free, emptied for the producer.
    void submit()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        throwIfFailed();
        markFilled(slots_[filling_]);
        filling_ = (filling_ + 1) % slots_.size();
        Slot& next = slots_[filling_];
        changed_.wait(lock, [&] { return error_ || next.state == State::Free; });
        throwIfFailed();
        next.job.clear();
    }

    void start(unsigned workers)
    {
        try {
            for (unsigned w = 0; w < workers; ++w)
                threads_.emplace_back([this, w] { formatLoop(w); });
            if (write_)
                threads_.emplace_back([this] { writeLoop(); });
        } catch (...) {
            stop();
            throw;
        }
    }

    // Under mutex_.
    void markFilled(Slot& slot)
    {
        slot.state = State::Filled;
        ++submitted_;
        changed_.notify_all();
    }

    // Under mutex_; numbered jobs only.
    void fillWithNextNumber(Slot& slot)
    {
        if constexpr (std::is_same_v<Job, std::size_t>) {
            if (submitted_ == total_)
                return;
            slot.job = submitted_;
            markFilled(slot);
        }
    }

    // Under mutex_: the slot's text is done with.
    void release(Slot& slot)
    {
        slot.state = State::Free;
        ++handed_;
        if (!write_)
            fillWithNextNumber(slot);
        changed_.notify_all();
    }

    // Under mutex_.
    void throwIfFailed()
    {
        if (error_)
            std::rethrow_exception(error_);
    }

    void fail(std::exception_ptr error)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!error_)
            error_ = std::move(error);
        changed_.notify_all();
    }

    void formatLoop(unsigned worker)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] {
                return stop_ || error_ || slots_[formatNext_].state == State::Filled;
            });
            if (stop_ || error_)
                return;
            Slot& slot = slots_[formatNext_];
            formatNext_ = (formatNext_ + 1) % slots_.size();
            slot.state = State::Formatting;
            lock.unlock();
            try {
                format_(slot.job, slot.text, worker);
            } catch (...) {
                fail(std::current_exception());
                return;
            }
            lock.lock();
            slot.state = State::Formatted;
            changed_.notify_all();
        }
    }

    void writeLoop()
    {
        try {
            while (Text* text = next())
                write_(*text);
        } catch (...) {
            fail(std::current_exception());
        }
    }

    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    Format format_;
    Write write_;
    std::vector<Slot> slots_;
    std::size_t batchItems_ = 0;
    std::size_t filling_ = 0;     // the producer's slot
    std::size_t formatNext_ = 0;  // under mutex_ from here on
    std::size_t handNext_ = 0;
    Slot* handing_ = nullptr;
    std::size_t submitted_ = 0;
    std::size_t handed_ = 0;
    std::size_t total_ = kUnknown;
    bool stop_ = false;
    std::exception_ptr error_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
};

}  // namespace korvante
