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

// The same photo-like picture in 16 bits and, each sample's high byte, in 8
// bits, both as gray PNGs: "bench-WxH-16.png" and "bench-WxH-8.png". The
// shading is smooth at 16 bits and the grain fine, so the low byte is busy.
inline void makeWidePngs(const std::filesystem::path& folder, int width, int height)
{
    QImage wide(width, height, QImage::Format_Grayscale16);
    QImage narrow(width, height, QImage::Format_Grayscale8);
    std::mt19937 random(static_cast<unsigned>(width * 37 + height));
    std::uniform_int_distribution<int> grain(-3000, 3000);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint16*>(wide.scanLine(y));
        uchar* row8 = narrow.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double shade = 30000.0 + 18000.0 * std::sin(x / 90.0) * std::cos(y / 130.0) +
                                 10000.0 * ((x / 250 + y / 250) % 2);
            const auto v = static_cast<quint16>(std::clamp(shade + grain(random), 0.0, 65535.0));
            row[x] = v;
            row8[x] = static_cast<uchar>(v >> 8);
        }
    }
    const std::string stem = "bench-" + std::to_string(width) + "x" + std::to_string(height);
    for (const auto& [image, name] : {std::pair{&wide, stem + "-16.png"}, std::pair{&narrow, stem + "-8.png"}})
        if (!image->save(QString::fromStdString((folder / name).string()), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            std::exit(1);
        }
}
