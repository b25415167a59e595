#pragma once
// small scenes and window helpers shared by the preview's tests.
#include <QColor>
#include <QImage>
#include <functional>
#include <memory>

#include "preview/preview_window.h"
#include "relief/height_raster.h"
#include "relief/quad.h"

namespace korvante::testing_preview {

// A level piece over [x0, x1] x [y0, y1] at height z, corners in grid order.
Quad3D levelPiece(double x0, double y0, double x1, double y1, double z);

// A piece over [x0, x1] x [y0, y1] whose height rises along X with the given
// slope in degrees, starting at z0 on its left edge.
Quad3D slopedPiece(double x0, double y0, double x1, double y1, double z0, double degrees);

// A picture of w x h pixels with the given gray at each; its statistics
// filled in, named under /tmp.
Picture grayPicture(int w, int h, const std::function<int(int c, int r)>& gray,
                    std::int32_t levels = kByteLevels);

// The tables of a pass over 4 x 3 pixels: X 0..3, Y 2..0, Z gray / 10.
ReliefGrid tinyGrid();

// A preview window of the given client size, shown and exposed.
std::unique_ptr<PreviewWindow> shownForm(const std::vector<Quad3D>& pieces, int width,
                                       int height, bool solid, bool transparency,
                                       bool perspective);

// The frame as the view draws it now.
QImage grabFrame(PreviewWindow& form);

// Whether the view's context draws on the CPU.
bool softwareRenderer(PreviewView& view);

// pixel (x, y) of a frame; y counted from the top.
QColor at(const QImage& frame, int x, int y);

}  // namespace korvante::testing_preview

// The test program re-runs itself with this flag in an environment without
// openGL; the child then opens the preview and reports what happened.
inline constexpr const char* kNoOpenGLChildFlag = "--preview-without-opengl";
int runPreviewWithoutOpenGL();
