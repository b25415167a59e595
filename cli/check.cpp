/*
 * Checks each mesh file in turn and prints either its report or its error, going on after a
 * failure. The exit code becomes 1 once any file is unreadable or not watertight.
 */
#include "cli/check.h"

#include <exception>

#include "check/mesh_check.h"
#include "cli/error_message.h"

namespace korvante::cli {

int runChecks(const std::vector<std::string>& files, std::FILE* out, std::FILE* err)
{
    int exitCode = 0;
    bool first = true;
    for (const std::string& file : files) {
        try {
            const MeshReport report = checkMeshFile(file);
            // Every printed report after the first is preceded by an empty line.
            std::fprintf(out, "%s%s", first ? "" : "\n", meshReportText(file, report).c_str());
            first = false;
            if (!report.watertight)
                exitCode = 1;
        } catch (const Error& e) {
            // Flushing out first keeps the error after the reports printed so far when both
            // streams share a terminal.
            std::fflush(out);
            std::fprintf(err, "korvante-cli: %s\n", errorMessage(e, file).c_str());
            exitCode = 1;
        } catch (const std::exception& e) {
            // Out of memory on a huge file: this file fails, the next is still checked.
            std::fflush(out);
            std::fprintf(err, "korvante-cli: %s: %s\n", file.c_str(), e.what());
            exitCode = 1;
        }
    }
    return exitCode;
}

}  // namespace korvante::cli
