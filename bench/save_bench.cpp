// The window's save next to the command line's, in one process and run: the
// same picture, settings and format written once by exportRelief alone (what
// korvante-cli does after reading the picture) and once through SaveCommand,
// the pass runner and a shown progress dialog (what "Calculate & save" does
// after its file chooser). Medians of several runs; run it when the machine
// is quiet:
//   QT_QPA_PLATFORM=offscreen bench_save_bench [runs] [progress interval ms]
// The interval 0 shows every row, as the window did when every row reached
// the dialog through the event loop.
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/relief_document.h"
#include "app/save_command.h"
#include "dialogs/pass_runner.h"
#include "dialogs/progress_dialog.h"
#include "writers/export.h"

namespace fs = std::filesystem;
using namespace korvante;

namespace {

// A photo-like picture: broad shading and grain, so that nearly every facet
// has a normal of its own.
std::shared_ptr<const Picture> photoLike(int width, int height)
{
    auto p = std::make_shared<Picture>();
    p->raster = HeightRaster(width, height);
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const double shade = 120.0 + 70.0 * std::sin(x / 90.0) * std::cos(y / 130.0) +
                                 static_cast<int>((seed >> 16) % 25) - 12;
            p->raster.set(x, y, static_cast<std::uint8_t>(std::clamp(shade, 0.0, 255.0)));
        }
    p->fileName = "bench.bmp";
    p->aspectRatio = double(width) / height;
    p->minGray = 0;
    p->maxGray = 255;
    p->grayLevelCount = 256;
    return p;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double seconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::chrono::milliseconds interval(
        argc > 2 ? std::atoi(argv[2]) : int(PassRunner::kDefaultProgressInterval.count()));

    const fs::path target = fs::temp_directory_path() / "korvante-save-bench.stl";
    PassRunner runner;
    runner.setProgressInterval(interval);
    ProgressDialog dialog;

    struct Case {
        const char* name;
        int width, height;
        FormatId format;
        int decimals;
    };
    for (const Case& c : {Case{"STL binary", 3000, 2000, FormatId::StlBinary, 4},
                          Case{"STL ASCII 9", 1000, 1000, FormatId::StlAscii, 9},
                          Case{"IGES", 1000, 1000, FormatId::Iges, 4}}) {
        DocumentSnapshot snapshot;
        snapshot.picture = photoLike(c.width, c.height);
        snapshot.settings.dimensions.decimals = c.decimals;
        const ExportRequest request{c.format, target.string(), "/tmp/bench.bmp"};
        std::vector<double> plain, window;
        // The old file goes before each run, untimed: freeing it is no part
        // of either save. The order alternates, so neither always comes first.
        auto plainRun = [&] {
            fs::remove(target);
            plain.push_back(seconds(
                [&] { exportRelief(*snapshot.picture, snapshot.settings, request); }));
        };
        auto windowRun = [&] {
            fs::remove(target);
            window.push_back(
                seconds([&] { SaveCommand(runner, dialog).run(snapshot, request); }));
        };
        for (int i = 0; i < runs; ++i) {
            if (i % 2 == 0) {
                plainRun();
                windowRun();
            } else {
                windowRun();
                plainRun();
            }
        }
        const double bytes = double(fs::file_size(target));
        std::printf("%-12s %4dx%-4d %7.1f MB | exportRelief %6.3f s | window's save %6.3f s | "
                    "ratio %.2f (medians of %d, progress every %lld ms)\n",
                    c.name, c.width, c.height, bytes / 1e6, median(plain), median(window),
                    median(window) / median(plain), runs, static_cast<long long>(interval.count()));
        std::fflush(stdout);
    }
    fs::remove(target);
    return 0;
}
