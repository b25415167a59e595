#include "writers/iges/iges_spool.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "relief/errors.h"
#include "writers/file_descriptor_buffer.h"

namespace korvante {

IgesSpool::IgesSpool(const std::filesystem::path& folder, std::string owner)
    : owner_(std::move(owner))
{
    std::error_code ec;
    std::filesystem::path dir = folder;
    if (dir.empty())
        dir = std::filesystem::temp_directory_path(ec);
    if (ec)
        throw FileError("no folder for temporary files", owner_, ec);

    std::random_device entropy;
    std::mt19937_64 rng(entropy() ^ static_cast<std::uint64_t>(
                                        std::chrono::steady_clock::now().time_since_epoch().count()));
    int error = 0;
    for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
        path_ = dir / ("korvante-iges-" + std::to_string(rng() % 1000000000000ull) + ".tmp");
        // "x": never take over a file that exists.
        file_ = std::fopen(path_.string().c_str(), "w+bx");
        if (!file_)
            error = errno;
    }
    if (!file_)
        throw FileError("cannot create a temporary file in " + path_.parent_path().string(),
                        owner_, systemErrorOf(error));
    named_ = true;
    if (std::filesystem::remove(path_, ec) && !ec)
        named_ = false;
}

IgesSpool::~IgesSpool()
{
    if (file_)
        std::fclose(file_);
    if (named_) {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
}

void IgesSpool::fail(const char* what, int error) const
{
    throw FileError(std::string(what) + " in the temporary file " + path_.string(), owner_,
                    systemErrorOf(error));
}

void IgesSpool::write(const char* data, std::size_t size)
{
    if (size != 0 && std::fwrite(data, 1, size, file_) != size)
        fail("write error", errno);
}

namespace {

// Copies the spool into out's file inside the system, without passing every
// byte through this process twice; returns how much it copied, which may be
// nothing (another kind of stream, or a system that cannot).
off_t copyInsideTheSystem(std::FILE* spool, std::ostream& out)
{
    auto* file = dynamic_cast<FileDescriptorBuffer*>(out.rdbuf());
    if (file == nullptr || !out.flush())
        return 0;
    const off_t size = ::lseek(::fileno(spool), 0, SEEK_END);
    off_t done = 0;
    while (done < size) {
        const ssize_t n = ::copy_file_range(::fileno(spool), &done, file->fd(), nullptr,
                                            static_cast<std::size_t>(size - done), 0);
        if (n <= 0)
            break;  // the rest the usual way, which also reports any error
    }
    return done;
}

}  // namespace

void IgesSpool::copyTo(std::ostream& out)
{
    if (std::fflush(file_) != 0)
        fail("write error", errno);
    const off_t copied = copyInsideTheSystem(file_, out);
    if (::fseeko(file_, copied, SEEK_SET) != 0)
        fail("read error", errno);
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file_);
        if (got > 0)
            out.write(buffer.data(), static_cast<std::streamsize>(got));
        if (got < buffer.size()) {
            if (std::ferror(file_))
                fail("read error", errno);
            break;
        }
    }
    std::fseek(file_, 0, SEEK_END);
}

}  // namespace korvante
