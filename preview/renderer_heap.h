#pragma once
// Heap settings for drawing on the CPU. Mesa's software renderers take the
// memory of every frame's binned triangles and transformed vertices from the
// C library's heap and free it when the frame is through; glibc then hands
// the top of the heap back to the system and faults it in again, page by
// page, on the next frame: a fifth of a full frame's time for a million
// pieces under llvmpipe.
namespace korvante {

// Whether an OpenGL renderer of this name (GL_RENDERER) draws on the CPU.
bool isSoftwareRenderer(const char* rendererName);

// Keeps freed heap memory for the next frame instead of returning it, up to
// the size of a full frame's working memory; blocks of several megabytes
// still come from and go back to the system directly. Process-wide and
// idempotent.
void keepHeapBetweenFrames();

}  // namespace korvante
