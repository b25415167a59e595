/*
 * A std::streambuf that gathers output in a 1 MiB heap buffer and writes it to a descriptor the
 * caller owns, retrying on EINTR and keeping the first failing errno in error_. Once error_ is
 * set, every later write fails at once. Every byte that reaches the file goes through wrote,
 * whether it comes from the put area, from writeAt or from appendFile, and wrote asks the kernel
 * to start write-back every 16 MiB. appendFile drains first, so its fallback copy can reuse the
 * empty buffer.
 */
#include "writers/file_descriptor_buffer.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvante {

FileDescriptorBuffer::FileDescriptorBuffer(int fd) : fd_(fd), buffer_(new char[kBytes])
{
    // The put area spans the whole buffer; pptr() - pbase() is what drain must write.
    setp(buffer_.get(), buffer_.get() + kBytes);
}

FileDescriptorBuffer::int_type FileDescriptorBuffer::overflow(int_type c)
{
    if (!drain())
        return traits_type::eof();
    // drain emptied the put area, so a real character always fits.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    // An eof argument only asks for a flush, so success must be reported as a value other than
    // eof.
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
    // After the drain, data at least as large as the buffer goes straight out. Anything smaller
    // fits the empty buffer: with 300 KiB free, 600 KiB drains and is then copied, while 1.5 MiB
    // is written directly.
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
    // Buffered bytes must land before the file offset moves, or they would be written at the new
    // position.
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
    // The put area is reset even when the write fails; the lost bytes show up only through error_.
    setp(buffer_.get(), buffer_.get() + kBytes);
    return n == 0 || writeAll(buffer_.get(), n);
}

bool FileDescriptorBuffer::writeAll(const char* s, std::size_t n, std::int64_t at)
{
    if (error_ != 0)
        return false;
    while (n > 0) {
        // write advances the descriptor's offset, while pwrite leaves it alone, so writeAt never
        // shifts where the stream continues.
        const ssize_t done = at < 0 ? ::write(fd_, s, n) : ::pwrite(fd_, s, n, static_cast<off_t>(at));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            error_ = errno;
            return false;
        }
        s += done;
        n -= static_cast<std::size_t>(done);
        if (at >= 0)
            at += done;
        wrote(static_cast<std::size_t>(done));
    }
    return true;
}

void FileDescriptorBuffer::wrote(std::size_t n)
{
    unsyncedBytes_ += n;
    // A save ends with fsync, which would otherwise wait for every byte at
    // once: starting the write-back as the file grows lets the disk work while
    // the pass still computes. It only starts it, so nothing here waits, and a
    // descriptor that is no file (a pipe) just refuses.
    if (unsyncedBytes_ >= kWriteBackBytes) {
        (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
        // The count restarts, so the next request comes after another 16 MiB.
        unsyncedBytes_ = 0;
    }
}

bool FileDescriptorBuffer::writeAt(const char* s, std::size_t n, std::uint64_t offset)
{
    return writeAll(s, n, static_cast<std::int64_t>(offset));
}

bool FileDescriptorBuffer::appendFile(int fd, std::uint64_t bytes)
{
    if (!drain())
        return false;
    // from is the read offset in the source, and copy_file_range advances it. The null destination
    // offset appends at fd_'s own position, just after the drained bytes. Steps of at most 16 MiB
    // let wrote start write-back as the copy goes.
    loff_t from = 0;
    while (static_cast<std::uint64_t>(from) < bytes) {
        const std::uint64_t left = bytes - static_cast<std::uint64_t>(from);
        const ssize_t done = ::copy_file_range(fd, &from, fd_, nullptr,
                                               static_cast<std::size_t>(std::min<std::uint64_t>(left, kWriteBackBytes)), 0);
        if (done > 0) {
            wrote(static_cast<std::size_t>(done));
            continue;
        }
        if (done < 0 && errno == EINTR)
            continue;
        // Files the system cannot copy between (other file systems, old
        // kernels, no regular file) take the plain way for the rest.
        if (done < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                         errno == EOPNOTSUPP || errno == EBADF))
            return copyThroughBuffer(fd, static_cast<std::uint64_t>(from), left);
        // A return of 0 means the source ended before `bytes`, which has no errno of its own.
        error_ = done < 0 ? errno : EIO;  // 0: the file is shorter than it should be
        return false;
    }
    return true;
}

bool FileDescriptorBuffer::copyThroughBuffer(int fd, std::uint64_t from, std::uint64_t bytes)
{
    while (bytes > 0) {
        // buffer_ is free here: appendFile drained it and writeAll writes past the put area, which
        // stays empty.
        const ssize_t got = ::pread(fd, buffer_.get(), static_cast<std::size_t>(std::min<std::uint64_t>(bytes, kBytes)),
                                    static_cast<off_t>(from));
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 before all bytes are copied is a short file and is reported as EIO.
        if (got <= 0) {
            error_ = got < 0 ? errno : EIO;
            return false;
        }
        if (!writeAll(buffer_.get(), static_cast<std::size_t>(got)))
            return false;
        from += static_cast<std::uint64_t>(got);
        bytes -= static_cast<std::uint64_t>(got);
    }
    return true;
}

}  // namespace korvante
