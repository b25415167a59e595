#pragma once
// A stream buffer straight on a file descriptor, so that a failed write keeps
// the system's error (errno) and a large buffer comes without a copy. Writes
// as large as the buffer bypass it.
#include <cstddef>
#include <cstdint>
#include <ios>
#include <memory>
#include <streambuf>

namespace korvante {

class FileDescriptorBuffer : public std::streambuf {
public:
    static constexpr std::size_t kBytes = std::size_t{1} << 20;

    // fd stays open and owned by the caller.
    explicit FileDescriptorBuffer(int fd);

    // errno of the first write or seek that failed, 0 while none has.
    int error() const { return error_; }

    // Appends the first `bytes` bytes of the file fd (a spooled part of the
    // output). The system copies them from file to file where it can, so
    // they need not pass through this process; otherwise they pass through
    // the buffer. False on failure, with the system's reason (of reading or
    // writing) in error().
    bool appendFile(int fd, std::uint64_t bytes);

    // Writes n bytes at offset in the file, past the buffer and without
    // moving the stream: for a part of the output whose place is known
    // before what precedes it is written. False on failure (error()).
    bool writeAt(const char* s, std::size_t n, std::uint64_t offset);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
    bool drain();
    // at: where in the file; -1: at the file's own position, which moves.
    bool writeAll(const char* s, std::size_t n, std::int64_t at = -1);
    bool copyThroughBuffer(int fd, std::uint64_t from, std::uint64_t bytes);
    void wrote(std::size_t n);

    // Bytes written since the disk was last asked to start writing them.
    static constexpr std::size_t kWriteBackBytes = std::size_t{16} << 20;

    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t unsyncedBytes_ = 0;
    int error_ = 0;
};

}  // namespace korvante
