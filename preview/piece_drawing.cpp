/*
 * Issues the fixed-function openGL calls for a preview frame: setFixedState sets lights and depth
 * test, then each frame calls setCamera followed by drawPieces over a vertex buffer. drawPieces
 * splits a range of pieces where quads give way to triangles. In wire mode it draws their edges
 * batch by batch through the index buffer that outlineIndices builds, whose triangle part starts
 * after 8 * kOutlineBatch indices. makeFramePicture gives an off-screen target for the same calls.
 */
#include "preview/piece_drawing.h"

#include <QMatrix4x4>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_1_5>
#include <algorithm>
#include <cstddef>

#include "preview/scene.h"

namespace korvante {

void setFixedState(QOpenGLFunctions_1_5& gl)
{
    static const float kDiffuse0[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    static const float kPosition1[4] = {10.0f, 10.0f, 100.0f, 1.0f};
    static const float kAmbient1[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glEnable(GL_LIGHTING);
    gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse0);
    // With an identity model-view the second light stays fixed in eye space.
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glLightfv(GL_LIGHT1, GL_POSITION, kPosition1);
    gl.glLightfv(GL_LIGHT1, GL_AMBIENT, kAmbient1);
    gl.glEnable(GL_LIGHT0);
    gl.glEnable(GL_LIGHT1);
    gl.glEnable(GL_NORMALIZE);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    gl.glEnable(GL_COLOR_MATERIAL);
}

void setCamera(QOpenGLFunctions_1_5& gl, const FrameView& view, const DisplayModes& modes)
{
    // The scene box's half width plus half height sizes the orthographic volume and sets how far
    // back the eye stands; a half of (2, 3) gives extent 5 and an eye at z = 7.5 + viewDistance.
    const double extent = view.half.x + view.half.y;
    const int w = view.width;
    const int h = view.height;

    gl.glViewport(0, 0, w, h);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    if (modes.perspective) {
        QMatrix4x4 p;
        p.perspective(58.0f, static_cast<float>(static_cast<double>(w) / static_cast<double>(h)),
                      0.01f, 100000.0f);
        gl.glLoadMatrixf(p.constData());
    } else if (extent > 0.0) {
        // Square whatever the window's shape: a wide window stretches the model.
        gl.glOrtho(-extent, extent, -extent, extent, 0.0, 100000.0);
    }
    gl.glMatrixMode(GL_MODELVIEW);

    QMatrix4x4 eye;
    // The eye sits on +Z and looks toward -Z, so the model at the origin is in front of it.
    eye.lookAt(QVector3D(0.0f, 0.0f, static_cast<float>(1.5 * extent + view.viewDistance)),
               QVector3D(0.0f, 0.0f, -1.0f), QVector3D(0.0f, 1.0f, 0.0f));
    gl.glLoadMatrixf(eye.constData());
    // The pan comes before the rotations, so it shifts the model across the screen whatever the
    // angles; the Y rotation acts on vertices first, then the X rotation.
    gl.glTranslatef(static_cast<float>(view.panX), static_cast<float>(-view.panY), 0.0f);
    gl.glRotatef(static_cast<float>(view.angleX), 1.0f, 0.0f, 0.0f);
    gl.glRotatef(static_cast<float>(view.angleY), 0.0f, 1.0f, 0.0f);
}

std::unique_ptr<QOpenGLFramebufferObject> makeFramePicture(QSize size)
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setInternalTextureFormat(GL_RGBA8);
    return std::make_unique<QOpenGLFramebufferObject>(size, format);
}

std::vector<unsigned short> outlineIndices()
{
    std::vector<unsigned short> edges;
    // Eight indices per quad and six per triangle; the largest index, 4 * 16383 + 3 = 65535, still
    // fits in 16 bits.
    edges.reserve(14 * kOutlineBatch);
    // Vertices come in outline order, so a piece's edges are 0-1, 1-2, 2-3,
    // 3-0 and a triangle's 0-1, 1-2, 2-0.
    for (std::size_t i = 0; i < kOutlineBatch; ++i)
        for (unsigned short k : {0, 1, 1, 2, 2, 3, 3, 0})
            edges.push_back(static_cast<unsigned short>(4 * i + k));
    for (std::size_t i = 0; i < kOutlineBatch; ++i)
        for (unsigned short k : {0, 1, 1, 2, 2, 0})
            edges.push_back(static_cast<unsigned short>(3 * i + k));
    return edges;
}

void drawPieces(QOpenGLFunctions_1_5& gl, const DisplayModes& modes, unsigned buffer,
                unsigned outlines, std::size_t quads, std::size_t pieces, std::size_t first)
{
    const auto stride = static_cast<GLsizei>(sizeof(PreviewVertex));
    // Per-vertex colours come from the buffer only in solid mode with transparency; otherwise one
    // colour is set for every piece.
    const bool depthGreen = modes.solid && modes.transparency;
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_NORMAL_ARRAY);
    if (depthGreen)
        gl.glEnableClientState(GL_COLOR_ARRAY);
    else if (modes.solid)
        gl.glColor3f(0.3f, 0.6f, 0.3f);
    else
        gl.glColor3f(0.0f, 1.0f, 0.0f);
    auto pointAt = [&](std::size_t firstVertex) {
        // The array pointers are byte offsets into the bound buffer, moved to firstVertex so each
        // draw counts its vertices from 0.
        const std::size_t base = firstVertex * sizeof(PreviewVertex);
        gl.glVertexPointer(3, GL_FLOAT, stride,
                           reinterpret_cast<const void*>(base + offsetof(PreviewVertex, position)));
        gl.glNormalPointer(GL_SHORT, stride,
                           reinterpret_cast<const void*>(base + offsetof(PreviewVertex, normal)));
        if (depthGreen)
            gl.glColorPointer(4, GL_UNSIGNED_BYTE, stride,
                              reinterpret_cast<const void*>(base + offsetof(PreviewVertex, colour)));
    };
    // Each kind of piece from its first vertex, corners per piece, primitive
    // and edges per piece.
    auto draw = [&](std::size_t from, std::size_t count, std::size_t corners, GLenum primitive) {
        if (count == 0)
            return;
        if (modes.solid) {
            pointAt(firstVertexOf(quads, from));
            gl.glDrawArrays(primitive, 0, static_cast<GLsizei>(corners * count));
            return;
        }
        // The triangle edges follow the 8 * kOutlineBatch quad indices, so a triangle draw starts
        // that many bytes in.
        const std::size_t indexOffset = corners == 4 ? 0 : 8 * kOutlineBatch * sizeof(GLushort);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, outlines);
        // Each batch points the arrays at its own first piece so its indices stay within 16 bits;
        // 40000 quads draw as batches of 16384, 16384 and 7232 pieces.
        for (std::size_t done = 0; done < count; done += kOutlineBatch) {
            const std::size_t batch = std::min(kOutlineBatch, count - done);
            pointAt(firstVertexOf(quads, from + done));
            gl.glDrawElements(GL_LINES, static_cast<GLsizei>(2 * corners * batch),
                              GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(indexOffset));
        }
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    };
    const std::size_t end = first + pieces;
    // With quads = 10, first = 8 and pieces = 5, pieces 8 and 9 draw as quads and 10 to 12 as
    // triangles.
    const std::size_t quadEnd = std::min(end, quads);
    if (first < quadEnd)
        draw(first, quadEnd - first, 4, GL_QUADS);
    const std::size_t triangleStart = std::max(first, quads);
    if (triangleStart < end)
        draw(triangleStart, end - triangleStart, 3, GL_TRIANGLES);

    // Client state and the array buffer go back to their defaults for whatever draws next.
    if (depthGreen)
        gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glDisableClientState(GL_NORMAL_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace korvante
