// Writes the benchmarks' generated picture of a given size as a BMP, for
// scripts that time korvante-cli itself, and prints its path; with png16,
// a 16-bit picture and its 8-bit twin as PNGs instead (see makeWidePngs).
//
//   bench_make_picture FOLDER WIDTH HEIGHT [png16]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_picture.h"

int main(int argc, char** argv)
{
    const bool wide = argc == 5 && std::string(argv[4]) == "png16";
    if (argc != 4 && !wide) {
        std::fprintf(stderr, "usage: %s FOLDER WIDTH HEIGHT [png16]\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    if (width < 2 || height < 2) {
        std::fprintf(stderr, "%s: the picture needs at least 2x2 pixels\n", argv[0]);
        return 2;
    }
    if (wide) {
        makeWidePngs(argv[1], width, height);
        return 0;
    }
    std::printf("%s\n", makePicture(argv[1], width, height).c_str());
    return 0;
}
