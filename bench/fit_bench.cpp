// The B-spline surface fit as a whole process, ours or OpenCASCADE's
// GeomAPI_PointsToBSplineSurface on the same picture file and tolerance:
//
//   bench_fit_bench ours|occt PICTURE TOLERANCE [THREADS]
//
// The picture becomes the default relief (width 50, depth 3). Prints the
// seconds of the fit alone, the poles (NU x NV), the largest vertical error
// at the pixel centres, measured the same way for both (the surface's Z at
// each pixel's X and Y against the pixel's Z), and the process's peak memory.
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "bench_process.h"
#include "image/load_picture.h"
#include "relief/fit/fit_surface.h"
#include "relief/mapping.h"

namespace {

using korvante::Picture;
using korvante::ReliefSettings;

double pixelZ(const Picture& p, const ReliefSettings& s, int x, int y)
{
    return korvante::sampleToZ(p.raster.at(x, y), p.minGray, p.maxGray,
                               korvante::lowLevelsHigh(p, s), s.dimensions.reliefDepth);
}

// X and Y of a pixel centre in the surface's affine frame.
double pixelX(const Picture& p, const ReliefSettings& s, int x)
{
    return s.dimensions.width * x / (p.raster.width() - 1);
}
double pixelY(const Picture& p, const ReliefSettings& s, int y)
{
    const int h = p.raster.height();
    return s.dimensions.width / p.aspectRatio * (h - 1 - y) / (h - 1);
}

// The largest |Z(surface at the pixel's X, Y) - the pixel's Z|.
double largestError(const Picture& p, const ReliefSettings& s,
                    const std::function<double(double x, double y)>& surfaceZ)
{
    double largest = 0.0;
    for (int y = 0; y < p.raster.height(); ++y)
        for (int x = 0; x < p.raster.width(); ++x)
            largest = std::max(largest,
                               std::abs(surfaceZ(pixelX(p, s, x), pixelY(p, s, y)) - pixelZ(p, s, x, y)));
    return largest;
}

void report(const char* who, double seconds, int nu, int nv, double error, double tolerance)
{
    std::printf("%s seconds %.3f poles %dx%d largest_error %.6g tolerance %g peak_mb %.1f\n", who,
                seconds, nu, nv, error, tolerance, peakRssMb());
}

int ours(const Picture& p, const ReliefSettings& s, double tolerance, int threads)
{
    korvante::fit::FitLimits limits;
    limits.tolerance = tolerance;
    limits.threads = threads;
    const auto start = std::chrono::steady_clock::now();
    const korvante::fit::SurfaceFit fit = korvante::fit::fitSurface(p, s, limits);
    const double seconds = secondsSince(start);
    const double error = largestError(p, s, [&](double x, double y) { return fit.surface.heightAt(x, y); });
    report("ours", seconds, fit.surface.polesU, fit.surface.polesV, error, tolerance);
    std::printf("ours rounds %d reported_error %.6g\n", fit.rounds, fit.errorReached);
    return 0;
}

// The Z grid form: X along the array's first index, Y along its second,
// so rows are taken bottom up.
int occt(const Picture& p, const ReliefSettings& s, double tolerance)
{
    const int w = p.raster.width();
    const int h = p.raster.height();
    TColStd_Array2OfReal z(1, w, 1, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            z(x + 1, h - y) = pixelZ(p, s, x, y);
    const double dx = pixelX(p, s, 1);
    const double dy = pixelY(p, s, h - 2);
    const auto start = std::chrono::steady_clock::now();
    GeomAPI_PointsToBSplineSurface approx(z, 0.0, dx, 0.0, dy, 3, 8, GeomAbs_C2, tolerance);
    const double seconds = secondsSince(start);
    if (!approx.IsDone()) {
        std::printf("occt seconds %.3f failed peak_mb %.1f\n", seconds, peakRssMb());
        return 1;
    }
    const Handle(Geom_BSplineSurface) surface = approx.Surface();
    // The surface's parameters are X and Y themselves; how far its X and Y
    // stray from them is printed too.
    double stray = 0.0;
    const double error = largestError(p, s, [&](double x, double y) {
        const gp_Pnt point = surface->Value(x, y);
        stray = std::max({stray, std::abs(point.X() - x), std::abs(point.Y() - y)});
        return point.Z();
    });
    report("occt", seconds, surface->NbUPoles(), surface->NbVPoles(), error, tolerance);
    std::printf("occt degrees %dx%d xy_stray %.3g\n", surface->UDegree(), surface->VDegree(), stray);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5 || (std::strcmp(argv[1], "ours") != 0 && std::strcmp(argv[1], "occt") != 0)) {
        std::fprintf(stderr, "usage: %s ours|occt PICTURE TOLERANCE [THREADS]\n", argv[0]);
        return 2;
    }
    try {
        const Picture p = korvante::loadPictureFile(argv[2]);
        const ReliefSettings s;
        const double tolerance = std::atof(argv[3]);
        if (std::strcmp(argv[1], "ours") == 0)
            return ours(p, s, tolerance, argc == 5 ? std::atoi(argv[4]) : 0);
        return occt(p, s, tolerance);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
