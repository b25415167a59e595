#pragma once
// Makes the pieces ("units") of one output on several threads and hands them
// over in order. At most a fixed number of units is under way or waiting, so
// memory stays flat however long the output is; each slot's buffers are kept
// for the next unit.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvante {

struct Chunk {
    std::string data;     // what goes out
    std::string scratch;  // a producer's working space (e.g. text before compression)
    std::uint32_t crc = 0;
    std::uint64_t plainSize = 0;
};

class OrderedChunks {
public:
    using Produce = std::function<void(std::size_t unit, Chunk& chunk)>;

    // Starts threads (0: as many as the machine has cores, at most 8) that
    // call produce for units 0 .. unitCount-1.
    OrderedChunks(std::size_t unitCount, Produce produce, unsigned threads = 0);
    ~OrderedChunks();  // stops and joins the threads; unfinished units are dropped
    OrderedChunks(const OrderedChunks&) = delete;
    OrderedChunks& operator=(const OrderedChunks&) = delete;

    // The next unit in order, valid until the next call; null after the last.
    // Rethrows on the calling thread what a producer threw.
    const Chunk* next();

private:
    void run();

    std::size_t unitCount_;
    Produce produce_;
    std::vector<Chunk> slots_;
    std::vector<std::size_t> readyUnit_;  // per slot: unit + 1 when done, 0 when free
    std::size_t nextToClaim_ = 0;
    std::size_t nextToHand_ = 0;
    bool handedOne_ = false;
    bool stop_ = false;
    std::exception_ptr error_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
};

}  // namespace korvante
