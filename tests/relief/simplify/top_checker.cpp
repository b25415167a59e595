/*
 * Checks a simplified top against the relief's pixel grid without calling the mesher.
 * simplifyRelief builds the top from a picture and its settings; checkTop then reads that top
 * back. It rasterises each triangle over the pixel centres to measure its vertical error and to
 * mark covered pixels. It also sums the triangle areas against the count of present cells, and
 * matches the edges that have no reverse against the outline of those cells. At most twenty fault
 * messages are kept, along with the worst error and the number of boundary vertices.
 */
#include "top_checker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace korvante::testing {

SimplifiedTop simplifyRelief(const Picture& picture, const ReliefSettings& settings,
                             const SimplifyLimits& limits, PassObserver* observer)
{
    // An empty list means every cell is present, so a null pointer is passed in that case.
    const std::vector<std::uint8_t> present = presentCellsOf(picture, settings);
    return simplifyHeightField(picture.raster, present.empty() ? nullptr : &present,
                               zPerGrayStep(picture, settings), limits, observer);
}

namespace {

struct Cells {
    const std::vector<std::uint8_t>& present;
    int w, h;
    bool at(int c, int r) const
    {
        // Cells lie between pixel centres, so the grid is (w - 1) by (h - 1). Anything outside
        // reads as absent, which makes the picture's outer edge count as the relief's edge.
        if (c < 0 || r < 0 || c >= w - 1 || r >= h - 1)
            return false;
        return present.empty() || present[static_cast<std::size_t>(r * (w - 1) + c)] != 0;
    }
};

std::string where(int x, int y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

TopCheck checkTop(const SimplifiedTop& top, const HeightRaster& raster,
                  const std::vector<std::uint8_t>& present, const std::vector<double>& z,
                  double maxError)
{
    TopCheck out;
    const int w = raster.width(), h = raster.height();
    const Cells cells{present, w, h};
    // z must hold at least one level; only its range matters for the margin.
    double zMin = z[0], zMax = z[0];
    for (double v : z) {
        zMin = std::min(zMin, v);
        zMax = std::max(zMax, v);
    }
    // The margin scales with the height range: a range of 3 gives 3e-9. A range below 1 still
    // gives 1e-9.
    const double margin = 1e-9 * std::max(1.0, zMax - zMin);
    auto fault = [&](const std::string& text) {
        // Caps the list at twenty entries, so one bad triangle cannot flood the report.
        if (out.faults.size() < 20)
            out.faults.push_back(text);
    };

    for (std::size_t k = 1; k < top.vertexPixels.size(); ++k)
        if (top.vertexPixels[k] <= top.vertexPixels[k - 1])
            fault("vertex pixels not strictly ascending");
    const std::uint32_t pixelCount = static_cast<std::uint32_t>(w * h);

    // Directed edges in (column, row) pixel units; counter-clockwise seen
    // from +Z (Y up, rows down) means clockwise in (column, row).
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    double area = 0.0;
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(w * h), 0);
    for (const MeshTriangle& t : top.triangles) {
        const std::uint32_t idx[3] = {t.a, t.b, t.c};
        bool valid = true;
        for (std::uint32_t i : idx)
            valid = valid && i < top.vertexPixels.size() && top.vertexPixels[i] < pixelCount;
        if (!valid) {
            fault("triangle with a corner out of range");
            continue;
        }
        double px[3], py[3], pz[3];
        std::uint32_t pix[3];
        for (int k = 0; k < 3; ++k) {
            pix[k] = top.vertexPixels[idx[k]];
            // A pixel index is row * w + column: with w = 5, index 7 is column 2, row 1.
            px[k] = static_cast<double>(pix[k] % static_cast<std::uint32_t>(w));
            py[k] = static_cast<double>(pix[k] / static_cast<std::uint32_t>(w));
            pz[k] = z[raster.at(static_cast<int>(px[k]), static_cast<int>(py[k]))];
        }
        // Seen from above: X = column, Y = -row.
        const double cross = (px[1] - px[0]) * (-(py[2] - py[0])) - (-(py[1] - py[0])) * (px[2] - px[0]);
        // For example, (0,0), (0,1), (1,1) in (column, row) gives cross = 1. A positive cross also
        // means the three corners are distinct, which the open-edge loop relies on for a non-zero
        // length.
        if (cross <= 0.0) {
            fault("triangle not counter-clockwise seen from above at " +
                  where(static_cast<int>(px[0]), static_cast<int>(py[0])));
            continue;
        }
        // Each cell is one square unit, so the summed half-crosses must equal the number of
        // present cells.
        area += cross / 2.0;
        for (int k = 0; k < 3; ++k)
            ++edges[{pix[k], pix[(k + 1) % 3]}];
        // Only the centroid's cell is checked here: for (0,0), (0,1), (1,1) it is (1/3, 2/3),
        // which is cell (0, 0).
        const int cx = static_cast<int>(std::floor((px[0] + px[1] + px[2]) / 3.0));
        const int cy = static_cast<int>(std::floor((py[0] + py[1] + py[2]) / 3.0));
        if (!cells.at(cx, cy))
            fault("triangle over a missing cell at " + where(cx, cy));

        // Every pixel centre in the closed triangle, by barycentric weights.
        const int x0 = static_cast<int>(std::min({px[0], px[1], px[2]}));
        const int x1 = static_cast<int>(std::max({px[0], px[1], px[2]}));
        const int y0 = static_cast<int>(std::min({py[0], py[1], py[2]}));
        const int y1 = static_cast<int>(std::max({py[0], py[1], py[2]}));
        // det equals -cross in (column, row), so it is never zero here, and l1 and l2 come out
        // with the right sign.
        const double det = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double l1 = ((x - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (y - py[0])) / det;
                const double l2 = ((px[1] - px[0]) * (y - py[0]) - (x - px[0]) * (py[1] - py[0])) / det;
                const double l0 = 1.0 - l1 - l2;
                const double eps = 1e-12;
                // The tolerance keeps pixels on edges and corners, so pixels shared by
                // neighbouring triangles count for each of them.
                if (l0 < -eps || l1 < -eps || l2 < -eps)
                    continue;
                covered[static_cast<std::size_t>(y * w + x)] = 1;
                const double surface = l0 * pz[0] + l1 * pz[1] + l2 * pz[2];
                const double off = std::fabs(surface - z[raster.at(x, y)]);
                out.worstError = std::max(out.worstError, off);
                if (off > maxError + margin)
                    fault("pixel " + where(x, y) + " off by " + std::to_string(off));
            }
        }
    }

    std::int64_t presentCells = 0;
    for (int r = 0; r + 1 < h; ++r)
        for (int c = 0; c + 1 < w; ++c)
            presentCells += cells.at(c, r) ? 1 : 0;
    // Area is checked only against the count of present cells; overlap shows up through repeated
    // directed edges.
    if (std::fabs(area - static_cast<double>(presentCells)) > 1e-6)
        fault("triangles cover " + std::to_string(area) + " cells of " + std::to_string(presentCells));

    // Each edge once per direction; an edge without its reverse lies on the
    // edge of the present cells: along a row or a column, every pixel
    // segment of it with the present cell on its left seen from above.
    std::int64_t openSegments = 0;
    for (const auto& [e, n] : edges) {
        // Two triangles sharing an edge in the same direction would overlap or be folded.
        if (n > 1)
            fault("edge used twice in one direction");
        // An edge inside the mesh appears once in each direction; only edges missing their reverse
        // go on.
        if (edges.count({e.second, e.first}))
            continue;
        const int ax = static_cast<int>(e.first % static_cast<std::uint32_t>(w));
        const int ay = static_cast<int>(e.first / static_cast<std::uint32_t>(w));
        const int bx = static_cast<int>(e.second % static_cast<std::uint32_t>(w));
        const int by = static_cast<int>(e.second / static_cast<std::uint32_t>(w));
        // The outline of the cells runs only along rows and columns, so a diagonal open edge
        // cannot lie on it.
        if (ax != bx && ay != by) {
            fault("open edge " + where(ax, ay) + "-" + where(bx, by) + " inside the relief");
            continue;
        }
        const int length = std::abs(bx - ax) + std::abs(by - ay);
        // dx and dy are unit steps; length is positive because a triangle's corners are distinct.
        const int dx = (bx - ax) / length, dy = (by - ay) / length;
        for (int k = 0; k < length; ++k) {
            const int sx = ax + k * dx, sy = ay + k * dy;
            // Left of the direction seen from above (Y = -row): in (column,
            // row) that is the cell on the right-hand side.
            int lc, lr, rc, rr;
            // Moving right along a row line, up on screen is the row above. So the cell above,
            // (sx, sy - 1), must be present and the cell below, (sx, sy), absent.
            if (dx == 1) { lc = sx; lr = sy - 1; rc = sx; rr = sy; }
            else if (dx == -1) { lc = sx - 1; lr = sy; rc = sx - 1; rr = sy - 1; }
            else if (dy == 1) { lc = sx; lr = sy; rc = sx - 1; rr = sy; }
            else { lc = sx - 1; lr = sy - 1; rc = sx; rr = sy - 1; }
            if (!cells.at(lc, lr) || cells.at(rc, rr))
                fault("open edge " + where(ax, ay) + "-" + where(bx, by) + " not on the relief's edge");
        }
        openSegments += length;
    }

    // The open edges cover the whole edge of the present cells, and the
    // relief's pixels are all covered.
    std::set<std::uint32_t> vertices(top.vertexPixels.begin(), top.vertexPixels.end());
    std::int64_t edgeSegments = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int n = int{cells.at(x - 1, y - 1)} + int{cells.at(x, y - 1)} +
                          int{cells.at(x - 1, y)} + int{cells.at(x, y)};
            // n counts the present cells around this pixel; 1 to 3 means the pixel lies on the
            // relief's edge.
            if (n > 0 && n < 4 && vertices.count(static_cast<std::uint32_t>(y * w + x)))
                ++out.boundaryVertices;
            if (n > 0 && !covered[static_cast<std::size_t>(y * w + x)])
                fault("pixel " + where(x, y) + " of the relief not covered");
            // The horizontal segment from (x, y) to (x + 1, y) separates cell (x, y - 1) from cell
            // (x, y); the next test does the same for the vertical segment between (x - 1, y) and
            // (x, y).
            if (x + 1 < w && cells.at(x, y - 1) != cells.at(x, y))
                ++edgeSegments;
            if (y + 1 < h && cells.at(x - 1, y) != cells.at(x, y))
                ++edgeSegments;
        }
    }
    // Each open segment was already shown to lie on the edge, so equal counts mean the open edges
    // trace all of it.
    if (openSegments != edgeSegments)
        fault("open edges cover " + std::to_string(openSegments) + " pixel segments but the relief's edge has " +
              std::to_string(edgeSegments));
    return out;
}

}  // namespace korvante::testing
