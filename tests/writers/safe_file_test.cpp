#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "relief/errors.h"
#include "stl_test_files.h"
#include "writers/safe_file.h"

namespace korvante {
namespace {

using test::ReadFile;
using test::ScratchDir;

enum class Ending { Completes, Cancels, Throws };

struct EndingCase {
    const char* Name;
    Ending How;
    bool TargetExists;
};

class SafeFileEndings : public testing::TestWithParam<EndingCase> {};

// Only a write that completes may touch the target; whatever happens, no
// temporary file stays behind.
TEST_P(SafeFileEndings, TargetReplacedOnlyWhenComplete)
{
    const EndingCase& c = GetParam();
    ScratchDir dir;
    const std::string target = dir.File("model.stl");
    if (c.TargetExists)
        test::WriteFile(target, "old contents");

    std::string seenDuringWrite;
    auto write = [&](std::ostream& out) {
        out << "new contents";
        out.flush();
        seenDuringWrite = dir.Listing();
        if (c.How == Ending::Throws)
            throw std::runtime_error("the pass failed");
        return c.How == Ending::Completes;
    };

    bool replaced = false;
    if (c.How == Ending::Throws)
        EXPECT_THROW(WriteFileAtomically(target, write), std::runtime_error);
    else
        replaced = WriteFileAtomically(target, write);

    // While writing, the data went to a second file beside the target.
    EXPECT_EQ(seenDuringWrite.find("model.stl.") != std::string::npos, true) << seenDuringWrite;
    EXPECT_EQ(replaced, c.How == Ending::Completes);
    if (c.How == Ending::Completes) {
        EXPECT_EQ(ReadFile(target), "new contents");
        EXPECT_EQ(dir.Listing(), "model.stl\n");
    } else if (c.TargetExists) {
        EXPECT_EQ(ReadFile(target), "old contents");
        EXPECT_EQ(dir.Listing(), "model.stl\n");
    } else {
        EXPECT_EQ(dir.Listing(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SafeFileEndings,
    testing::Values(EndingCase{"CompletesOverOld", Ending::Completes, true},
                    EndingCase{"CompletesNew", Ending::Completes, false},
                    EndingCase{"CancelsOverOld", Ending::Cancels, true},
                    EndingCase{"CancelsNew", Ending::Cancels, false},
                    EndingCase{"ThrowsOverOld", Ending::Throws, true},
                    EndingCase{"ThrowsNew", Ending::Throws, false}),
    [](const testing::TestParamInfo<EndingCase>& info) { return info.param.Name; });

// A disk that fills up: the old file survives and the user is told which file.
TEST(SafeFile, FailedWriteKeepsTheOldFileAndNamesTheTarget)
{
    ScratchDir dir;
    const std::string target = dir.File("model.stl");
    test::WriteFile(target, "old contents");
    const std::string chunk(300000, 'x');
    try {
        test::FileSizeLimit limit(1000000);
        WriteFileAtomically(target, [&](std::ostream& out) {
            for (int i = 0; i < 10; ++i)
                out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            return true;
        });
        ADD_FAILURE() << "a write beyond the limit went unnoticed";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), target + ": write error (Disk full?)");
    }
    EXPECT_EQ(ReadFile(target), "old contents");
    EXPECT_EQ(dir.Listing(), "model.stl\n");
}

// A failure in the last bytes, which only reach the disk at the final flush.
TEST(SafeFile, FailureInTheFinalFlushIsAnError)
{
    ScratchDir dir;
    const std::string target = dir.File("model.stl");
    test::FileSizeLimit limit(10);
    EXPECT_THROW(WriteFileAtomically(target,
                                     [](std::ostream& out) {
                                         out << "twenty bytes of text";
                                         return true;
                                     }),
                 FileError);
    EXPECT_EQ(dir.Listing(), "");
}

struct PlaceCase {
    const char* Name;
    std::function<std::string(const ScratchDir&)> Target;  // prepares the place
    const char* Reason;                                    // the system's words
};

class SafeFileUnusablePlaces : public testing::TestWithParam<PlaceCase> {};

TEST_P(SafeFileUnusablePlaces, ErrorNamesTheTargetAndTheReason)
{
    const PlaceCase& c = GetParam();
    ScratchDir dir;
    const std::string target = c.Target(dir);
    const std::string before = dir.Listing();
    try {
        WriteFileAtomically(target, [](std::ostream& out) {
            out << "data";
            return true;
        });
        ADD_FAILURE() << "no error for " << target;
    } catch (const FileError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind(target + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
    }
    EXPECT_EQ(dir.Listing(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SafeFileUnusablePlaces,
    testing::Values(PlaceCase{"MissingFolder",
                              [](const ScratchDir& d) { return d.File("nowhere/model.stl"); },
                              "No such file or directory"},
                    PlaceCase{"TargetIsAFolder",
                              [](const ScratchDir& d) {
                                  std::filesystem::create_directory(d.File("model.stl"));
                                  return d.File("model.stl");
                              },
                              "not a regular file"},
                    // Renaming over a pipe or device would replace the node itself.
                    PlaceCase{"TargetIsAPipe",
                              [](const ScratchDir& d) {
                                  ::mkfifo(d.File("model.stl").c_str(), 0600);
                                  return d.File("model.stl");
                              },
                              "not a regular file"}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.Name; });

TEST(SafeFile, ReplacedFileKeepsItsPermissions)
{
    ScratchDir dir;
    const std::string target = dir.File("model.stl");
    test::WriteFile(target, "old");
    ::chmod(target.c_str(), 0640);
    WriteFileAtomically(target, [](std::ostream& out) {
        out << "new";
        return true;
    });
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Large and small writes mixed, and a seek back to patch a field, as the
// binary STL count needs.
TEST(SafeFile, StreamKeepsEveryByteAndCanPatchEarlierBytes)
{
    ScratchDir dir;
    const std::string target = dir.File("model.bin");
    std::string expected;
    WriteFileAtomically(target, [&](std::ostream& out) {
        for (int i = 0; i < 40; ++i) {
            const std::string piece(static_cast<std::size_t>(i) * 37000 + 1,
                                    static_cast<char>('a' + i % 26));
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            out.put('|');
            expected += piece + '|';
        }
        out.seekp(3);
        out.write("PATCH", 5);
        expected.replace(3, 5, "PATCH");
        return true;
    });
    EXPECT_EQ(ReadFile(target), expected);
}

// What a signal handler may call: the temporary file of a save under way goes.
TEST(SafeFile, SignalSafeCleanupRemovesTemporaryFiles)
{
    ScratchDir dir;
    const std::string target = dir.File("model.stl");
    test::WriteFile(target, "old contents");
    std::string before;
    std::string after;
    WriteFileAtomically(target, [&](std::ostream& out) {
        out << "new";
        before = dir.Listing();
        RemoveTemporaryFilesNow();
        after = dir.Listing();
        return false;
    });
    EXPECT_NE(before, "model.stl\n");
    EXPECT_EQ(after, "model.stl\n");
    EXPECT_EQ(ReadFile(target), "old contents");
}

}  // namespace
}  // namespace korvante
