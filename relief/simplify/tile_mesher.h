#pragma once
// Greedy point insertion into a Delaunay triangulation of one rectangular
// tile (after Garland and Heckbert): every triangle knows its worst pixel, the
// worst of all is inserted next, and the triangles it changes are scanned
// again. Coordinates are pixel columns and rows; heights are samples.
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "relief/height_raster.h"

namespace korvante::simplify {

struct LatticePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// What one tile needs; the picture, the mask and the flags are shared by
// every tile and only read.
struct TileJob {
    const HeightRaster* gray = nullptr;     // W * H samples
    const std::uint8_t* present = nullptr;  // (W - 1) * (H - 1) cells, or null: all present
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the tile's corners, x0 < x1, y0 < y1
    std::vector<LatticePoint> required;           // vertices it must have, inside or on its edge
    // Straight edges between required points inside the tile that the mesh
    // must have (the edge of the present cells); no lattice point between
    // their ends is required.
    std::vector<std::pair<LatticePoint, LatticePoint>> constrained;
    double threshold = 0.0;                       // level steps a pixel may be off
    std::uint64_t budget = 0;                     // most triangles of the tile, 0: none
    const std::atomic<bool>* cancel = nullptr;
    std::atomic<std::int64_t>* doneArea = nullptr;  // twice the area finished, all tiles
    std::atomic<std::int64_t>* triangleCount = nullptr;
};

struct TileResult {
    // Triangles as pixel indices, counter-clockwise in (column, row).
    std::vector<std::uint32_t> corners;
    double worstError = 0.0;  // level steps
    bool cancelled = false;
};

TileResult meshTile(const TileJob& job);

}  // namespace korvante::simplify
