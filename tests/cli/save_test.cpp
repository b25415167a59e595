// How korvante-cli puts a model file in place: never over a picture it
// reads, durably, through links, and a run whose file is in place succeeded.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"

namespace korvante::clitest {
namespace {

namespace fs = std::filesystem;

void writeSmall(const std::string& path)
{
    writeGrayPicture(path, 4, 3, [](int x, int y) { return x * 50 + y * 20; });
}

// Every way an output can be the picture itself; the picture must survive
// and nothing may be written or left behind.
TEST(CliSave, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsRead)
{
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> prepare;  // p.png exists already
        std::vector<std::string> args;
        const char* output;  // as the message names it, relative to the folder
    };
    const std::vector<Case> cases = {
        {"same name", [](const TempDir&) {}, {"p.png", "-o", "p.png", "-f", "stl-binary"}, "p.png"},
        {"through ./", [](const TempDir&) {}, {"./p.png", "-o", "sub/../p.png", "-f", "iges"},
         "p.png"},
        {"symbolic link", [](const TempDir& d) { fs::create_symlink("p.png", d / "link.stl"); },
         {"p.png", "-o", "link.stl"}, "link.stl"},
        {"hard link", [](const TempDir& d) { fs::create_hard_link(d / "p.png", d / "hard.stl"); },
         {"p.png", "-o", "hard.stl"}, "hard.stl"},
        // A picture named like a model: the batch would name its output after it.
        {"batch output", [](const TempDir& d) { fs::copy_file(d / "p.png", d / "q.stl"); },
         {"-f", "stl-ascii", "p.png", "q.stl", "--output-dir", "."}, "q.stl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir / "sub");
        writeSmall(dir / "p.png");
        const std::string picture = readBytes(dir / "p.png");
        c.prepare(dir);
        const std::string before = listFolder(dir.path());

        const CliRun run = runCli(c.args, dir.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.rfind("korvante-cli: " + (dir / c.output) + ": is the picture ", 0), 0u)
            << run.err;
        EXPECT_NE(run.err.find("choose another name"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(readBytes(dir / "p.png"), picture);
        EXPECT_EQ(listFolder(dir.path()), before);
    }
}

// The file's data reaches the disk before it takes the target's name, and
// the folder holding the new name after: strace shows the order of the calls.
TEST(CliSave, TheFileIsOnTheDiskBeforeItsRenameAndTheFolderAfter)
{
    TempDir dir;
    writeSmall(dir / "in.png");
    const CliRun run = runProgram({"strace", "-f", "-qq", "-y", "-o", dir / "calls.txt", "-e",
                                   "trace=fsync,fdatasync,rename,renameat,renameat2", KORVANTE_CLI,
                                   "in.png", "-o", "out.stl"},
                                  dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.out;

    std::istringstream calls(readBytes(dir / "calls.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(calls, line);)
        lines.push_back(line);
    std::size_t rename = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("rename") != std::string::npos &&
            lines[i].find("\"" + (dir / "out.stl") + "\"") != std::string::npos)
            rename = i;
    ASSERT_LT(rename, lines.size()) << readBytes(dir / "calls.txt");
    const std::string temporary = lines[rename].substr(lines[rename].find(dir / ".korvante-"), 
                                                       (dir / ".korvante-").size() + 6);
    bool fileSynced = false;
    for (std::size_t i = 0; i < rename; ++i)
        fileSynced |= lines[i].find("sync(") != std::string::npos &&
                      lines[i].find("<" + temporary + ">") != std::string::npos;
    bool folderSynced = false;
    for (std::size_t i = rename + 1; i < lines.size(); ++i)
        folderSynced |= lines[i].find("fsync(") != std::string::npos &&
                        lines[i].find("<" + dir.path() + ">") != std::string::npos;
    EXPECT_TRUE(fileSynced) << readBytes(dir / "calls.txt");
    EXPECT_TRUE(folderSynced) << readBytes(dir / "calls.txt");
}

// Saving through a symbolic link (or a chain of them) writes the file it
// leads to, in that file's folder; the links stay links.
TEST(CliSave, ASymbolicLinkIsFollowedAndKept)
{
    TempDir dir;
    writeSmall(dir / "in.png");
    fs::create_directory(dir / "models");
    writeBytes(dir / "models/real.stl", "old model");
    fs::create_symlink("models/real.stl", dir / "middle.stl");
    fs::create_symlink(dir / "middle.stl", dir / "link.stl");

    const CliRun run = runCli({"in.png", "-o", "link.stl"}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.stl"));
    EXPECT_TRUE(fs::is_symlink(dir / "middle.stl"));
    EXPECT_EQ(fs::read_symlink(dir / "middle.stl"), "models/real.stl");
    EXPECT_NE(readBytes(dir / "models/real.stl"), "old model");
    EXPECT_EQ(readBytes(dir / "link.stl"), readBytes(dir / "models/real.stl"));
    EXPECT_EQ(listFolder(dir / "models"), "real.stl");
    EXPECT_EQ(listFolder(dir.path()), "in.png link.stl middle.stl models");
}

// The temporary files (the model's and the IGES spool) have short names of
// their own, so a target name of the longest legal length can be saved.
TEST(CliSave, ANameOfTheLongestLegalLengthCanBeSaved)
{
    for (const char* extension : {".stl", ".igs"}) {
        SCOPED_TRACE(extension);
        TempDir dir;
        writeSmall(dir / "in.png");
        const std::string name = std::string(255 - 4, 'n') + extension;
        const CliRun run = runCli({"in.png", "-o", name}, dir.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(listFolder(dir.path()), "in.png " + name);
    }
}

// A full or missing system folder for temporary files does not matter: the
// IGES spool waits beside the target, on the disk that gets the file.
TEST(CliSave, IgesNeedsNoSystemFolderForTemporaryFiles)
{
    TempDir dir;
    writeSmall(dir / "in.png");
    const CliRun run = runProgram(
        {"env", "TMPDIR=" + (dir / "no-such-folder"), KORVANTE_CLI, "in.png", "-o", "out.igs"},
        dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(listFolder(dir.path()), "in.png out.igs");
}

// A signal that comes once the file is in place stops nothing: the run has
// succeeded. The figures an optimised run computes after the save give the
// signal a window to land in.
TEST(CliSave, ASignalAfterTheFileIsInPlaceIsNoFailure)
{
    TempDir pictures;
    writeGrayPicture(pictures / "flat.bmp", 3000, 3000, [](int, int) { return 90; });
    TempDir out;
    TempDir logs;
    const CliChild child =
        startCli({pictures / "flat.bmp", "--optimise", "-o", "model.stl"}, out.path(), logs.path());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(out / "model.stl") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(child.pid, SIGINT);
    const CliRun run = waitCli(child, 60.0);

    EXPECT_EQ(run.termSignal, 0);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("model.stl saved with"), std::string::npos) << run.out;
    EXPECT_EQ(listFolder(out.path()), "model.stl");
}

}  // namespace
}  // namespace korvante::clitest
