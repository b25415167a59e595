#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

#include "relief/errors.h"

using namespace korvante;

namespace {

struct MessageCase {
    const char* name;
    std::string problem;
    std::string path;
    int systemError;  // errno, 0 for none
    const char* what;
};

// Every error keeps its parts apart, and what() puts them together for a log.
TEST(Error, KeepsItsPartsAndTellsThemWhole)
{
    const MessageCase cases[] = {
        {"full disk", "write error", "/out/a.stl", ENOSPC,
         "/out/a.stl: write error (No space left on device)"},
        {"missing folder", "cannot create the file", "/nowhere/a.stl", ENOENT,
         "/nowhere/a.stl: cannot create the file (No such file or directory)"},
        {"no system error", "not a regular file", "/dev/null", 0, "/dev/null: not a regular file"},
        {"no file", "SOURCE_DATE_EPOCH is malformed", "", 0, "SOURCE_DATE_EPOCH is malformed"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FileError e(c.problem, c.path, systemErrorOf(c.systemError));
        EXPECT_EQ(e.problem(), c.problem);
        EXPECT_EQ(e.path(), c.path);
        EXPECT_EQ(e.systemError().value(), c.systemError);
        EXPECT_EQ(static_cast<bool>(e.systemError()), c.systemError != 0);
        EXPECT_STREQ(e.what(), c.what);
    }
}

TEST(Error, SystemErrorsCompareWithTheirConditions)
{
    EXPECT_EQ(systemErrorOf(ENOSPC), std::errc::no_space_on_device);
    EXPECT_EQ(systemErrorOf(ENOENT), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(systemErrorOf(0));
    const Error e("write error", "/a", systemErrorOf(ENOSPC));
    EXPECT_EQ(e.problemWithReason(), "write error (No space left on device)");
    EXPECT_EQ(Error("read error").problemWithReason(), "read error");
}

TEST(ImageError, NamesThePictureItCannotRead)
{
    const MessageCase cases[] = {
        {"with path", "the file is empty", "/p/a.bmp", 0,
         "Cannot read the picture \"/p/a.bmp\": the file is empty."},
        {"with reason", "the file cannot be opened", "/p/a.bmp", EACCES,
         "Cannot read the picture \"/p/a.bmp\": the file cannot be opened (Permission denied)."},
        {"without path", "no file name was given", "", 0,
         "Cannot read a picture: no file name was given."},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageError e(c.problem, c.path, systemErrorOf(c.systemError));
        EXPECT_EQ(e.problem(), c.problem);
        EXPECT_EQ(e.path(), c.path);
        EXPECT_EQ(e.systemError().value(), c.systemError);
        EXPECT_STREQ(e.what(), c.what);
    }
}

// One catch takes every error of the core, with its parts.
TEST(Error, EveryKindIsCaughtAsTheFamily)
{
    const auto pathOf = [](auto thrown) {
        try {
            throw thrown;
        } catch (const Error& e) {
            return e.path();
        }
    };
    EXPECT_EQ(pathOf(ImageError("damaged", "/p/a.png")), "/p/a.png");
    EXPECT_EQ(pathOf(FileError("write error", "/o/a.stl")), "/o/a.stl");
    EXPECT_EQ(pathOf(FormatLimitError("too many surfaces", "/o/a.igs")), "/o/a.igs");
    EXPECT_EQ(pathOf(LogicError("begun twice")), "");
    EXPECT_THROW(throw FileError("x", "/y"), std::runtime_error);
}

}  // namespace
