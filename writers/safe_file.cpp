#include "writers/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <random>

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

std::string folderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// Six characters from a generator seeded once per process, mixed with a
// counter and the clock, so neither threads nor processes repeat a name.
std::string randomSuffix()
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static const std::uint64_t seed = std::random_device{}();
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t n = seed ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^
                      static_cast<std::uint64_t>(
                          std::chrono::steady_clock::now().time_since_epoch().count());
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        n = n * 6364136223846793005ull + 1442695040888963407ull;
        suffix += kLetters[(n >> 33) % (sizeof kLetters - 1)];
    }
    return suffix;
}

// The temporary file: created exclusively beside the file to replace (target,
// links already followed), removed unless it has been renamed over it.
class TempFile {
public:
    TempFile(const std::string& target, const std::string& shownPath)
    {
        // The permission bits of the file being replaced; a new file gets the
        // usual ones (0666 less the umask, applied by open).
        struct stat old {};
        const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

        fd_ = createTemporaryFile(folderOf(target), path_);
        if (fd_ < 0)
            throw FileError(ProblemId::CannotCreateFile, shownPath, systemErrorOf(errno));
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

// Makes the rename itself durable. The file is in place whether or not this
// succeeds (some file systems cannot sync a folder), so failures are ignored.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

int createTemporaryFile(const std::string& folder, std::string& createdPath)
{
    const std::string stem = (std::filesystem::path(folder) / ".korvante-").string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        createdPath = stem + randomSuffix();
        const int fd = ::open(createdPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;  // errno is EEXIST
}

std::string resolveLinks(const std::string& path)
{
    std::string current = path;
    // The system's own limit on links followed in one path (ELOOP beyond).
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0)
            throw FileError(ProblemId::CannotFollowSymbolicLink, path, systemErrorOf(errno));
        target.resize(static_cast<std::size_t>(n));
        const std::filesystem::path next(target);
        current = next.is_absolute() ? target
                                     : (std::filesystem::path(folderOf(current)) / next).string();
    }
    throw FileError(ProblemId::CannotFollowSymbolicLink, path, systemErrorOf(ELOOP));
}

void checkTargetIsAFile(const std::string& path)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw FileError(ProblemId::TargetIsNoRegularFile, path);
}

void checkOutputIsNoInput(const std::string& output, const std::vector<std::string>& inputs)
{
    struct stat out {};
    if (::stat(output.c_str(), &out) != 0)
        return;
    for (const std::string& input : inputs) {
        struct stat in {};
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            throw FileError(Problem(ProblemId::TargetIsThePicture, input), output);
    }
}

bool writeFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write)
{
    checkTargetIsAFile(path);
    const std::string target = resolveLinks(path);
    // A rename needs only the folder's permission; the file's own says whether
    // the user may change it.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        throw FileError(ProblemId::CannotWriteFile, path, systemErrorOf(errno));
    TempFile temp(target, path);
    // The system's reason when it gave one: a full disk says so.
    const auto writeError = [&](int error) {
        return FileError(ProblemId::WriteError, path, systemErrorOf(error));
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
    // On the disk before it takes the target's name: a power cut after the
    // rename must not leave an empty or partial file under that name.
    if (::fsync(temp.fd()) != 0)
        throw writeError(errno);
    if (!temp.close())
        throw writeError(errno);
    if (::rename(temp.path().c_str(), target.c_str()) != 0)
        throw FileError(ProblemId::CannotReplaceFile, path, systemErrorOf(errno));
    temp.committed();
    syncFolder(folderOf(target));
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
