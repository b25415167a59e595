#include "relief/box.h"

#include "relief/mapping.h"
#include "relief/pass.h"

namespace korvante {

std::vector<TQuad3D> BoxFaces(const TReliefSettings& settings, const TPicture& picture)
{
    std::vector<TQuad3D> faces;
    if (!settings.Wuerfel)
        return faces;

    const TWerte& w = settings.Werte;
    const double B = w.Breite;
    const double R = w.Rand;
    const double Ym = B / picture.AspectRatio;
    const double Yt = Ym + R;
    const double Xr = R + B;
    const bool embossed = settings.Erhaben;
    const double Ztop = embossed ? 0.0 : w.Tiefe;
    const double Zbase = embossed ? -w.Gesamttiefe : w.Tiefe - w.Gesamttiefe;
    const double Za = embossed ? w.Tiefe : 0.0;
    const double Zb = embossed ? 0.0 : Ztop;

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
    if (InnerWallsNeeded(settings, picture)) {
        // inner walls at X = 0, X = B, Y = 0, Y = Ym
        faces.push_back({{0.0, 0.0, Za}, {0.0, 0.0, Zb}, {0.0, Ym, Za}, {0.0, Ym, Zb}});
        faces.push_back({{B, Ym, Zb}, {B, 0.0, Zb}, {B, Ym, Za}, {B, 0.0, Za}});
        faces.push_back({{B, 0.0, Zb}, {0.0, 0.0, Zb}, {B, 0.0, Za}, {0.0, 0.0, Za}});
        faces.push_back({{0.0, Ym, Zb}, {B, Ym, Zb}, {0.0, Ym, Za}, {B, Ym, Za}});
    }
    return faces;
}

int BoxFaceCount(const TReliefSettings& settings, const TPicture& picture)
{
    if (!settings.Wuerfel)
        return 0;
    int count = 5;
    if (settings.Werte.Rand > 0.0)
        count += 4;
    if (InnerWallsNeeded(settings, picture))
        count += 4;
    return count;
}

}  // namespace korvante
