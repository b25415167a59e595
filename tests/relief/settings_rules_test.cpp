/*
 * Checks the settings rules of the relief. normaliseSettings turns a chosen ReliefSettings into
 * the one builders read and adds a note for each change. settingsForMeshOnlyFormat,
 * choicesInEffect (which choices the window greys out) and the unit helpers are checked too. Every
 * rule case starts from default-constructed settings, so a case that leaves a field alone relies
 * on its default. Each normalised result is fed back in to show the rules settle at once, and the
 * choicesInEffect tests tie what is greyed out to what normaliseSettings ignores.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "relief/settings_rules.h"

using namespace korvante;

namespace {

// One rule case: choose edits default settings into the user's choice. The expected result is that
// choice with expectedChange applied, so a case spells out only the fields the rules alter. notes
// lists the note ids expected, in order.
struct RuleCase {
    std::string name;
    std::function<void(ReliefSettings&)> choose;
    std::function<void(ReliefSettings&)> expectedChange;  // applied to the choice
    std::vector<SettingsNoteId> notes;
};

// An empty expectedChange with no notes means the choice already obeys the rules and must come
// back unchanged and silent; the first case shows that the defaults alone are such a choice.
const std::vector<RuleCase> kCases = {
    {"defaults obey every rule", [](ReliefSettings&) {}, [](ReliefSettings&) {}, {}},
    {"recessed box below the relief is raised",
     [](ReliefSettings& s) { s.dimensions.reliefDepth = 8.0; s.dimensions.boxDepth = 4.0; },
     [](ReliefSettings& s) { s.dimensions.boxDepth = 8.0; }, {SettingsNoteId::TotalDepthRaised}},
    {"embossed box keeps its depth",
     [](ReliefSettings& s) { s.embossed = true; s.dimensions.reliefDepth = 8.0; s.dimensions.boxDepth = 4.0; },
     [](ReliefSettings&) {}, {}},
    {"simplify without the solid is off",
     [](ReliefSettings& s) { s.simplify = true; s.maxError = 0.1; s.maxTriangles = 500; },
     [](ReliefSettings& s) { s.simplify = false; s.maxTriangles = 0; },
     {SettingsNoteId::SimplifyNeedsSolid}},
    {"a simplified solid keeps its bound and budget",
     [](ReliefSettings& s) { s.watertight = true; s.simplify = true; s.maxError = 0.1; s.maxTriangles = 500; },
     [](ReliefSettings&) {}, {}},
    {"the error is at most the relief depth",
     [](ReliefSettings& s) { s.watertight = true; s.simplify = true; s.maxError = 700.0; },
     [](ReliefSettings& s) { s.maxError = s.dimensions.reliefDepth; }, {SettingsNoteId::MaxErrorLowered}},
    {"the optimisation of a solid is exact merging",
     [](ReliefSettings& s) { s.watertight = true; s.mergeFlatRuns = true; s.maxError = 0.2; },
     [](ReliefSettings& s) { s.mergeFlatRuns = false; s.simplify = true; s.maxError = 0.0; },
     {SettingsNoteId::OptimisationMergesSolidExactly}},
    {"a bound replaces the optimisation",
     [](ReliefSettings& s) { s.watertight = true; s.mergeFlatRuns = true; s.simplify = true; s.maxError = 0.2; },
     [](ReliefSettings& s) { s.mergeFlatRuns = false; }, {SettingsNoteId::OptimisationReplacedBySimplify}},
    {"pieces keep flat-run merging",
     [](ReliefSettings& s) { s.mergeFlatRuns = true; }, [](ReliefSettings&) {}, {}},
    {"a lithophane reads none of the relief's rules",
     [](ReliefSettings& s) {
         // With the lithophane shape, relief-only settings such as a box shallower than the
         // relief, or flat-run merging, pass through untouched and raise no note.
         s.shape = ModelShape::Lithophane;
         s.dimensions.reliefDepth = 8.0;
         s.dimensions.boxDepth = 4.0;
         s.mergeFlatRuns = true;
     },
     [](ReliefSettings&) {}, {}},
    {"a lithophane's thickest below its thinnest is raised to it",
     [](ReliefSettings& s) {
         // Thickest below thinnest: thickest takes the thinnest's value, so 1.0 becomes 2.0, with
         // a ThickestRaised note.
         s.shape = ModelShape::Lithophane;
         s.lithophane.thinnest = 2.0;
         s.lithophane.thickest = 1.0;
     },
     [](ReliefSettings& s) { s.lithophane.thickest = 2.0; }, {SettingsNoteId::ThickestRaised}},
    {"a frame between the thinnest and the thickest is raised to the thickest",
     [](ReliefSettings& s) {
         // A frame of 1.5 is taken to lie between the default thinnest and thickest, so it is
         // raised to the thickest; the expected value is read from s rather than written as a
         // number.
         s.shape = ModelShape::Lithophane;
         s.lithophane.frameThickness = 1.5;
     },
     [](ReliefSettings& s) { s.lithophane.frameThickness = s.lithophane.thickest; },
     {SettingsNoteId::FrameThicknessRaised}},
    {"a lithophane is simplified by its own largest error, not the relief's",
     [](ReliefSettings& s) {
         // Both largest errors are set, yet the expected result only clears the relief's simplify
         // flag, and no note is expected.
         s.shape = ModelShape::Lithophane;
         s.watertight = true;
         s.simplify = true;
         s.maxError = 0.05;
         s.lithophane.maxError = 0.05;
     },
     [](ReliefSettings& s) { s.simplify = false; }, {}},
    {"a lithophane drops a triangle budget beside its largest error, and says so",
     [](ReliefSettings& s) {
         // As in the case above, plus a triangle budget of 1000: the budget is cleared to 0 and
         // the LithophaneNoTriangleBudget note appears.
         s.shape = ModelShape::Lithophane;
         s.watertight = true;
         s.simplify = true;
         s.maxError = 0.05;
         s.maxTriangles = 1000;
         s.lithophane.maxError = 0.05;
     },
     [](ReliefSettings& s) {
         s.simplify = false;
         s.maxTriangles = 0;
     },
     {SettingsNoteId::LithophaneNoTriangleBudget}},
    {"a lithophane without its own largest error is not simplified by the relief's, and says so",
     [](ReliefSettings& s) {
         // lithophane.maxError keeps its default here, and the relief's 0.05 is not used in its
         // place: simplify and the budget are cleared with LithophaneNotSimplified.
         s.shape = ModelShape::Lithophane;
         s.watertight = true;
         s.simplify = true;
         s.maxError = 0.05;
         s.maxTriangles = 1000;
     },
     [](ReliefSettings& s) {
         s.simplify = false;
         s.maxTriangles = 0;
     },
     {SettingsNoteId::LithophaneNotSimplified}},
    {"a lithophane's negative largest error is none",
     [](ReliefSettings& s) {
         // A negative lithophane error is clamped to 0.0 without a note.
         s.shape = ModelShape::Lithophane;
         s.lithophane.maxError = -1.0;
     },
     [](ReliefSettings& s) { s.lithophane.maxError = 0.0; }, {}},
    {"a frame as thin as the thinnest stays",
     [](ReliefSettings& s) {
         // A frame equal to the thinnest is not between the two, so it stays; with the next case
         // this brackets the FrameThicknessRaised rule from both sides.
         s.shape = ModelShape::Lithophane;
         s.lithophane.frameThickness = s.lithophane.thinnest;
     },
     [](ReliefSettings&) {}, {}},
    {"a frame above the thickest stays",
     [](ReliefSettings& s) {
         s.shape = ModelShape::Lithophane;
         s.lithophane.frameThickness = 7.0;
     },
     [](ReliefSettings&) {}, {}},
};

// Compares field by field with exact == on doubles, so a rule that moved a value by rounding would
// fail. Only the fields listed here take part.
bool sameSettings(const ReliefSettings& a, const ReliefSettings& b)
{
    const ReliefDimensions& d = a.dimensions;
    const ReliefDimensions& e = b.dimensions;
    return a.shape == b.shape && d.borderWidth == e.borderWidth && d.width == e.width &&
           d.reliefDepth == e.reliefDepth && d.boxDepth == e.boxDepth && d.decimals == e.decimals &&
           a.closedBox == b.closedBox && a.embossed == b.embossed && a.ignoreWhite == b.ignoreWhite &&
           a.mergeFlatRuns == b.mergeFlatRuns && a.darkIsHigh == b.darkIsHigh &&
           a.watertight == b.watertight && a.unit == b.unit && a.simplify == b.simplify &&
           a.maxError == b.maxError && a.maxTriangles == b.maxTriangles &&
           a.lithophane.thinnest == b.lithophane.thinnest &&
           a.lithophane.thickest == b.lithophane.thickest &&
           a.lithophane.frameThickness == b.lithophane.frameThickness &&
           a.lithophane.frameWidth == b.lithophane.frameWidth && a.lithophane.form == b.lithophane.form &&
           a.lithophane.maxError == b.lithophane.maxError;
}

// Reduces notes to their ids in order, so comparing with RuleCase::notes checks count, order and
// repeats, but not the values the notes carry.
std::vector<SettingsNoteId> ids(const std::vector<SettingsNote>& notes)
{
    std::vector<SettingsNoteId> list;
    for (const SettingsNote& n : notes)
        list.push_back(n.id);
    return list;
}

}  // namespace

TEST(NormaliseSettings, EachRuleChangesOnlyItsFieldsAndSaysWhy)
{
    // SCOPED_TRACE tags each failure with the case's name, since all cases run inside one test.
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ReliefSettings chosen;
        c.choose(chosen);
        // Copy before applying the change, so expected differs from chosen only in the fields
        // expectedChange touches.
        ReliefSettings expected = chosen;
        c.expectedChange(expected);
        const NormalisedSettings n = normaliseSettings(chosen);
        EXPECT_TRUE(sameSettings(n.settings, expected));
        EXPECT_EQ(ids(n.notes), c.notes);
        // Each note must have text to show; an empty string would mean an id without a message.
        for (const SettingsNote& note : n.notes)
            EXPECT_NE(std::string(settingsNoteText(note.id)), "");
        // Settings that obey the rules come back as they are, without a note.
        const NormalisedSettings again = normaliseSettings(n.settings);
        // Normalising a normalised result must change nothing and add no notes, so no rule fires
        // twice or undoes another.
        EXPECT_TRUE(sameSettings(again.settings, n.settings));
        EXPECT_TRUE(again.notes.empty());
    }
}

TEST(NormaliseSettings, ANoteWithAValueCarriesTheValueTheFieldGot)
{
    // A box of 2.0 under a relief of 6.5 triggers TotalDepthRaised. Its note carries the box depth
    // the field got, 6.5, and its text holds a %1 placeholder for that value.
    ReliefSettings s;
    s.dimensions.reliefDepth = 6.5;
    s.dimensions.boxDepth = 2.0;
    const NormalisedSettings n = normaliseSettings(s);
    ASSERT_EQ(n.notes.size(), 1u);
    EXPECT_EQ(n.notes[0].value, 6.5);
    EXPECT_NE(std::string(settingsNoteText(n.notes[0].id)).find("%1"), std::string::npos);
}

TEST(NormaliseSettings, AFormatOfMeshesOnlyMakesTheSolidWithoutTurningSimplifyOn)
{
    // With the solid off by default, the format turns watertight on yet keeps simplify off, even
    // though it was checked.
    ReliefSettings s;
    s.simplify = true;  // left checked while the solid is off
    s.maxError = 0.3;
    ReliefSettings solid = settingsForMeshOnlyFormat(s);
    EXPECT_TRUE(solid.watertight);
    EXPECT_FALSE(solid.simplify);

    // With merging chosen instead, the format replaces flat-run merging by simplification with a
    // bound of 0.0, matching the optimisation rule of the case table.
    s.simplify = false;
    s.mergeFlatRuns = true;
    solid = settingsForMeshOnlyFormat(s);
    EXPECT_TRUE(solid.watertight);
    EXPECT_TRUE(solid.simplify);
    EXPECT_EQ(solid.maxError, 0.0);
    EXPECT_FALSE(solid.mergeFlatRuns);
}

// The choices the window greys out: simplify and its bound wait for the
// solid, and a bound takes the optimisation's place.
TEST(ChoicesInEffect, FollowTheSolidAndItsSimplification)
{
    // One row: the two inputs and the three in-effect flags expected. Each row runs with merging
    // off and on, showing that merging never changes which choices are in effect.
    struct Case {
        bool watertight, simplify;
        bool simplifyInEffect, maxErrorInEffect, mergeInEffect;
    };
    // Simplify counts only with the solid, and the bound only when the solid is simplified.
    // Merging is greyed out only then, since a bound takes its place.
    const Case cases[] = {
        {false, false, false, false, true},
        {false, true, false, false, true},
        {true, false, true, false, true},
        {true, true, true, true, false},
    };
    for (const Case& c : cases) {
        for (const bool merge : {false, true}) {
            // The trace reads as three digits, watertight, simplify and merge; for example 110.
            SCOPED_TRACE(std::to_string(c.watertight) + std::to_string(c.simplify) + std::to_string(merge));
            ReliefSettings s;
            s.watertight = c.watertight;
            s.simplify = c.simplify;
            s.mergeFlatRuns = merge;
            const ChoicesInEffect inEffect = choicesInEffect(s);
            EXPECT_EQ(inEffect.simplify, c.simplifyInEffect);
            EXPECT_EQ(inEffect.maxError, c.maxErrorInEffect);
            EXPECT_EQ(inEffect.mergeFlatRuns, c.mergeInEffect);
        }
    }
}

// What the window greys out is what the rules make no use of: changing it
// leaves what a builder reads as it was.
TEST(ChoicesInEffect, AChoiceOutOfEffectChangesNothingABuilderReads)
{
    // All eight combinations of the three flags, each with maxError 0.2.
    for (const bool watertight : {false, true})
        for (const bool simplify : {false, true})
            for (const bool merge : {false, true}) {
                SCOPED_TRACE(std::to_string(watertight) + std::to_string(simplify) + std::to_string(merge));
                ReliefSettings s;
                s.watertight = watertight;
                s.simplify = simplify;
                s.mergeFlatRuns = merge;
                s.maxError = 0.2;
                const ChoicesInEffect inEffect = choicesInEffect(s);
                const ReliefSettings used = normaliseSettings(s).settings;
                ReliefSettings other = s;
                // Flips each out-of-effect choice on its own, resetting other to s before each,
                // and requires the same normalised settings.
                if (!inEffect.simplify) {
                    other.simplify = !s.simplify;
                    EXPECT_TRUE(sameSettings(normaliseSettings(other).settings, used));
                }
                other = s;
                if (!inEffect.mergeFlatRuns) {
                    other.mergeFlatRuns = !s.mergeFlatRuns;
                    EXPECT_TRUE(sameSettings(normaliseSettings(other).settings, used));
                }
                other = s;
                if (!inEffect.maxError) {
                    // Unread without a simplified top, or taken from another rule.
                    other.maxError = 0.7;
                    const ReliefSettings otherUsed = normaliseSettings(other).settings;
                    // A greyed-out bound may change the result only where it is unread: neither
                    // result simplifies, or both carry the same maxError, as when the optimisation
                    // rule sets it to 0.0.
                    EXPECT_TRUE((!used.simplify && !otherUsed.simplify) || otherUsed.maxError == used.maxError);
                }
            }
}

TEST(Units, IndexNameAndBackAgree)
{
    // Index round trip for both units, then the fixed names each unit shows.
    for (const LengthUnit unit : {LengthUnit::Millimetre, LengthUnit::Inch})
        EXPECT_EQ(unitFromIndex(unitIndex(unit)), unit);
    EXPECT_STREQ(unitName(LengthUnit::Millimetre), "mm");
    EXPECT_STREQ(unitName(LengthUnit::Inch), "inch");
    // Indices outside the known units, negative or too large, fall back to millimetres.
    for (const int stranger : {-1, 2, 99})
        EXPECT_EQ(unitFromIndex(stranger), LengthUnit::Millimetre);
}
