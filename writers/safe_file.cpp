#include "writers/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <streambuf>
#include <system_error>

#include "relief/errors.h"

namespace korvante {

namespace {

std::string reason(int error) { return std::system_category().message(error); }

// A stream buffer straight on a file descriptor, so that a failed write keeps
// the system's error and a large buffer comes without a copy. Writes as large
// as the buffer bypass it.
class FileDescriptorBuffer : public std::streambuf {
public:
    static constexpr std::size_t kBytes = std::size_t{1} << 20;

    explicit FileDescriptorBuffer(int fd) : fd_(fd), buffer_(new char[kBytes])
    {
        setp(buffer_.get(), buffer_.get() + kBytes);
    }

    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override
    {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override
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

    int sync() override { return drain() ? 0 : -1; }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override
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

    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }

private:
    bool drain()
    {
        const auto n = static_cast<std::size_t>(pptr() - pbase());
        setp(buffer_.get(), buffer_.get() + kBytes);
        return n == 0 || writeAll(buffer_.get(), n);
    }

    bool writeAll(const char* s, std::size_t n)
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
        }
        return true;
    }

    int fd_;
    std::unique_ptr<char[]> buffer_;
    int error_ = 0;
};

// Temporary files of the saves under way, in storage that a signal handler
// may read: a slot is published (state 2) only once its name is complete.
struct TempSlot {
    std::atomic<int> state{0};  // 0 free, 1 being filled, 2 holds a temporary file
    char path[4096];
};
constexpr int kTempSlots = 64;
TempSlot gTempSlots[kTempSlots];
static_assert(std::atomic<int>::is_always_lock_free);

int publishTempFile(const std::string& path)
{
    if (path.size() >= sizeof gTempSlots[0].path)
        return -1;
    for (int i = 0; i < kTempSlots; ++i) {
        int expected = 0;
        if (gTempSlots[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(gTempSlots[i].path, path.c_str(), path.size() + 1);
            gTempSlots[i].state.store(2);
            return i;
        }
    }
    return -1;  // more saves at once than slots: only cancelling removes that one
}

void withdrawTempFile(int slot)
{
    if (slot >= 0)
        gTempSlots[slot].state.store(0);
}

// The temporary file: created exclusively beside the target, removed unless
// it has been renamed over the target.
class TempFile {
public:
    explicit TempFile(const std::string& target)
    {
        namespace fs = std::filesystem;
        const fs::path targetPath(target);
        fs::path folder = targetPath.parent_path();
        if (folder.empty())
            folder = ".";
        // Hidden, and named after the target so a left-over is recognisable.
        std::string hidden = ".";
        hidden += targetPath.filename().string();
        const std::string stem = (folder / hidden).string();

        // The permission bits of the file being replaced; a new file gets the
        // usual ones (0666 less the umask, applied by open).
        struct stat old {};
        const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

        static std::atomic<unsigned> counter{0};
        const auto seed = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        int error = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            char suffix[64];
            std::snprintf(suffix, sizeof suffix, ".%d-%llx-%u.tmp", static_cast<int>(::getpid()),
                          seed & 0xFFFFFFull, counter.fetch_add(1));
            path_ = stem + suffix;
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0)
                break;
            error = errno;
            if (error != EEXIST)
                break;
        }
        if (fd_ < 0)
            throw FileError(target + ": cannot create the file (" + reason(error) + ")");
        slot_ = publishTempFile(path_);
        if (replacing)
            (void)::fchmod(fd_, old.st_mode & 07777);
    }

    ~TempFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!committed_)
            ::unlink(path_.c_str());
        withdrawTempFile(slot_);
    }

    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Closes the descriptor; false with errno set when the data did not make it.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

    void committed() { committed_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    int slot_ = -1;
    bool committed_ = false;
};

}  // namespace

void checkTargetIsAFile(const std::string& path)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw FileError(path + ": not a regular file; give the name of a file to write");
}

bool writeFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write)
{
    checkTargetIsAFile(path);
    TempFile temp(path);
    const std::string writeError = path + ": write error (Disk full?)";

    FileDescriptorBuffer buffer(temp.fd());
    std::ostream out(&buffer);
    out.exceptions(std::ios_base::badbit | std::ios_base::failbit);
    try {
        if (!write(out))
            return false;  // cancelled: the temporary file goes, path is untouched
        out.flush();
    } catch (const std::ios_base::failure&) {
        throw FileError(writeError);
    }
    // A writer that cleared the stream's exceptions must not slip a short file through.
    if (buffer.error() != 0 || !out.good())
        throw FileError(writeError);
    if (!temp.close())
        throw FileError(writeError);
    if (::rename(temp.path().c_str(), path.c_str()) != 0)
        throw FileError(path + ": cannot replace the file (" + reason(errno) + ")");
    temp.committed();
    return true;
}

void removeTemporaryFilesNow() noexcept
{
    for (TempSlot& slot : gTempSlots) {
        if (slot.state.load() == 2)
            ::unlink(slot.path);
    }
}

}  // namespace korvante
