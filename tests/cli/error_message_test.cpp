// How korvante-cli words the errors of the core and the time of a pass.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "cli/error_message.h"
#include "cli/progress.h"
#include "relief/errors.h"

namespace korvante::cli {
namespace {

TEST(CliErrorMessage, BuiltFromTheErrorsParts)
{
    struct Case {
        const char* name;
        bool picture;
        std::string problem;
        std::string path;
        int systemError;
        const char* message;
    };
    const Case cases[] = {
        {"full disk", false, "write error", "/o/a.stl", ENOSPC,
         "/o/a.stl: write error (No space left on device)"},
        {"missing folder", false, "cannot create the file", "/no/a.stl", ENOENT,
         "/no/a.stl: cannot create the file (No such file or directory)"},
        {"no file named", false, "the date cannot be written", "", 0,
         "/p/in.png: the date cannot be written"},
        {"picture", true, "the file is empty", "/p/a.bmp", 0,
         "Cannot read the picture \"/p/a.bmp\": the file is empty."},
        {"picture with reason", true, "the file cannot be opened", "/p/a.bmp", EACCES,
         "Cannot read the picture \"/p/a.bmp\": the file cannot be opened (Permission denied)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.picture)
            EXPECT_EQ(errorMessage(ImageError(c.problem, c.path, systemErrorOf(c.systemError)),
                                   "/p/in.png"),
                      c.message);
        else
            EXPECT_EQ(errorMessage(FileError(c.problem, c.path, systemErrorOf(c.systemError)),
                                   "/p/in.png"),
                      c.message);
    }
}

TEST(CliProgress, DurationInMinutesAndSeconds)
{
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {{0, "0min 0s"}, {59, "0min 59s"}, {125, "2min 5s"}, {3600, "60min 0s"}};
    for (const auto& c : cases)
        EXPECT_EQ(durationText(c.seconds), c.text);
}

}  // namespace
}  // namespace korvante::cli
