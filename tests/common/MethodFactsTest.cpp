// The method facts table against what it drives: a task written by the task
// manager, read back by both programs' rules, and the runner the player
// builds from it, for every method.

#include <gtest/gtest.h>

#include <string>

#include "common/MethodFacts.h"
#include "common/TaskFile.h"
#include "player/methods/MethodRunner.h"
#include "tests/player/methods/MethodTestSupport.h"
#include "tests/player/methods/ScriptedMarkDialogs.h"

namespace quovis {
namespace {

using testing::ScratchFolder;
using testing::ScriptedMarkDialogs;

// Every option a method might read is set, to values no default gives: all
// pairs, no averaged framerate, two repetitions, swaps at 250 and 100, the
// reference third of four videos, three tests; the eleven-grade scale with
// both thresholds, d.avi made from a.avi and shown twice, a known answer
// for b.avi.
Task everyOption(TaskMethod method) {
    Task task;
    task.method = method;
    task.coverage = TaskCoverage::AllPairs;
    task.averageFramerate = false;
    task.repetitions = 2;
    task.swapFramesEnabled = true;
    task.swapFrames = {250, 100};
    task.maxSwaps = 3;
    task.minSwapDistance = 10;
    task.setName("facts");
    task.setTestCount(3);
    for (const char* path : {"a.avi", "b.avi", "ref.avi", "d.avi"})
        task.addVideo(std::string(path), std::string(path) == "ref.avi");
    task.ratingScale = RatingScale::Eleven;
    task.repeatLimit = 1.5;
    task.knownHitPercent = 50;
    task.mutableVideo(3).sourcePath = "a.avi";
    task.mutableVideo(3).shownTwice = true;
    task.mutableVideo(1).knownAnswer = GradeRange{3, 7};
    return task;
}

TEST(MethodFacts, WrittenTasksReadBackAsTheirMethodSays) {
    for (const MethodFacts& facts : kMethodFacts) {
        SCOPED_TRACE(std::string(facts.name));
        ScratchFolder folder("facts");
        const std::string path = folder.file("facts.tsk");
        Task written = everyOption(facts.method);
        ASSERT_TRUE(TaskFile::write(path, written));

        Task read;
        ASSERT_TRUE(TaskFile::read(path, read, TaskReadRules::TaskManager));
        const bool reference = facts.againstReference;
        EXPECT_EQ(read.coverage, reference ? TaskCoverage::ReferenceToAll : TaskCoverage::AllPairs);
        // A method that works against the reference finds it first.
        EXPECT_EQ(read.video(0).path, reference ? "ref.avi" : "a.avi");
        EXPECT_EQ(read.isReferenceAt(0) != 0, reference);
        EXPECT_EQ(read.averageFramerate, facts.alwaysCommonClock);
        EXPECT_EQ(read.repetitions, facts.usesRepetitions ? 2 : 0);
        const std::vector<int32_t> swaps = {100, 250};
        EXPECT_EQ(read.swapFrames, facts.usesSwapFrames ? swaps : std::vector<int32_t>());
        // A rating task plays every video once, d.avi twice.
        const int tests = facts.usesRatingScale ? 5 : facts.testCountIsVideoCount ? 4 : 3;
        EXPECT_EQ(read.testCount(), tests);
        const int d = 3;  // d.avi stays last, the reference moved first or not
        EXPECT_EQ(read.video(d).path, "d.avi");
        EXPECT_EQ(read.ratingScale,
                  facts.usesRatingScale ? RatingScale::Eleven : Task().ratingScale);
        EXPECT_EQ(read.video(d).shownTwice, facts.usesRatingScale);
        EXPECT_EQ(read.video(d).sourcePath.has_value(), facts.hiddenReferences);

        ScriptedMarkDialogs dialogs;
        SeededRandom random(1);
        auto created = createMethodRunner(path, dialogs, random);
        ASSERT_TRUE(created) << created.error();
        const MethodRunner& runner = **created;
        EXPECT_EQ(runner.videoPath(0), reference ? "ref.avi" : "a.avi");
        // The file's average framerate 0 counts only where the method reads it.
        EXPECT_EQ(runner.commonClock(), facts.alwaysCommonClock);
        if (facts.usesRatingScale) {
            EXPECT_EQ(runner.testCount(), tests);
            EXPECT_EQ(runner.ratingScale(), RatingScale::Eleven);
        }

        const std::string header = composeResultFile(runner, runner.plan(), testing::fixedFooter());
        EXPECT_TRUE(header.starts_with("task type, " + std::string(facts.resultName) + "\r\n"))
            << header;
        EXPECT_NE(header.find("\r\n" + std::string(facts.resultColumns) + "\r\n"),
                  std::string::npos)
            << header;
        EXPECT_EQ(header.find("\r\nreference video, ref.avi\r\n") != std::string::npos, reference)
            << header;
        EXPECT_EQ(header.find("\r\none to each, 1\r\n") != std::string::npos, reference) << header;
        EXPECT_EQ(header.find("\r\nrating scale, 11\r\n") != std::string::npos,
                  facts.usesRatingScale)
            << header;
    }
}

}  // namespace
}  // namespace quovis
