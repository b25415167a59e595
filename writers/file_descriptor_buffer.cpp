#include "writers/file_descriptor_buffer.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvante {

FileDescriptorBuffer::FileDescriptorBuffer(int fd) : fd_(fd), buffer_(new char[kBytes])
{
    setp(buffer_.get(), buffer_.get() + kBytes);
}

FileDescriptorBuffer::int_type FileDescriptorBuffer::overflow(int_type c)
{
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FileDescriptorBuffer::xsputn(const char* s, std::streamsize n)
{
    const auto room = static_cast<std::streamsize>(epptr() - pptr());
    if (n <= room) {
        std::memcpy(pptr(), s, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    if (!drain())
        return 0;
    if (n >= static_cast<std::streamsize>(kBytes))
        return writeAll(s, static_cast<std::size_t>(n)) ? n : 0;
    std::memcpy(pptr(), s, static_cast<std::size_t>(n));
    pbump(static_cast<int>(n));
    return n;
}

int FileDescriptorBuffer::sync() { return drain() ? 0 : -1; }

FileDescriptorBuffer::pos_type FileDescriptorBuffer::seekoff(off_type off,
                                                             std::ios_base::seekdir dir,
                                                             std::ios_base::openmode)
{
    if (!drain())
        return pos_type(off_type(-1));
    const int whence =
        dir == std::ios_base::beg ? SEEK_SET : (dir == std::ios_base::cur ? SEEK_CUR : SEEK_END);
    const off_t at = ::lseek(fd_, static_cast<off_t>(off), whence);
    if (at < 0) {
        error_ = errno;
        return pos_type(off_type(-1));
    }
    return pos_type(static_cast<off_type>(at));
}

FileDescriptorBuffer::pos_type FileDescriptorBuffer::seekpos(pos_type pos,
                                                             std::ios_base::openmode which)
{
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

bool FileDescriptorBuffer::drain()
{
    const auto n = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_.get(), buffer_.get() + kBytes);
    return n == 0 || writeAll(buffer_.get(), n);
}

bool FileDescriptorBuffer::writeAll(const char* s, std::size_t n)
{
    if (error_ != 0)
        return false;
    while (n > 0) {
        const ssize_t done = ::write(fd_, s, n);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            error_ = errno;
            return false;
        }
        s += done;
        n -= static_cast<std::size_t>(done);
        unsyncedBytes_ += static_cast<std::size_t>(done);
    }
    // A save ends with fsync, which would otherwise wait for every byte at
    // once: starting the write-back as the file grows lets the disk work while
    // the pass still computes. It only starts it, so nothing here waits, and a
    // descriptor that is no file (a pipe) just refuses.
    if (unsyncedBytes_ >= kWriteBackBytes) {
        (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
        unsyncedBytes_ = 0;
    }
    return true;
}

}  // namespace korvante
