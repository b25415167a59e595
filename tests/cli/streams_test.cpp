// Inputs that are no plain file name: pipes, standard input, names in a
// legacy encoding. Each picture is read once, through the real korvante-cli.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "cli_process.h"
#include "fixtures.h"

namespace korvante::clitest {
namespace {

// Wraps the text in single quotes so that a path with spaces or shell characters reaches bash as
// one word.
std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

CliRun shell(const std::string& command, const TempDir& dir)
{
    return runProgram({"/bin/bash", "-c", command}, dir.path());
}

// One way of feeding a picture to the program. The command's two placeholders are replaced before
// it runs.
struct StreamCase {
    const char* name;
    const char* picture;
    const char* command;  // %CLI% stands for korvante-cli, %P% for the picture
};

class CliStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(CliStreams, ReadThePictureOnce)
{
    const StreamCase& c = GetParam();
    TempDir dir;
    const std::string picture = dir.file(c.picture);
    // A 7 x 5 gray picture whose values rise by 30 per column, from 0 to 180.
    writeGrayPicture(picture, 7, 5, [](int x, int) { return static_cast<std::uint8_t>(x * 30); });
    std::string command = c.command;
    // Only the first occurrence of each placeholder is replaced. If a command lacks one, find
    // returns npos and replace throws std::out_of_range.
    command.replace(command.find("%CLI%"), 5, shellQuoted(KORVANTE_CLI));
    command.replace(command.find("%P%"), 3, shellQuoted(picture));

    const CliRun run = shell(command, dir);

    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The picture is known to have been read when --info reports its exact width and height.
    EXPECT_NE(run.out.find("width: 7\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("height: 5\n"), std::string::npos) << run.out;
}

// The case names are used as test names, so they may contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CliStreams,
    ::testing::Values(
        StreamCase{"process_substitution_png", "p.png", "%CLI% --info <(cat %P%)"},
        StreamCase{"process_substitution_bmp", "p.bmp", "%CLI% --info <(cat %P%)"},
        StreamCase{"standard_input_jpeg", "p.jpg", "cat %P% | %CLI% --info -"},
        StreamCase{"standard_input_redirected", "p.png", "%CLI% --info - < %P%"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliStreamsConvert, StandardInputToAnOutputFile)
{
    TempDir dir;
    const std::string picture = dir.file("p.png");
    writeGrayPicture(picture, 4, 4, [](int x, int y) { return static_cast<std::uint8_t>(x * y * 9); });

    // Standard input is redirected from p.png, and out.stl is written into the temporary folder,
    // where the shell runs.
    const CliRun run = shell(shellQuoted(KORVANTE_CLI) + " -q - -o out.stl < p.png", dir);

    ASSERT_EQ(run.exitCode, 0) << run.out;
    // A binary STL file has an 80-byte header and a 4-byte triangle count, so any size above 84
    // bytes means that at least one triangle was written.
    EXPECT_GT(std::filesystem::file_size(dir.file("out.stl")), 84u);
}

TEST(CliStreamsConvert, StandardInputInABatchIsAUsageError)
{
    TempDir dir;
    // Giving "-" together with --output-dir asks for a batch, which the program must refuse with
    // exit code 2.
    const CliRun run = runCli({"-", "--output-dir", dir.path(), "-f", "stl-binary"}, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("standard input (-) can only be converted alone"), std::string::npos)
        << run.err;
}

// The window opens regular files only; the command line waits for a FIFO's
// writer like any program reading a pipe.
TEST(CliStreamsConvert, ANamedFifoIsRead)
{
    TempDir dir;
    const std::string picture = dir.file("p.bmp");
    writeGrayPicture(picture, 6, 3, [](int, int) { return std::uint8_t{77}; });
    // The FIFO is created with owner-only read and write permissions, and the test stops if it
    // cannot be made.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);

    // The program runs in the background and blocks opening the FIFO until cat opens it for
    // writing. The wait keeps bash alive until the program ends, so that its output is captured.
    const CliRun run = shell(shellQuoted(KORVANTE_CLI) + " --info fifo & cat p.bmp > fifo; wait", dir);

    EXPECT_NE(run.out.find("width: 6\n"), std::string::npos) << run.out;
}

// A name that is not UTF-8 reaches the system as the bytes it was given.
TEST(CliLatin1Name, IsFoundAndConverted)
{
    TempDir dir;
    for (const char* extension : {".png", ".bmp", ".jpg"}) {
        // The lone byte 0xe9 before the dot is not valid UTF-8, because the dot is not a
        // continuation byte.
        const std::string name = std::string("lat1-\xe9") + extension;
        // The picture is written under a plain name first, and only the rename touches the
        // non-UTF-8 name. Each extension gives a different file, so no loop pass overwrites
        // another.
        writeGrayPicture(dir.file("plain" + std::string(extension)), 5, 5,
                         [](int x, int) { return static_cast<std::uint8_t>(x * 50); });
        std::filesystem::rename(dir.file("plain" + std::string(extension)), dir.file(name));

        const CliRun info = runCli({"--info", name}, dir.path());
        EXPECT_EQ(info.exitCode, 0) << name << ": " << info.err;
        // The output name also carries the byte, so both reading and writing go through the raw
        // name.
        const CliRun convert = runCli({"-q", name, "-o", name + ".stl"}, dir.path());
        EXPECT_EQ(convert.exitCode, 0) << name << ": " << convert.err;
        EXPECT_TRUE(std::filesystem::exists(dir.file(name + ".stl"))) << name;
    }
}

}  // namespace
}  // namespace korvante::clitest
