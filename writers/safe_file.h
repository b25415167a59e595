#pragma once
// Saving that never loses the user's work: the output is written into a
// temporary file beside the target and renamed over it only when complete.
#include <functional>
#include <ostream>
#include <string>

namespace korvante {

// Runs write on a stream into a temporary file in path's folder, with stream
// exceptions on. If write returns true the temporary file replaces path; if it
// returns false (cancelled) or throws, the temporary file is removed and path
// stays as it was. Write failures become FileError naming path, e.g.
// "write error (Disk full?)". Returns whether path was replaced.
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write);

}  // namespace korvante
