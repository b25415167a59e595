/*
 * Builds the flat faces that close a relief into a solid box, and counts or tests for them without
 * building any; boxFaces and boxFaceCount check the same three conditions (box on, border wider
 * than 0, inner walls needed), so they must stay in step.
 */
#include "relief/box.h"

#include "relief/mapping.h"
#include "relief/pass.h"

namespace korvante {

std::vector<Quad3D> boxFaces(const ReliefSettings& settings, const Picture& picture)
{
    std::vector<Quad3D> faces;
    if (!settings.closedBox)
        return faces;

    const ReliefDimensions& w = settings.dimensions;
    const double B = w.width;
    const double R = w.borderWidth;
    // The picture spans X 0..B and Y 0..Ym, with the border R around it; e.g. B 100, aspect ratio
    // 2 and R 5 give Ym 50, Yt 55 and Xr 105.
    const double Ym = B / picture.aspectRatio;
    const double Yt = Ym + R;
    const double Xr = R + B;
    const bool embossed = settings.embossed;
    // Embossed puts the box top at 0 with the base boxDepth below it; otherwise the top sits at
    // reliefDepth. Za to Zb is the height range the inner walls span.
    const double Ztop = embossed ? 0.0 : w.reliefDepth;
    const double Zbase = embossed ? -w.boxDepth : w.reliefDepth - w.boxDepth;
    const double Za = embossed ? w.reliefDepth : 0.0;
    const double Zb = embossed ? 0.0 : Ztop;

    // At most 13 faces: 5 outer faces, 4 border strips and 4 inner walls.
    faces.reserve(13);
    // base plate and outer walls
    faces.push_back({{-R, -R, Zbase}, {Xr, -R, Zbase}, {-R, Yt, Zbase}, {Xr, Yt, Zbase}});
    faces.push_back({{-R, -R, Ztop}, {-R, -R, Zbase}, {-R, Yt, Ztop}, {-R, Yt, Zbase}});
    faces.push_back({{Xr, Yt, Zbase}, {Xr, -R, Zbase}, {Xr, Yt, Ztop}, {Xr, -R, Ztop}});
    faces.push_back({{Xr, -R, Zbase}, {-R, -R, Zbase}, {Xr, -R, Ztop}, {-R, -R, Ztop}});
    faces.push_back({{-R, Yt, Zbase}, {Xr, Yt, Zbase}, {-R, Yt, Ztop}, {Xr, Yt, Ztop}});
    if (R > 0.0) {
        // border strips: behind, in front, left, right
        faces.push_back({{Xr, Ym, Ztop}, {-R, Ym, Ztop}, {Xr, Yt, Ztop}, {-R, Yt, Ztop}});
        faces.push_back({{-R, -R, Ztop}, {-R, 0.0, Ztop}, {Xr, -R, Ztop}, {Xr, 0.0, Ztop}});
        faces.push_back({{-R, 0.0, Ztop}, {-R, Ym, Ztop}, {0.0, 0.0, Ztop}, {0.0, Ym, Ztop}});
        faces.push_back({{Xr, 0.0, Ztop}, {B, 0.0, Ztop}, {Xr, Ym, Ztop}, {B, Ym, Ztop}});
    }
    if (innerWallsNeeded(settings, picture)) {
        // inner walls at X = 0, X = B, Y = 0, Y = Ym
        faces.push_back({{0.0, 0.0, Za}, {0.0, 0.0, Zb}, {0.0, Ym, Za}, {0.0, Ym, Zb}});
        faces.push_back({{B, Ym, Zb}, {B, 0.0, Zb}, {B, Ym, Za}, {B, 0.0, Za}});
        faces.push_back({{B, 0.0, Zb}, {0.0, 0.0, Zb}, {B, 0.0, Za}, {0.0, 0.0, Za}});
        faces.push_back({{0.0, Ym, Zb}, {B, Ym, Zb}, {0.0, Ym, Za}, {B, Ym, Za}});
    }
    return faces;
}

int boxFaceCount(const ReliefSettings& settings, const Picture& picture)
{
    if (!settings.closedBox)
        return 0;
    int count = 5;
    if (settings.dimensions.borderWidth > 0.0)
        count += 4;
    if (innerWallsNeeded(settings, picture))
        count += 4;
    return count;
}

bool reliefIsSurelyEmpty(const ReliefSettings& settings, const Picture& picture)
{
    // With fewer than two pixel rows or columns there is no cell between samples, so if there are
    // also no box faces, no piece can come out.
    return (picture.raster.width() < 2 || picture.raster.height() < 2) &&
           boxFaceCount(settings, picture) == 0;
}

}  // namespace korvante
