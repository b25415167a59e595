#pragma once
// The bytes of a picture, read once: a picture is decoded from memory, so a
// pipe or standard input, which can be read only once, works like a file.
#include <cstdint>
#include <string>
#include <vector>

namespace korvante {

// Which inputs a front end accepts. The window opens regular files only: a
// FIFO in the recent-files list would wait for a writer forever. The command
// line also reads pipes, character devices and standard input ("-").
enum class PictureInputs { RegularFiles, FilesAndStreams };

// Pipes and standard input are read up to this many bytes; a larger stream
// is refused rather than held in memory.
inline constexpr std::uint64_t kMaxStreamBytes = std::uint64_t{1} << 30;

// Reads all bytes of path ("-" is standard input when streams are accepted).
// Throws ImageError naming path: missing, not reachable (with the system's
// reason, e.g. permission denied), a folder, not a regular file, empty, or
// a stream larger than kMaxStreamBytes.
std::vector<std::uint8_t> readPictureInput(const std::string& path, PictureInputs accepted);

// True for the name that stands for standard input.
inline bool isStandardInputName(const std::string& path) { return path == "-"; }

}  // namespace korvante
