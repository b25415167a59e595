#pragma once
// The exceptions the core raises. Each keeps its facts apart: the file it
// concerns, what went wrong with it (a problem id and its arguments, see
// relief/problem.h) and, where the system said why, the system's error.
// Front ends build their own message from these parts; what() is a complete
// English message for logs and for callers that only know std::exception.
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "relief/problem.h"

namespace korvante {

class Error : public std::runtime_error {
public:
    // path empty when no file is concerned.
    explicit Error(const Problem& problem, const std::string& path = {},
                   std::error_code systemError = {});

    const std::string& path() const noexcept { return path_; }
    // The problem in English without the path, arguments filled in, e.g.
    // "cannot create the file".
    const std::string& problem() const noexcept { return problem_; }
    ProblemId problemId() const noexcept { return problemId_; }
    const std::vector<std::string>& arguments() const noexcept { return arguments_; }
    std::error_code systemError() const noexcept { return systemError_; }

    // "problem (system reason)", or problem alone without a system error.
    std::string problemWithReason() const;

protected:
    Error(const std::string& message, const Problem& problem, const std::string& path,
          std::error_code systemError);

private:
    std::string path_;
    ProblemId problemId_;
    std::vector<std::string> arguments_;
    std::string problem_;
    std::error_code systemError_;
};

// The system's error for an errno value; no error for 0.
std::error_code systemErrorOf(int errnoValue);

// A picture that cannot be read: missing, damaged, not a picture, too large.
// what() reads "Cannot read the picture "PATH": PROBLEM (REASON)."
class ImageError : public Error {
public:
    explicit ImageError(const Problem& problem, const std::string& path = {},
                        std::error_code systemError = {});
};

// Creating, writing or replacing an output file failed.
class FileError : public Error {
public:
    using Error::Error;
};

// The model cannot be expressed in the chosen format (e.g. too many IGES lines).
class FormatLimitError : public Error {
public:
    using Error::Error;
};

// A caller broke a rule of the interface it uses: a mistake in the program,
// never something the user can mend. Its words are for the program's
// developers, so they need no id of their own (ProblemId::ProgramMistake).
class LogicError : public Error {
public:
    explicit LogicError(const std::string& mistake);
};

}  // namespace korvante
