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

testing::ProgramRun check(const std::string& taskPath, const std::string& more = "") {
    return testing::runProgram(testing::quoted(QUOVIS_PLAYER_EXE) + " --check " +
                               testing::quoted(taskPath) + more);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Three frames of a test pattern at a size, small in bytes.
std::string clipOfSize(int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string path = testing::clipFolderFile("pattern-" + size + ".avi");
    EXPECT_TRUE(testing::makeWithFfmpeg(
        "-f lavfi -i testsrc=size=" + size + ":rate=25 -frames:v 3 -c:v mpeg4 -q:v 20", path));
    return path;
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
    // The reason the video cannot be opened follows.
    EXPECT_NE(run.out.find("  cannot be opened: no decoder for its format\n"), std::string::npos)
        << run.out;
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

// Whether the player's window crops a task's videos on a screen: the
// booth's, or one named with --screen when the check is made elsewhere. The
// window's menu bar and control panel take their rows from the height.
TEST(CheckCommand, SaysWhichVideosTheScreenCropsAndByHowMuch) {
    const std::string full = clipOfSize(1920, 1080);
    const std::string pal = clipOfSize(720, 576);
    const std::string pair = writeTask("check-crop-pair", TaskMethod::Kevcqe, {full, pal});
    const std::string single = writeTask("check-crop-single", TaskMethod::Dsis, {pal, full});
    struct Case {
        const char* what;
        std::string task;
        std::string screen;  // the --screen option, or none
        std::vector<std::string> says;
        std::vector<std::string> never;
    } cases[] = {
        // Side by side each video has half the width: the 1080p one loses
        // 480 columns on either side, and rows for the panel and the flash.
        {"1080p pair",
         pair,
         " --screen 1920x1080",
         {"screen: 1920 x 1080 (given)",
          "on the 1920 x 1080 screen: cropped 480 pixels left and right, ",
          "on the 1920 x 1080 screen: shown whole", "1 of 2 videos cropped"},
         {"unknown"}},
        // One video at a time has the whole width.
        {"one at a time",
         single,
         " --screen 1920x1080",
         {"on the 1920 x 1080 screen: shown whole", "on the 1920 x 1080 screen: cropped "},
         {"left and right"}},
        {"a large screen",
         pair,
         " --screen 3840x2160",
         {"on the 3840 x 2160 screen: shown whole", "no video cropped"},
         {"screen: cropped"}},
        // The tests run on Qt's offscreen platform: no real screen to measure.
        {"no screen", pair, "", {"screen: unknown"}, {"cropped", "shown whole"}},
    };
    for (const Case& c : cases) {
        const auto run = check(c.task, c.screen);
        EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.out << run.err;
        for (const std::string& text : c.says)
            EXPECT_TRUE(has(run.out, text)) << c.what << ": " << text << "\n" << run.out;
        for (const std::string& text : c.never)
            EXPECT_FALSE(has(run.out, text)) << c.what << ": " << text << "\n" << run.out;
    }
    for (const char* wrong : {" --screen", " --screen 1920", " --screen 0x1080",
                              " --screen 1920x1080x", " --screen 1920x1080 --screen 800x600"}) {
        const auto run = check(pair, wrong);
        EXPECT_EQ(run.exitCode, 2) << wrong;
        EXPECT_TRUE(has(run.err, "Usage: ruxplayer --check TASK.tsk [--screen WxH]"))
            << wrong << run.err;
    }
}

TEST(CheckCommand, ReportsEachVideoWhoseFramesDifferFromItsHeader) {
    const std::string task = writeTask(
        "check-header", TaskMethod::Samviq,
        {clipPath(Clip::Mpeg4), clipPath(Clip::TruncatedHalf), clipPath(Clip::Mpeg4Joined)});
    const auto run = check(task);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // Cut short: the player ends it early. Joined: the player stops at the
    // first file's end.
    EXPECT_TRUE(has(run.out, "video 2: "));
    for (const char* text :
         {"header says 30 frames, the file holds 8: the player ends it after 7",
          "header says 30 frames, the file holds 60: the player shows the first 30",
          "NOT every video holds the frames its header says"})
        EXPECT_TRUE(has(run.out, text)) << text << "\n" << run.out;
    // Exactly two such lines: the whole clip has none.
    std::size_t lines = 0;
    for (std::size_t at = run.out.find("  header says"); at != std::string::npos;
         at = run.out.find("  header says", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << run.out;
}

}  // namespace
}  // namespace quovis
