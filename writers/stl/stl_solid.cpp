/*
 * Writes the watertight solid as binary or ASCII STL, one facet per triangle, and first checks
 * that the chosen number format still tells its vertices apart. Both writers put the opening bytes
 * straight on the stream. They then pass a formatting lambda to writeTriangles, which pulls
 * triangles from the solid in chunks and reports progress after each chunk. Facet records go
 * through an AsyncOutput that is reserved and committed record by record. finish runs only when
 * the pass was not cancelled, and the ASCII writer adds its closing line after it.
 */
#include "writers/stl/stl_solid.h"

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/relief_settings.h"
#include "writers/solid_pass.h"
#include "writers/stl/async_output.h"
#include "writers/stl/stl_ascii.h"
#include "writers/stl/stl_binary.h"
#include "writers/stl/stl_number.h"

namespace korvante {

namespace {

// Formats v the way the STL writers print a coordinate, so the comparisons here see the same
// characters the file will hold. formatStlNumber returns the length it wrote into the stack
// buffer.
std::string text(double v, int decimals)
{
    char buffer[kStlNumberMaxChars];
    return std::string(buffer, formatStlNumber(buffer, v, decimals));
}

// Rounding keeps the order, so equal texts can only be neighbours.
bool neighboursApart(const std::vector<double>& sorted, int decimals)
{
    // Starts at 1, so an empty or one-value list has no pair to compare and counts as apart.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (text(sorted[i - 1], decimals) == text(sorted[i], decimals))
            return false;
    return true;
}

bool decimalsKeepVerticesApart(const WatertightSolid& solid, const std::vector<double>& xs,
                               const std::vector<double>& ys, const std::vector<double>& levels,
                               int decimals)
{
    // If two x or two y values share a text, two grid columns or rows merge, so either failure
    // ends the check at once.
    if (!neighboursApart(xs, decimals) || !neighboursApart(ys, decimals))
        return false;
    // Vertices at one position differ in Z only: the relief's corner, the
    // ring's top and the bottom.
    const SolidRegion& region = solid.region();
    // Bottom and ring are compared as text because the file keeps only the printed form.
    const std::string bottom = text(region.bottomLevel(), decimals);
    const std::string ring = text(region.ringLevel(), decimals);
    // With a ring, its top must not print like the bottom, or the two vertices stacked at each rim
    // position would print alike.
    if (region.hasRing() && ring == bottom)
        return false;
    for (double z : levels) {
        const std::string t = text(z, decimals);
        if (t == bottom)
            return false;
        // A relief level exactly equal to the ring level is the same height, so only a different
        // level that prints like the ring is a clash. For example, with 1 decimal, a level of 2.04
        // and a ring at 2.0 round alike.
        if (region.hasRing() && t == ring && z != region.ringLevel())
            return false;
    }
    return true;
}

template <typename FormatChunk>
PassResult writeTriangles(const WatertightSolid& solid, PassObserver* observer,
                          FormatChunk&& format)
{
    // SolidProgress decides at each advance call whether the pass goes on, and result reports
    // whether it was cancelled.
    SolidProgress progress(solid, observer);
    // One buffer of corner triples is reused for every chunk, so memory stays fixed whatever the
    // triangle count.
    std::vector<std::array<Point3D, 3>> corners(kSolidChunkTriangles);
    const std::uint64_t total = solid.triangleCount();
    for (std::uint64_t first = 0; first < total;) {
        // The last chunk may be shorter: 10 triangles with a chunk size of 4 give chunks of 4, 4
        // and 2.
        const auto n = static_cast<std::size_t>(
            std::min<std::uint64_t>(kSolidChunkTriangles, total - first));
        solid.trianglePoints(first, n, corners.data());
        format(corners.data(), n);
        first += n;
        // Progress is reported after each chunk has been handed to format; a false return stops
        // the loop with that chunk already formatted.
        if (!progress.advance(first, total))
            break;
    }
    return progress.result();
}

}  // namespace

int stlAsciiDecimalsNeeded(const WatertightSolid& solid)
{
    // The coordinate lists are fetched once and reused for every decimal count tried.
    const std::vector<double> xs = solid.xValues();
    const std::vector<double> ys = solid.yValues();
    const std::vector<double> levels = solid.reliefLevels();
    // Returns the smallest count in kDecimalsMin..kDecimalsMax that passes; -1 tells callers that
    // no count in range is enough.
    for (int d = kDecimalsMin; d <= kDecimalsMax; ++d)
        if (decimalsKeepVerticesApart(solid, xs, ys, levels, d))
            return d;
    return -1;
}

PassResult writeStlBinarySolid(std::ostream& out, const WatertightSolid& solid,
                               const std::string& outputPath, PassObserver* observer)
{
    const std::uint64_t facets = solid.triangleCount();
    // Binary STL stores the facet count in 32 bits, so a larger solid is refused before any byte
    // reaches the stream.
    if (facets > std::numeric_limits<std::uint32_t>::max())
        throw FormatLimitError(std::to_string(facets) +
                                   " triangles are more than a binary STL file can count "
                                   "(4294967295); save as STL ASCII instead",
                               outputPath);
    std::array<char, kStlBinaryHeaderBytes> header;
    stlBinaryHeader(header);
    out.write(header.data(), header.size());
    // The count follows the header, so it must be known before any facet is written; after the
    // check above the cast cannot truncate.
    out.write(stlBinaryCountBytes(static_cast<std::uint32_t>(facets)).data(), 4);

    // The header and count were written to out directly, before AsyncOutput existed, so they come
    // ahead of every facet.
    AsyncOutput output(out);
    const PassResult result = writeTriangles(solid, observer, [&](const std::array<Point3D, 3>* t,
                                                                  std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            // Every binary facet has the same size, so exactly kStlBinaryFacetBytes are reserved
            // and committed per triangle.
            char* p = output.reserve(kStlBinaryFacetBytes);
            stlBinaryTriangleRecord(reinterpret_cast<unsigned char*>(p), t[i][0], t[i][1], t[i][2]);
            output.commit(kStlBinaryFacetBytes);
        }
    });
    // When cancelled, finish is skipped and result.cancelled tells the caller the stream holds a
    // partial file.
    if (!result.cancelled)
        output.finish();
    return result;
}

PassResult writeStlAsciiSolid(std::ostream& out, const WatertightSolid& solid, int decimals,
                              const std::string& outputPath, PassObserver* observer)
{
    const int needed = stlAsciiDecimalsNeeded(solid);
    if (needed < 0)
        throw FormatLimitError("even 9 decimals print different corners of the watertight solid "
                               "alike; save it as STL binary instead",
                               outputPath);
    if (decimals < needed)
        throw FormatLimitError("with " + std::to_string(decimals) +
                                   " decimals STL ASCII prints different corners of the watertight "
                                   "solid alike; at least " + std::to_string(needed) +
                                   " decimals are needed",
                               outputPath);
    // Both the solid line and the endsolid line end in CR LF.
    static constexpr char kLineEnd[] = "\r\n";
    out.write(stlAsciiSolidLine(), static_cast<std::streamsize>(std::char_traits<char>::length(stlAsciiSolidLine())));
    out.write(kLineEnd, 2);
    AsyncOutput output(out);
    const PassResult result = writeTriangles(solid, observer, [&](const std::array<Point3D, 3>* t,
                                                                  std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            // ASCII facets vary in length, so the maximum is reserved and only the length
            // stlAsciiTriangle returns is committed.
            char* p = output.reserve(kStlAsciiFacetMaxChars);
            output.commit(stlAsciiTriangle(p, t[i][0], t[i][1], t[i][2], decimals));
        }
    });
    // A cancelled pass writes neither finish nor the endsolid line.
    if (result.cancelled)
        return result;
    // finish comes before the endsolid line so that every queued facet reaches out ahead of it.
    output.finish();
    out.write(stlAsciiEndSolidLine(), static_cast<std::streamsize>(std::char_traits<char>::length(stlAsciiEndSolidLine())));
    out.write(kLineEnd, 2);
    return result;
}

}  // namespace korvante
