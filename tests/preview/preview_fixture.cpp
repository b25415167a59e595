/*
 * Builds small scenes and windows for the preview tests: level and sloped quads, gray pictures
 * filled pixel by pixel with their gray range recorded, and a fixed 4 x 3 grid. It also shows a
 * window loaded with given pieces and display modes, then reads its frame, its pixels and the name
 * of its renderer back.
 */
#include "preview_fixture.h"

#include <QCheckBox>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "preview/renderer_heap.h"

namespace korvante::testing_preview {

Quad3D levelPiece(double x0, double y0, double x1, double y1, double z)
{
    // P1 upper-left, P2 upper-right, P3 lower-left, P4 lower-right.
    return {{x0, y1, z}, {x1, y1, z}, {x0, y0, z}, {x1, y0, z}};
}

Quad3D slopedPiece(double x0, double y0, double x1, double y1, double z0, double degrees)
{
    // The left edge (P1, P3) stays at z0. The right edge rises by width times tan(slope), so a
    // piece 2 wide at 45 degrees ends at z0 + 2.
    const double z1 = z0 + (x1 - x0) * std::tan(degrees * std::numbers::pi / 180.0);
    return {{x0, y1, z0}, {x1, y1, z1}, {x0, y0, z0}, {x1, y0, z1}};
}

std::unique_ptr<PreviewWindow> shownForm(const std::vector<Quad3D>& pieces, int width,
                                       int height, bool solid, bool transparency,
                                       bool perspective)
{
    auto form = std::make_unique<PreviewWindow>();
    // The test owns the window; closing it must not free it under our feet.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    for (const Quad3D& q : pieces)
        form->scene().addSurface(q);
    form->solidCheck->setChecked(solid);
    form->transparencyCheck->setChecked(transparency);
    form->perspectiveCheck->setChecked(perspective);
    form->resize(width, height);
    form->show();
    // Gives nullptr when the window is never exposed, so callers must check the result before use.
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

Picture grayPicture(int w, int h, const std::function<int(int c, int r)>& gray, std::int32_t levels)
{
    Picture p;
    p.raster = HeightRaster(w, h, 0, levels);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const auto g = static_cast<Sample>(gray(c, r));
            p.raster.set(c, r, g);
            p.minGray = std::min(p.minGray, g);
            p.maxGray = std::max(p.maxGray, g);
        }
    p.fileName = "/tmp/preview.bmp";
    // For example, 25 x 19 gives about 1.316.
    p.aspectRatio = static_cast<double>(w) / h;
    return p;
}

ReliefGrid tinyGrid()
{
    ReliefGrid grid;
    grid.x = {0, 1, 2, 3};
    grid.y = {2, 1, 0};
    // There are 256 Z values, one for each gray level: gray 120 maps to 12.0 and gray 255 to 25.5.
    for (int g = 0; g < 256; ++g)
        grid.z.push_back(g / 10.0);
    return grid;
}

QImage grabFrame(PreviewWindow& form) { return form.view()->grabFramebuffer(); }

bool softwareRenderer(PreviewView& view)
{
    // The context must be current for glGetString. It is released afterwards so that later drawing
    // starts from a clean state.
    view.makeCurrent();
    const auto* name = reinterpret_cast<const char*>(
        view.context()->functions()->glGetString(GL_RENDERER));
    const bool software = isSoftwareRenderer(name);
    view.doneCurrent();
    return software;
}

QColor at(const QImage& frame, int x, int y) { return QColor(frame.pixel(x, y)); }

}  // namespace korvante::testing_preview
