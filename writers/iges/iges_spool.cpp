#include "writers/iges/iges_spool.h"

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "relief/errors.h"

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

void IgesSpool::copyTo(std::ostream& out)
{
    if (std::fflush(file_) != 0)
        fail("write error", errno);
    std::rewind(file_);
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
