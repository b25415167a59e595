#pragma once
// The openGL calls that draw a frame of the preview: fixed state, camera and
// the pieces of a vertex buffer. The view draws with them in its own context,
// and the helper that draws part of a picture at rest on a second core draws
// with them in another; the same calls give the same pixels in both.
#include <QSize>
#include <cstddef>
#include <memory>
#include <vector>

#include "relief/quad.h"

class QOpenGLFramebufferObject;
class QOpenGLFunctions_1_5;

namespace korvante {

struct DisplayModes {
    bool solid = false;         // shaded quads; otherwise green outlines
    bool transparency = false;  // depth green, solid mode only
    bool perspective = true;    // 58 degree perspective; otherwise the square orthographic volume
    bool operator==(const DisplayModes&) const = default;
};

// Everything the camera of a frame depends on.
struct FrameView {
    double angleX = 0, angleY = 0, panX = 0, panY = 0, viewDistance = 0;
    Point3D half;               // half the scene's box
    int width = 0, height = 0;  // in device pixels
};

// Wire mode draws the pieces' edges as lines from 16-bit indices, one batch
// of pieces at a time (4 x 16384 vertices fit 16 bits). Separate lines cost
// the software renderer far less than polygons in line mode, and each batch
// reuses the same small index buffer.
constexpr std::size_t kOutlineBatch = 16384;

// That index buffer: the four edges of each of kOutlineBatch pieces of four
// vertices, then the three edges of each of kOutlineBatch triangles.
std::vector<unsigned short> outlineIndices();

// Lights, colour material and depth test: set once per context.
void setFixedState(QOpenGLFunctions_1_5& gl);

// Viewport, projection and model-view of a frame.
void setCamera(QOpenGLFunctions_1_5& gl, const FrameView& view, const DisplayModes& modes);

// A framebuffer a frame is drawn into off the screen, with the attachments
// of the widget's own, so the picture is the one a frame drawn there would
// be and every such picture keeps depth in the same form. The context that
// draws into it must be current.
std::unique_ptr<QOpenGLFramebufferObject> makeFramePicture(QSize size);

// The pieces [first, first + pieces) of a buffer of PreviewVertex whose
// first `quads` pieces take four vertices each and whose later ones are
// triangles (see firstVertexOf); outlines holds outlineIndices() for wire
// mode.
void drawPieces(QOpenGLFunctions_1_5& gl, const DisplayModes& modes, unsigned buffer,
                unsigned outlines, std::size_t quads, std::size_t pieces, std::size_t first = 0);

}  // namespace korvante
