/*
 * Tests for the error family that the core throws: each error keeps a problem id, its arguments as
 * strings, a path and an optional system error code, and what() joins them into one line for a
 * log. File and format errors read "path: problem (reason)", while an image error reads as a whole
 * sentence about the picture. A single catch of Error takes every kind. fillInProblem puts
 * arguments into a template's %1..%9 placeholders in one scan, and the template table is checked
 * to hold each id once, with its placeholders numbered from 1 without gaps.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "relief/errors.h"
#include "relief/problem.h"

using namespace korvante;

namespace {

// One row per error: systemError is an errno value that systemErrorOf turns into a
// std::error_code, and 0 gives an empty code.
struct MessageCase {
    const char* name;
    Problem problem;
    std::string path;
    int systemError;  // errno, 0 for none
    const char* what;
};

// Every error keeps its parts apart, and what() puts them together for a log.
TEST(Error, KeepsItsPartsAndTellsThemWhole)
{
    // With code 0 the message has no parenthesised reason, and with an empty path it has no "path:
    // " prefix. The last row shows both, with the Problem's argument quoted inside the wording.
    const MessageCase cases[] = {
        {"full disk", ProblemId::WriteError, "/out/a.stl", ENOSPC,
         "/out/a.stl: write error (No space left on device)"},
        {"missing folder", ProblemId::CannotCreateFile, "/nowhere/a.stl", ENOENT,
         "/nowhere/a.stl: cannot create the file (No such file or directory)"},
        {"no system error", ProblemId::TargetIsNoRegularFile, "/dev/null", 0,
         "/dev/null: not a regular file; give the name of a file to write"},
        {"no file", Problem(ProblemId::SourceDateEpochMalformed, "soon"), "", 0,
         "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970, not \"soon\""},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same row feeds the error and the expectations, so problem() and problemId() must
        // match what Problem itself reports.
        const FileError e(c.problem, c.path, systemErrorOf(c.systemError));
        EXPECT_EQ(e.problem(), c.problem.english());
        EXPECT_EQ(e.problemId(), c.problem.id());
        EXPECT_EQ(e.path(), c.path);
        EXPECT_EQ(e.systemError().value(), c.systemError);
        // An empty code converts to false, so callers can test whether there is a reason without
        // reading its value.
        EXPECT_EQ(static_cast<bool>(e.systemError()), c.systemError != 0);
        EXPECT_STREQ(e.what(), c.what);
    }
}

// Codes from systemErrorOf compare equal to std::errc conditions, so a cause can be tested
// portably rather than against raw errno numbers.
TEST(Error, SystemErrorsCompareWithTheirConditions)
{
    EXPECT_EQ(systemErrorOf(ENOSPC), std::errc::no_space_on_device);
    EXPECT_EQ(systemErrorOf(ENOENT), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(systemErrorOf(0));
    const Error e(ProblemId::WriteError, "/a", systemErrorOf(ENOSPC));
    // problemWithReason is the message without the path: the wording plus the system message in
    // parentheses, or the wording alone when there is no code.
    EXPECT_EQ(e.problemWithReason(), "write error (No space left on device)");
    EXPECT_EQ(Error(ProblemId::NoTemporaryFolder).problemWithReason(), "no folder for temporary files");
}

TEST(ImageError, NamesThePictureItCannotRead)
{
    // An image error frames the problem as "Cannot read the picture \"path\": ... ." and falls
    // back to "a picture" for an empty path. A reason still goes in parentheses before the full
    // stop.
    const MessageCase cases[] = {
        {"with path", ProblemId::FileIsEmpty, "/p/a.bmp", 0,
         "Cannot read the picture \"/p/a.bmp\": the file is empty."},
        {"with reason", ProblemId::FileCannotBeOpened, "/p/a.bmp", EACCES,
         "Cannot read the picture \"/p/a.bmp\": the file cannot be opened (Permission denied)."},
        {"without path", ProblemId::NoFileName, "", 0,
         "Cannot read a picture: no file name was given."},
        {"with arguments", Problem(ProblemId::PictureTooLarge, 70000, 2), "/p/a.png", 0,
         "Cannot read the picture \"/p/a.png\": its size of 70000 x 2 pixels is too large (at most "
         "65535 pixels a side and 1073741824 pixels in all)."},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageError e(c.problem, c.path, systemErrorOf(c.systemError));
        EXPECT_EQ(e.problem(), c.problem.english());
        EXPECT_EQ(e.problemId(), c.problem.id());
        // arguments() gives the Problem's arguments as strings, so a front end can word the
        // message itself.
        EXPECT_EQ(e.arguments(), c.problem.arguments());
        EXPECT_EQ(e.path(), c.path);
        EXPECT_EQ(e.systemError().value(), c.systemError);
        EXPECT_STREQ(e.what(), c.what);
    }
}

// One catch takes every error of the core, with its parts.
TEST(Error, EveryKindIsCaughtAsTheFamily)
{
    // pathOf throws its argument by value and catches it as const Error&. The catch only succeeds
    // if each kind derives from Error. The lambda is generic, so each call throws its own concrete
    // type.
    const auto pathOf = [](auto thrown) {
        try {
            throw thrown;
        } catch (const Error& e) {
            return e.path();
        }
    };
    EXPECT_EQ(pathOf(ImageError(ProblemId::BmpTruncatedInPixels, "/p/a.png")), "/p/a.png");
    EXPECT_EQ(pathOf(FileError(ProblemId::WriteError, "/o/a.stl")), "/o/a.stl");
    EXPECT_EQ(pathOf(FormatLimitError(ProblemId::IgesFileNamesTooLong, "/o/a.igs")), "/o/a.igs");
    // A LogicError carries no file, so its path is empty.
    EXPECT_EQ(pathOf(LogicError("begun twice")), "");
    // A FileError is also a std::runtime_error, so handlers of standard exceptions see it too.
    EXPECT_THROW(throw FileError(ProblemId::CannotReplaceFile, "/y"), std::runtime_error);
}

// An error keeps the id and the arguments a front end words it from, and
// tells the English wording with the arguments in their places.
TEST(Error, KeepsItsProblemIdAndArguments)
{
    struct Case {
        const char* name;
        Problem problem;
        std::vector<std::string> arguments;
        const char* english;
    };
    // Numbers become decimal strings with their full range and sign: 4294967296 does not fit in 32
    // bits, and -62135596801 keeps its minus. An argument that itself holds %2 %1 is inserted as
    // it stands.
    const Case cases[] = {
        {"no arguments", ProblemId::SolidCannotMergeFlatRuns, {},
         "a watertight solid cannot merge flat runs (the optimisation); turn it off"},
        {"a large number", Problem(ProblemId::SolidTooManyVertices, std::uint64_t{4294967296}),
         {"4294967296"}, "the watertight solid has more vertices than a mesh can number (4294967296)"},
        {"two numbers", Problem(ProblemId::SimplifyBudgetTooSmall, 1204, 1000), {"1204", "1000"},
         "this solid needs at least 1204 triangles to keep its edge; a budget of 1000 triangles is "
         "too small"},
        {"a negative number", Problem(ProblemId::IgesDateUnwritable, -62135596801LL), {"-62135596801"},
         "the date -62135596801 cannot be written into an IGES file"},
        {"words and a number", Problem(ProblemId::MeshPackageXmlMalformed, "3D/3dmodel.model", 7, "syntax error"),
         {"3D/3dmodel.model", "7", "syntax error"},
         "\"3D/3dmodel.model\" is not well-formed XML (line 7: syntax error)"},
        {"an argument holding a placeholder", Problem(ProblemId::TargetIsThePicture, "/p/%2 %1.png"),
         {"/p/%2 %1.png"},
         "is the picture /p/%2 %1.png; writing the model there would destroy it, choose another name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every kind is built with the fixed path /o/r.stl, so what() must be that path, a colon
        // and the filled-in English.
        const FormatLimitError e(c.problem, "/o/r.stl");
        EXPECT_EQ(e.problemId(), c.problem.id());
        EXPECT_EQ(e.arguments(), c.arguments);
        EXPECT_EQ(e.problem(), c.english);
        EXPECT_EQ(e.what(), "/o/r.stl: " + std::string(c.english));
    }
}

// A mistake of the program has no id of its own: its words are the problem.
TEST(LogicError, CarriesItsWordsUnderOneId)
{
    const LogicError e("decimals must be 0 to 9, not 12");
    EXPECT_EQ(e.problemId(), ProblemId::ProgramMistake);
    EXPECT_EQ(e.arguments(), std::vector<std::string>{"decimals must be 0 to 9, not 12"});
    EXPECT_EQ(e.problem(), "decimals must be 0 to 9, not 12");
    EXPECT_STREQ(e.what(), "decimals must be 0 to 9, not 12");
    EXPECT_EQ(LogicError("100% %1 done").problem(), "100% %1 done");
}

TEST(Problem, ArgumentsAreFilledInOnce)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> arguments;
        const char* filled;
    };
    // The scan runs once, left to right: inserted text is not scanned again ("%2%1" stays). %0, a
    // lone % and "% " are kept as literal text. A placeholder without a matching argument is left
    // as written ("one and %2").
    const Case cases[] = {
        {"in order", "%1 of %2", {"3", "7"}, "3 of 7"},
        {"reordered", "%2 before %1", {"a", "b"}, "b before a"},
        {"used twice", "%1 and %1", {"x"}, "x and x"},
        {"argument with placeholders", "%1 (%2)", {"%2%1", "why"}, "%2%1 (why)"},
        {"a percent sign that is no placeholder", "100% of %1, %0 and %", {"it"}, "100% of it, %0 and %"},
        {"missing argument", "%1 and %2", {"one"}, "one and %2"},
        {"no arguments", "write error", {}, "write error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fillInProblem(c.text, c.arguments), c.filled);
    }
}

// Every template uses the placeholders %1..%n, each at least once, so no
// argument a throw site passes is lost from the message.
TEST(Problem, EveryTemplateNumbersItsPlaceholdersFromOne)
{
    // seen catches an id listed twice, since insert reports false for a duplicate.
    std::set<ProblemId> seen;
    for (const ProblemTemplate& t : problemTemplates()) {
        SCOPED_TRACE(t.english);
        EXPECT_TRUE(seen.insert(t.id).second);
        EXPECT_STREQ(problemTemplate(t.id), t.english);
        std::set<int> numbers;
        const std::string text = t.english;
        // The loop stops one short of the end, so text[i + 1] is always in range. Only
        // single-digit placeholders are read.
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
                numbers.insert(text[i + 1] - '0');
        // Distinct numbers 1..n hold exactly when the smallest is 1 and the largest equals the
        // count. For example {1,2,3} passes, while {1,3} fails because 3 is not 2. A template
        // without placeholders is skipped.
        if (!numbers.empty()) {
            EXPECT_EQ(*numbers.begin(), 1);
            EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size()));
        }
    }
    // Together with the duplicate check, this means the table holds exactly kProblemCount distinct
    // ids.
    EXPECT_EQ(seen.size(), kProblemCount);
}

}  // namespace
