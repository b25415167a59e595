#include "cli_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace korvante::clitest {

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

pid_t Spawn(const std::vector<std::string>& argv, const std::string& cwd, const std::string& outPath,
            const std::string& errPath)
{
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
        const int err = errPath == outPath ? out : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || chdir(cwd.c_str()) != 0)
            _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execvp(cargs[0], cargs.data());
        _exit(127);
    }
    return pid;
}

TCliRun Collect(int status, const std::string& outPath, const std::string& errPath)
{
    TCliRun run;
    if (WIFEXITED(status))
        run.ExitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.TermSignal = WTERMSIG(status);
    run.Out = Slurp(outPath);
    run.Err = errPath == outPath ? std::string() : Slurp(errPath);
    return run;
}

// Waits at most timeoutSeconds, then kills the child: a hanging program
// fails its test instead of hanging the suite.
int WaitStatus(pid_t pid, double timeoutSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

// A fresh folder for one run's captured output, removed with the object.
class LogDir {
public:
    LogDir()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "korvante-cli-log-XXXXXX").string();
        if (!mkdtemp(templ.data()))
            throw std::runtime_error("cannot make a log folder");
        path_ = templ;
    }
    ~LogDir() { std::filesystem::remove_all(path_); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

std::vector<std::string> CliArgv(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{KORVANTE_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

}  // namespace

TCliChild StartCli(const std::vector<std::string>& args, const std::string& cwd,
                   const std::string& logDir)
{
    TCliChild child;
    child.OutPath = logDir + "/stdout.txt";
    child.ErrPath = logDir + "/stderr.txt";
    child.Pid = Spawn(CliArgv(args), cwd, child.OutPath, child.ErrPath);
    return child;
}

TCliRun WaitCli(const TCliChild& child, double timeoutSeconds)
{
    return Collect(WaitStatus(child.Pid, timeoutSeconds), child.OutPath, child.ErrPath);
}

TCliRun RunCli(const std::vector<std::string>& args, const std::string& cwd)
{
    const LogDir log;
    const TCliChild child = StartCli(args, cwd, log.Path());
    return WaitCli(child, 300.0);
}

TCliRun RunProgram(const std::vector<std::string>& argv, const std::string& cwd)
{
    const LogDir dir;
    const std::string log = dir.Path() + "/program.txt";
    const pid_t pid = Spawn(argv, cwd, log, log);
    return Collect(WaitStatus(pid, 300.0), log, log);
}

}  // namespace korvante::clitest
