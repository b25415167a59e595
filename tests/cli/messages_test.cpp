// The words korvante-cli uses on stderr: the usage errors, whose lists of
// formats come from the format table, and the errors of a conversion, built
// from the error's file, problem and the system's reason.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"

namespace korvante::clitest {
namespace {

// This hint ends every usage error. Conversion errors end with their message alone.
constexpr const char* kTryHelp = "Try 'korvante-cli --help' for more information.\n";

// Gray rises 50 per column and 20 per row, from 0 at the top left to 190 at the bottom right.
void writeSmall(const std::string& path)
{
    writeGrayPicture(path, 4, 3, [](int x, int y) { return x * 50 + y * 20; });
}

// Each case must exit with 2, and stderr must hold exactly "korvante-cli: ", the message and the
// hint.
TEST(CliMessages, UsageErrorsListTheFormats)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--format", "step", "in.png", "-o", "o.stl"},
         "--format must be iges, stl-ascii, stl-binary, 3mf or obj, not 'step'"},
        {{"in.png", "-o", "o.step"},
         "cannot tell the format of 'o.step' from its extension (.igs, .iges, .stl, .3mf or .obj); "
         "choose one with --format iges|stl-ascii|stl-binary|3mf|obj"},
        {{"in.png", "--output-dir", "."},
         "with --output-dir, choose the format with --format iges|stl-ascii|stl-binary|3mf|obj"},
        {{"in.png", "-o", ""}, "-o was given an empty name"},
        {{"in.png", "--output=", "-f", "iges"}, "--output was given an empty name"},
        {{"in.png", "--output-dir", "", "-f", "iges"}, "--output-dir was given an empty name"},
        // Too large to hold is out of range, not "no number".
        {{"--width", "1e400", "in.png", "-o", "o.stl"},
         "--width must be between 0.01 and 10000, not 1e400"},
        {{"--decimals", "99999999999999999999", "in.png", "-o", "o.stl"},
         "--decimals must be between 0 and 9, not 99999999999999999999"},
        {{"--depth", "1e", "in.png", "-o", "o.stl"}, "--depth needs a number, not '1e'"},
    };
    // All the cases share one folder and one picture.
    TempDir dir;
    writeSmall(dir / "in.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CliRun run = runCli(c.args, dir.path());
        EXPECT_EQ(run.exitCode, 2);
        // The whole of stderr is compared, so a changed word, a missing hint or any extra line
        // fails the case.
        EXPECT_EQ(run.err, "korvante-cli: " + c.message + "\n" + kTryHelp);
    }
}

TEST(CliMessages, HelpListsTheFormatsAndTheirExtensions)
{
    TempDir dir;
    const CliRun run = runCli({"--help"}, dir.path());
    ASSERT_EQ(run.exitCode, 0);
    // The help is matched as one block, spaces and line breaks included, so its column layout and
    // line wrapping must stay as shown.
    EXPECT_NE(run.out.find("      --output-dir DIR   write one file per input into DIR, named after the\n"
                           "                         input with the format's extension (.igs, .stl, .3mf\n"
                           "                         or .obj)\n"
                           "  -f, --format FORMAT    iges, stl-ascii, stl-binary, 3mf or obj; without it\n"
                           "                         the extension of FILE decides: .igs/.iges IGES, .stl\n"
                           "                         STL binary, .3mf 3MF, .obj OBJ\n"
                           "      --info             print the picture's figures and the estimates for\n"
                           "                         the chosen settings instead of converting\n"
                           "\n"
                           "Relief settings"),
              std::string::npos)
        << run.out;
}

// Makes writes past `bytes` fail with EFBIG in this process and in the
// korvante-cli it starts, a real failing write like a full disk.
class ChildFileSizeLimit {
public:
    // Saves the current limit, then ignores SIGXFSZ so that going past the limit fails the write
    // with EFBIG instead of ending the process. It lowers only the soft limit and keeps the hard
    // one. Children inherit both the limit and the ignored signal.
    explicit ChildFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is raised back before the old handler returns. This way no write can meet the low
    // limit while SIGXFSZ has its default action.
    ~ChildFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // Copies are forbidden, so what was saved is restored exactly once, by one destructor.
    ChildFileSizeLimit(const ChildFileSizeLimit&) = delete;
    ChildFileSizeLimit& operator=(const ChildFileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(CliMessages, ConversionErrorsNameTheFileTheProblemAndTheSystemsReason)
{
    // Place tells which setup a case needs before its run. MissingFolder and MissingPicture need
    // nothing besides in.png.
    enum class Place {
        MissingFolder,
        MissingPicture,
        EmptyPicture,
        TargetIsAFolder,
        WriteFails,
        OutputFolderIsAFile,
        OnePixel
    };
    struct Case {
        const char* name;
        Place place;
        std::vector<std::string> args;
        std::string message;  // DIR stands for the test folder
    };
    const std::vector<Case> cases = {
        {"missing folder", Place::MissingFolder, {"in.png", "-o", "nowhere/o.stl"},
         "DIR/nowhere/o.stl: cannot create the file (No such file or directory)"},
        {"missing picture", Place::MissingPicture, {"gone.png", "-o", "o.stl"},
         "Cannot read the picture \"DIR/gone.png\": the file does not exist."},
        {"empty picture", Place::EmptyPicture, {"--info", "empty.bmp"},
         "Cannot read the picture \"DIR/empty.bmp\": the file is empty."},
        {"target is a folder", Place::TargetIsAFolder, {"in.png", "-o", "o.stl"},
         "DIR/o.stl: not a regular file; give the name of a file to write"},
        {"write fails", Place::WriteFails, {"-f", "stl-ascii", "in.png", "-o", "o.stl"},
         "DIR/o.stl: write error (File too large)"},
        {"output folder is a file", Place::OutputFolderIsAFile,
         {"-f", "stl-binary", "in.png", "--output-dir", "o.stl"},
         "the output folder DIR/o.stl is not a folder"},
        // Without the box a picture under 2 x 2 pixels gives no surface at all.
        {"one pixel without the box", Place::OnePixel, {"--no-cube", "dot.png", "-o", "o.stl"},
         "DIR/dot.png: the relief would have no surfaces: the picture must be at least 2x2 "
         "pixels, or the box must be on"},
        {"every pixel white and left out", Place::OnePixel,
         {"--no-cube", "--ignore-white", "white.png", "-o", "o.stl"},
         "DIR/white.png: the relief has no surfaces: every pixel is white and white is left "
         "out; keep white or turn the box on"},
    };
    // Each case gets a fresh folder, so a file left by one case cannot change the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeSmall(dir / "in.png");
        if (c.place == Place::EmptyPicture)
            writeBytes(dir / "empty.bmp", "");
        if (c.place == Place::TargetIsAFolder)
            std::filesystem::create_directory(dir / "o.stl");
        if (c.place == Place::OutputFolderIsAFile)
            writeBytes(dir / "o.stl", "");
        // Both OnePixel cases write both pictures. dot.png is 1x1, below 2x2. white.png is all
        // 255, so --ignore-white leaves out every pixel.
        if (c.place == Place::OnePixel) {
            writeGrayPicture(dir / "dot.png", 1, 1, [](int, int) { return 80; });
            writeGrayPicture(dir / "white.png", 3, 3, [](int, int) { return 255; });
        }
        CliRun run;
        // The 100-byte limit holds only inside this block, so it covers this run and none of the
        // checks that follow.
        if (c.place == Place::WriteFails) {
            ChildFileSizeLimit limit(100);
            run = runCli(c.args, dir.path());
        } else {
            run = runCli(c.args, dir.path());
        }
        std::string message = c.message;
        // Puts the folder's path in place of each DIR; for example, "DIR/o.stl" becomes the
        // folder's own o.stl path.
        for (std::size_t at; (at = message.find("DIR")) != std::string::npos;)
            message.replace(at, 3, dir.path());
        // Conversion errors exit with 1, not the usage errors' 2. They print no hint and leave
        // stdout empty.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "korvante-cli: " + message + "\n");
        EXPECT_EQ(run.out, "");
        // No case may leave o.stl as a regular file, not even a partial one from the failed write.
        // Where o.stl was made empty before the run, it must still be empty.
        if (c.place != Place::OutputFolderIsAFile)
            EXPECT_FALSE(std::filesystem::is_regular_file(dir / "o.stl"));
        else
            EXPECT_EQ(readBytes(dir / "o.stl"), "");
        // A failed run must leave nothing in the folder whose name contains ".korvante-".
        EXPECT_EQ(listFolder(dir.path()).find(".korvante-"), std::string::npos);
    }
}

}  // namespace
}  // namespace korvante::clitest
