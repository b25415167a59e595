/*
 * Checks the table of output formats against a fixed expectation: its order and names, and lookups
 * by id, by name and by a path's extension. It also checks the kB size estimates, how the
 * watertight solid changes which formats write a mesh, and the IGES surface limit. Lookups by id
 * must return the very entries of outputFormats(), so every route reaches the same object.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "writers/iges/iges_limits.h"
#include "writers/output_format.h"

namespace korvante {
namespace {

// One expected row of the format table; its position in kExpected is the position the format must
// have in outputFormats().
struct FormatCase {
    FormatId id;
    const char* cliName;
    const char* fileExtension;  // what a batch names its files
    const char* dialogFilter;
    const char* statusPrefix;
};

const FormatCase kExpected[] = {
    {FormatId::Iges, "iges", ".igs", "IGES (*.igs *.iges)", "IGES "},
    {FormatId::StlAscii, "stl-ascii", ".stl", "STL ASCII (*.stl)", "STL ASCII "},
    {FormatId::StlBinary, "stl-binary", ".stl", "STL Binary (*.stl)", "STL Binary "},
    {FormatId::ThreeMf, "3mf", ".3mf", "3MF (*.3mf)", "3MF "},
    {FormatId::Obj, "obj", ".obj", "OBJ (*.obj)", "OBJ "},
};

TEST(OutputFormats, ListEveryFormatOnceInTheFrontEndsOrder)
{
    const auto& formats = outputFormats();
    ASSERT_EQ(formats.size(), std::size(kExpected));
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const FormatCase& c = kExpected[i];
        SCOPED_TRACE(c.cliName);
        const OutputFormat& f = formats[i];
        EXPECT_EQ(f.id, c.id);
        // The address comparison requires outputFormat to hand back the table entry itself, not an
        // equal copy.
        EXPECT_EQ(&outputFormat(c.id), &f);
        EXPECT_EQ(formatNamed(c.cliName), c.id);
        EXPECT_STREQ(f.cliName, c.cliName);
        // Only the first declared extension is compared; later ones, such as .iges for IGES, show
        // up in the dialog filter checked below.
        EXPECT_STREQ(f.extensions.front(), c.fileExtension);
        EXPECT_STREQ(f.dialogFilter, c.dialogFilter);
        EXPECT_STREQ(f.statusPrefix, c.statusPrefix);
        EXPECT_NE(f.write, nullptr);
        EXPECT_NE(f.estimateKb, nullptr);
    }
}

// The save dialog shows exactly the extensions the format declares.
TEST(OutputFormats, DialogFilterListsTheFormatsExtensions)
{
    for (const OutputFormat& f : outputFormats()) {
        SCOPED_TRACE(f.cliName);
        std::string patterns;
        for (const char* extension : f.extensions)
            patterns += std::string(patterns.empty() ? "" : " ") + "*" + extension;
        const std::string filter = f.dialogFilter;
        EXPECT_EQ(filter.substr(filter.find('(')), "(" + patterns + ")");
    }
}

TEST(OutputFormats, UnknownNamesPickNothing)
{
    // Names match exactly: no case folding ("IGES"), no trimming ("stl-binary "), no extension in
    // place of a name ("igs"), and no bare "stl", which would not say which STL variant.
    for (const char* name : {"", "IGES", "stl", "igs", "stl_binary", "stl-binary "})
        EXPECT_EQ(formatNamed(name), std::nullopt) << "'" << name << "'";
}

TEST(OutputFormats, ExtensionPicksTheFormatWhenNoneIsGiven)
{
    struct Case {
        const char* path;
        std::optional<FormatId> format;
    };
    // Only the last path component and its final suffix count, compared without case. A folder
    // named out.igs, a trailing .txt, or a name that is all suffix (".stl") picks nothing, and a
    // plain .stl means binary.
    const Case cases[] = {
        {"/out/a.igs", FormatId::Iges},
        {"a.iges", FormatId::Iges},
        {"A.IGS", FormatId::Iges},
        {"/out/a.stl", FormatId::StlBinary},  // STL ASCII only on request
        {"model.StL", FormatId::StlBinary},
        {"/out/a.3mf", FormatId::ThreeMf},
        {"A.3MF", FormatId::ThreeMf},
        {"a.obj", FormatId::Obj},
        {"a.step", std::nullopt},
        {"a", std::nullopt},
        {"/out.igs/a", std::nullopt},
        {"a.stl.txt", std::nullopt},
        {".stl", std::nullopt},  // a hidden file without extension
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatForExtension(c.path), c.format) << c.path;
}

// Uses printf rounding, so 0.9546 MB prints as "1.0"; comparing the text avoids exact float
// equality on large kB values.
std::string oneDecimal(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}

// Estimates in kB, single precision, unoptimised.
TEST(OutputFormats, SizeEstimates)
{
    struct Case {
        std::int64_t surfaces;
        int decimals;
        FormatId format;
        const char* megabytes;  // kB / 1024 with one decimal
    };
    // 5,995,010 surfaces. At 9 decimals an ASCII STL facet takes 154 + 12 × 9 = 262 bytes, giving
    // 5,995,010 × 524 + 35 = 3,141,385,275 bytes, past 2^31, which the estimate must not wrap.
    const std::int64_t large = 2999LL * 1999 + 9;
    // Binary STL is 100 bytes per surface plus 84: 10009 × 100 + 84 = 1,000,984 bytes, 0.95 MB,
    // shown as "1.0". Both IGES rows work out to 492 bytes per surface, at 4 and at 9 decimals.
    const Case cases[] = {
        {10009, 4, FormatId::Iges, "4.7"},
        {10009, 4, FormatId::StlAscii, "3.9"},
        {10009, 4, FormatId::StlBinary, "1.0"},
        {large, 9, FormatId::Iges, "2812.9"},
        {large, 9, FormatId::StlAscii, "2995.9"},  // more than 2^31 bytes: no wrap-around
        {large, 9, FormatId::StlBinary, "571.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(outputFormat(c.format).cliName) + " " + c.megabytes);
        const float kb = outputFormat(c.format).estimateKb(c.surfaces, c.decimals);
        EXPECT_EQ(oneDecimal(kb / 1024.0f), c.megabytes);
    }
    // 4 surfaces: 4 x 492 bytes; 8 triangles of 202 bytes plus 35; 8 x 50 + 84.
    EXPECT_FLOAT_EQ(outputFormat(FormatId::Iges).estimateKb(4, 4), 1968.0f / 1024.0f);
    EXPECT_FLOAT_EQ(outputFormat(FormatId::StlAscii).estimateKb(4, 4), 1651.0f / 1024.0f);
    EXPECT_FLOAT_EQ(outputFormat(FormatId::StlBinary).estimateKb(4, 4), 484.0f / 1024.0f);
    // Fewer decimals, shorter STL ASCII lines: 8 triangles of 154 bytes plus 35.
    EXPECT_FLOAT_EQ(outputFormat(FormatId::StlAscii).estimateKb(4, 0), 1267.0f / 1024.0f);
}

// With the watertight solid the estimates count its triangles: STL binary
// exactly, the others roughly; IGES never holds the solid and keeps its
// estimate, and 3MF and OBJ hold it whatever the setting says.
TEST(OutputFormats, SolidSizesFollowTheSolidsCounts)
{
    Figures figures;
    figures.surfaces = 100;
    figures.solidTriangles = 1000;
    figures.solidVertices = 400;
    Figures withoutSolid;
    withoutSolid.surfaces = figures.surfaces;
    ReliefSettings standard;
    ReliefSettings watertight;
    watertight.watertight = true;
    for (const OutputFormat& f : outputFormats()) {
        SCOPED_TRACE(f.cliName);
        // 3MF and OBJ write a mesh even with standard settings; the watertight setting adds both
        // STL formats, and IGES alone cannot hold the solid.
        const bool meshFormat = f.id == FormatId::ThreeMf || f.id == FormatId::Obj;
        EXPECT_EQ(writesMesh(f, standard), meshFormat);
        EXPECT_EQ(writesMesh(f, watertight), f.id != FormatId::Iges);
        EXPECT_EQ(formatHolds(f, watertight), f.id != FormatId::Iges);
        EXPECT_TRUE(formatHolds(f, standard));
        // IGES ignores the solid counts and gives its plain estimate for 100 surfaces at 4
        // decimals.
        if (f.id == FormatId::Iges)
            EXPECT_EQ(estimatedKb(f, figures, watertight), f.estimateKb(100, 4));
        else
            EXPECT_GT(estimatedKb(f, figures, watertight), estimatedKb(f, withoutSolid, watertight));
    }
    // Watertight binary STL counts the solid's triangles: 1000 × 50 + 84 = 50,084 bytes. Standard
    // settings count 100 surfaces × 2 triangles × 50 + 84 = 10,084.
    EXPECT_FLOAT_EQ(estimatedKb(outputFormat(FormatId::StlBinary), figures, watertight), 50084.0f / 1024.0f);
    EXPECT_FLOAT_EQ(estimatedKb(outputFormat(FormatId::StlBinary), figures, standard), 10084.0f / 1024.0f);
}

TEST(OutputFormats, OnlyIgesLimitsTheSurfaces)
{
    const OutputFormat& iges = outputFormat(FormatId::Iges);
    ASSERT_NE(iges.maxSurfaces, nullptr);
    EXPECT_EQ(iges.maxSurfaces(4, 10.0), igesMaxSurfaces(4, 10.0));
    EXPECT_TRUE(surfacesFit(iges, 1579LL * 1579 + 13, 4, 10.0));
    // surfacesFit accepts a count equal to igesMaxSurfaces for the same decimals and size
    // argument, and refuses one more.
    EXPECT_TRUE(surfacesFit(iges, igesMaxSurfaces(4, 10.0), 4, 10.0));
    EXPECT_FALSE(surfacesFit(iges, igesMaxSurfaces(4, 10.0) + 1, 4, 10.0));
    EXPECT_FALSE(surfacesFit(iges, 2'500'000, 4, 10.0));
    // The STL formats have no limit function, so surfacesFit accepts even 10^12 surfaces at 9
    // decimals.
    for (const FormatId stl : {FormatId::StlAscii, FormatId::StlBinary}) {
        EXPECT_EQ(outputFormat(stl).maxSurfaces, nullptr);
        EXPECT_TRUE(surfacesFit(outputFormat(stl), 1'000'000'000'000LL, 9, 1e6));
    }
}

}  // namespace
}  // namespace korvante
