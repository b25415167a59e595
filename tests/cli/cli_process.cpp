/*
 * Runs a program as a child process whose stdin is /dev/null and whose stdout and stderr go to
 * files, then waits for it under a deadline and reads the files back into a CliRun. spawn forks
 * and redirects, waitStatus polls and kills a child past its deadline, and collect decodes the
 * wait status and reads the logs. startCli and waitCli split this in two for tests that act while
 * the child runs. runCli and runProgram do both halves with a TempDir for the logs and a
 * 300-second limit.
 */
#include "cli_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/temp_dir.h"

namespace korvante::clitest {

using korvante::test::TempDir;

namespace {

// A file that cannot be opened inserts nothing, so the result is an empty string rather than an
// exception.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

pid_t spawn(const std::vector<std::string>& argv, const std::string& cwd, const std::string& outPath,
            const std::string& errPath, std::uint64_t addressSpaceBytes = 0)
{
    const rlimit addressSpace{addressSpaceBytes, addressSpaceBytes};
    // The char* array is built before fork, so the child only calls open, dup2, chdir, setrlimit
    // and exec; the pointers stay valid because argv outlives the exec.
    std::vector<char*> cargs;
    for (const auto& a : argv)
        cargs.push_back(const_cast<char*>(a.c_str()));
    cargs.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // One shared descriptor when both paths match: two separate O_TRUNC opens would each keep
        // their own offset and overwrite each other's bytes.
        const int err = errPath == outPath ? out : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        // Any setup failure exits 127, the same code as a failed exec, so the caller cannot tell
        // the two apart.
        if (out < 0 || err < 0 || in < 0 || chdir(cwd.c_str()) != 0)
            _exit(127);
        if (addressSpaceBytes != 0 && setrlimit(RLIMIT_AS, &addressSpace) != 0)
            _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execvp(cargs[0], cargs.data());
        _exit(127);
    }
    return pid;
}

CliRun collect(int status, const std::string& outPath, const std::string& errPath)
{
    CliRun run;
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.termSignal = WTERMSIG(status);
    run.out = slurp(outPath);
    run.err = errPath == outPath ? std::string() : slurp(errPath);
    return run;
}

// Waits at most timeoutSeconds, then kills the child: a hanging program
// fails its test instead of hanging the suite.
int waitStatus(pid_t pid, double timeoutSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    // WNOHANG returns 0 while the child still runs; the loop polls every 10 ms until waitpid
    // reports that it ended.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // SIGKILL cannot be caught, and the blocking waitpid reaps the child so the status
            // reports that signal.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

std::vector<std::string> cliArgv(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{KORVANTE_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

}  // namespace

CliChild startCli(const std::vector<std::string>& args, const std::string& cwd,
                   const std::string& logDir, std::uint64_t addressSpaceBytes)
{
    CliChild child;
    child.outPath = logDir + "/stdout.txt";
    child.errPath = logDir + "/stderr.txt";
    child.pid = spawn(cliArgv(args), cwd, child.outPath, child.errPath, addressSpaceBytes);
    return child;
}

CliRun waitCli(const CliChild& child, double timeoutSeconds)
{
    return collect(waitStatus(child.pid, timeoutSeconds), child.outPath, child.errPath);
}

CliRun runCli(const std::vector<std::string>& args, const std::string& cwd, std::uint64_t addressSpaceBytes)
{
    const TempDir log;
    const CliChild child = startCli(args, cwd, log.path(), addressSpaceBytes);
    return waitCli(child, 300.0);
}

CliRun runProgram(const std::vector<std::string>& argv, const std::string& cwd)
{
    const TempDir dir;
    const std::string log = dir.path() + "/program.txt";
    const pid_t pid = spawn(argv, cwd, log, log);
    return collect(waitStatus(pid, 300.0), log, log);
}

}  // namespace korvante::clitest
