/*
 * Turns the settings a user chose into the ones a pass may use, and explains each change.
 * normaliseSettings works on a copy, applies the rules between fields in a fixed order and records
 * a note with the value that fills the note text's %1; a lithophane gets its own rules and returns
 * early. settingsForMeshOnlyFormat runs it twice around forcing the solid on. The note texts are
 * only marked for translation here, so front ends translate them in the "korvante::SettingsNote"
 * context.
 */
#include "relief/settings_rules.h"

#include <algorithm>
#include <cmath>

namespace korvante {

namespace {

// The value defaults to 0 for notes whose text has no %1.
void note(NormalisedSettings& n, SettingsNoteId id, double value = 0.0) { n.notes.push_back({id, value}); }

}  // namespace

NormalisedSettings normaliseSettings(const ReliefSettings& chosen)
{
    // The result starts as a copy with no notes; s and d refer into it, so every change lands in
    // the returned settings.
    NormalisedSettings n{chosen, {}};
    ReliefSettings& s = n.settings;
    ReliefDimensions& d = s.dimensions;
    if (s.shape == ModelShape::Lithophane) {
        // The box and the solid are the relief's; a lithophane reads neither.
        LithophaneSettings& l = s.lithophane;
        // Runs first, so the frame test below compares against the raised thickest.
        if (l.thickest < l.thinnest) {
            l.thickest = l.thinnest;
            note(n, SettingsNoteId::ThickestRaised, l.thickest);
        }
        // Only a thickness strictly between the two is raised: with thinnest 0.8 and thickest 3.0,
        // a frame of 2.0 becomes 3.0, while 0.8 or 3.0 stays as it is.
        if (l.frameThickness && *l.frameThickness > l.thinnest && *l.frameThickness < l.thickest) {
            l.frameThickness = l.thickest;
            note(n, SettingsNoteId::FrameThicknessRaised, l.thickest);
        }
        // A negative, NaN or infinite error becomes 0 without a note and stays set.
        if (l.maxError && !(std::isfinite(*l.maxError) && *l.maxError >= 0.0))
            l.maxError = 0.0;
        // The relief's simplification (left on in the window, or a budget) is
        // not the plate's: its own largest error alone simplifies it. A bent
        // plate is meshed a column at a time, and a budget spent tile by
        // tile would be no budget for the whole.
        if (s.simplify) {
            // Read before maxTriangles is cleared, so the note can still tell whether a budget was
            // given.
            const bool budget = s.maxTriangles > 0;
            s.simplify = false;
            s.maxTriangles = 0;
            // With no lithophane error the plate is not simplified; with an error and a budget the
            // budget is dropped; with an error and no budget no note is needed.
            if (!l.maxError)
                note(n, SettingsNoteId::LithophaneNotSimplified);
            else if (budget)
                note(n, SettingsNoteId::LithophaneNoTriangleBudget);
        }
        return n;
    }
    // An embossed box is exempt. Relief depth 3 and total depth 2 give a total depth of 3.
    if (!s.embossed && d.boxDepth < d.reliefDepth) {
        d.boxDepth = d.reliefDepth;
        note(n, SettingsNoteId::TotalDepthRaised, d.boxDepth);
    }
    // An invalid error becomes 0 silently; relief depth 3 and error 5 give 3, noted only when the
    // simplified solid is in use.
    if (!std::isfinite(s.maxError) || s.maxError < 0.0) {
        s.maxError = 0.0;
    } else if (s.maxError > d.reliefDepth) {
        s.maxError = d.reliefDepth;
        if (s.simplify && s.watertight)
            note(n, SettingsNoteId::MaxErrorLowered, s.maxError);
    }
    // Comes before the merge rule, so that rule only meets simplify alongside the solid.
    if (s.simplify && !s.watertight) {
        s.simplify = false;
        s.maxTriangles = 0;
        note(n, SettingsNoteId::SimplifyNeedsSolid);
    }
    // With the solid, merging flat runs becomes simplification: one the user already chose keeps
    // its error and budget, otherwise an exact one with error 0 and no budget is switched on.
    if (s.watertight && s.mergeFlatRuns) {
        s.mergeFlatRuns = false;
        if (s.simplify) {
            note(n, SettingsNoteId::OptimisationReplacedBySimplify);
        } else {
            s.simplify = true;
            s.maxError = 0.0;
            s.maxTriangles = 0;
            note(n, SettingsNoteId::OptimisationMergesSolidExactly);
        }
    }
    return n;
}

ChoicesInEffect choicesInEffect(const ReliefSettings& chosen)
{
    // The third flag is true exactly when the solid is not simplified.
    const bool simplifiedSolid = chosen.watertight && chosen.simplify;
    return {chosen.watertight, simplifiedSolid, !simplifiedSolid};
}

ReliefSettings settingsForMeshOnlyFormat(const ReliefSettings& settings)
{
    // Simplify is read as the user left it first: without the solid it is
    // off, and a format's own need of the solid does not turn it on.
    ReliefSettings s = normaliseSettings(settings).settings;
    // The second pass applies the solid's rules, such as turning merged flat runs into exact
    // simplification.
    s.watertight = true;
    return normaliseSettings(s).settings;
}

const char* settingsNoteText(SettingsNoteId id)
{
    switch (id) {
    case SettingsNoteId::TotalDepthRaised:
        return QT_TRANSLATE_NOOP("korvante::SettingsNote",
                                 "the total depth is raised to %1, the relief depth, so that the "
                                 "base stays below the relief");
    case SettingsNoteId::MaxErrorLowered:
        return QT_TRANSLATE_NOOP("korvante::SettingsNote",
                                 "the largest error is lowered to %1, the relief depth: no pixel "
                                 "centre can lie farther from the top");
    case SettingsNoteId::SimplifyNeedsSolid:
        return QT_TRANSLATE_NOOP("korvante::SettingsNote",
                                 "simplify applies to the watertight solid only; without it the "
                                 "relief is not simplified");
    case SettingsNoteId::OptimisationMergesSolidExactly:
        return QT_TRANSLATE_NOOP("korvante::SettingsNote",
                                 "with the watertight solid the optimisation merges exactly planar "
                                 "areas of its top (a largest error of 0)");
    case SettingsNoteId::OptimisationReplacedBySimplify:
        return QT_TRANSLATE_NOOP("korvante::SettingsNote",
                                 "a largest error takes the place of the optimisation");
    case SettingsNoteId::ThickestRaised:
        return QT_TRANSLATE_NOOP("korvante::SettingsNote",
                                 "the thickest thickness is raised to %1, the thinnest");
    case SettingsNoteId::FrameThicknessRaised:
        return QT_TRANSLATE_NOOP("korvante::SettingsNote",
                                 "the frame thickness is raised to %1, the thickest: a frame "
                                 "between the thinnest and the thickest would cross the "
                                 "picture's edge");
    case SettingsNoteId::LithophaneNotSimplified:
        return QT_TRANSLATE_NOOP("korvante::SettingsNote",
                                 "a lithophane keeps the thickness of every pixel unless a largest "
                                 "error is given for it; the triangle budget does not apply to it");
    case SettingsNoteId::LithophaneNoTriangleBudget:
        return QT_TRANSLATE_NOOP("korvante::SettingsNote",
                                 "a lithophane takes no triangle budget; it is simplified by the "
                                 "largest error alone");
    }
    // Reached only for a value outside the enum.
    return "";
}

// False only for the two notes about the optimisation.
bool noteChangesAValue(SettingsNoteId id)
{
    return id == SettingsNoteId::TotalDepthRaised || id == SettingsNoteId::MaxErrorLowered ||
           id == SettingsNoteId::SimplifyNeedsSolid || id == SettingsNoteId::ThickestRaised ||
           id == SettingsNoteId::FrameThicknessRaised || id == SettingsNoteId::LithophaneNotSimplified ||
           id == SettingsNoteId::LithophaneNoTriangleBudget;
}

const char* unitName(LengthUnit unit) { return unit == LengthUnit::Inch ? "inch" : "mm"; }

// Index 1 is inch; any other index is millimetre. unitIndex maps back.
LengthUnit unitFromIndex(int index) { return index == 1 ? LengthUnit::Inch : LengthUnit::Millimetre; }

int unitIndex(LengthUnit unit) { return unit == LengthUnit::Inch ? 1 : 0; }

}  // namespace korvante
