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
#include <ostream>

#include "relief/errors.h"
#include "writers/file_descriptor_buffer.h"

namespace korvante {

namespace {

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
            throw FileError("cannot create the file", target, systemErrorOf(error));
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
        throw FileError("not a regular file; give the name of a file to write", path);
}

bool writeFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write)
{
    checkTargetIsAFile(path);
    TempFile temp(path);
    // The system's reason when it gave one: a full disk says so.
    const auto writeError = [&](int error) {
        return FileError("write error", path, systemErrorOf(error));
    };

    FileDescriptorBuffer buffer(temp.fd());
    std::ostream out(&buffer);
    out.exceptions(std::ios_base::badbit | std::ios_base::failbit);
    try {
        if (!write(out))
            return false;  // cancelled: the temporary file goes, path is untouched
        out.flush();
    } catch (const std::ios_base::failure&) {
        throw writeError(buffer.error());
    }
    // A writer that cleared the stream's exceptions must not slip a short file through.
    if (buffer.error() != 0 || !out.good())
        throw writeError(buffer.error());
    if (!temp.close())
        throw writeError(errno);
    if (::rename(temp.path().c_str(), path.c_str()) != 0)
        throw FileError("cannot replace the file", path, systemErrorOf(errno));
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
