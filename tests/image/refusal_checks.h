#pragma once
// What the intake tests ask of a file that must be refused, and of the
// libraries behind it, which must print nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "image/load_picture.h"
#include "picture_fixtures.h"
#include "relief/errors.h"

namespace korvante::test {

// bytes, read as the file name, are refused with problem, the file named and
// words part of the English message.
inline void expectRefused(const Bytes& bytes, const std::string& name, ProblemId problem,
                          const std::string& words)
{
    try {
        decodePicture(bytes, name);
        ADD_FAILURE() << name << " read without complaint";
    } catch (const ImageError& e) {
        EXPECT_EQ(e.problemId(), problem) << e.what();
        EXPECT_EQ(e.path(), name);
        EXPECT_NE(e.problemWithReason().find(words), std::string::npos) << e.problemWithReason();
    }
}

// Standard error goes into a file while this lives; written() tells what
// reached it so far.
class StderrCapture {
public:
    StderrCapture()
        : log_(folder_.file("stderr")),
          saved_(::dup(STDERR_FILENO)),
          capture_(::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600))
    {
        ::dup2(capture_, STDERR_FILENO);
    }
    ~StderrCapture()
    {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        ::close(capture_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string written() const
    {
        std::fflush(stderr);
        const Bytes b = readBytes(log_);
        return std::string(b.begin(), b.end());
    }

private:
    TempDir folder_;
    std::string log_;
    int saved_;
    int capture_;
};

}  // namespace korvante::test
