#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "writers/ordered_batches.h"

namespace korvante {
namespace {

using Batches = OrderedBatches<int, std::string>;

// Formatting that takes longer for some batches than for others, so that
// the two formatters finish out of order.
void formatNumbers(std::span<const int> items, std::string& text, int)
{
    text.clear();
    if (!items.empty() && items.front() % 3 == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    for (int i : items)
        text += std::to_string(i) + ",";
}

// Whatever the batch size, the texts arrive in the order of the items.
TEST(OrderedBatches, TextsArriveInTheOrderOfTheItems)
{
    for (std::size_t batch : {1u, 3u, 64u, 5000u}) {
        std::string written, expected;
        {
            Batches batches(
                formatNumbers, [&](std::string& text) { written += text; }, batch);
            for (int i = 0; i < 2000; ++i) {
                batches.add(i);
                expected += std::to_string(i) + ",";
            }
            batches.finish();
        }
        EXPECT_EQ(written, expected) << batch << " items a batch";
    }
}

// An error of a formatter or of the writer reaches the thread that adds
// items, at the latest at finish. What was written is a run of whole batches
// from the start, in order, ending before the failing one (a failure may keep
// back batches already formatted, never let a later one through).
TEST(OrderedBatches, ErrorsReachTheAddingThread)
{
    for (const bool inWrite : {false, true}) {
        std::vector<std::string> written;
        bool caught = false;
        {
            Batches batches(
                [&](std::span<const int> items, std::string& text, int worker) {
                    if (!inWrite && items.front() == 40)
                        throw std::runtime_error("format failed");
                    formatNumbers(items, text, worker);
                },
                [&](std::string& text) {
                    if (inWrite && text.rfind("40,", 0) == 0)
                        throw std::runtime_error("disk full");
                    written.push_back(text);
                },
                10);
            try {
                for (int i = 0; i < 1000; ++i)
                    batches.add(i);
                batches.finish();
            } catch (const std::runtime_error& e) {
                caught = true;
                EXPECT_STREQ(e.what(), inWrite ? "disk full" : "format failed");
            }
        }
        EXPECT_TRUE(caught);
        EXPECT_LE(written.size(), 4u) << "batches from the failing one on were written";
        for (std::size_t b = 0; b < written.size(); ++b) {
            std::string expected;
            for (int i = 0; i < 10; ++i)
                expected += std::to_string(int(b) * 10 + i) + ",";
            EXPECT_EQ(written[b], expected) << "batch " << b;
        }
    }
}

// A pass that stops (cancel, error) drops what it added without finish.
TEST(OrderedBatches, DroppedWithoutFinish)
{
    std::atomic<int> writes{0};
    {
        Batches batches(formatNumbers, [&](std::string&) { ++writes; }, 4);
        for (int i = 0; i < 2; ++i)
            batches.add(i);
    }
    EXPECT_EQ(writes.load(), 0);
}

}  // namespace
}  // namespace korvante
