#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "relief/settings_rules.h"

using namespace korvante;

namespace {

struct RuleCase {
    std::string name;
    std::function<void(ReliefSettings&)> choose;
    std::function<void(ReliefSettings&)> expectedChange;  // applied to the choice
    std::vector<SettingsNoteId> notes;
};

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
};

bool sameSettings(const ReliefSettings& a, const ReliefSettings& b)
{
    const ReliefDimensions& d = a.dimensions;
    const ReliefDimensions& e = b.dimensions;
    return a.shape == b.shape && d.borderWidth == e.borderWidth && d.width == e.width &&
           d.reliefDepth == e.reliefDepth && d.boxDepth == e.boxDepth && d.decimals == e.decimals &&
           a.closedBox == b.closedBox && a.embossed == b.embossed && a.ignoreWhite == b.ignoreWhite &&
           a.mergeFlatRuns == b.mergeFlatRuns && a.darkIsHigh == b.darkIsHigh &&
           a.watertight == b.watertight && a.unit == b.unit && a.simplify == b.simplify &&
           a.maxError == b.maxError && a.maxTriangles == b.maxTriangles;
}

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
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ReliefSettings chosen;
        c.choose(chosen);
        ReliefSettings expected = chosen;
        c.expectedChange(expected);
        const NormalisedSettings n = normaliseSettings(chosen);
        EXPECT_TRUE(sameSettings(n.settings, expected));
        EXPECT_EQ(ids(n.notes), c.notes);
        for (const SettingsNote& note : n.notes)
            EXPECT_NE(std::string(settingsNoteText(note.id)), "");
        // Settings that obey the rules come back as they are, without a note.
        const NormalisedSettings again = normaliseSettings(n.settings);
        EXPECT_TRUE(sameSettings(again.settings, n.settings));
        EXPECT_TRUE(again.notes.empty());
    }
}

TEST(NormaliseSettings, ANoteWithAValueCarriesTheValueTheFieldGot)
{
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
    ReliefSettings s;
    s.simplify = true;  // left checked while the solid is off
    s.maxError = 0.3;
    ReliefSettings solid = settingsForMeshOnlyFormat(s);
    EXPECT_TRUE(solid.watertight);
    EXPECT_FALSE(solid.simplify);

    s.simplify = false;
    s.mergeFlatRuns = true;
    solid = settingsForMeshOnlyFormat(s);
    EXPECT_TRUE(solid.watertight);
    EXPECT_TRUE(solid.simplify);
    EXPECT_EQ(solid.maxError, 0.0);
    EXPECT_FALSE(solid.mergeFlatRuns);
}

TEST(Units, IndexNameAndBackAgree)
{
    for (const LengthUnit unit : {LengthUnit::Millimetre, LengthUnit::Inch})
        EXPECT_EQ(unitFromIndex(unitIndex(unit)), unit);
    EXPECT_STREQ(unitName(LengthUnit::Millimetre), "mm");
    EXPECT_STREQ(unitName(LengthUnit::Inch), "inch");
    for (const int stranger : {-1, 2, 99})
        EXPECT_EQ(unitFromIndex(stranger), LengthUnit::Millimetre);
}
