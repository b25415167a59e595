// Whole STL conversions of generated pictures, timed next to a plain buffered
// write of the same number of bytes on the same disk in the same run.
//
//   bench_stl_bench [FOLDER]      (default: a fresh folder under $TMPDIR)
//
// Each conversion reads the picture file, converts it to gray, runs the pass
// and writes the file through the safe save, as a user's save does.
#include <sys/resource.h>
#include <unistd.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "bench_picture.h"
#include "bench_process.h"
#include "image/load_picture.h"
#include "writers/export.h"

namespace fs = std::filesystem;
using korvante::ExportRequest;
using korvante::FormatId;

namespace {

// Lets the next peakRssMb() show the peak of one step only (Linux).
void resetPeakRss()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double currentRssMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

// What this disk gives a plain program: 1 MiB blocks written in sequence.
double plainWriteSeconds(const fs::path& file, std::uintmax_t bytes)
{
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::unique_ptr<char[]> block(new char[kBlock]);
    std::memset(block.get(), 'x', kBlock);
    const auto start = std::chrono::steady_clock::now();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::setvbuf(out, nullptr, _IONBF, 0);
    for (std::uintmax_t left = bytes; left > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uintmax_t>(left, kBlock));
        std::fwrite(block.get(), 1, n, out);
        left -= n;
    }
    std::fclose(out);
    const double seconds = secondsSince(start);
    fs::remove(file);
    return seconds;
}

void convert(const fs::path& folder, const std::string& picturePath, FormatId kind,
             const char* name)
{
    korvante::ReliefSettings settings;
    settings.dimensions.decimals = 4;
    const fs::path target = folder / "bench-output.stl";

    resetPeakRss();
    const double rssBefore = currentRssMb();
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const korvante::Picture picture = korvante::loadPictureFile(picturePath);
    const double loadSeconds = secondsSince(start);
    const double pictureMb = picture.raster.width() * double(picture.raster.height()) / 1e6;
    const korvante::ExportResult result =
        korvante::exportRelief(picture, settings, ExportRequest{kind, target.string(), picturePath});
    const double seconds = secondsSince(start);
    const double cpu = cpuSeconds() - cpuBefore;
    const double peak = peakRssMb();

    const std::uintmax_t bytes = fs::file_size(target);
    fs::remove(target);
    const double plain = plainWriteSeconds(folder / "bench-plain.bin", bytes);
    const double triangles = 2.0 * static_cast<double>(result.surfaceCount);

    std::printf("%-10s %4dx%-4d %6.2f s (read %.2f s, cpu %.2f s) %6.2f M triangles/s "
                "%7.1f MB/s %7.1f MB | plain write %5.2f s, ratio %.2f | peak RSS %6.1f MB "
                "(%+.1f MB over start, picture %.1f MB)\n",
                name, picture.raster.width(), picture.raster.height(), seconds, loadSeconds, cpu,
                triangles / seconds / 1e6, bytes / seconds / 1e6, bytes / 1e6, plain,
                seconds / plain, peak, peak - rssBefore, pictureMb);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    bool ownFolder = false;
    const fs::path folder = benchFolder(argc, argv, "stl-bench", ownFolder);

    for (auto [w, h] : {std::pair{1000, 1000}, std::pair{3000, 2000}}) {
        const std::string picture = makePicture(folder, w, h);
        convert(folder, picture, FormatId::StlBinary, "STL binary");
        convert(folder, picture, FormatId::StlAscii, "STL ASCII");
        fs::remove(picture);
    }
    if (ownFolder)
        fs::remove_all(folder);
    return 0;
}
