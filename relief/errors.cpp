/*
 * Builds the what() text of the core's exceptions from a problem's English, an optional file path
 * and an optional system error, while each exception also keeps those parts separately.
 */
#include "relief/errors.h"

namespace korvante {

namespace {

std::string withReason(const std::string& problem, std::error_code systemError)
{
    // With no system error the problem stays as it is; otherwise the system's message follows it
    // in parentheses.
    if (!systemError)
        return problem;
    return problem + " (" + systemError.message() + ")";
}

std::string logMessage(const std::string& problem, const std::string& path,
                       std::error_code systemError)
{
    const std::string text = withReason(problem, systemError);
    return path.empty() ? text : path + ": " + text;
}

std::string pictureMessage(const std::string& problem, const std::string& path,
                           std::error_code systemError)
{
    const std::string text = withReason(problem, systemError);
    // Picture errors read as a full sentence of their own rather than in the plain "path: text"
    // log form.
    if (path.empty())
        return "Cannot read a picture: " + text + ".";
    return "Cannot read the picture \"" + path + "\": " + text + ".";
}

}  // namespace

Error::Error(const Problem& problem, const std::string& path, std::error_code systemError)
    : Error(logMessage(problem.english(), path, systemError), problem, path, systemError)
{
}

Error::Error(const std::string& message, const Problem& problem, const std::string& path,
             std::error_code systemError)
    : std::runtime_error(message),
      path_(path),
      problemId_(problem.id()),
      arguments_(problem.arguments()),
      problem_(problem.english()),
      systemError_(systemError)
{
}

std::string Error::problemWithReason() const { return withReason(problem_, systemError_); }

std::error_code systemErrorOf(int errnoValue)
{
    // 0 means the call set no error, so this returns a default code, which tests false.
    if (errnoValue == 0)
        return {};
    return {errnoValue, std::system_category()};
}

ImageError::ImageError(const Problem& problem, const std::string& path,
                       std::error_code systemError)
    : Error(pictureMessage(problem.english(), path, systemError), problem, path, systemError)
{
}

// There is no path and no system error, so the mistake's words are the whole problem.
LogicError::LogicError(const std::string& mistake) : Error(Problem(ProblemId::ProgramMistake, mistake)) {}

}  // namespace korvante
