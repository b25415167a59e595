#pragma once
// One material and thickness range with a light mapping, as the tables of the
// lithophane's light tests give them.
#include "relief/relief_settings.h"

namespace korvante::test {

struct LightCase {
    const char* name;
    LightMapping light;
    double thinnest;
    double thickest;
    double transmittance;
};

inline LithophaneSettings settingsOf(const LightCase& c)
{
    LithophaneSettings s;
    s.light = c.light;
    s.thinnest = c.thinnest;
    s.thickest = c.thickest;
    s.transmittance = c.transmittance;
    return s;
}

}  // namespace korvante::test
