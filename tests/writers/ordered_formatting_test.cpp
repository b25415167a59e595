#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "writers/ordered_formatting.h"

namespace korvante {
namespace {

using Pushed = OrderedFormatting<std::vector<int>, std::string>;
using Numbered = OrderedFormatting<std::size_t, std::string>;

// Some jobs take longer than others, so that workers finish out of order.
void slowNowAndThen(std::size_t first)
{
    if (first % 3 == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void formatNumbers(std::vector<int>& items, std::string& text, unsigned)
{
    text.clear();
    if (!items.empty())
        slowNowAndThen(static_cast<std::size_t>(items.front()));
    for (int i : items)
        text += std::to_string(i) + ",";
}

void formatNumber(std::size_t& unit, std::string& text, unsigned)
{
    slowNowAndThen(unit);
    text = std::to_string(unit) + ",";
}

std::string numbersUpTo(int count, int first = 0)
{
    std::string text;
    for (int i = first; i < count; ++i)
        text += std::to_string(i) + ",";
    return text;
}

// A job that takes a run of items at once, as addAll wants.
struct ItemRun {
    std::vector<int> items;
    void push_back(int i) { items.push_back(i); }
    void append(std::span<const int> more) { items.insert(items.end(), more.begin(), more.end()); }
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    void reserve(std::size_t n) { items.reserve(n); }
    void clear() { items.clear(); }
};

// Runs of items, longer and shorter than a job and mixed with single ones,
// are cut into jobs of at most the batch size and arrive in their order.
TEST(OrderedFormatting, RunsAreCutIntoJobsInOrder)
{
    std::vector<int> items(3000);
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = static_cast<int>(i);
    for (std::size_t batch : {std::size_t{1}, std::size_t{3}, std::size_t{64}, std::size_t{5000}}) {
        std::string written;
        std::size_t largestJob = 0;
        std::mutex largestLock;
        {
            OrderedFormatting<ItemRun, std::string> pushed(
                [&](ItemRun& run, std::string& text, unsigned worker) {
                    {
                        std::lock_guard<std::mutex> lock(largestLock);
                        largestJob = std::max(largestJob, run.size());
                    }
                    formatNumbers(run.items, text, worker);
                },
                [&](std::string& text) { written += text; }, 2, batch);
            std::span<const int> rest(items);
            for (std::size_t length : {0, 1, 2, 5, 63, 64, 65, 200, 1000}) {
                pushed.addAll(rest.first(length));
                rest = rest.subspan(length);
                pushed.add(rest.front());
                rest = rest.subspan(1);
            }
            pushed.addAll(rest);
            pushed.finish();
        }
        EXPECT_EQ(written, numbersUpTo(3000)) << batch << " items a job";
        EXPECT_LE(largestJob, batch);
    }
}

// Whatever the batch size or the number of workers, the texts arrive in the
// order of the items.
TEST(OrderedFormatting, PushedItemsAreWrittenInOrder)
{
    struct Case {
        std::size_t batch;
        unsigned workers;
    };
    for (const Case& c : {Case{1, 2}, Case{3, 2}, Case{64, 1}, Case{64, 3}, Case{5000, 2}}) {
        std::string written;
        {
            Pushed pushed(formatNumbers, [&](std::string& text) { written += text; }, c.workers,
                          c.batch);
            for (int i = 0; i < 2000; ++i)
                pushed.add(i);
            pushed.finish();
        }
        EXPECT_EQ(written, numbersUpTo(2000)) << c.batch << " items a job, " << c.workers << " workers";
    }
}

TEST(OrderedFormatting, NumberedJobsAreHandedInOrder)
{
    for (const unsigned workers : {0u, 1u, 2u, 5u}) {
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{300}}) {
            Numbered numbered(count, formatNumber, workers);
            std::string handed;
            while (const std::string* text = numbered.next())
                handed += *text;
            EXPECT_EQ(handed, numbersUpTo(int(count))) << workers << " workers";
            EXPECT_EQ(numbered.next(), nullptr) << "after the last";
        }
    }
}

// Memory stays flat: a slow consumer holds the workers back, so only a few
// jobs are ever formatted ahead of it, whichever way they come.
TEST(OrderedFormatting, OnlyAFewJobsRunAheadOfTheConsumer)
{
    constexpr unsigned kWorkers = 2;
    std::mutex mutex;
    std::size_t formatted = 0, consumed = 0, mostAhead = 0;
    auto counted = [&](std::string& text) {
        text = "x";
        std::lock_guard<std::mutex> lock(mutex);
        ++formatted;
        mostAhead = std::max(mostAhead, formatted - consumed);
    };
    auto consume = [&] {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        std::lock_guard<std::mutex> lock(mutex);
        ++consumed;
    };
    {
        Numbered numbered(100, [&](std::size_t&, std::string& text, unsigned) { counted(text); },
                          kWorkers);
        while (numbered.next())
            consume();
    }
    EXPECT_EQ(consumed, 100u);
    EXPECT_LE(mostAhead, 2 * kWorkers + 1) << "numbered";

    formatted = consumed = mostAhead = 0;
    {
        Pushed pushed([&](std::vector<int>&, std::string& text, unsigned) { counted(text); },
                      [&](std::string&) { consume(); }, kWorkers, 1);
        for (int i = 0; i < 100; ++i)
            pushed.add(i);
        pushed.finish();
    }
    EXPECT_EQ(consumed, 100u);
    EXPECT_LE(mostAhead, kWorkers + 2) << "pushed";
}

// An error of a worker or of the writer reaches the producer, at the latest
// at finish. What was written is a run of whole jobs from the start, in
// order, ending before the failing one.
TEST(OrderedFormatting, PushedErrorsReachTheProducer)
{
    for (const bool inWrite : {false, true}) {
        std::vector<std::string> written;
        bool caught = false;
        {
            Pushed pushed(
                [&](std::vector<int>& items, std::string& text, unsigned worker) {
                    if (!inWrite && items.front() == 40)
                        throw std::runtime_error("format failed");
                    formatNumbers(items, text, worker);
                },
                [&](std::string& text) {
                    if (inWrite && text.rfind("40,", 0) == 0)
                        throw std::runtime_error("disk full");
                    written.push_back(text);
                },
                2, 10);
            try {
                for (int i = 0; i < 1000; ++i)
                    pushed.add(i);
                pushed.finish();
            } catch (const std::runtime_error& e) {
                caught = true;
                EXPECT_STREQ(e.what(), inWrite ? "disk full" : "format failed");
            }
        }
        EXPECT_TRUE(caught);
        EXPECT_LE(written.size(), 4u) << "jobs from the failing one on were written";
        for (std::size_t b = 0; b < written.size(); ++b)
            EXPECT_EQ(written[b], numbersUpTo(int(b) * 10 + 10, int(b) * 10)) << "job " << b;
    }
}

TEST(OrderedFormatting, NumberedErrorsReachTheConsumerAfterTheTextsBefore)
{
    Numbered numbered(
        100,
        [](std::size_t& unit, std::string& text, unsigned worker) {
            if (unit == 40)
                throw std::runtime_error("format failed");
            formatNumber(unit, text, worker);
        },
        2);
    std::string handed;
    try {
        while (const std::string* text = numbered.next())
            handed += *text;
        ADD_FAILURE() << "the error did not arrive";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "format failed");
    }
    const auto count = static_cast<int>(std::count(handed.begin(), handed.end(), ','));
    EXPECT_EQ(handed, numbersUpTo(count));
    EXPECT_LE(count, 40);
}

// A pass that stops (cancel, error) drops what it added without finish, and a
// consumer that stops early leaves without waiting for the rest.
TEST(OrderedFormatting, DroppedBeforeTheEnd)
{
    std::atomic<int> writes{0};
    {
        Pushed pushed(formatNumbers, [&](std::string&) { ++writes; }, 2, 4);
        for (int i = 0; i < 2; ++i)
            pushed.add(i);
    }
    EXPECT_EQ(writes.load(), 0);

    std::atomic<std::size_t> formatted{0};
    {
        Numbered numbered(
            1'000'000,
            [&](std::size_t&, std::string&, unsigned) { ++formatted; }, 2);
        ASSERT_NE(numbered.next(), nullptr);
    }
    EXPECT_LT(formatted.load(), 100u);
}

}  // namespace
}  // namespace korvante
