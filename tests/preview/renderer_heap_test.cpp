// Which renderers get the heap kept between frames. How many pages a frame
// faults in is a figure of the machine and its load, so it is measured in
// bench_preview_bench (with /usr/bin/time), not here.
#include <gtest/gtest.h>

#include "preview/renderer_heap.h"

namespace korvante {
namespace {

TEST(PreviewRendererHeap, SoftwareRenderersAreKnownByTheirNames)
{
    struct Case {
        const char* name;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer (swrast)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSoftwareRenderer(c.name), c.software) << (c.name ? c.name : "null");
}

}  // namespace
}  // namespace korvante
