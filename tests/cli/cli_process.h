#pragma once
// Runs the built korvante-cli as a real process, as a user's shell would.
#include <sys/types.h>

#include <cstdint>

#include <string>
#include <vector>

namespace korvante::clitest {

struct CliRun {
    int exitCode = -1;    // -1 when ended by a signal
    int termSignal = 0;   // the signal that ended it, 0 if it exited
    std::string out;
    std::string err;
};

// Runs korvante-cli with args in folder cwd and waits for it. A nonzero
// addressSpaceBytes bounds the process's address space (RLIMIT_AS): its
// allocations then fail without an input the size of the machine's memory.
CliRun runCli(const std::vector<std::string>& args, const std::string& cwd, std::uint64_t addressSpaceBytes = 0);

// A korvante-cli still running; its stdout and stderr go to files in logDir.
struct CliChild {
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
};

CliChild startCli(const std::vector<std::string>& args, const std::string& cwd,
                   const std::string& logDir, std::uint64_t addressSpaceBytes = 0);

// Waits at most timeoutSeconds; a child still running then is killed and the
// result has termSignal SIGKILL.
CliRun waitCli(const CliChild& child, double timeoutSeconds);

// Runs any program (e.g. admesh) and returns its stdout and stderr together.
CliRun runProgram(const std::vector<std::string>& argv, const std::string& cwd);

}  // namespace korvante::clitest
