/*
 * Keeps a temporary file in update mode that collects bytes through write() and copies them all
 * into another stream with copyTo(). The constructor tries to unlink the file at once, so only the
 * open handle keeps it. If that fails, the destructor removes it by name.
 */
#include "writers/iges/iges_spool.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "relief/errors.h"
#include "writers/file_descriptor_buffer.h"
#include "writers/safe_file.h"

namespace korvante {

IgesSpool::IgesSpool(const std::filesystem::path& folder, std::string owner)
    : owner_(std::move(owner))
{
    std::error_code ec;
    std::filesystem::path dir = folder;
    if (dir.empty())
        dir = std::filesystem::temp_directory_path(ec);
    if (ec)
        throw FileError(ProblemId::NoTemporaryFolder, owner_, ec);

    std::string created;
    const int fd = createTemporaryFile(dir.string(), created);
    if (fd < 0)
        throw FileError(Problem(ProblemId::CannotCreateTemporaryFile, dir.string()), owner_,
                        systemErrorOf(errno));
    path_ = created;
    file_ = ::fdopen(fd, "w+b");
    if (!file_) {
        // errno is saved first because close and unlink may overwrite it before the error is
        // reported.
        const int error = errno;
        ::close(fd);
        ::unlink(created.c_str());
        throw FileError(Problem(ProblemId::CannotCreateTemporaryFile, dir.string()), owner_,
                        systemErrorOf(error));
    }
    named_ = true;
    // remove returns false or sets ec when the name could not be dropped; named_ then stays true
    // so the destructor unlinks it.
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

void IgesSpool::fail(ProblemId what, int error) const
{
    throw FileError(Problem(what, path_.string()), owner_, systemErrorOf(error));
}

void IgesSpool::write(const char* data, std::size_t size)
{
    if (size != 0 && std::fwrite(data, 1, size, file_) != size)
        fail(ProblemId::TemporaryFileWriteError, errno);
    written_ += size;
}

void IgesSpool::copyTo(std::ostream& out)
{
    if (std::fflush(file_) != 0)
        fail(ProblemId::TemporaryFileWriteError, errno);
    // A save's file takes the spool within the system: the parameter lines,
    // the larger part of the file, then pass through this process only once.
    if (auto* file = dynamic_cast<FileDescriptorBuffer*>(out.rdbuf())) {
        out.flush();
        // appendFile is given written_, the count kept by write(); a false return marks out bad
        // instead of throwing.
        if (!file->appendFile(::fileno(file_), written_))
            out.setstate(std::ios_base::badbit);
        return;
    }
    std::rewind(file_);
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file_);
        if (got > 0)
            out.write(buffer.data(), static_cast<std::streamsize>(got));
        // A short read ends the loop; without ferror it is the end of the file.
        if (got < buffer.size()) {
            if (std::ferror(file_))
                fail(ProblemId::TemporaryFileReadError, errno);
            break;
        }
    }
    // C requires a positioning call between reading and writing an update stream; seeking to the
    // end also makes later write() calls append.
    std::fseek(file_, 0, SEEK_END);
}

}  // namespace korvante
