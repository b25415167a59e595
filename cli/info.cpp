#include "cli/info.h"

#include <cstdio>
#include <string>

#include "image/load_picture.h"
#include "relief/figures.h"
#include "relief/mapping.h"

namespace korvante::cli {

namespace {

std::string Fixed(double value, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

const char* YesNo(bool b) { return b ? "true" : "false"; }

}  // namespace

std::string InfoText(const TPicture& picture, const TReliefSettings& settings)
{
    const TFigures f = ComputeFigures(picture, settings);
    const auto& r = picture.Raster;
    std::string text;
    auto line = [&text](const char* name, const std::string& value) {
        text += std::string(name) + ": " + value + "\n";
    };
    line("width", std::to_string(r.Width()));
    line("height", std::to_string(r.Height()));
    line("pixels", std::to_string(static_cast<std::int64_t>(r.Width()) * r.Height()));
    line("min_gray", std::to_string(picture.MinGray));
    line("max_gray", std::to_string(picture.MaxGray));
    line("gray_levels", std::to_string(picture.GrayLevelCount));
    line("type", PictureTypeText(picture.Type));
    line("edge_dark", YesNo(EdgeIsUniform(r, picture.MinGray)));
    line("edge_bright", YesNo(EdgeIsUniform(r, picture.MaxGray)));
    line("surfaces", std::to_string(f.Surfaces));
    line("height_3d", Fixed(f.Height3D, 4));
    line("resolution_xy", f.ResolutionXY ? Fixed(*f.ResolutionXY, 4) : "-");
    line("resolution_z", Fixed(f.ResolutionZ, 4));
    line("iges_kb", Fixed(f.IgesKb, 1));
    line("stl_ascii_kb", Fixed(f.StlAsciiKb, 1));
    line("stl_binary_kb", Fixed(f.StlBinaryKb, 1));
    return text;
}

}  // namespace korvante::cli
