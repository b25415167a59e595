#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <string>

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

}  // namespace
}  // namespace korvante
