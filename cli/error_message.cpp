/*
 * Words a core error for the command line, preferring the path the error carries over the
 * fallback. Picture errors read as a sentence, and all others as path and problem.
 */
#include "cli/error_message.h"

namespace korvante::cli {

std::string errorMessage(const Error& error, const std::string& fallbackPath)
{
    const std::string& path = error.path().empty() ? fallbackPath : error.path();
    std::string text;
    if (dynamic_cast<const ImageError*>(&error)) {
        text.append("Cannot read the picture \"").append(path).append("\": ");
        text.append(error.problemWithReason()).append(".");
    } else {
        text.append(path).append(": ").append(error.problemWithReason());
    }
    return text;
}

}  // namespace korvante::cli
