// Ctrl-C or SIGTERM in the middle of a long conversion: the process stops
// after the current row, the target keeps its old content and no temporary
// file stays behind.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"

namespace korvante::clitest {
namespace {

class CliInterrupt : public ::testing::Test {
protected:
    // 4000 x 4000 as STL ASCII is about 6.5 GB: far too long to finish before
    // the signal arrives.
    static void SetUpTestSuite()
    {
        pictures_ = new TempDir;
        writeGrayPicture(*pictures_ / "big.bmp", 4000, 4000,
                         [](int x, int y) { return static_cast<std::uint8_t>((x ^ y) & 0xFF); });
    }
    static void TearDownTestSuite()
    {
        delete pictures_;
        pictures_ = nullptr;
    }
    static TempDir* pictures_;
};

TempDir* CliInterrupt::pictures_ = nullptr;

// True once anything but the named files shows up in the folder: the
// temporary file of the save, so the pass is running.
bool waitForTemporaryFile(const std::string& folder, const std::string& expected, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (listFolder(folder) != expected)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(CliInterrupt, StopsCleanlyAndKeepsTheTarget)
{
    struct Case {
        int signal;
        int exitCode;
        std::vector<std::string> options;
    };
    // The simplification of noise at no error runs long before anything is
    // written.
    const std::vector<Case> cases = {{SIGINT, 130, {}},
                                     {SIGTERM, 143, {}},
                                     {SIGINT, 130, {"--max-error", "0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        SCOPED_TRACE(c.options.empty() ? "standard" : "simplified");
        TempDir out;
        TempDir logs;
        writeBytes(out / "target.stl", "earlier work that must survive\n");

        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--format", "stl-ascii", *pictures_ / "big.bmp", "-o", "target.stl"});
        const CliChild child = startCli(args, out.path(), logs.path());
        const bool running = waitForTemporaryFile(out.path(), "target.stl", 60.0);
        kill(child.pid, c.signal);
        // Stopping takes one row; a run that goes on writes gigabytes, so not long.
        const CliRun run = waitCli(child, 20.0);

        EXPECT_TRUE(running) << "no temporary file appeared before the signal";
        EXPECT_EQ(run.termSignal, 0);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(readBytes(out / "target.stl"), "earlier work that must survive\n");
        EXPECT_EQ(listFolder(out.path()), "target.stl");
        EXPECT_NE(run.err.find("target.stl"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace korvante::clitest
