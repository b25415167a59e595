// Writes the benchmarks' generated picture of a given size as a BMP, for
// scripts that time korvante-cli itself, and prints its path.
//
//   bench_make_picture FOLDER WIDTH HEIGHT
#include <cstdio>
#include <cstdlib>

#include "bench_picture.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FOLDER WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    if (width < 2 || height < 2) {
        std::fprintf(stderr, "%s: the picture needs at least 2x2 pixels\n", argv[0]);
        return 2;
    }
    std::printf("%s\n", makePicture(argv[1], width, height).c_str());
    return 0;
}
