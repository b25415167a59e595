/*
 * Turns lithophane settings into the brightness shown for each level and into the plate's greatest
 * contrast.
 */
#include "relief/lithophane/backlit.h"

#include <cmath>

#include "relief/lithophane/light_mapping.h"

namespace korvante {

std::vector<double> backlitByLevel(const LithophaneSettings& settings, std::int32_t levelCount)
{
    // Thickness per level from whichever mapping the settings choose.
    const std::vector<double> thickness = LightMap(settings).byLevel(levelCount);
    // The light itself follows Beer-Lambert whichever mapping chose the
    // thickness.
    LithophaneSettings physical = settings;
    physical.light = LightMapping::True;
    const LightMap light(physical);
    std::vector<double> shown(thickness.size());
    for (std::size_t s = 0; s < thickness.size(); ++s)
        shown[s] = light.brightness(thickness[s]);
    return shown;
}

double backlitContrast(const LithophaneSettings& settings)
{
    // T1 raised to thinnest - thickest, a negative power: T1 0.5 with 0.8 mm to 3.2 mm gives
    // 0.5^-2.4, about 5.3.
    return std::pow(settings.transmittance, settings.thinnest - settings.thickest);
}

}  // namespace korvante
