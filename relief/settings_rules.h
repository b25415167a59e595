#pragma once
// The rules between the fields of ReliefSettings, kept in one place: both
// front ends hand the user's choices to normaliseSettings and show the notes
// it returns, so neither repeats a rule, and every builder of a model reads
// settings that already obey them.
#include <string>
#include <vector>

#include "relief/relief_settings.h"

// lupdate finds the texts marked with it; the core itself needs no Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace korvante {

// The largest error a simplified top may be given, the relief depth's own
// range: no pixel centre can be farther than the relief depth from any top.
inline constexpr ValueRange kMaxErrorRange{0.0, kReliefDepthRange.max};

// Why normaliseSettings changed a field. Each has an English text with the
// changed value as %1 (settingsNoteText); front ends word it in their own
// language by the id.
enum class SettingsNoteId {
    // A recessed box's total depth below the relief depth would put the
    // base above the relief: it is raised to the depth.
    TotalDepthRaised,
    // No pixel centre can lie farther than the relief depth from the top.
    MaxErrorLowered,
    // Only the watertight solid has a top to simplify.
    SimplifyNeedsSolid,
    // In a solid the optimisation merges exactly planar areas of its top
    // (a largest error of 0) instead of flat runs of a row.
    OptimisationMergesSolidExactly,
    // A bound on the error takes the place of the optimisation.
    OptimisationReplacedBySimplify,
    // A lithophane's thickest part cannot be thinner than its thinnest.
    ThickestRaised,
    // A frame between the thinnest and the thickest part would cross the
    // picture's edge; it stands as thick as the thickest instead.
    FrameThicknessRaised,
    // A lithophane is simplified by its own largest error only: the relief's
    // simplification or a triangle budget leaves every pixel's thickness.
    LithophaneNotSimplified,
    // Beside a lithophane's largest error its triangle budget is dropped.
    LithophaneNoTriangleBudget,
};

struct SettingsNote {
    SettingsNoteId id;
    double value = 0.0;  // the value the field got, where it has one
};

struct NormalisedSettings {
    ReliefSettings settings;
    std::vector<SettingsNote> notes;  // in the order the rules ran
};

// Applies every rule; settings that already obey them come back unchanged
// and without notes, so normalising twice changes nothing.
NormalisedSettings normaliseSettings(const ReliefSettings& chosen);

// Which of the user's choices take effect beside the others. A front end
// greys out the rest but keeps them, so they come back as they were when the
// choice they wait for is made again.
struct ChoicesInEffect {
    bool simplify = true;       // only the watertight solid has a top to simplify
    bool maxError = true;       // the bound of a simplified top
    bool mergeFlatRuns = true;  // a bound on the error takes its place
};

ChoicesInEffect choicesInEffect(const ReliefSettings& chosen);

// The settings a save in a format that holds only meshes (3MF, OBJ) builds
// from: the watertight solid, with the rules applied again.
ReliefSettings settingsForMeshOnlyFormat(const ReliefSettings& settings);

// "the total depth is raised to %1, the relief depth": English, with %1 the
// note's value, for korvante-cli and as the key of the window's translation
// (context "korvante::SettingsNote").
const char* settingsNoteText(SettingsNoteId id);

// Whether a note tells of a field the user set that now has another value,
// rather than of how a combination is read.
bool noteChangesAValue(SettingsNoteId id);

// "mm" or "inch": the unit as the command line and the status lines name it.
const char* unitName(LengthUnit unit);

// The unit stored as an index (0 mm, 1 inch); anything else is mm.
LengthUnit unitFromIndex(int index);
int unitIndex(LengthUnit unit);

}  // namespace korvante
