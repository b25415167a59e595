// libFuzzer entry for the mesh check: any bytes are checked as a piped mesh
// file would be (STL binary or ASCII, 3MF, OBJ, told by their content). A
// refusal (MeshReadError) or a report is fine; a crash, a sanitizer report, a
// hang or an allocation beyond -rss_limit_mb is a fault.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "check/mesh_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const korvante::MeshReport report = korvante::checkMeshStream(in, "fuzz");
        volatile std::size_t sink = korvante::meshReportText("fuzz", report).size();
        (void)sink;
    } catch (const korvante::MeshReadError&) {
    }
    return 0;
}
