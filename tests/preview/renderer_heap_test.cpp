// The heap under the software renderer: a full frame after the first finds
// the memory of the frames before it still mapped instead of faulting it in
// again page by page.
#include <gtest/gtest.h>

#include <QOpenGLFunctions_1_5>
#include <QOpenGLVersionFunctionsFactory>
#include <QTest>
#include <cmath>
#include <sys/resource.h>

#include "preview/renderer_heap.h"
#include "preview_fixture.h"
#include "relief/pass.h"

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

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

TEST(PreviewRendererHeap, FullFramesAfterTheFirstFaultInLittleNewMemory)
{
    // 250 000 pieces, kept in one buffer: a frame bins some 20 MB of
    // triangles, 5000 pages that glibc would return and fault in again.
    const Picture picture = testing_preview::grayPicture(501, 501, [](int c, int r) {
        return static_cast<int>(127.5 * (1.0 + std::sin(c * 0.05) * std::cos(r * 0.07)));
    });
    PreviewWindow form;
    computeSurfaces(picture, ReliefSettings{}, form.scene());
    DisplayModes modes;
    modes.solid = true;
    form.setModes(modes);
    form.resize(400, 400);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    PreviewView* view = form.view();
    view->makeCurrent();
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_5>(view->context());
    ASSERT_NE(gl, nullptr);
    if (!isSoftwareRenderer(reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER))))
        GTEST_SKIP() << "the heap is kept for software renderers only";
    // Two frames to reach the working memory of one, then the frames counted.
    for (int i = 0; i < 2; ++i) {
        view->renderFrame();
        gl->glFinish();
    }
    const long before = minorFaults();
    constexpr int kFrames = 3;
    for (int i = 0; i < kFrames; ++i) {
        view->renderFrame();
        gl->glFinish();
    }
    const long perFrame = (minorFaults() - before) / kFrames;
    view->doneCurrent();
    EXPECT_LT(perFrame, 500);
}

}  // namespace
}  // namespace korvante
