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
// stays as it was. Failures become FileError with path and, where the system
// gave one, its error (a full disk: ENOSPC). Returns whether path was replaced.
//
// The stream is seekable (an STL binary count can be set afterwards). A
// replaced file keeps the permission bits of the file it replaces.
bool writeFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write);

// Throws FileError unless path is missing or a regular file. The finished file
// is renamed over the target, which over a device such as /dev/null (we may
// run as root), a pipe or a folder would replace the thing itself.
// writeFileAtomically checks it first; callers may check earlier to fail fast.
void checkTargetIsAFile(const std::string& path);

// Interrupting a save. The usual way is to stop the pass: an observer that
// returns false makes write return false, and the temporary file goes.
// A program that must end at once from a signal handler (a second Ctrl-C,
// SIGTERM) calls this first: it removes the temporary files of every save
// under way and is async-signal-safe (it only reads fixed storage and calls
// unlink). The handler should then end the process with _exit; the saves it
// interrupted must not go on.
void removeTemporaryFilesNow() noexcept;

}  // namespace korvante
