#pragma once
// The triangles still beyond the bound, worst first. Each triangle is held
// once and knows its place, so a triangle measured again moves to its new
// place instead of leaving a void entry behind that every later step sifts
// past.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvante::simplify {

class TriangleQueue {
public:
    bool empty() const { return heap_.empty(); }
    std::int32_t top() const { return heap_.front().triangle; }

    // Room for triangles 0..count-1.
    void resize(std::size_t count) { place_.resize(count, -1); }

    // Queues t with this error, or moves it there if it is queued already.
    void set(std::int32_t t, double error)
    {
        const std::int32_t at = place_[static_cast<std::size_t>(t)];
        if (at < 0) {
            heap_.push_back({error, t});
            up(heap_.size() - 1);
            return;
        }
        const auto i = static_cast<std::size_t>(at);
        const double old = heap_[i].error;
        heap_[i].error = error;
        if (old < error)
            up(i);
        else
            down(i);
    }

    // Takes t out if it is queued.
    void remove(std::int32_t t)
    {
        const std::int32_t at = place_[static_cast<std::size_t>(t)];
        if (at < 0)
            return;
        place_[static_cast<std::size_t>(t)] = -1;
        const Entry last = heap_.back();
        heap_.pop_back();
        const auto i = static_cast<std::size_t>(at);
        if (i == heap_.size())
            return;
        heap_[i] = last;
        place_[static_cast<std::size_t>(last.triangle)] = at;
        up(i);
        down(static_cast<std::size_t>(place_[static_cast<std::size_t>(last.triangle)]));
    }

    void pop() { remove(top()); }

private:
    struct Entry {
        double error;
        std::int32_t triangle;
    };

    void put(std::size_t i, const Entry& e)
    {
        heap_[i] = e;
        place_[static_cast<std::size_t>(e.triangle)] = static_cast<std::int32_t>(i);
    }

    void up(std::size_t i)
    {
        const Entry e = heap_[i];
        while (i > 0) {
            const std::size_t parent = (i - 1) / 2;
            if (!(heap_[parent].error < e.error))
                break;
            put(i, heap_[parent]);
            i = parent;
        }
        put(i, e);
    }

    void down(std::size_t i)
    {
        const Entry e = heap_[i];
        const std::size_t n = heap_.size();
        for (;;) {
            std::size_t child = 2 * i + 1;
            if (child >= n)
                break;
            if (child + 1 < n && heap_[child].error < heap_[child + 1].error)
                ++child;
            if (!(e.error < heap_[child].error))
                break;
            put(i, heap_[child]);
            i = child;
        }
        put(i, e);
    }

    std::vector<Entry> heap_;
    std::vector<std::int32_t> place_;  // per triangle: its index in heap_, or -1
};

}  // namespace korvante::simplify
