#pragma once
// The relief's upper surface as an adaptive triangulation: as few triangles as
// the error bound allows, on the pixel centres of the picture. Its edge (the
// picture's border and the edges of left-out white areas) keeps, along each
// straight run, the run's ends and the points its heights need within the
// bound; each piece between them is one edge of the mesh. Walls built on that
// edge join the top's vertices wherever they are (WatertightSolid).
#include <cstdint>
#include <vector>

#include "relief/height_raster.h"
#include "relief/indexed_mesh.h"
#include "relief/quad.h"
#include "relief/relief_settings.h"

namespace korvante {

class PassObserver;

struct SimplifiedTop {
    // Pixel index r * W + c of every vertex, ascending.
    std::vector<std::uint32_t> vertexPixels;
    // Indices into vertexPixels, counter-clockwise seen from above (+Z).
    std::vector<MeshTriangle> triangles;
    // The largest vertical distance (output units) between a pixel centre of
    // the relief and the triangles.
    double errorReached = 0.0;
    bool cancelled = false;
};

struct SimplifyLimits {
    // Allowed vertical distance in output units; 0 still merges exactly
    // planar areas.
    double maxError = 0.0;
    // At most this many triangles (0: no budget). Refinement stops at
    // whichever of the two is reached first. The kept edge needs a minimum of
    // triangles that a smaller budget cannot go below.
    std::uint64_t maxTriangles = 0;
    // Worker threads; 0 takes every hardware thread.
    int threads = 0;
    // Side of the square tiles meshed independently (in pixels); 0 chooses
    // from the picture size and the threads. With a budget the picture is one
    // tile, so the budget goes where the error is largest.
    std::int32_t tileSize = 0;
    // A gray value (or -1) the picture's border never interpolates between
    // two of its points of that value: a ring at that height would have its
    // own vertices on such an edge of the top.
    std::int32_t borderLevelGray = -1;
    // Every pixel of the picture's border is a vertex: a border built pixel
    // by pixel beside the top (a lithophane's walls and frame) then meets
    // the top's edges without a crack.
    bool keepBorder = false;
    // The most cells a triangle may span along a row (0: any). The picture
    // is cut into tiles at most that wide, and no triangle crosses a tile's
    // edge: a surface bent across the columns takes 1, so that no flat
    // triangle cuts across the curve.
    std::int32_t maxColumnSpan = 0;
};

// The heights are gray values, Z = zPerGray * gray + constant (zPerGray may
// be negative). presentCells, when given, has (W - 1) * (H - 1) entries, one
// per cell between four pixel centres, row-major; zero leaves the cell out.
// observer sees the progress on the calling thread and may cancel; the result
// then has cancelled set and no triangles.
SimplifiedTop simplifyHeightField(const HeightRaster& gray,
                                  const std::vector<std::uint8_t>* presentCells,
                                  double zPerGray, const SimplifyLimits& limits,
                                  PassObserver* observer = nullptr);

// The pixels on the edge of the present cells that simplifyHeightField with
// the same arguments keeps as vertices, ascending. They are fixed before any
// meshing, so walls can be counted before the top is built.
std::vector<std::uint32_t> keptEdgePixels(const HeightRaster& gray,
                                          const std::vector<std::uint8_t>* presentCells,
                                          double zPerGray, const SimplifyLimits& limits);

// The cells a pass with these settings emits: all, or with ignoreWhite those
// without a white corner. Empty when every cell is present.
std::vector<std::uint8_t> presentCellsOf(const Picture& picture, const ReliefSettings& settings);

// Z difference of one gray step in a pass with these settings (0 for a
// picture of one gray value).
double zPerGrayStep(const Picture& picture, const ReliefSettings& settings);

}  // namespace korvante
