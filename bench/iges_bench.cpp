// IGES save speed and memory: a whole pass written to disk, next to a plain
// sequential write of as many bytes, for a 1000 x 1000 picture and for the
// largest square picture whose IGES file still fits the format (1582 x 1582
// with the default settings; 1583 x 1583 is refused before the pass).
//
//   bench_iges_bench [folder] [size ...]
//
// Each measurement runs in a child process so that its peak memory is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_process.h"
#include "relief/errors.h"
#include "relief/height_raster.h"
#include "relief/pass.h"
#include "relief/model.h"
#include "relief/relief_settings.h"
#include "writers/iges/iges_export.h"

using namespace korvante;

namespace {

// Builds a deterministic n x n test picture: a linear congruential generator seeded with 12345
// adds its top 4 bits (0 to 15) to a diagonal ramp (x + y) / 8, and the cast keeps the low 8 bits,
// so the ramp wraps to 0 each time x + y grows by 2048.
Picture makePicture(int n)
{
    Picture p;
    p.raster = HeightRaster(n, n);
    std::uint32_t s = 12345;
    for (int y = 0; y < n; ++y) {
        std::uint8_t* row = p.raster.rowOf<std::uint8_t>(y);
        for (int x = 0; x < n; ++x) {
            s = s * 1664525u + 1013904223u;
            row[x] = static_cast<std::uint8_t>((x + y) / 8 + (s >> 28));
        }
    }
    // The gray range is set to the full 8-bit span, not measured from the samples.
    p.minGray = 0;
    p.maxGray = 255;
    p.grayLevelCount = 256;
    p.aspectRatio = 1.0;
    p.fileName = "/bench/picture.bmp";
    return p;
}

// Only fixed-size plain fields, the error text included, so a child process can send the whole Row
// through a pipe as raw bytes.
struct Row {
    double seconds = 0, cpuSeconds = 0, peakAboveMb = 0;
    long long surfaces = 0, bytes = 0;
    char error[200] = {};
};

// The picture is made before the baseline peak is read, so peakAboveMb counts only what the write
// adds. A failure is kept as text in r.error, and the time and file size are still recorded.
Row measureIges(int n, const std::filesystem::path& file)
{
    Row r;
    const Picture picture = makePicture(n);
    const double before = peakRssMb();
    ReliefSettings settings;  // defaults: box, 4 decimals, no merging
    const double cpu0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    try {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // A failed write on disk throws, ends the pass and lands in r.error instead of leaving a
        // short file unnoticed.
        out.exceptions(std::ios::badbit | std::ios::failbit);
        r.surfaces = writeIges(out, ReliefModel::pieces(picture, settings),
                               {settings.dimensions.decimals, settings.unit, picture.fileName,
                                file.string()},
                               nullptr)
                         .surfaceCount;
    } catch (const std::exception& e) {
        // Messages longer than 199 characters are cut off.
        std::snprintf(r.error, sizeof r.error, "%s", e.what());
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpuSeconds = cpuSeconds() - cpu0;
    r.peakAboveMb = peakRssMb() - before;
    std::error_code ec;
    // With an error_code, a missing file gives -1 here instead of throwing.
    r.bytes = static_cast<long long>(std::filesystem::file_size(file, ec));
    return r;
}

// The same number of bytes, copied from the IGES file's start and written in
// large pieces: what the disk gives without any formatting.
Row measurePlain(const std::filesystem::path& from, const std::filesystem::path& to, long long bytes)
{
    Row r;
    // Holds up to 8 MiB of the IGES file's start; a shorter file shrinks it to what was read.
    std::vector<char> chunk(8 << 20);
    {
        std::ifstream in(from, std::ios::binary);
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        chunk.resize(static_cast<std::size_t>(in.gcount()));
    }
    const double before = peakRssMb();
    const double cpu0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    {
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        // The empty check ends the loop when the source file was empty. For 20,000,000 bytes the
        // writes are 8,388,608, 8,388,608 and 3,222,784.
        for (long long left = bytes; left > 0 && !chunk.empty();) {
            const long long n = std::min<long long>(left, static_cast<long long>(chunk.size()));
            out.write(chunk.data(), n);
            left -= n;
        }
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpuSeconds = cpuSeconds() - cpu0;
    r.peakAboveMb = peakRssMb() - before;
    r.bytes = bytes;
    return r;
}

// Runs f in a forked child, which sends its Row back through a pipe. The parent waits for the
// child, so each call finishes before the next size starts.
template <typename F>
Row inChild(F f)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::exit(2);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Row r = f();
        // _exit skips the child's stdio flush, so output buffered before the fork is not printed
        // twice.
        if (write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r))
            _exit(3);
        _exit(0);
    }
    close(fds[1]);
    Row r;
    // A short read, such as a child that died, becomes an error row.
    if (read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r))
        std::snprintf(r.error, sizeof r.error, "measurement process failed");
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return r;
}

void print(const char* what, int n, const Row& r)
{
    if (r.error[0]) {
        std::printf("%-6s %5dx%-5d  error: %s\n", what, n, n, r.error);
        return;
    }
    // Megabytes here are decimal; both rates divide by the wall time.
    const double mb = r.bytes / 1e6;
    std::printf("%-6s %5dx%-5d %7.2f s (cpu %5.2f s) %9lld surf %7.3f Msurf/s %8.1f MB "
                "%7.1f MB/s  peak +%.1f MB\n",
                what, n, n, r.seconds, r.cpuSeconds, r.surfaces, r.surfaces / r.seconds / 1e6, mb,
                mb / r.seconds, r.peakAboveMb);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {1000, 1582, 1583};  // 1582: the largest that fits; 1583: refused at once

    const auto igesFile = folder / "korvante-bench.igs";
    const auto plainFile = folder / "korvante-bench.plain";
    std::printf("IGES save, default settings (box, 4 decimals), files in %s\n",
                folder.string().c_str());
    for (int n : sizes) {
        // Each lambda captures n and the paths by reference and runs at once in its own child.
        const Row iges = inChild([&] { return measureIges(n, igesFile); });
        print("IGES", n, iges);
        // The plain write runs only after a successful IGES write, with that file's byte count.
        // The surface count is copied so both rows show the same Msurf/s base.
        if (!iges.error[0]) {
            Row plain = inChild([&] { return measurePlain(igesFile, plainFile, iges.bytes); });
            plain.surfaces = iges.surfaces;
            print("plain", n, plain);
        }
        std::filesystem::remove(igesFile);
        std::filesystem::remove(plainFile);
    }
    return 0;
}
