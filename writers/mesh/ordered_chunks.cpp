/*
 * Producer threads claim units in order under one mutex, fill the slot at unit modulo slot count
 * and mark it ready. next() hands units to the consumer in order and frees the previous slot. A
 * producer's exception stops all producers and is rethrown by next().
 */
#include "writers/mesh/ordered_chunks.h"

#include <algorithm>

namespace korvante {

OrderedChunks::OrderedChunks(std::size_t unitCount, Produce produce, unsigned threads)
    : unitCount_(unitCount), produce_(std::move(produce))
{
    if (threads == 0)
        threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // Two slots per thread: one being made, one ready while the consumer
    // still works on the one before.
    const std::size_t slotCount = std::size_t{2} * threads + 1;
    slots_.resize(slotCount);
    readyUnit_.assign(slotCount, 0);
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
        threads_.emplace_back([this] { run(); });
}

OrderedChunks::~OrderedChunks()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void OrderedChunks::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] {
            return stop_ || nextToClaim_ >= unitCount_
                || nextToClaim_ < nextToHand_ + slots_.size() - 1;
        });
        if (stop_ || nextToClaim_ >= unitCount_)
            return;
        const std::size_t unit = nextToClaim_++;
        Chunk& chunk = slots_[unit % slots_.size()];
        lock.unlock();
        try {
            produce_(unit, chunk);
        } catch (...) {
            lock.lock();
            if (!error_)
                error_ = std::current_exception();
            stop_ = true;
            changed_.notify_all();
            return;
        }
        lock.lock();
        // Storing unit + 1 tells which unit filled the slot and keeps 0 for free.
        readyUnit_[unit % slots_.size()] = unit + 1;
        changed_.notify_all();
    }
}

const Chunk* OrderedChunks::next()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (handedOne_) {
        // The unit handed last time is done with: its slot is free again.
        readyUnit_[(nextToHand_ - 1) % slots_.size()] = 0;
        changed_.notify_all();
    }
    if (nextToHand_ >= unitCount_)
        return nullptr;
    const std::size_t slot = nextToHand_ % slots_.size();
    changed_.wait(lock, [&] { return error_ || readyUnit_[slot] == nextToHand_ + 1; });
    // An error is rethrown even when the awaited unit is ready.
    if (error_)
        std::rethrow_exception(error_);
    ++nextToHand_;
    handedOne_ = true;
    changed_.notify_all();  // room for one more unit ahead
    return &slots_[slot];
}

}  // namespace korvante
