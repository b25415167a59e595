#pragma once
// Runs the built korvante-cli as a real process, as a user's shell would.
#include <sys/types.h>

#include <string>
#include <vector>

namespace korvante::clitest {

struct CliRun {
    int exitCode = -1;    // -1 when ended by a signal
    int termSignal = 0;   // the signal that ended it, 0 if it exited
    std::string out;
    std::string err;
};

// Runs korvante-cli with args in folder cwd and waits for it.
CliRun runCli(const std::vector<std::string>& args, const std::string& cwd);

// A korvante-cli still running; its stdout and stderr go to files in logDir.
struct CliChild {
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
};

CliChild startCli(const std::vector<std::string>& args, const std::string& cwd,
                   const std::string& logDir);

// Waits at most timeoutSeconds; a child still running then is killed and the
// result has termSignal SIGKILL.
CliRun waitCli(const CliChild& child, double timeoutSeconds);

// Runs any program (e.g. admesh) and returns its stdout and stderr together.
CliRun runProgram(const std::vector<std::string>& argv, const std::string& cwd);

}  // namespace korvante::clitest
