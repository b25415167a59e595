#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "relief/simplify/triangle_queue.h"

using korvante::simplify::TriangleQueue;

// Random queueing, moving and taking out, checked against a plain list of
// the errors: the top is always a triangle of the largest error still held.
TEST(TriangleQueue, TopIsTheWorstAfterAnyChanges)
{
    constexpr int kTriangles = 300;
    TriangleQueue queue;
    queue.resize(kTriangles);
    std::map<int, double> held;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> triangle(0, kTriangles - 1);
    std::uniform_int_distribution<int> error(0, 40);  // few values: many ties
    std::uniform_int_distribution<int> action(0, 9);
    for (int step = 0; step < 20000; ++step) {
        const int t = triangle(random);
        const int a = action(random);
        if (a < 6) {
            const double e = error(random);
            queue.set(t, e);
            held[t] = e;
        } else if (a < 8) {
            queue.remove(t);
            held.erase(t);
        } else if (!held.empty()) {
            double worst = -1.0;
            for (const auto& [u, e] : held)
                worst = std::max(worst, e);
            ASSERT_FALSE(queue.empty());
            const int top = queue.top();
            ASSERT_TRUE(held.count(top)) << top;
            ASSERT_EQ(held[top], worst) << "step " << step;
            queue.pop();
            held.erase(top);
        }
        ASSERT_EQ(queue.empty(), held.empty());
    }
}
