#pragma once
// Every name under which the desktop program keeps a value in the per-user
// settings store. Existing users' stored settings use these names: none of
// them may change.
#include <QLatin1String>
#include <QString>

namespace korvante::settings_keys {

// The store itself: organisation and application.
inline constexpr QLatin1String kOrganisation("Amek Tobrin");  // must not change: names the store
inline constexpr QLatin1String kApplication("KORVANTE");      // must not change: names the store

inline constexpr QLatin1String kClosedBox("Wuerfel");       // must not change: stored by existing users
inline constexpr QLatin1String kEmbossed("Erhaben");        // must not change: stored by existing users
inline constexpr QLatin1String kMergeFlatRuns("Optimiert"); // must not change: stored by existing users
inline constexpr QLatin1String kDarkIsHigh("SchwarzDick");  // must not change: stored by existing users
inline constexpr QLatin1String kDecimals("Stellen");        // must not change: stored by existing users
inline constexpr QLatin1String kReliefDepth("Tiefe");       // must not change: stored by existing users
inline constexpr QLatin1String kBoxDepth("Gesamttiefe");    // must not change: stored by existing users
inline constexpr QLatin1String kWidth("Breite");            // must not change: stored by existing users
inline constexpr QLatin1String kBorderWidth("Rand");        // must not change: stored by existing users
inline constexpr QLatin1String kIgnoreWhite("Transparent"); // must not change: stored by existing users
inline constexpr QLatin1String kUnit("Einheit");            // must not change: stored by existing users
// The save dialog's filter as a number by its row; read only while
// kSaveFormat is missing, since rows move when formats are added.
inline constexpr QLatin1String kSaveFilter("Typ3D");        // must not change: stored by existing users
// The save dialog's filter by the format's command-line name.
inline constexpr QLatin1String kSaveFormat("Format3D");     // must not change once released
inline constexpr QLatin1String kWatertight("Wasserdicht");  // must not change once released
inline constexpr QLatin1String kSimplify("Vereinfacht");    // must not change once released
inline constexpr QLatin1String kMaxError("MaxFehler");      // must not change once released
// The preparation of the picture; a store without them prepares nothing.
inline constexpr QLatin1String kPitch("Rasterabstand");      // must not change once released
inline constexpr QLatin1String kMaxSide("MaxSeite");         // must not change once released
inline constexpr QLatin1String kSmooth("Glaetten");          // must not change once released
inline constexpr QLatin1String kDeterrace("Entstufen");      // must not change once released
inline constexpr QLatin1String kBlackPoint("Schwarzpunkt");  // must not change once released
inline constexpr QLatin1String kWhitePoint("Weisspunkt");    // must not change once released
inline constexpr QLatin1String kGamma("Gamma");              // must not change once released
inline constexpr QLatin1String kInvert("Invertieren");       // must not change once released
// The lithophane: whether one is made instead of the relief, and its plate.
inline constexpr QLatin1String kLithophane("Lithophanie");                // must not change once released
inline constexpr QLatin1String kPlateForm("LithoForm");                   // must not change once released
inline constexpr QLatin1String kArcAngle("LithoWinkel");                  // must not change once released
inline constexpr QLatin1String kPictureInside("LithoInnen");              // must not change once released
inline constexpr QLatin1String kThinnest("LithoDuennste");                // must not change once released
inline constexpr QLatin1String kThickest("LithoDickste");                 // must not change once released
inline constexpr QLatin1String kLightMapping("LithoLicht");               // must not change once released
inline constexpr QLatin1String kTransmittance("LithoDurchlass");          // must not change once released
inline constexpr QLatin1String kFrameWidth("LithoRahmen");                // must not change once released
// 0: the frame as thick as the thickest part of the picture.
inline constexpr QLatin1String kFrameThickness("LithoRahmenDicke");       // must not change once released
// 0: the bands as high as the frame is wide.
inline constexpr QLatin1String kBandHeight("LithoBand");                  // must not change once released
inline constexpr QLatin1String kCornerRadius("LithoEcken");               // must not change once released
inline constexpr QLatin1String kStand("LithoStaender");                   // must not change once released
inline constexpr QLatin1String kHanger("LithoAufhaenger");                // must not change once released
// Below 0: not simplified.
inline constexpr QLatin1String kPlateMaxError("LithoMaxFehler");          // must not change once released

inline constexpr QLatin1String kWindowWidth("FensterBreite");  // must not change: stored by existing users
inline constexpr QLatin1String kWindowHeight("FensterHoehe");  // must not change: stored by existing users
inline constexpr QLatin1String kWindowTop("FensterOben");      // must not change: stored by existing users
inline constexpr QLatin1String kWindowLeft("FensterLinks");    // must not change: stored by existing users
inline constexpr QLatin1String kWindowMaximised("FensterMax"); // must not change: stored by existing users

// The preview window's check boxes "Solid", "Simulate transparency" and
// "Perspective".
inline constexpr QLatin1String kPreviewSolid("VorschauSolid");              // must not change once released
inline constexpr QLatin1String kPreviewTransparency("VorschauTransparenz"); // must not change once released
inline constexpr QLatin1String kPreviewPerspective("VorschauPerspektive");  // must not change once released

// The folder the open dialog starts in: that of the last opened picture.
inline constexpr QLatin1String kOpenFolder("BildOrdner");  // must not change once released

// Recent pictures are "Datei0" (the oldest) upwards; must not change: stored
// by existing users.
inline constexpr QLatin1String kRecentFilePrefix("Datei");
inline QString recentFile(int slot) { return kRecentFilePrefix + QString::number(slot); }

}  // namespace korvante::settings_keys
