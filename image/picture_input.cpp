#include "image/picture_input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "image/picture_error.h"
#include "image/picture_kind.h"

namespace korvante {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~Descriptor()
    {
        if (owned_ && fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
    bool owned_;
};

// Appends at most chunk bytes; returns false at the end of the input. The
// bytes go into reserved room when there is enough, else through a piece of
// their own, so that looking for the end of a file read whole never moves it.
bool readMore(const std::string& path, int fd, std::vector<std::uint8_t>& bytes,
              std::size_t chunk)
{
    std::vector<std::uint8_t> piece;
    const bool inPlace = bytes.capacity() - bytes.size() >= chunk;
    const std::size_t old = bytes.size();
    if (inPlace)
        bytes.resize(old + chunk);
    else
        piece.resize(chunk);
    std::uint8_t* into = inPlace ? bytes.data() + old : piece.data();
    for (;;) {
        const ssize_t got = ::read(fd, into, chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            bytes.resize(old);  // a FIFO woke up without data: wait again
            return true;
        }
        if (got < 0) {
            const int reason = errno;
            throw pictureError(path, ProblemId::FileCannotBeRead, systemErrorOf(reason));
        }
        const auto n = static_cast<std::size_t>(got);
        if (inPlace)
            bytes.resize(old + n);
        else
            bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n));
        return got > 0;
    }
}

void waitForData(const std::string& path, int fd)
{
    pollfd wanted{fd, POLLIN, 0};
    while (::poll(&wanted, 1, -1) < 0) {
        if (errno != EINTR) {
            const int reason = errno;
            throw pictureError(path, ProblemId::FileCannotBeRead, systemErrorOf(reason));
        }
    }
}

int openInput(const std::string& path)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer before we know
    // what kind of file it is.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0)
        return fd;
    const int reason = errno;
    if (reason == ENOENT || reason == ENOTDIR)
        throw pictureError(path, ProblemId::FileDoesNotExist);
    throw pictureError(path, ProblemId::FileCannotBeOpened, systemErrorOf(reason));
}

void checkKindOfFile(const std::string& path, const struct stat& status, PictureInputs accepted)
{
    if (S_ISREG(status.st_mode))
        return;
    if (S_ISDIR(status.st_mode))
        throw pictureError(path, ProblemId::PictureIsAFolder);
    const bool stream = S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode);
    if (stream && accepted == PictureInputs::FilesAndStreams)
        return;
    throw pictureError(path, ProblemId::PictureIsNoRegularFile);
}

}  // namespace

std::vector<std::uint8_t> readPictureInput(const std::string& path, PictureInputs accepted)
{
    const bool standardInput =
        isStandardInputName(path) && accepted == PictureInputs::FilesAndStreams;
    const Descriptor fd(standardInput ? STDIN_FILENO : openInput(path), !standardInput);

    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        const int reason = errno;
        throw pictureError(path, ProblemId::FileCannotBeRead, systemErrorOf(reason));
    }
    checkKindOfFile(path, status, accepted);
    // Opened without waiting, a FIFO with no writer yet reads as empty; poll()
    // waits for its data, or for its writer to come and go.
    const bool fifo = S_ISFIFO(status.st_mode);
    if (!standardInput && !fifo) {
        const int flags = ::fcntl(fd.get(), F_GETFL);
        if (flags >= 0)
            ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    }
    const auto more = [&](std::vector<std::uint8_t>& bytes, std::size_t chunk) {
        if (fifo)
            waitForData(path, fd.get());
        return readMore(path, fd.get(), bytes, chunk);
    };

    // The signature decides before the rest is read, so a large file that is
    // no picture costs nothing.
    std::vector<std::uint8_t> bytes;
    while (bytes.size() < kPictureSignatureBytes &&
           more(bytes, kPictureSignatureBytes - bytes.size())) {
    }
    if (bytes.empty())
        throw pictureError(path, ProblemId::FileIsEmpty);
    if (detectPictureKind(bytes.data(), bytes.size()) == PictureKind::Unknown)
        throw pictureError(path, ProblemId::FileIsNoPicture);

    const bool regular = S_ISREG(status.st_mode);
    if (regular && status.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::size_t chunk = 64 * 1024;
    for (;;) {
        if (!regular && bytes.size() >= kMaxStreamBytes)
            throw pictureError(path, ProblemId::PipedPictureTooLarge);
        std::size_t ask = chunk;
        if (regular && bytes.size() < bytes.capacity())
            ask = bytes.capacity() - bytes.size();  // the rest in one read, no reallocation
        else if (regular)
            ask = 4096;  // only to see the end, or a file that grew meanwhile
        if (!more(bytes, ask))
            break;
        chunk = std::min<std::size_t>(chunk * 2, 16 * 1024 * 1024);
    }
    return bytes;
}

}  // namespace korvante
