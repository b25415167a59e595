// The two drawn cursors.
#include <gtest/gtest.h>

#include <QBitmap>

#include "preview/cursors.h"

namespace korvante {
namespace {

int setPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelIndex(x, y) == 1;
    return n;
}

TEST(Cursors, AreMonochrome32By32WithTheirOutlineAndHotSpotTopLeft)
{
    struct Case {
        const char* name;
        CursorShape shape;
        QCursor cursor;
        QPoint inked, blank;  // a pixel of the drawing and one it leaves free
    };
    const Case cases[] = {
        // The ring passes 9 pixels right of the centre; the centre stays free.
        {"DREHEN", rotateShape(), rotateCursor(), {25, 16}, {16, 16}},
        // The handle runs down to the bottom-right; the glass is hollow.
        {"LUPE", zoomShape(), zoomCursor(), {24, 24}, {6, 17}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shape.bitmap.size(), QSize(32, 32)) << c.name;
        EXPECT_EQ(c.shape.mask.size(), QSize(32, 32)) << c.name;
        EXPECT_EQ(c.shape.bitmap.depth(), 1) << c.name;
        EXPECT_EQ(c.shape.mask.depth(), 1) << c.name;
        EXPECT_EQ(c.shape.bitmap.pixelIndex(c.inked), 1) << c.name;
        EXPECT_EQ(c.shape.bitmap.pixelIndex(c.blank), 0) << c.name;
        // Every black pixel is drawn, and a rim around the drawing shows it on black.
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (c.shape.bitmap.pixelIndex(x, y) == 1) {
                    ASSERT_EQ(c.shape.mask.pixelIndex(x, y), 1) << c.name << " " << x << "," << y;
                }
            }
        }
        EXPECT_GT(setPixels(c.shape.mask), setPixels(c.shape.bitmap)) << c.name;
        EXPECT_EQ(c.cursor.shape(), Qt::BitmapCursor) << c.name;
        EXPECT_EQ(c.cursor.hotSpot(), QPoint(0, 0)) << c.name;
    }
    EXPECT_NE(rotateShape().bitmap, zoomShape().bitmap);
}

}  // namespace
}  // namespace korvante
