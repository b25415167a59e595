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
        Problem problem;
        std::string path;
        int systemError;
        const char* message;
    };
    // File errors start with the path, while picture errors wrap it in the "Cannot read the
    // picture" sentence ending in a period. A nonzero system error adds its text in parentheses,
    // an empty path falls back to the picture passed as errorMessage's second argument, and a %1
    // inside an argument appears as written.
    const Case cases[] = {
        {"full disk", false, ProblemId::WriteError, "/o/a.stl", ENOSPC,
         "/o/a.stl: write error (No space left on device)"},
        {"missing folder", false, ProblemId::CannotCreateFile, "/no/a.stl", ENOENT,
         "/no/a.stl: cannot create the file (No such file or directory)"},
        {"no file named", false, Problem(ProblemId::IgesDateUnwritable, -1), "", 0,
         "/p/in.png: the date -1 cannot be written into an IGES file"},
        {"argument with a placeholder", false, Problem(ProblemId::TargetIsThePicture, "/p/%1.png"),
         "/o/a.stl", 0,
         "/o/a.stl: is the picture /p/%1.png; writing the model there would destroy it, choose "
         "another name"},
        {"picture", true, ProblemId::FileIsEmpty, "/p/a.bmp", 0,
         "Cannot read the picture \"/p/a.bmp\": the file is empty."},
        {"picture with reason", true, ProblemId::FileCannotBeOpened, "/p/a.bmp", EACCES,
         "Cannot read the picture \"/p/a.bmp\": the file cannot be opened (Permission denied)."},
        {"picture with arguments", true, Problem(ProblemId::PictureDataUndecodable, "PNG", "bad CRC"),
         "/p/a.png", 0,
         "Cannot read the picture \"/p/a.png\": the PNG data cannot be decoded (bad CRC)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same Problem, path and system error go into an ImageError for picture cases and a
        // FileError otherwise, with /p/in.png as the picture being converted.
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

// Seconds split into whole minutes and the rest, with no hours: 125 gives 2min 5s and 3600 gives
// 60min 0s.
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
