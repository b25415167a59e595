#pragma once
// Temporary storage for the parameter lines of an IGES file: they are made
// before the directory lines that precede them in the file, so they wait here
// instead of in memory until the file is assembled.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "relief/problem.h"

namespace korvante {

class IgesSpool {
public:
    // Creates an empty temporary file in folder (empty: the system's folder
    // for temporary files; a save passes the target's folder, whose disk is
    // the one that must have room). Throws FileError when that fails. errors name
    // owner, the file being saved, first: that is the file the user knows.
    explicit IgesSpool(const std::filesystem::path& folder = {}, std::string owner = {});
    ~IgesSpool();
    IgesSpool(const IgesSpool&) = delete;
    IgesSpool& operator=(const IgesSpool&) = delete;

    void write(const char* data, std::size_t size);

    // copies everything written so far to out; a save's file (a
    // FileDescriptorBuffer) takes it from file to file within the system.
    void copyTo(std::ostream& out);

private:
    [[noreturn]] void fail(ProblemId what, int error) const;

    std::FILE* file_ = nullptr;
    std::uint64_t written_ = 0;
    std::filesystem::path path_;
    std::string owner_;
    // Whether the file still has a name in its folder; where the system
    // allows it the name is dropped at once, so even a crash leaves nothing.
    bool named_ = false;
};

}  // namespace korvante
