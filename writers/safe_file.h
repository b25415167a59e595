#pragma once
// Saving that never loses the user's work: the output is written into a
// temporary file beside the target, flushed to the disk and renamed over it
// only when complete.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace korvante {

// Runs write on a stream into a temporary file in path's folder, with stream
// exceptions on. If write returns true the temporary file replaces path; if it
// returns false (cancelled) or throws, the temporary file is removed and path
// stays as it was. Failures become FileError with path and, where the system
// gave one, its error (a full disk: ENOSPC). Returns whether path was replaced.
//
// The stream is seekable (an STL binary count can be set afterwards). A
// replaced file keeps the permission bits of the file it replaces; a file
// the user could not write is refused (EACCES), as an ordinary save would
// refuse it, although the rename needs only the folder's permission. A
// symbolic link stays: the file it leads to is replaced, in its own folder.
// Once the rename is done the save has happened, whatever comes after.
bool writeFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write);

// The file path leads to through any chain of symbolic links (the last one
// may lead to a file still to be made); path itself when it is no link.
// Throws FileError when the chain loops or cannot be read.
std::string resolveLinks(const std::string& path);

// Creates a new, empty hidden file with a short name (".korvante-" and six
// characters, so a target name of any legal length can be saved) in folder,
// mode 0666 less the umask. Returns its descriptor and sets createdPath, or
// returns -1 with errno set.
int createTemporaryFile(const std::string& folder, std::string& createdPath);

// Throws FileError naming output when it is the same file (device and inode,
// so also through another name, a symbolic or a hard link) as one of inputs:
// writing it would destroy the picture. A missing output or input is no match.
void checkOutputIsNoInput(const std::string& output, const std::vector<std::string>& inputs);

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
