#include "writers/iges/iges_spool.h"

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
        throw FileError(owner_ + ": no folder for temporary files (" + ec.message() + ")");

    std::random_device entropy;
    std::mt19937_64 rng(entropy() ^ static_cast<std::uint64_t>(
                                        std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
        path_ = dir / ("korvante-iges-" + std::to_string(rng() % 1000000000000ull) + ".tmp");
        // "x": never take over a file that exists.
        file_ = std::fopen(path_.string().c_str(), "w+bx");
    }
    if (!file_)
        throw FileError(owner_ + ": cannot create a temporary file in " +
                        path_.parent_path().string() + " (folder missing or not writable?)");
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

void IgesSpool::fail(const char* what) const
{
    throw FileError(owner_ + ": " + what + " in the temporary file " + path_.string());
}

void IgesSpool::write(const char* data, std::size_t size)
{
    if (size != 0 && std::fwrite(data, 1, size, file_) != size)
        fail("write error (Disk full?)");
}

void IgesSpool::copyTo(std::ostream& out)
{
    if (std::fflush(file_) != 0)
        fail("write error (Disk full?)");
    std::rewind(file_);
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file_);
        if (got > 0)
            out.write(buffer.data(), static_cast<std::streamsize>(got));
        if (got < buffer.size()) {
            if (std::ferror(file_))
                fail("read error");
            break;
        }
    }
    std::fseek(file_, 0, SEEK_END);
}

}  // namespace korvante
