#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/AtomicFile.h"
#include "tests/support/FailingWrite.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace quovis {
namespace {

using testing::FailingWriteStep;
using testing::readFile;
using testing::ScratchFolder;

std::size_t entriesIn(const fs::path& folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, ReplacesWholeOrLeavesTheOldFile) {
    const ScratchFolder dir("atomic");
    const std::string target = dir.file("out.csv");
    ASSERT_TRUE(writeFileAtomically(target, "first"));
    ASSERT_TRUE(writeFileAtomically(target, std::string("sec\0ond", 7)));
    EXPECT_EQ(readFile(target), std::string("sec\0ond", 7));

    // A folder standing where the file should go cannot be replaced.
    fs::create_directories(dir.path() / "taken.csv");
    const Result<void> refused = writeFileAtomically(dir.file("taken.csv"), "x");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("taken.csv"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir.path() / "taken.csv"));
    EXPECT_EQ(entriesIn(dir.path()), 2u) << "no temporary file is left behind";
}

TEST(AtomicFile, AFailingStepNamesItsOwnCauseAndLeavesTheOldFile) {
    // Each step fails with a cause of its own; the message must give that
    // cause, never an errno left over from an earlier step or call.
    struct Case {
        AtomicWriteStep step;
        int error;
        const char* message;
    };
    const Case cases[] = {
        {AtomicWriteStep::Create, EACCES, "cannot create a file beside"},
        {AtomicWriteStep::Write, ENOSPC, "cannot write"},
        {AtomicWriteStep::Flush, EFBIG, "cannot write"},
        {AtomicWriteStep::SyncFile, EIO, "cannot write"},
        {AtomicWriteStep::Close, EDQUOT, "cannot write"},
        {AtomicWriteStep::Rename, EXDEV, "cannot replace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        const ScratchFolder dir("atomic");
        const std::string target = dir.file("report.csv");
        std::ofstream(target, std::ios::binary) << "old";
        // A stale errno from something else the program did before.
        errno = ENOENT;
        Result<void> written;
        {
            const FailingWriteStep failing(c.step, c.error);
            written = writeFileAtomically(target, "new bytes");
        }
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(),
                  std::string(c.message) + " \"" + target + "\": " + std::strerror(c.error));
        EXPECT_EQ(readFile(target), "old");
        EXPECT_EQ(entriesIn(dir.path()), 1u) << "no temporary file is left behind";
    }
}

TEST(AtomicFile, TheFolderIsSyncedAfterTheRename) {
    // After a power cut the new name survives only if the folder holding it
    // was written out after the rename.
    const ScratchFolder dir("atomic");
    std::vector<AtomicWriteStep> steps;
    setAtomicWriteHookForTesting([&steps](AtomicWriteStep step) {
        steps.push_back(step);
        return 0;
    });
    const Result<void> written = writeFileAtomically(dir.file("t.tsk"), "bytes");
    setAtomicWriteHookForTesting({});
    ASSERT_TRUE(written);
    const std::vector<AtomicWriteStep> expected = {
        AtomicWriteStep::Create,    AtomicWriteStep::Write, AtomicWriteStep::Flush,
        AtomicWriteStep::SyncFile,  AtomicWriteStep::Close, AtomicWriteStep::Rename,
        AtomicWriteStep::SyncFolder};
    EXPECT_EQ(steps, expected);

    // A folder that cannot be synced does not undo a finished rename: the new
    // file is there, so the write reports success.
    const FailingWriteStep failing(AtomicWriteStep::SyncFolder, EIO);
    EXPECT_TRUE(writeFileAtomically(dir.file("t.tsk"), "newer"));
    EXPECT_EQ(readFile(dir.file("t.tsk")), "newer");
}

TEST(AtomicFile, AnExclusiveWriteNeverReplacesAFile) {
    // Whether the folder takes a second link to a file or not (FAT, some
    // network shares), a taken name is never written over, and a free one
    // gets the whole bytes.
    struct Case {
        const char* what;
        int linkError;  // 0: links work
    };
    const Case cases[] = {{"with links", 0},
                          {"links refused", EPERM},
                          {"links not supported", EOPNOTSUPP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFolder dir("atomic");
        const std::string target = dir.file("anna.csv");
        std::ofstream(target, std::ios::binary) << "another booth's";
        std::vector<AtomicWriteStep> steps;
        setAtomicWriteHookForTesting([&](AtomicWriteStep step) {
            steps.push_back(step);
            return step == AtomicWriteStep::Link ? c.linkError : 0;
        });
        const Result<ExclusiveWrite> taken = writeFileExclusively(target, "mine");
        const Result<ExclusiveWrite> free = writeFileExclusively(dir.file("bert.csv"), "mine");
        setAtomicWriteHookForTesting({});
        ASSERT_TRUE(taken) << taken.error();
        EXPECT_EQ(*taken, ExclusiveWrite::NameTaken);
        EXPECT_EQ(readFile(target), "another booth's");
        ASSERT_TRUE(free) << free.error();
        EXPECT_EQ(*free, ExclusiveWrite::Written);
        EXPECT_EQ(readFile(dir.file("bert.csv")), "mine");
        EXPECT_EQ(entriesIn(dir.path()), 2u) << "no temporary file is left behind";
        const bool fellBack =
            std::find(steps.begin(), steps.end(), AtomicWriteStep::CreateTarget) != steps.end();
        EXPECT_EQ(fellBack, c.linkError != 0);
    }
}

TEST(AtomicFile, AFailedExclusiveWriteLeavesNothing) {
    struct Case {
        const char* what;
        std::vector<std::pair<AtomicWriteStep, int>> failing;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"the temporary file", {{AtomicWriteStep::Write, ENOSPC}}, "cannot write"},
        {"the link", {{AtomicWriteStep::Link, EIO}}, "cannot create"},
        // Without links the target itself is written, and removed again.
        {"the target", {{AtomicWriteStep::Link, EPERM}, {AtomicWriteStep::CreateTarget, EACCES}},
         "cannot create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFolder dir("atomic");
        setAtomicWriteHookForTesting([&](AtomicWriteStep step) {
            for (const auto& [which, error] : c.failing)
                if (which == step) return error;
            return 0;
        });
        const Result<ExclusiveWrite> written = writeFileExclusively(dir.file("anna.csv"), "mine");
        setAtomicWriteHookForTesting({});
        ASSERT_FALSE(written);
        EXPECT_NE(written.error().find(c.message), std::string::npos) << written.error();
        EXPECT_EQ(entriesIn(dir.path()), 0u);
    }
}

// Empty when the file was read.
std::string reasonOf(const Result<std::string>& read) {
    return read ? std::string() : read.error();
}

TEST(AtomicFile, ReadsRegularFilesWithinTheirLimitOnly) {
    const ScratchFolder dir("atomic");
    std::ofstream(dir.file("ten"), std::ios::binary) << "0123456789";
    EXPECT_EQ(readWholeFile(dir.file("ten"), 10), "0123456789");
    EXPECT_EQ(reasonOf(readWholeFile(dir.file("ten"), 9)), "is longer than 9 bytes");
    EXPECT_EQ(reasonOf(readWholeFile(dir.file("missing"))), "cannot be opened");
    EXPECT_EQ(reasonOf(readWholeFile(dir.path().string())), "is not a regular file");
    EXPECT_EQ(reasonOf(readWholeFile("/dev/zero")), "is not a regular file");
}

}  // namespace
}  // namespace quovis
