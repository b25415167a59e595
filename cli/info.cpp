#include "cli/info.h"

#include <cstdio>
#include <string>

#include "image/load_picture.h"
#include "relief/figures.h"
#include "relief/mapping.h"

namespace korvante::cli {

namespace {

std::string fixed(double value, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

const char* yesNo(bool b) { return b ? "true" : "false"; }

}  // namespace

std::string infoText(const Picture& picture, const ReliefSettings& settings)
{
    const Figures f = computeFigures(picture, settings);
    const auto& r = picture.raster;
    std::string text;
    auto line = [&text](const char* name, const std::string& value) {
        text += std::string(name) + ": " + value + "\n";
    };
    line("width", std::to_string(r.width()));
    line("height", std::to_string(r.height()));
    line("pixels", std::to_string(static_cast<std::int64_t>(r.width()) * r.height()));
    line("min_gray", std::to_string(picture.minGray));
    line("max_gray", std::to_string(picture.maxGray));
    line("gray_levels", std::to_string(picture.grayLevelCount));
    line("type", pictureTypeText(picture.type));
    line("edge_dark", yesNo(edgeIsUniform(r, picture.minGray)));
    line("edge_bright", yesNo(edgeIsUniform(r, picture.maxGray)));
    line("surfaces", std::to_string(f.surfaces));
    line("height_3d", fixed(f.height3D, 4));
    line("resolution_xy", f.resolutionXY ? fixed(*f.resolutionXY, 4) : "-");
    line("resolution_z", fixed(f.resolutionZ, 4));
    line("iges_kb", fixed(f.igesKb, 1));
    line("stl_ascii_kb", fixed(f.stlAsciiKb, 1));
    line("stl_binary_kb", fixed(f.stlBinaryKb, 1));
    return text;
}

}  // namespace korvante::cli
