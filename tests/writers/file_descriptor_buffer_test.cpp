#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <future>
#include <iterator>
#include <ostream>
#include <string>

#include "support/temp_dir.h"
#include "writers/file_descriptor_buffer.h"

namespace korvante {
namespace {

// /dev/full fails every write with ENOSPC, as a full disk does: the buffer
// keeps the system's error for the message the user gets.
TEST(FileDescriptorBuffer, AFullDiskKeepsItsSystemError)
{
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full here";
    {
        FileDescriptorBuffer buffer(fd);
        std::ostream out(&buffer);
        const std::string big(FileDescriptorBuffer::kBytes + 1, 'x');  // past the buffer
        out.write(big.data(), static_cast<std::streamsize>(big.size()));
        EXPECT_FALSE(out.good());
        EXPECT_EQ(buffer.error(), ENOSPC);
    }
    {
        FileDescriptorBuffer buffer(fd);
        std::ostream out(&buffer);
        out << "small";  // held in the buffer until the flush
        EXPECT_EQ(buffer.error(), 0);
        out.flush();
        EXPECT_FALSE(out.good());
        EXPECT_EQ(buffer.error(), ENOSPC);
    }
    ::close(fd);
}

std::string readAll(int fd)
{
    std::string bytes;
    char chunk[65536];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<std::size_t>(got));
    return bytes;
}

// A spooled file joins the output in place, after what is still buffered and
// before what follows: copied within the system into a file, through the
// buffer into a pipe, which the system cannot copy into.
TEST(FileDescriptorBuffer, AnAppendedFileKeepsItsPlaceInTheOutput)
{
    const test::TempDir dir;
    std::string spooled;
    for (std::size_t i = 0; spooled.size() < FileDescriptorBuffer::kBytes * 3 + 17; ++i)
        spooled += std::to_string(i) + ",";
    const int source = ::open(dir.write("spool", spooled).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(source, 0);
    const std::string expected = "head" + spooled + "tail";

    for (const bool intoPipe : {false, true}) {
        SCOPED_TRACE(intoPipe ? "pipe" : "file");
        int target = -1;
        int readEnd = -1;
        std::future<std::string> piped;
        if (intoPipe) {
            int ends[2];
            ASSERT_EQ(::pipe(ends), 0);
            readEnd = ends[0];
            target = ends[1];
            piped = std::async(std::launch::async, [readEnd] { return readAll(readEnd); });
        } else {
            target = ::open(dir.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ASSERT_GE(target, 0);
        }
        {
            FileDescriptorBuffer buffer(target);
            std::ostream out(&buffer);
            out << "head";
            EXPECT_TRUE(buffer.appendFile(source, spooled.size()));
            out << "tail";
            out.flush();
            EXPECT_EQ(buffer.error(), 0);
        }
        ::close(target);
        if (intoPipe) {
            EXPECT_TRUE(piped.get() == expected);
            ::close(readEnd);
        } else {
            std::ifstream in(dir.file("out"), std::ios::binary);
            EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == expected);
        }
    }

    // A spool shorter than it should be is an error, not a short file.
    const int target = ::open(dir.file("short").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(target, 0);
    FileDescriptorBuffer buffer(target);
    EXPECT_FALSE(buffer.appendFile(source, spooled.size() + 1));
    EXPECT_EQ(buffer.error(), EIO);
    ::close(target);
    ::close(source);
}

}  // namespace
}  // namespace korvante
