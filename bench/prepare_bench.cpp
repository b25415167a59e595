// The picture's preparation steps alone, in this process, on the generated
// picture: wall and CPU time of each (best of RUNS) and a digest of what it
// gives, so that two builds can be compared for speed and for sameness.
// The cases marked "white out" paint a white block into the picture and
// leave white out, so the steps take the way for cells without a height.
//
//   bench_prepare_bench [WIDTH HEIGHT [RUNS [CASE]]]
//
// CASE runs only the cases whose name holds it.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench_folder.h"
#include "bench_picture.h"
#include "bench_process.h"
#include "image/load_picture.h"
#include "relief/prepare/preparation.h"

namespace {

// FNV-1a over the samples and the figures the model takes from them.
std::uint64_t digest(const korvante::Picture& p)
{
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    add(static_cast<std::uint64_t>(p.raster.width()));
    add(static_cast<std::uint64_t>(p.raster.height()));
    add(p.raster.hasNoData());
    add(p.minGray);
    add(p.maxGray);
    add(static_cast<std::uint64_t>(p.grayLevelCount));
    std::vector<korvante::Sample> widened(static_cast<std::size_t>(p.raster.width()));
    for (std::int32_t y = 0; y < p.raster.height(); ++y) {
        const korvante::Sample* row = p.raster.row(y, widened.data());
        for (std::int32_t x = 0; x < p.raster.width(); ++x)
            add(row[x]);
    }
    return h;
}

struct Case {
    const char* name;
    korvante::Preparation preparation;
    bool whiteOut;
};

}  // namespace

int main(int argc, char** argv)
{
    const int width = argc > 2 ? std::atoi(argv[1]) : 6000;
    const int height = argc > 2 ? std::atoi(argv[2]) : 4000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 1;
    const std::string_view only = argc > 4 ? argv[4] : "";
    if (width < 2 || height < 2 || runs < 1) {
        std::fprintf(stderr, "usage: %s [WIDTH HEIGHT [RUNS [CASE]]]\n", argv[0]);
        return 2;
    }
    bool own = false;
    char* none[] = {argv[0]};
    const std::filesystem::path folder = benchFolder(1, none, "prepare", own);
    const korvante::Picture plain = korvante::loadPictureFile(makePicture(folder, width, height));
    if (own)
        std::filesystem::remove_all(folder);
    korvante::Picture holed = plain;
    for (int y = height / 3; y < height / 2; ++y)
        for (int x = width / 3; x < width / 2; ++x)
            holed.raster.set(x, y, 255);

    const int longer = width > height ? width : height;
    korvante::Preparation smooth, shrink, enlarge, deterrace, all;
    smooth.smoothSigma = 2.0;
    shrink.maxSide = longer - 1;
    enlarge.maxSide = longer + 1;
    deterrace.deterrace = true;
    all = shrink;
    all.smoothSigma = 2.0;
    all.deterrace = true;
    all.gamma = 1.5;
    const Case cases[] = {
        {"smooth 2", smooth, false},
        {"resample (shrink)", shrink, false},
        {"resample (enlarge)", enlarge, false},
        {"deterrace", deterrace, false},
        {"shrink+smooth+deterrace+gamma", all, false},
        {"smooth 2, white out", smooth, true},
        {"shrink, white out", shrink, true},
        {"enlarge, white out", enlarge, true},
        {"deterrace, white out", deterrace, true},
    };
    std::printf("%d x %d, best of %d\n", width, height, runs);
    std::printf("%-30s | %7s %7s | %s\n", "case", "wall s", "cpu s", "digest");
    for (const Case& c : cases) {
        if (std::string_view(c.name).find(only) == std::string_view::npos)
            continue;
        double wall = 1e30, cpu = 1e30;
        std::uint64_t h = 0;
        for (int i = 0; i < runs; ++i) {
            const double cpuBefore = cpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            const korvante::Picture out =
                korvante::preparePicture(c.whiteOut ? holed : plain, c.preparation, 100.0, c.whiteOut);
            const double w = secondsSince(start), u = cpuSeconds() - cpuBefore;
            if (w < wall)
                wall = w, cpu = u;
            h = digest(out);
        }
        std::printf("%-30s | %7.2f %7.2f | %016llx\n", c.name, wall, cpu,
                    static_cast<unsigned long long>(h));
    }
    std::printf("peak MB of the process: %.0f\n", peakRssMb());
    return 0;
}
