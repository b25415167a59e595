// --version names the program and the project's version, nothing else.
#include <gtest/gtest.h>

#include <string>

#include "cli_process.h"
#include "fixtures.h"
#include "korvante/version.h"

namespace korvante::clitest {
namespace {

TEST(cliVersion, PrintsTheProjectVersion)
{
    TempDir dir;
    const CliRun run = runCli({"--version"}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("korvante-cli ") + kVersion + "\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace korvante::clitest
