// Whole IGES documents: start, global, directory, parameter and terminate
// sections, the limit of the sequence numbers and the date stamps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "support/scoped_env.h"
#include "writers/iges/iges_document.h"
#include "writers/iges/iges_format.h"
#include "writers/iges/iges_global.h"
#include "writers/safe_file.h"
#include "iges_check.h"
#include "support/temp_dir.h"

namespace korvante {
namespace {

// Two neighbouring patches: the first and third corners of kSecond are the second and fourth
// corners of kFirst. All coordinates are below 10, so with four decimals each patch takes four
// parameter lines, which the expected file and the limit cases below rely on.
const Quad3D kFirst{{0, 0, 1.5}, {0.25, 0, 1.5}, {0, 0.25, 2}, {0.25, 0.25, 1.75}};
const Quad3D kSecond{{0.25, 0, 1.5}, {0.5, 0, 1.25}, {0.25, 0.25, 1.75}, {0.5, 0.25, 1}};

// Replaces the clock with one fixed stamp so that both date parameters, 18 and 25, and so the
// whole output, are the same on every run. Tests that need to hit FormatLimitError pass a small
// limit instead of kIgesMaxSectionLines.
IgesOptions fixedDate(std::int64_t limit = kIgesMaxSectionLines)
{
    IgesOptions o;
    o.dateStamp = [] { return std::string("20170115.143005"); };
    o.maxSectionLines = limit;
    return o;
}

// Builds a document in the order it requires (igesBegin, one igesAddSurface per quad, igesFinish)
// into a string stream, and returns the whole file text.
std::string document(const std::string& source, const std::string& file, int unit,
                     const std::vector<Quad3D>& quads, int decimals = 4)
{
    std::ostringstream out;
    IgesDocument doc(out, fixedDate());
    doc.igesBegin(source, file, unit);
    for (const Quad3D& q : quads)
        doc.igesAddSurface(q, decimals);
    doc.igesFinish();
    return out.str();
}

// Puts CRLF after every line, the last one included, because the writer ends its final terminate
// line the same way.
std::string lines(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

TEST(IgesDocument, TwoPatchesMakeTheWholeFileByteForByte)
{
    const std::string expected = lines({
        "                                                                        S      1",
        ",,18HC:\\data\\relief.bmp,18HC:\\data\\relief.igs,21HKORVANTE Release 1.4a, G      1",
        "28HIGES Unit Tobrin Januar 2017,32,38,6,99,15,12HVuvavivezadu,1.0D0,2,  G      2",
        "2HMM,211,2.11D0,15H20170115.143005,2.39573759287792D-7,                 G      3",
        "239.573759287792D0,9HA. Tobrin,34HA. Tobrin Morvaux korvante.example,11,G      4",
        "0,15H20170115.143005;" + std::string(51, ' ') + "G      5",
        "     128       1       0       1       0       0       0       000000000D      1",
        "     128       0       8       4       0                               0D      2",
        "     128       5       0       1       0       0       0       000000000D      3",
        "     128       0       8       4       0                               0D      4",
        "128,1,1,1,1,0,0,1,0,0,0.0D0,0.0D0,1.0D0,1.0D0,0.0D0,0.0D0,1.0D0,       1P      1",
        "1.0D0,1.0D0,1.0D0,1.0D0,1.0D0,0.0000D0,0.0000D0,1.5000D0,              1P      2",
        "0.2500D0,0.0000D0,1.5000D0,0.0000D0,0.2500D0,2.0000D0,0.2500D0,        1P      3",
        "0.2500D0,1.7500D0,0.0D0,1.0D0,0.0D0,1.0D0;                             1P      4",
        "128,1,1,1,1,0,0,1,0,0,0.0D0,0.0D0,1.0D0,1.0D0,0.0D0,0.0D0,1.0D0,       3P      5",
        "1.0D0,1.0D0,1.0D0,1.0D0,1.0D0,0.2500D0,0.0000D0,1.5000D0,              3P      6",
        "0.5000D0,0.0000D0,1.2500D0,0.2500D0,0.2500D0,1.7500D0,0.5000D0,        3P      7",
        "0.2500D0,1.0000D0,0.0D0,1.0D0,0.0D0,1.0D0;                             3P      8",
        "S      1G      5D      4P      8                                        T      1",
    });
    const std::string written =
        document("C:\\data\\relief.bmp", "C:\\data\\relief.igs", 2, {kFirst, kSecond});
    EXPECT_EQ(written, expected);
    iges_check::IgesFile f;
    // Besides the exact bytes, the file must also parse as IGES with the checker's reader.
    EXPECT_TRUE(iges_check::readIges(written, f));
}

TEST(IgesDocument, WithoutSurfacesOnlyStartGlobalAndTerminateRemain)
{
    const std::string written = document("C:\\data\\relief.bmp", "C:\\data\\relief.igs", 2, {});
    iges_check::IgesFile f;
    ASSERT_TRUE(iges_check::readIges(written, f));
    // Seven lines: one S line, five G lines and the T line, with no D or P lines at all, as D0 P0
    // in the terminate line shows.
    ASSERT_EQ(f.lines.size(), 7u);
    EXPECT_EQ(f.lines.back(),
              "S      1G      5D      0P      0                                        T      1");
}

TEST(IgesDocument, NamesWithDelimitersOrOverlongSurviveTheCut)
{
    // The long name is 10 + 70 + 4 = 84 bytes, so it is written as 84H. The line ",,84H/pictures/"
    // holds 15 characters plus 57 p's, which fills the 72 data columns exactly. The remaining 13
    // p's and ".bmp" start the second line.
    const std::string longName = "/pictures/" + std::string(70, 'p') + ".bmp";
    const std::string commaName = "/home/user/reliefs/mountain, lake; winter evening.igs";
    const struct {
        std::string source, file;
        std::vector<std::string> firstLines;
    } cases[] = {
        // No parameter ends in columns 36..72: cut at 72 inside the string.
        {longName, "C:\\data\\relief.igs",
         {",,84H/pictures/" + std::string(57, 'p') + "G      1",
          std::string(13, 'p') + ".bmp,18HC:\\data\\relief.igs,21HKORVANTE Release 1.4a," +
              std::string(7, ' ') + "G      2"}},
        // The comma and semicolon of the name do not end the line.
        {"C:\\data\\relief.bmp", commaName,
         {",,18HC:\\data\\relief.bmp,53H/home/user/reliefs/mountain, lake; winter eveG      1",
          "ning.igs,21HKORVANTE Release 1.4a,28HIGES Unit Tobrin Januar 2017,32,38,G      2",
          "6,99,15,12HVuvavivezadu,1.0D0,2,2HMM,211,2.11D0,15H20170115.143005," +
              std::string(5, ' ') + "G      3"}},
        // An empty source name is an empty parameter.
        {"", "C:\\r.igs", {",,,8HC:\\r.igs,21HKORVANTE Release 1.4a,28HIGES Unit Tobrin Januar 2017," +
                               std::string(1, ' ') + "G      1"}},
    };
    // For every name, the first G lines must match, and the reader must still get the names back
    // whole from parameters 3 and 4.
    for (const auto& c : cases) {
        const std::string written = document(c.source, c.file, 2, {kFirst});
        iges_check::IgesFile f;
        ASSERT_TRUE(iges_check::readIges(written, f)) << c.file;
        for (std::size_t i = 0; i < c.firstLines.size(); ++i)
            EXPECT_EQ(f.lines[1 + i], c.firstLines[i]) << c.file;
        // global is indexed from zero, so global[2] and global[3] are parameters 3 and 4.
        EXPECT_EQ(f.global[2], c.source);
        EXPECT_EQ(f.global[3], c.file);
    }
}

// Flags 1 to 11 have their own names, except that 3 also gives INCH. The out-of-range flags 0 and
// 12 fall back to INCH, yet the flag itself is written unchanged into parameter 14.
TEST(IgesDocument, UnitFlagAndItsName)
{
    const struct {
        int flag;
        const char* name;
    } cases[] = {{1, "INCH"}, {2, "MM"},  {3, "INCH"}, {4, "FT"},  {5, "MI"},  {6, "M"},
                 {7, "KM"},   {8, "MIL"}, {9, "UM"},   {10, "CM"}, {11, "UIN"}, {0, "INCH"},
                 {12, "INCH"}};
    for (const auto& c : cases) {
        iges_check::IgesFile f;
        ASSERT_TRUE(iges_check::readIges(document("a.bmp", "a.igs", c.flag, {}), f));
        EXPECT_EQ(f.global[13], std::to_string(c.flag));
        EXPECT_EQ(f.global[14], c.name) << c.flag;
    }
}

TEST(IgesDocument, DateStampsAreReadInTheOrderOfParameters18And25)
{
    int calls = 0;
    IgesOptions o;
    // The first call returns ...005 and any later call returns ...006. That tells which parameter
    // asked first, and the test then checks that the clock was read exactly twice.
    o.dateStamp = [&calls] { return ++calls == 1 ? "20170115.143005" : "20170115.143006"; };
    std::ostringstream out;
    IgesDocument doc(out, o);
    doc.igesBegin("a.bmp", "a.igs", 2);
    doc.igesFinish();
    iges_check::IgesFile f;
    ASSERT_TRUE(iges_check::readIges(out.str(), f));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(f.global[17], "20170115.143005");
    EXPECT_EQ(f.global[24], "20170115.143006");
}

using test::ScopedEnv;

TEST(IgesDocument, SourceDateEpochGivesTheSameBytesInUtc)
{
    // XST-9 is nine hours east of UTC in POSIX TZ form. A stamp taken from local time would
    // therefore differ from the expected UTC text.
    ScopedEnv zone("TZ", "XST-9");  // far from UTC: a local stamp would show it
    ScopedEnv epoch("SOURCE_DATE_EPOCH", "1484490605");
    EXPECT_EQ(igesDateStampNow(), "20170115.143005");

    std::string files[2];
    // Two documents with default options, each with one surface, must be byte-identical. Both of
    // their date parameters must carry the epoch's stamp.
    for (std::string& file : files) {
        std::ostringstream out;
        IgesDocument doc(out);
        doc.igesBegin("a.bmp", "a.igs", 2);
        doc.igesAddSurface(kFirst, 4);
        doc.igesFinish();
        file = out.str();
    }
    EXPECT_EQ(files[0], files[1]);
    iges_check::IgesFile f;
    ASSERT_TRUE(iges_check::readIges(files[0], f));
    EXPECT_EQ(f.global[17], "20170115.143005");
    EXPECT_EQ(f.global[24], "20170115.143005");
}

TEST(IgesDocument, WithoutSourceDateEpochTheLocalClockIsUsed)
{
    ScopedEnv epoch("SOURCE_DATE_EPOCH", nullptr);
    ScopedEnv zone("TZ", "XST-9");
    // The clock may tick during the call, so the stamp must match the second either before or
    // after it.
    const std::time_t before = std::time(nullptr);
    const std::string stamp = igesDateStampNow();
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(stamp == igesDateStamp(before, false) || stamp == igesDateStamp(after, false))
        << stamp;
    // Under the nine-hour offset, the false and true forms of igesDateStamp must differ. Otherwise
    // the comparison above could not tell local time from UTC.
    EXPECT_NE(igesDateStamp(before, false), igesDateStamp(before, true));
}

TEST(IgesDocument, MalformedSourceDateEpochIsAnError)
{
    // An empty value, text, trailing junk and a negative number must each throw an Error whose
    // message names the variable.
    for (const char* bad : {"", "yesterday", "12x", "-5"}) {
        ScopedEnv epoch("SOURCE_DATE_EPOCH", bad);
        try {
            igesDateStampNow();
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("SOURCE_DATE_EPOCH"), std::string::npos);
        }
    }
}

// Surfaces of alternating lengths (their coordinates' digits) take
// different numbers of P lines; each is numbered by its own text.
TEST(IgesDocument, EachSurfaceIsNumberedByItsOwnLines)
{
    // Coordinates near 1.2e9 written with nine decimals give far longer tokens than kFirst and
    // kSecond, so the mixed sequence takes differing numbers of P lines per surface.
    const Quad3D far{{-1234567890.5, 1234567890.5, 1234567890.5}, {1234567890.25, 1234567890.5, -1234567890.5},
                     {1234567890.5, 1234567890.25, 1234567890.5}, {1234567890.25, -1234567890.25, 1234567890.75}};
    std::ostringstream out;
    IgesDocument doc(out, fixedDate());
    doc.igesBegin("a.bmp", "b.igs", 2);
    std::string scratch, text;
    std::int64_t nextLine = 1;
    bool sawDifferentCounts = false;
    std::int64_t lastLines = 0;
    for (const Quad3D& q : {kFirst, kSecond, far, far, kFirst, far, kSecond, kSecond}) {
        // For each quad: make its tokens in the shared scratch buffer, let the document reserve
        // its line numbers, then render the text. The reserved count must equal the count of the
        // rendered text, and each first line must follow the previous surface's last line.
        const auto tokens = IgesDocument::igesTokens(q, 9, scratch);
        const IgesDocument::SurfaceNumbers numbers = doc.igesNumberSurface(tokens);
        IgesDocument::igesSurfaceText(text, tokens);
        EXPECT_EQ(numbers.lines, countParameterLines(text));
        EXPECT_EQ(numbers.firstLine, nextLine);
        nextLine += numbers.lines;
        sawDifferentCounts |= lastLines != 0 && lastLines != numbers.lines;
        lastLines = numbers.lines;
    }
    // This guards the example itself: if every surface took the same count, the numbering check
    // would prove nothing.
    EXPECT_TRUE(sawDifferentCounts) << "the example does not alternate";
    EXPECT_EQ(doc.pCount(), nextLine - 1);
}

// Lines placed for a count of surfaces that the document does not reach (or
// passes) would leave a hole or an overlap: a mistake of the program.
TEST(IgesDocument, PlacedLinesNeedTheSurfacesTheyWerePlacedFor)
{
    const test::TempDir dir;
    // knownSurfaces is set to 1 (fewer than the two added) and to 3 (more than added). Both must
    // end in LogicError thrown through writeFileAtomically.
    for (const std::int64_t placedFor : {1, 3}) {
        EXPECT_THROW(writeFileAtomically(dir / "placed.igs",
                                         [&](std::ostream& out) {
                                             IgesOptions options = fixedDate();
                                             options.knownSurfaces = placedFor;
                                             IgesDocument doc(out, options);
                                             doc.igesBegin("a.bmp", "placed.igs", 2);
                                             doc.igesAddSurface(kFirst, 4);
                                             doc.igesAddSurface(kSecond, 4);
                                             doc.igesFinish();
                                             return true;
                                         }),
                     LogicError)
            << placedFor;
    }
}

TEST(IgesDocument, ASectionMayReachButNotPassItsLineLimit)
{
    // Each patch of the example takes four parameter lines.
    const struct {
        std::int64_t limit;
        int fitting;
    } cases[] = {{8, 2}, {11, 2}, {12, 3}, {7, 1}};
    for (const auto& c : cases) {
        std::ostringstream out;
        IgesDocument doc(out, fixedDate(c.limit));
        doc.igesBegin("a.bmp", "C:\\out\\relief.igs", 2);
        for (int i = 0; i < c.fitting; ++i)
            doc.igesAddSurface(i % 2 ? kSecond : kFirst, 4);
        try {
            doc.igesAddSurface(kFirst, 4);
            ADD_FAILURE() << "limit " << c.limit << " passed";
        } catch (const FormatLimitError& e) {
            EXPECT_EQ(e.path(), "C:\\out\\relief.igs");
            const std::string m = e.what();
            for (const char* part : {"C:\\out\\relief.igs", "too many surfaces for IGES",
                                     "optimisation", "smaller picture", "STL"})
                EXPECT_NE(m.find(part), std::string::npos) << part << " missing in: " << m;
        }
        // A rejected surface must leave the counts as they were: four P lines and two D lines per
        // fitted patch. igesFinish then still gives a readable file with just those patches.
        EXPECT_EQ(doc.pCount(), 4 * c.fitting);
        EXPECT_EQ(doc.dCount(), 2 * c.fitting);
        // What fitted is still a sound file.
        doc.igesFinish();
        iges_check::IgesFile f;
        ASSERT_TRUE(iges_check::readIges(out.str(), f));
        EXPECT_EQ(f.patches.size(), static_cast<std::size_t>(c.fitting));
    }
}

// temp_ is declared before dir_, so it is built first and dir_ can take its path.
class IgesSpoolFolder : public ::testing::Test {
protected:
    bool empty() const { return std::filesystem::is_empty(dir_); }
    test::TempDir temp_;
    const std::filesystem::path dir_{temp_.path()};
};

TEST_F(IgesSpoolFolder, TheTemporaryFileIsGoneHoweverTheDocumentEnds)
{
    // Ending 0 finishes before the extra add. Ending 1 just drops the document at the end of the
    // scope. Ending 2 uses a limit of 5, so the second patch's four lines would pass it. The catch
    // swallows whatever is thrown, so that the folder check always runs.
    for (int ending = 0; ending < 3; ++ending) {
        IgesOptions o = fixedDate(ending == 2 ? 5 : kIgesMaxSectionLines);
        o.spoolFolder = dir_;
        std::ostringstream out;
        try {
            IgesDocument doc(out, o);
            doc.igesBegin("a.bmp", "a.igs", 2);
            doc.igesAddSurface(kFirst, 4);
            if (ending == 0)
                doc.igesFinish();
            doc.igesAddSurface(kSecond, 4);  // ending 2: over the limit
        } catch (const std::exception&) {
        }
        EXPECT_TRUE(empty()) << "ending " << ending;
    }
}

TEST_F(IgesSpoolFolder, AMissingFolderIsAFileError)
{
    IgesOptions o = fixedDate();
    o.spoolFolder = dir_ / "missing";
    std::ostringstream out;
    IgesDocument doc(out, o);
    try {
        // The spool file is created in igesBegin. The FileError reports the output path, not the
        // spool folder, and carries the system's no-such-file error.
        doc.igesBegin("a.bmp", "/out/a.igs", 2);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("/out/a.igs: cannot create a temporary file", 0), 0u)
            << e.what();
        EXPECT_EQ(e.path(), "/out/a.igs");
        EXPECT_EQ(e.systemError(), std::errc::no_such_file_or_directory);
    }
}

}  // namespace
}  // namespace korvante

namespace korvante {
namespace {

// An entity whose text comes in pieces of any size is cut into the lines
// its whole text gives, and numbered after the surfaces before it: a text
// of several chunks, handed over in pieces that end mid-line.
TEST(IgesDocument, AnEntityInPiecesHasTheLinesOfItsWholeText)
{
    std::string whole = "128,";
    std::vector<std::size_t> ends;
    // Builds one entity text of 300000 reals and notes a piece end after every 37th value. The
    // pieces therefore end at places unrelated to the 72-column cuts.
    for (int i = 0; i < 300000; ++i) {
        appendIgesReal(whole, (i % 7 == 0 ? 123456.789 : 0.5) * i, 4);
        if (i % 37 == 0)
            ends.push_back(whole.size());
    }
    // appendIgesReal leaves a comma after every value, so the last comma is turned into the record
    // terminator.
    whole.back() = ';';
    ends.push_back(whole.size());

    std::ostringstream out;
    IgesDocument doc(out, fixedDate());
    doc.igesBegin("/p.png", "/p.igs", 2);
    doc.igesAddSurface(kFirst, 4);
    const std::int64_t before = doc.pCount();
    // The sink is handed the text in those uneven pieces. The result must be exactly the lines
    // that the whole text would give.
    doc.igesAddEntityPieces([&](const IgesDocument::TextSink& sink) {
        std::size_t from = 0;
        for (const std::size_t end : ends) {
            sink(std::string_view(whole).substr(from, end - from));
            from = end;
        }
    });
    doc.igesFinish();

    std::string expected;
    const std::int64_t lines = appendParameterLines(expected, whole, 3, before + 1);
    EXPECT_EQ(doc.pCount(), before + lines);
    EXPECT_GT(expected.size(), 2u << 20);
    const std::string file = out.str();
    EXPECT_NE(file.find(expected), std::string::npos);
    // Its directory entry points at its first line and counts its lines.
    EXPECT_NE(file.find("     128" + std::string(8 - std::to_string(before + 1).size(), ' ') +
                        std::to_string(before + 1)),
              std::string::npos);
    // The terminate line counts them.
    std::string counts = "P";
    // The P count in the terminate line is right-justified in seven columns, e.g. "P" followed by
    // the count padded to width 7.
    appendRightJustified(counts, doc.pCount(), 7);
    EXPECT_NE(file.rfind(counts), std::string::npos);
}

}  // namespace
}  // namespace korvante
