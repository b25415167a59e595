#include "writers/stl/stl_mesh.h"

#include <algorithm>
#include <array>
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

// Any other mesh: its distinct positions, printed, must stay distinct.
bool positionsApart(const std::vector<Point3D>& distinct, int decimals)
{
    std::vector<std::string> printed;
    printed.reserve(distinct.size());
    for (const Point3D& p : distinct)
        printed.push_back(text(p.x, decimals) + ' ' + text(p.y, decimals) + ' ' + text(p.z, decimals));
    std::sort(printed.begin(), printed.end());
    return std::adjacent_find(printed.begin(), printed.end()) == printed.end();
}

int anyMeshDecimalsNeeded(const IndexedMesh& mesh)
{
    std::vector<Point3D> distinct(static_cast<std::size_t>(mesh.vertexCount()));
    if (!distinct.empty())
        mesh.points(0, distinct.size(), distinct.data());
    const auto key = [](const Point3D& p) { return std::array<double, 3>{p.x, p.y, p.z}; };
    std::sort(distinct.begin(), distinct.end(),
              [&](const Point3D& a, const Point3D& b) { return key(a) < key(b); });
    distinct.erase(std::unique(distinct.begin(), distinct.end(),
                               [&](const Point3D& a, const Point3D& b) { return key(a) == key(b); }),
                   distinct.end());
    for (int d = kDecimalsMin; d <= kDecimalsMax; ++d)
        if (positionsApart(distinct, d))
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
    return anyMeshDecimalsNeeded(mesh);
}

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
    const int needed = stlAsciiDecimalsNeeded(model.mesh());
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
