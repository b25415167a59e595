#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
using test::TempDir;

enum class Ending { Completes, Cancels, Throws };

struct EndingCase {
    const char* name;
    Ending how;
    bool targetExists;
};

class SafeFileEndings : public testing::TestWithParam<EndingCase> {};

// Only a write that completes may touch the target; whatever happens, no
// temporary file stays behind.
TEST_P(SafeFileEndings, TargetReplacedOnlyWhenComplete)
{
    const EndingCase& c = GetParam();
    TempDir dir;
    const std::string target = dir.file("model.stl");
    if (c.targetExists)
        test::writeFile(target, "old contents");

    std::string seenDuringWrite;
    auto write = [&](std::ostream& out) {
        out << "new contents";
        out.flush();
        seenDuringWrite = dir.listing();
        if (c.how == Ending::Throws)
            throw std::runtime_error("the pass failed");
        return c.how == Ending::Completes;
    };

    bool replaced = false;
    if (c.how == Ending::Throws)
        EXPECT_THROW(writeFileAtomically(target, write), std::runtime_error);
    else
        replaced = writeFileAtomically(target, write);

    // While writing, the data went to a second file beside the target.
    EXPECT_EQ(seenDuringWrite.find(".korvante-") != std::string::npos, true) << seenDuringWrite;
    EXPECT_EQ(replaced, c.how == Ending::Completes);
    if (c.how == Ending::Completes) {
        EXPECT_EQ(ReadFile(target), "new contents");
        EXPECT_EQ(dir.listing(), "model.stl\n");
    } else if (c.targetExists) {
        EXPECT_EQ(ReadFile(target), "old contents");
        EXPECT_EQ(dir.listing(), "model.stl\n");
    } else {
        EXPECT_EQ(dir.listing(), "");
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
    [](const testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

// A disk that fills up: the old file survives and the user is told which file.
TEST(SafeFile, FailedWriteKeepsTheOldFileAndNamesTheTarget)
{
    TempDir dir;
    const std::string target = dir.file("model.stl");
    test::writeFile(target, "old contents");
    const std::string chunk(300000, 'x');
    try {
        test::FileSizeLimit limit(1000000);
        writeFileAtomically(target, [&](std::ostream& out) {
            for (int i = 0; i < 10; ++i)
                out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            return true;
        });
        ADD_FAILURE() << "a write beyond the limit went unnoticed";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), target);
        EXPECT_EQ(e.problem(), "write error");
        EXPECT_EQ(e.systemError(), std::errc::file_too_large);
        EXPECT_EQ(std::string(e.what()), target + ": write error (File too large)");
    }
    EXPECT_EQ(ReadFile(target), "old contents");
    EXPECT_EQ(dir.listing(), "model.stl\n");
}

// A failure in the last bytes, which only reach the disk at the final flush.
TEST(SafeFile, FailureInTheFinalFlushIsAnError)
{
    TempDir dir;
    const std::string target = dir.file("model.stl");
    test::FileSizeLimit limit(10);
    EXPECT_THROW(writeFileAtomically(target,
                                     [](std::ostream& out) {
                                         out << "twenty bytes of text";
                                         return true;
                                     }),
                 FileError);
    EXPECT_EQ(dir.listing(), "");
}

struct PlaceCase {
    const char* name;
    std::function<std::string(const TempDir&)> target;  // prepares the place
    const char* reason;                                    // the system's words
    int systemError;                                       // errno, 0 when the system said nothing
};

class SafeFileUnusablePlaces : public testing::TestWithParam<PlaceCase> {};

TEST_P(SafeFileUnusablePlaces, ErrorNamesTheTargetAndTheReason)
{
    const PlaceCase& c = GetParam();
    TempDir dir;
    const std::string target = c.target(dir);
    const std::string before = dir.listing();
    try {
        writeFileAtomically(target, [](std::ostream& out) {
            out << "data";
            return true;
        });
        ADD_FAILURE() << "no error for " << target;
    } catch (const FileError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind(target + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(e.path(), target);
        EXPECT_EQ(e.problem().find(target), std::string::npos) << e.problem();
        EXPECT_EQ(e.systemError(), systemErrorOf(c.systemError));
    }
    EXPECT_EQ(dir.listing(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SafeFileUnusablePlaces,
    testing::Values(PlaceCase{"MissingFolder",
                              [](const TempDir& d) { return d.file("nowhere/model.stl"); },
                              "No such file or directory", ENOENT},
                    PlaceCase{"TargetIsAFolder",
                              [](const TempDir& d) {
                                  std::filesystem::create_directory(d.file("model.stl"));
                                  return d.file("model.stl");
                              },
                              "not a regular file", 0},
                    // Renaming over a pipe or device would replace the node itself.
                    PlaceCase{"TargetIsAPipe",
                              [](const TempDir& d) {
                                  ::mkfifo(d.file("model.stl").c_str(), 0600);
                                  return d.file("model.stl");
                              },
                              "not a regular file", 0}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST(SafeFile, ReplacedFileKeepsItsPermissions)
{
    TempDir dir;
    const std::string target = dir.file("model.stl");
    test::writeFile(target, "old");
    ::chmod(target.c_str(), 0640);
    writeFileAtomically(target, [](std::ostream& out) {
        out << "new";
        return true;
    });
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Acts as another user for file access (the file-system user id), so that
// permissions count also for a test run by root, who may write anything.
class ActingAsAnotherUser {
public:
    ActingAsAnotherUser()
    {
        if (::geteuid() == 0)
            ::setfsuid(kNobody);
    }
    ~ActingAsAnotherUser()
    {
        if (::geteuid() == 0)
            ::setfsuid(0);
    }
    ActingAsAnotherUser(const ActingAsAnotherUser&) = delete;
    ActingAsAnotherUser& operator=(const ActingAsAnotherUser&) = delete;

    static constexpr uid_t kNobody = 65534;
};

// A rename needs only the folder's permission; a file the user may not
// write is still refused, as an ordinary save refuses it, and stays as it was.
// One the user may write is replaced and keeps its mode.
TEST(SafeFile, AFileTheUserMayNotWriteIsRefused)
{
    for (const mode_t mode : {0444u, 0666u}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        ::chmod(dir.path().c_str(), 0777);  // the folder is anyone's to write
        const std::string target = dir.file("model.stl");
        test::writeFile(target, "old contents");
        ::chmod(target.c_str(), mode);
        bool replaced = false;
        std::error_code reason;
        {
            ActingAsAnotherUser other;
            try {
                replaced = writeFileAtomically(target, [](std::ostream& out) {
                    out << "new";
                    return true;
                });
            } catch (const FileError& e) {
                EXPECT_EQ(e.path(), target);
                EXPECT_EQ(std::string(e.what()), target + ": cannot write the file (Permission denied)");
                reason = e.systemError();
            }
        }
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(dir.listing(), "model.stl\n");
        if (mode == 0444u) {
            EXPECT_FALSE(replaced);
            EXPECT_EQ(reason, std::errc::permission_denied);
            EXPECT_EQ(ReadFile(target), "old contents");
        } else {
            EXPECT_TRUE(replaced);
            EXPECT_EQ(ReadFile(target), "new");
        }
    }
}

// A link to a file that is not there yet: the file is made where it points.
TEST(SafeFile, ADanglingLinkGetsItsFile)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    std::filesystem::create_symlink("real/model.stl", dir.file("link.stl"));
    ASSERT_TRUE(writeFileAtomically(dir.file("link.stl"), [](std::ostream& out) {
        out << "new";
        return true;
    }));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.stl")));
    EXPECT_EQ(ReadFile(dir.file("real/model.stl")), "new");
}

TEST(SafeFile, ALinkThatLeadsToItselfIsAnError)
{
    TempDir dir;
    std::filesystem::create_symlink("b.stl", dir.file("a.stl"));
    std::filesystem::create_symlink("a.stl", dir.file("b.stl"));
    try {
        writeFileAtomically(dir.file("a.stl"), [](std::ostream&) { return true; });
        ADD_FAILURE() << "a loop of links was accepted";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), dir.file("a.stl"));
        EXPECT_EQ(e.systemError(), std::errc::too_many_symbolic_link_levels);
    }
    EXPECT_EQ(dir.listing(), "a.stl\nb.stl\n");
}

// Large and small writes mixed, and a seek back to patch a field, as the
// binary STL count needs.
TEST(SafeFile, StreamKeepsEveryByteAndCanPatchEarlierBytes)
{
    TempDir dir;
    const std::string target = dir.file("model.bin");
    std::string expected;
    writeFileAtomically(target, [&](std::ostream& out) {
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
    TempDir dir;
    const std::string target = dir.file("model.stl");
    test::writeFile(target, "old contents");
    std::string before;
    std::string after;
    writeFileAtomically(target, [&](std::ostream& out) {
        out << "new";
        before = dir.listing();
        removeTemporaryFilesNow();
        after = dir.listing();
        return false;
    });
    EXPECT_NE(before, "model.stl\n");
    EXPECT_EQ(after, "model.stl\n");
    EXPECT_EQ(ReadFile(target), "old contents");
}

}  // namespace
}  // namespace korvante
