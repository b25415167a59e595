#pragma once
// The settings a relief pass reads. A pass takes one TReliefSettings by value
// at its start, so nothing the user changes meanwhile can reach it.
#include <cstdint>

namespace korvante {

// The five numeric settings, with the defaults of the desktop program's fields.
struct TWerte {
    double Rand = 3.0;         // border width of the box, 0..99
    double Breite = 50.0;      // relief width in X, 0.01..10000
    double Tiefe = 3.0;        // relief height span in Z, 0.01..1000
    double Gesamttiefe = 5.0;  // total box depth, 0.01..999
    std::int32_t Stellen = 4;  // decimals written by STL ASCII and IGES, 0..9
};

// Value ranges shared by the desktop fields and the command-line options.
struct TWerteRange {
    double Min;
    double Max;
};
inline constexpr TWerteRange kRandRange{0.0, 99.0};
inline constexpr TWerteRange kBreiteRange{0.01, 10000.0};
inline constexpr TWerteRange kTiefeRange{0.01, 1000.0};
inline constexpr TWerteRange kGesamttiefeRange{0.01, 999.0};
inline constexpr int kStellenMin = 0;
inline constexpr int kStellenMax = 9;

// Everything else the pass reads from the desktop program's switches.
struct TReliefSettings {
    TWerte Werte;
    bool Wuerfel = true;       // "Cube": close the relief into a box
    bool Erhaben = false;      // "Embossed": box top at Z = 0, relief above it
    bool Transparent = false;  // "Ignore white pixel": cells with a white corner are left out
    bool Optimieren = false;   // "Optimisation": merge flat runs of a row
    bool SchwarzDick = true;   // dark pixels high; false means dark pixels low
    int UnitIndex = 0;         // 0 "mm", 1 "inch"
};

// When the box is recessed, a total depth below the relief depth would put the
// base above the relief; the desktop program raises it to the depth.
inline void KeepTotalDepthAtLeastDepth(TReliefSettings& s)
{
    if (!s.Erhaben && s.Werte.Gesamttiefe < s.Werte.Tiefe)
        s.Werte.Gesamttiefe = s.Werte.Tiefe;
}

}  // namespace korvante
