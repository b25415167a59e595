#pragma once
// Runs the built korvante-cli as a real process, as a user's shell would.
#include <sys/types.h>

#include <string>
#include <vector>

namespace korvante::clitest {

struct TCliRun {
    int ExitCode = -1;    // -1 when ended by a signal
    int TermSignal = 0;   // the signal that ended it, 0 if it exited
    std::string Out;
    std::string Err;
};

// Runs korvante-cli with args in folder cwd and waits for it.
TCliRun RunCli(const std::vector<std::string>& args, const std::string& cwd);

// A korvante-cli still running; its stdout and stderr go to files in logDir.
struct TCliChild {
    pid_t Pid = -1;
    std::string OutPath;
    std::string ErrPath;
};

TCliChild StartCli(const std::vector<std::string>& args, const std::string& cwd,
                   const std::string& logDir);

// Waits at most timeoutSeconds; a child still running then is killed and the
// result has TermSignal SIGKILL.
TCliRun WaitCli(const TCliChild& child, double timeoutSeconds);

// Runs any program (e.g. admesh) and returns its stdout and stderr together.
TCliRun RunProgram(const std::vector<std::string>& argv, const std::string& cwd);

}  // namespace korvante::clitest
