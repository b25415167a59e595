/*
 * Maps brightness to thickness and back, either linearly in the gray or by Beer-Lambert light
 * through T1^d. The sRGB helpers turn gray into linear light for the second way, and byLevel fixes
 * one thickness per sample level for the plate to look up.
 */
#include "relief/lithophane/light_mapping.h"

#include <algorithm>
#include <cmath>

namespace korvante {

double srgbToLinear(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double linearToSrgb(double linear)
{
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

LightMap::LightMap(const LithophaneSettings& settings)
    : light_(settings.light), thinnest_(settings.thinnest), thickest_(settings.thickest),
      logT1_(std::log(settings.transmittance))
{
}

double LightMap::thickness(double brightness) const
{
    // Linear example: thinnest 0.8, thickest 3.0, g 0.5 gives 3.0 - 0.5 * 2.2 = 1.9.
    const double g = std::clamp(brightness, 0.0, 1.0);
    // The ends are returned as given, so that black meets a frame of the
    // thickest thickness exactly.
    if (g <= 0.0)
        return thickest_;
    if (g >= 1.0 || thickest_ <= thinnest_)
        return thinnest_;
    if (light_ == LightMapping::Linear)
        return thickest_ - g * (thickest_ - thinnest_);
    // The light the thickest and thinnest parts let through; the decoded gray picks a light
    // between them, and log(light) / log T1 turns it back into its thickness.
    const double dark = std::exp(logT1_ * thickest_);
    const double bright = std::exp(logT1_ * thinnest_);
    const double light = dark + srgbToLinear(g) * (bright - dark);
    return std::clamp(std::log(light) / logT1_, thinnest_, thickest_);
}

double LightMap::brightness(double thickness) const
{
    if (thickest_ <= thinnest_)
        return 1.0;
    const double d = std::clamp(thickness, thinnest_, thickest_);
    if (light_ == LightMapping::Linear)
        return (thickest_ - d) / (thickest_ - thinnest_);
    const double dark = std::exp(logT1_ * thickest_);
    const double bright = std::exp(logT1_ * thinnest_);
    const double share = (std::exp(logT1_ * d) - dark) / (bright - dark);
    return std::clamp(linearToSrgb(std::clamp(share, 0.0, 1.0)), 0.0, 1.0);
}

std::vector<double> LightMap::byLevel(std::int32_t levelCount) const
{
    std::vector<double> table(static_cast<std::size_t>(std::max(levelCount, 1)));
    // Levels spread evenly over 0..1, so with 256 levels level s is brightness s / 255; a single
    // level gets brightness 0, the thickest.
    const double top = levelCount > 1 ? static_cast<double>(levelCount - 1) : 1.0;
    for (std::size_t s = 0; s < table.size(); ++s)
        table[s] = thickness(static_cast<double>(s) / top);
    return table;
}

}  // namespace korvante
