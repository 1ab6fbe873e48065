#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/Task.h"
#include "common/TaskFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestClips.h"

namespace quovis {
namespace {

using testing::Clip;
using testing::clipPath;

std::string writeTask(const std::string& name, TaskMethod method,
                      const std::vector<std::string>& paths) {
    Task task;
    task.setName(name);
    task.method = method;
    task.coverage =
        method == TaskMethod::Kevcqe ? TaskCoverage::AllPairs : TaskCoverage::ReferenceToAll;
    if (method == TaskMethod::DscqsII) task.repetitions = 1;
    for (std::size_t i = 0; i < paths.size(); ++i) task.addVideo(paths[i], i == 0);
    task.setTestCount(int32_t(paths.size()));
    const std::string path = testing::clipFolderFile(name + ".tsk");
    const Result<void> written = TaskFile::write(path, task);
    EXPECT_TRUE(written) << written.error();
    return path;
}

testing::ProgramRun check(const std::string& taskPath) {
    return testing::runProgram(testing::quoted(QUOVIS_PLAYER_EXE) + " --check " +
                               testing::quoted(taskPath));
}

TEST(CheckCommand, DecodesEveryVideoAndTimesEachPairOfATwoVideoTask) {
    const std::string task = writeTask(
        "check-pairs", TaskMethod::Kevcqe,
        {clipPath(Clip::Mpeg4BFrames), clipPath(Clip::H264BFrames), clipPath(Clip::Mjpeg)});
    const auto run = check(task);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const char* text :
         {"decoder: FFmpeg h264", "96 x 64, 25.000 frames per second, 30 frames",
          "decoded 30 of 30 frames", "decoded 20 of 20 frames", "pair 1 + 2 together",
          "pair 1 + 3 together", "pair 2 + 3 together", "every video opens and decodes"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
}

TEST(CheckCommand, FailsWhenAVideoCannotBeOpenedAndChecksNoPairsForOneVideoMethods) {
    const std::string task = writeTask("check-missing", TaskMethod::Dsis,
                                       {clipPath(Clip::Mpeg4), clipPath(Clip::NoDecoder)});
    const auto run = check(task);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("cannot be opened"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("pair"), std::string::npos) << run.out;
    EXPECT_EQ(testing::runProgram(testing::quoted(QUOVIS_PLAYER_EXE) + " --check").exitCode, 2);
    // A task file under an upper-case suffix is refused before it is read.
    const std::string upper = task.substr(0, task.size() - 4) + ".TSK";
    std::filesystem::copy_file(task, upper, std::filesystem::copy_options::overwrite_existing);
    const auto refused = check(upper);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "File is not .tsk! Can't open test.\n");
    EXPECT_EQ(check(testing::clipFolderFile("missing.tsk")).exitCode, 1);
}

TEST(CheckCommand, OnlyRegularFilesAreReadAsTasks) {
    // A FIFO would be read for ever; it is refused at once.
    const testing::ScratchFolder scratch("check");
    const std::string fifo = scratch.file("fifo.tsk");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto refused = check(fifo);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "ruxplayer: cannot read task " + fifo + ": the file is not a regular file\n");
}

}  // namespace
}  // namespace quovis
