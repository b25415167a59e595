#include "preview/renderer_heap.h"

#include <malloc.h>

#include <cstring>
#include <initializer_list>

namespace korvante {

namespace {

// Above the heap a software frame of a few million pieces keeps in use at
// once, so the next frame finds it mapped.
constexpr int kKeptFreeBytes = 128 << 20;

// Blocks from here on are mapped for themselves, as glibc does by default
// for much smaller ones: the scene's own tables and uploads, freed whole.
constexpr int kMappedFromBytes = 4 << 20;

}  // namespace

bool isSoftwareRenderer(const char* rendererName)
{
    if (rendererName == nullptr)
        return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
        if (std::strstr(rendererName, name) != nullptr)
            return true;
    }
    return false;
}

void keepHeapBetweenFrames()
{
    // Either setting ends glibc's own adjustment of both, so both are set.
    mallopt(M_MMAP_THRESHOLD, kMappedFromBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
}

}  // namespace korvante
