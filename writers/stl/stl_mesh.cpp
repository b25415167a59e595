#include "writers/stl/stl_mesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/relief_settings.h"
#include "relief/solid/watertight_solid.h"
#include "writers/mesh/mesh_progress.h"
#include "writers/ordered_formatting.h"
#include "writers/stl/stl_ascii.h"
#include "writers/stl/stl_binary.h"
#include "writers/stl/stl_number.h"

namespace korvante {

namespace {

std::string text(double v, int decimals)
{
    char buffer[kStlNumberMaxChars];
    return std::string(buffer, formatStlNumber(buffer, v, decimals));
}

// Rounding keeps the order, so equal texts can only be neighbours.
bool neighboursApart(const std::vector<double>& sorted, int decimals)
{
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (text(sorted[i - 1], decimals) == text(sorted[i], decimals))
            return false;
    return true;
}

bool decimalsKeepVerticesApart(const WatertightSolid& solid, const std::vector<double>& xs,
                               const std::vector<double>& ys, const std::vector<double>& levels,
                               int decimals)
{
    if (!neighboursApart(xs, decimals) || !neighboursApart(ys, decimals))
        return false;
    // Vertices at one position differ in Z only: the relief's corner, the
    // ring's top and the bottom.
    const SolidRegion& region = solid.region();
    const std::string bottom = text(region.bottomLevel(), decimals);
    const std::string ring = text(region.ringLevel(), decimals);
    if (region.hasRing() && ring == bottom)
        return false;
    for (double z : levels) {
        const std::string t = text(z, decimals);
        if (t == bottom)
            return false;
        if (region.hasRing() && t == ring && z != region.ringLevel())
            return false;
    }
    return true;
}

// The watertight solid's vertices take their X from the columns, their Y
// from the rows, and at one position differ only in Z (relief, ring, bottom):
// a few sorted lists tell whether any two print alike.
int solidDecimalsNeeded(const WatertightSolid& solid)
{
    const std::vector<double> xs = solid.xValues();
    const std::vector<double> ys = solid.yValues();
    const std::vector<double> levels = solid.reliefLevels();
    for (int d = kDecimalsMin; d <= kDecimalsMax; ++d)
        if (decimalsKeepVerticesApart(solid, xs, ys, levels, d))
            return d;
    return -1;
}

// A number as formatStlNumber prints it, packed into one integer so that two
// texts are equal exactly when their keys are: the sign, the exponent and
// the digits of the mantissa (at most nine), or a code of its own for a text
// without digits (INF, NAN).
std::int64_t printedKey(double v, int decimals)
{
    char buffer[kStlNumberMaxChars];
    const std::size_t n = formatStlNumber(buffer, v, decimals);
    std::int64_t mantissa = 0;
    std::int64_t exponent = 0;
    bool negative = false;
    bool negativeExponent = false;
    bool inExponent = false;
    bool digits = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = buffer[i];
        if (c == 'E') {
            inExponent = true;
        } else if (c == '-') {
            (inExponent ? negativeExponent : negative) = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            std::int64_t& part = inExponent ? exponent : mantissa;
            part = part * 10 + (c - '0');
        }
    }
    if (!digits)
        return -1 - static_cast<std::int64_t>(buffer[0] == '-') * 2 - static_cast<std::int64_t>(buffer[n - 1] == 'N');
    const std::int64_t shiftedExponent = (negativeExponent ? -exponent : exponent) + 512;
    return ((static_cast<std::int64_t>(negative) << 10 | shiftedExponent) << 30) | mantissa;
}

// A position's three coordinates, first as their bits, then as the keys of
// their printed texts: one buffer for both keeps the check at 24 bytes a
// vertex.
using Triple = std::array<std::uint64_t, 3>;

double coordinate(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// The mesh's positions, each once, as bits.
std::vector<Triple> distinctPositions(const IndexedMesh& mesh)
{
    std::vector<Triple> positions(static_cast<std::size_t>(mesh.vertexCount()));
    constexpr std::size_t kChunk = 1 << 14;
    std::vector<Point3D> chunk(kChunk);
    for (std::size_t first = 0; first < positions.size(); first += kChunk) {
        const std::size_t n = std::min(kChunk, positions.size() - first);
        mesh.points(first, n, chunk.data());
        for (std::size_t i = 0; i < n; ++i)
            positions[first + i] = {std::bit_cast<std::uint64_t>(chunk[i].x), std::bit_cast<std::uint64_t>(chunk[i].y),
                                    std::bit_cast<std::uint64_t>(chunk[i].z)};
    }
    const auto value = [](const Triple& t) {
        return std::array<double, 3>{coordinate(t[0]), coordinate(t[1]), coordinate(t[2])};
    };
    std::sort(positions.begin(), positions.end(), [&](const Triple& a, const Triple& b) { return value(a) < value(b); });
    positions.erase(std::unique(positions.begin(), positions.end(),
                                [&](const Triple& a, const Triple& b) { return value(a) == value(b); }),
                    positions.end());
    return positions;
}

// Any other mesh: its distinct positions, printed, must stay distinct. The
// texts are compared as keys, turned from the positions in place.
bool positionsApart(std::vector<Triple> positions, int decimals)
{
    for (Triple& t : positions)
        for (std::uint64_t& c : t)
            c = static_cast<std::uint64_t>(printedKey(coordinate(c), decimals));
    std::sort(positions.begin(), positions.end());
    return std::adjacent_find(positions.begin(), positions.end()) == positions.end();
}

// The fewest decimals from first on that keep the mesh's positions apart;
// -1 when none does.
int decimalsFrom(const IndexedMesh& mesh, int first)
{
    for (int d = first; d <= kDecimalsMax; ++d)
        if (positionsApart(distinctPositions(mesh), d))
            return d;
    return -1;
}

// The facets are formatted in chunks on every core and written in order, so
// the work of finding a mesh's corners does not fall on one core.
template <typename Format>
PassResult writeTriangles(std::ostream& out, const ReliefModel& model, PassObserver* observer,
                          std::size_t maxBytesPerTriangle, Format format)
{
    MeshWriteProgress progress(model, observer);
    const IndexedMesh& mesh = model.mesh();
    const std::uint64_t total = mesh.triangleCount();
    const std::uint64_t units = (total + kMeshChunkTriangles - 1) / kMeshChunkTriangles;
    OrderedFormatting<std::size_t, std::string> texts(static_cast<std::size_t>(units), [&](std::size_t unit, std::string& text, unsigned) {
        const std::uint64_t first = unit * std::uint64_t{kMeshChunkTriangles};
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kMeshChunkTriangles, total - first));
        thread_local std::vector<std::array<Point3D, 3>> corners;
        corners.resize(n);
        mesh.trianglePoints(first, n, corners.data());
        text.resize(n * maxBytesPerTriangle);
        char* p = text.data();
        for (const auto& [a, b, c] : corners)
            p += format(p, a, b, c);
        text.resize(static_cast<std::size_t>(p - text.data()));
    });
    std::uint64_t done = 0;
    while (const std::string* text = texts.next()) {
        out.write(text->data(), static_cast<std::streamsize>(text->size()));
        done = std::min(total, done + kMeshChunkTriangles);
        if (!progress.advance(done, total))
            break;
    }
    return progress.result();
}

}  // namespace

int stlAsciiDecimalsNeeded(const IndexedMesh& mesh)
{
    if (const auto* solid = dynamic_cast<const WatertightSolid*>(&mesh))
        return solidDecimalsNeeded(*solid);
    return decimalsFrom(mesh, kDecimalsMin);
}

namespace {

// What a save at decimals needs: decimals itself when they keep the corners
// apart (one check where counting up from none would take several), else
// the fewest that do, or -1. More decimals do not always keep apart what
// fewer did (a finer rounding can join two numbers either side of a coarser
// one's boundary), so the decimals a file is written with are checked
// themselves.
int stlAsciiDecimalsFor(const IndexedMesh& mesh, int decimals)
{
    if (const auto* solid = dynamic_cast<const WatertightSolid*>(&mesh))
        return solidDecimalsNeeded(*solid);
    if (positionsApart(distinctPositions(mesh), decimals))
        return decimals;
    const int fewest = decimalsFrom(mesh, kDecimalsMin);
    return fewest >= 0 && fewest < decimals ? decimalsFrom(mesh, decimals + 1) : fewest;
}

}  // namespace

PassResult writeStlBinaryMesh(std::ostream& out, const ReliefModel& model,
                              const std::string& outputPath, PassObserver* observer)
{
    const std::uint64_t facets = model.mesh().triangleCount();
    if (facets > std::numeric_limits<std::uint32_t>::max())
        throw FormatLimitError(Problem(ProblemId::StlBinaryTooManyTriangles, facets), outputPath);
    std::array<char, kStlBinaryHeaderBytes> header;
    stlBinaryHeader(header);
    out.write(header.data(), header.size());
    out.write(stlBinaryCountBytes(static_cast<std::uint32_t>(facets)).data(), 4);

    return writeTriangles(out, model, observer, kStlBinaryFacetBytes,
                          [](char* p, const Point3D& a, const Point3D& b, const Point3D& c) {
                              stlBinaryTriangleRecord(reinterpret_cast<unsigned char*>(p), a, b, c);
                              return kStlBinaryFacetBytes;
                          });
}

PassResult writeStlAsciiMesh(std::ostream& out, const ReliefModel& model, int decimals,
                             const std::string& outputPath, PassObserver* observer)
{
    const int needed = stlAsciiDecimalsFor(model.mesh(), decimals);
    if (needed < 0)
        throw FormatLimitError(ProblemId::StlAsciiCornersAlikeAtAnyDecimals, outputPath);
    if (decimals < needed)
        throw FormatLimitError(Problem(ProblemId::StlAsciiTooFewDecimals, decimals, needed), outputPath);
    static constexpr char kLineEnd[] = "\r\n";
    out.write(stlAsciiSolidLine(), static_cast<std::streamsize>(std::char_traits<char>::length(stlAsciiSolidLine())));
    out.write(kLineEnd, 2);
    const PassResult result =
        writeTriangles(out, model, observer, kStlAsciiFacetMaxChars,
                       [decimals](char* p, const Point3D& a, const Point3D& b, const Point3D& c) {
                           return stlAsciiTriangle(p, a, b, c, decimals);
                       });
    if (result.cancelled)
        return result;
    out.write(stlAsciiEndSolidLine(), static_cast<std::streamsize>(std::char_traits<char>::length(stlAsciiEndSolidLine())));
    out.write(kLineEnd, 2);
    return result;
}

}  // namespace korvante
