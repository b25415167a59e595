// The simplified relief top as a whole process, for comparison with other
// height-field meshers run on the same picture file:
//
//   bench_simplify_bench picture OUT.png WIDTH HEIGHT
//       writes a smooth terrain using the full gray range 0..255
//   bench_simplify_bench mesh IN.png OUT.stl ERROR [THREADS [TILE_SIZE]]
//       reads the picture, simplifies the top with a bound of ERROR times the
//       relief depth (the same fraction of the black-to-white distance), writes
//       the triangles as binary STL and prints counts, times and peak memory
#include <sys/resource.h>

#include <QImage>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_process.h"
#include "image/load_picture.h"
#include "relief/grid.h"
#include "relief/simplify/simplified_top.h"

namespace {

// Fractal value noise: random heights on coarse lattices, smoothly
// interpolated and summed over octaves, stretched to 0..255.
int writeTerrain(const char* path, int width, int height, double finestWavelength)
{
    // Heights of all octaves are summed here per pixel, row by row; the size is computed in size_t
    // so that width times height cannot overflow an int.
    std::vector<double> h(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0);
    // A fixed seed makes the same width, height and wavelength give the same picture on every run,
    // so different meshers can be compared on identical input.
    std::mt19937 random(20240601u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double amplitude = 1.0;
    // Octaves start at a wavelength of 480 pixels and halve down to finestWavelength, each at half
    // the amplitude of the one before; with the default of 30 that gives 480, 240, 120, 60 and 30,
    // which is five octaves.
    for (double wavelength = 480.0; wavelength >= finestWavelength; wavelength /= 2.0, amplitude *= 0.5) {
        // The lattice has one point per wavelength plus two, so ix + 1 and iy + 1 stay inside even
        // for the last pixel: width 1000 at wavelength 480 gives gx 4, and x 999 has ix 2 and
        // reads columns 2 and 3.
        const int gx = static_cast<int>(width / wavelength) + 2;
        const int gy = static_cast<int>(height / wavelength) + 2;
        std::vector<double> lattice(static_cast<std::size_t>(gx) * static_cast<std::size_t>(gy));
        for (double& v : lattice)
            v = unit(random);
        for (int y = 0; y < height; ++y) {
            const double fy = y / wavelength;
            const int iy = static_cast<int>(fy);
            // Smoothstep 3t² − 2t³ of the fraction: the weight is 0 at one lattice point and 1 at
            // the next, with a flat slope at both, so neighbouring cells join without creases; a
            // fraction of 0.5 still gives 0.5.
            const double ty = (fy - iy) * (fy - iy) * (3.0 - 2.0 * (fy - iy));
            for (int x = 0; x < width; ++x) {
                const double fx = x / wavelength;
                const int ix = static_cast<int>(fx);
                const double tx = (fx - ix) * (fx - ix) * (3.0 - 2.0 * (fx - ix));
                const auto at = [&](int i, int j) { return lattice[static_cast<std::size_t>(j * gx + i)]; };
                const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
                const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
                h[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] +=
                    amplitude * (top + (bottom - top) * ty);
            }
        }
    }
    // The lowest and highest sums over all octaves set the stretch below, so the darkest pixel
    // becomes 0 and the brightest becomes 255.
    double lo = h[0], hi = h[0];
    for (double v : h) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        // Rows are written through scanLine because a Grayscale8 image may pad each row beyond
        // width bytes.
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = static_cast<uchar>(std::lround(
                255.0 * (h[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] - lo) /
                (hi - lo)));
    }
    // A failed save becomes main's exit code 1.
    if (!image.save(QString::fromLocal8Bit(path), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    return 0;
}

int mesh(const char* in, const char* out, double error, int threads, int tileSize)
{
    // This start time also measures the total wall time printed at the end.
    const auto start = std::chrono::steady_clock::now();
    const korvante::Picture picture = korvante::loadPictureFile(in);
    const double loadSeconds = secondsSince(start);
    const double loadCpu = cpuSeconds();

    korvante::ReliefSettings settings;
    korvante::SimplifyLimits limits;
    // ERROR is scaled by the default relief depth, so ERROR 0.01 bounds the top at a hundredth of
    // the depth.
    limits.maxError = error * settings.dimensions.reliefDepth;
    // main passes 0 for each of threads and tile size when it is not given on the command line.
    limits.threads = threads;
    limits.tileSize = tileSize;
    const auto meshStart = std::chrono::steady_clock::now();
    // An empty present vector is handed to simplifyHeightField as nullptr rather than as an empty
    // array.
    const std::vector<std::uint8_t> present = korvante::presentCellsOf(picture, settings);
    const korvante::SimplifiedTop top =
        korvante::simplifyHeightField(picture.raster, present.empty() ? nullptr : &present,
                                      korvante::zPerGrayStep(picture, settings), limits);
    const double meshSeconds = secondsSince(meshStart);
    // Subtracting the CPU time taken at the end of loading leaves only the present-cell and
    // simplification work.
    const double meshCpu = cpuSeconds() - loadCpu;

    const auto writeStart = std::chrono::steady_clock::now();
    const korvante::ReliefGrid grid = korvante::makeReliefGrid(picture, settings);
    // Each vertex at its pixel centre, with the pass's coordinates.
    const auto rasterWidth = static_cast<std::uint32_t>(picture.raster.width());
    std::vector<korvante::MeshVertex> vertices;
    vertices.reserve(top.vertexPixels.size());
    // Each entry is a pixel index row × width + column: with width 3000, index 6005 is column 5,
    // row 2.
    for (const std::uint32_t pixel : top.vertexPixels) {
        const auto c = static_cast<std::int32_t>(pixel % rasterWidth);
        const auto r = static_cast<std::int32_t>(pixel / rasterWidth);
        vertices.push_back({static_cast<float>(grid.x[static_cast<std::size_t>(c)]),
                            static_cast<float>(grid.y[static_cast<std::size_t>(r)]),
                            static_cast<float>(grid.z[picture.raster.at(c, r)])});
    }
    // Binary STL is an 80-byte header, a uint32 triangle count, then 50-byte records of 12 floats
    // and 2 attribute bytes, all written in the host's byte order.
    std::ofstream file(out, std::ios::binary);
    char header[80] = {};
    std::strncpy(header, "simplified relief top", sizeof header - 1);
    file.write(header, sizeof header);
    const auto count = static_cast<std::uint32_t>(top.triangles.size());
    file.write(reinterpret_cast<const char*>(&count), 4);
    std::vector<char> buffer;
    buffer.reserve(50u * 4096u);
    for (std::size_t k = 0; k < top.triangles.size(); ++k) {
        const korvante::MeshTriangle& t = top.triangles[k];
        const korvante::MeshVertex& a = vertices[t.a];
        const korvante::MeshVertex& b = vertices[t.b];
        const korvante::MeshVertex& c = vertices[t.c];
        const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        // The normal is the cross product of edges ab and ac, so it follows the triangle's vertex
        // order.
        float n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (float& v : n)
            v = length > 0.0f ? v / length : 0.0f;
        const float record[12] = {n[0], n[1], n[2], a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
        const char* bytes = reinterpret_cast<const char*>(record);
        buffer.insert(buffer.end(), bytes, bytes + sizeof record);
        buffer.push_back(0);
        buffer.push_back(0);
        // Records are flushed every 4096 triangles (204800 bytes), so the buffer stays the same
        // size whatever the triangle count.
        if (buffer.size() >= 50u * 4096u) {
            file.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
    // Writes the records left after the last full flush; this may be none.
    file.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    file.close();
    const double writeSeconds = secondsSince(writeStart);

    std::printf("picture %dx%d  error %.4g of depth  threads %d\n", picture.raster.width(),
                picture.raster.height(), error, threads);
    const auto width = static_cast<std::uint32_t>(picture.raster.width());
    const auto height = static_cast<std::uint32_t>(picture.raster.height());
    // Counts the kept vertices on the outer ring of pixels, against that ring's own pixel count of
    // 2(w − 1) + 2(h − 1), which is 3996 for a 1000 × 1000 picture.
    std::size_t borderVertices = 0;
    for (const std::uint32_t p : top.vertexPixels) {
        const std::uint32_t c = p % width, r = p / width;
        borderVertices += c == 0 || r == 0 || c + 1 == width || r + 1 == height ? 1 : 0;
    }
    std::printf("triangles %zu  vertices %zu  border vertices %zu of %u  error reached %.4g of depth\n",
                top.triangles.size(), top.vertexPixels.size(), borderVertices,
                2 * (width - 1) + 2 * (height - 1), top.errorReached / settings.dimensions.reliefDepth);
    std::printf("wall: load %.3f s  mesh %.3f s  write %.3f s  total %.3f s\n", loadSeconds,
                meshSeconds, writeSeconds, secondsSince(start));
    std::printf("cpu: load %.3f s  mesh %.3f s  total %.3f s  peak %.1f MB\n", loadCpu, meshCpu,
                cpuSeconds(), peakRssMb());
    // The stream's state after close reports a failed open or write as exit code 1.
    return file ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        // The picture command also takes an optional fifth argument, the finest wavelength in
        // pixels, which defaults to 30.
        if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "picture") == 0)
            return writeTerrain(argv[2], std::atoi(argv[3]), std::atoi(argv[4]),
                                argc == 6 ? std::atof(argv[5]) : 30.0);
        if (argc >= 5 && argc <= 7 && std::strcmp(argv[1], "mesh") == 0)
            return mesh(argv[2], argv[3], std::atof(argv[4]), argc >= 6 ? std::atoi(argv[5]) : 0,
                        argc >= 7 ? std::atoi(argv[6]) : 0);
    } catch (const std::exception& e) {
        // Errors thrown while loading, meshing or writing end the run with their message and exit
        // code 1.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Any other argument list prints the usage and exits with 2, apart from the error exit 1.
    std::fprintf(stderr,
                 "usage: %s picture OUT.png WIDTH HEIGHT\n"
                 "       %s mesh IN.png OUT.stl ERROR [THREADS [TILE_SIZE]]\n",
                 argv[0], argv[0]);
    return 2;
}
