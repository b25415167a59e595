#pragma once
// The generated picture the benchmarks convert.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "bench_folder.h"

// A photo-like gray picture: broad shading, edges and grain, so that almost
// every facet has a normal of its own.
inline std::string makePicture(const std::filesystem::path& folder, int width, int height)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    std::mt19937 random(static_cast<unsigned>(width * 31 + height));
    std::uniform_int_distribution<int> grain(-12, 12);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double shade = 120.0 + 70.0 * std::sin(x / 90.0) * std::cos(y / 130.0) +
                                 40.0 * ((x / 250 + y / 250) % 2);
            row[x] = static_cast<uchar>(std::clamp(shade + grain(random), 0.0, 255.0));
        }
    }
    const std::string path =
        (folder / ("bench-" + std::to_string(width) + "x" + std::to_string(height) + ".bmp"))
            .string();
    if (!image.save(QString::fromStdString(path), "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    return path;
}

