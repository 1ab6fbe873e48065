// Result saving: where the file goes, what reaches the file system, and that
// a failed write loses no answer.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "player/methods/MethodRunner.h"
#include "tests/player/methods/MethodTestSupport.h"
#include "tests/player/methods/ScriptedMarkDialogs.h"
#include "tests/support/FailingWrite.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::ScriptedMarkDialogs;

// KEVCQE, all pairs of four videos but only two tests: (0,1) and (0,2) in
// some order, so the fourth video is never shown.
Task fourVideoTask(const std::string& name = "night") {
    Task task;
    task.method = TaskMethod::Kevcqe;
    task.coverage = TaskCoverage::AllPairs;
    task.setName(name);
    task.setTestCount(2);
    for (const char* p : {"clips/a.avi", "clips/b.avi", "clips/c.avi", "clips/d.avi"})
        task.addVideo(std::string(p), false);
    return task;
}

class ResultSaving : public ::testing::Test {
protected:
    void SetUp() override {
        auto created = createMethodRunnerFromTask(fourVideoTask(), dialogs, random);
        ASSERT_TRUE(created) << created.error();
        runner = std::move(*created);
        // Votes and decoder texts for test 0 only.
        runner->storePairDecoderInfo(0, 0, std::string("dec 0"));
        runner->storePairDecoderInfo(0, 1, std::string("dec 1"));
        runner->recordVote(0, 12, 0);
        runner->recordVote(0, 30, 1);
        runner->setExpertName("expert_07");
    }
    ScratchFolder folder;
    ScriptedMarkDialogs dialogs;
    SeededRandom random{5};
    std::unique_ptr<MethodRunner> runner;
};

TEST_F(ResultSaving, ResultsGoBesideTheTaskFileInAFolderNamedAfterTheTask) {
    ASSERT_TRUE(runner->setTaskPath(folder.file("t1.tsk")));
    EXPECT_FALSE(fs::exists(folder.file("night")));
    EXPECT_FALSE(runner->plan().resultFileExists());
    ASSERT_TRUE(runner->saveResults(testing::fixedFooter()));
    EXPECT_EQ(runner->resultFilePath(), folder.file("night/expert_07.csv"));
    EXPECT_TRUE(runner->plan().resultFileExists());

    const std::string bytes = testing::readFile(runner->resultFilePath());
    EXPECT_NE(bytes.find("\r\nclips/d.avi,(null),\r\n"), std::string::npos);  // never shown
    EXPECT_NE(bytes.find("\r\nclips/c.avi,(null),\r\n"), std::string::npos);  // no text stored
    EXPECT_NE(bytes.find("left frames clicked,12,right frames clicked,30,\r\n"), std::string::npos);
    EXPECT_TRUE(
        bytes.ends_with("\r\n\r\ntime of assessment, 9:5 3/2/2006\r\ncolor blindess test,none"));

    // A second run under the same name sees the file; another name does not.
    runner->setExpertName("someone else");
    EXPECT_FALSE(runner->plan().resultFileExists());
    runner->setExpertName("expert_07");
    EXPECT_TRUE(runner->plan().resultFileExists());
}

TEST_F(ResultSaving, DecoderTextNeverSplitsItsField) {
    runner->storePairDecoderInfo(0, 1, std::string("VP6 (Flash version, with alpha)\r\nx"));
    ASSERT_TRUE(runner->setTaskPath(folder.file("t1.tsk")));
    ASSERT_TRUE(runner->saveResults(testing::fixedFooter()));
    const std::string bytes = testing::readFile(runner->resultFilePath());
    EXPECT_NE(bytes.find("\r\nclips/b.avi,VP6 (Flash version; with alpha)  x,\r\n"),
              std::string::npos)
        << bytes;
}

TEST_F(ResultSaving, FailedWriteKeepsEveryAnswerAndASecondFolderWorks) {
    // The task's folder is gone, so its results folder cannot be created.
    const std::string lostTask = folder.file("gone/t1.tsk");
    ASSERT_TRUE(runner->setTaskPath(lostTask));
    const Result<void> lost = runner->saveResults(testing::fixedFooter());
    ASSERT_FALSE(lost);
    const std::string failedPath = folder.file("gone/night/expert_07.csv");
    EXPECT_EQ(runner->resultFilePath(), failedPath);
    EXPECT_NE(lost.error().find(failedPath), std::string::npos) << lost.error();

    // A plain file where the results folder should be: the same.
    testing::writeTaskFile(folder.file("night"), "in the way");
    ASSERT_TRUE(runner->setTaskPath(folder.file("t1.tsk")));
    EXPECT_FALSE(runner->saveResults(testing::fixedFooter()));
    EXPECT_EQ(runner->resultFilePath(), folder.file("night/expert_07.csv"));

    // Nothing was lost.
    const TestPlan& plan = runner->plan();
    const int test0 = 0;
    EXPECT_EQ(plan.getMark(test0, 0), 1);
    EXPECT_EQ(plan.getMark(test0, 1), 1);
    EXPECT_EQ(plan.results()[0].frames[0], (std::vector<int>{12}));
    EXPECT_EQ(plan.decoderInfo(plan.videoOf(0, 0)), "dec 0");

    // Saving elsewhere succeeds with all the answers.
    fs::create_directories(folder.file("elsewhere"));
    ASSERT_TRUE(runner->setTaskPath(folder.file("elsewhere/t1.tsk")));
    const Result<void> saved = runner->saveResults(testing::fixedFooter());
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(runner->resultFilePath(), folder.file("elsewhere/night/expert_07.csv"));
    const std::string bytes = testing::readFile(runner->resultFilePath());
    EXPECT_NE(bytes.find(",1,1,left frames clicked,12,right frames clicked,30,\r\n"),
              std::string::npos);
}

TEST_F(ResultSaving, AFailedWriteNamesTheCauseOfTheStepThatFailed) {
    // A full disk may show only when the file is closed: the error text gives
    // that cause, not whatever errno an earlier call left behind.
    ASSERT_TRUE(runner->setTaskPath(folder.file("t1.tsk")));
    const std::string target = folder.file("night/expert_07.csv");
    errno = ENOENT;
    const testing::FailingWriteStep failing(AtomicWriteStep::Close, ENOSPC);
    const Result<void> saved = runner->saveResults(testing::fixedFooter());
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(),
              target + ": cannot write \"" + target + "\": " + std::strerror(ENOSPC));
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ResultSaving, RefusedExpertNamesNeverReachTheFileSystem) {
    ASSERT_TRUE(runner->setTaskPath(folder.file("t1.tsk")));
    for (const char* name : {"", "../escape", "average mark", "a/b", "x.y", "a\\b"}) {
        EXPECT_FALSE(runner->setExpertName(name)) << name;
        EXPECT_FALSE(runner->plan().resultFileExists()) << name;
        const Result<void> saved = runner->saveResults(testing::fixedFooter());
        ASSERT_FALSE(saved) << name;
        EXPECT_FALSE(saved.error().empty());
    }
    // Not even the results folder was created.
    EXPECT_FALSE(fs::exists(folder.file("night")));
    EXPECT_FALSE(fs::exists(folder.file("escape.csv")));
}

TEST(ResultSavingTaskName, TaskNameThatIsNoFolderNameIsRefused) {
    ScriptedMarkDialogs dialogs;
    SeededRandom random(1);
    ScratchFolder folder;
    auto created = createMethodRunnerFromTask(fourVideoTask("../up"), dialogs, random);
    ASSERT_TRUE(created) << created.error();
    MethodRunner* runner = created->get();
    EXPECT_FALSE(runner->setTaskPath(folder.file("t.tsk")));
    runner->setExpertName("expert");
    EXPECT_FALSE(runner->saveResults(testing::fixedFooter()));
    EXPECT_FALSE(runner->plan().resultFileExists());
    // An overlong task path is refused the same way.
    auto fine = createMethodRunnerFromTask(fourVideoTask(), dialogs, random);
    ASSERT_TRUE(fine);
    EXPECT_FALSE((*fine)->setTaskPath(std::string(700, 'x') + "/t.tsk"));
}

TEST(ExpertNames, Rules) {
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"Duva Diziziz", true},
        {"expert_07", true},
        {"J (night shift)", true},
        {"!\"#$'(),-@_{}~", true},
        {"M\xC3\xBCller", true},                     // "Müller" in UTF-8
        {"abcdefghijklmnopqrstuvwxyz0123", true},    // 30 characters
        {"abcdefghijklmnopqrstuvwxyz01234", false},  // 31
        {"", false},
        {"average mark", false},
        // The report's name in any letter case: on a file system that ignores
        // case, "Average Mark.csv" is the report.
        {"Average mark", false},
        {"AVERAGE MARK", false},
        {"average marks", true},
        {"a/b", false},
        {"x.y", false},
        {"a:b", false},
        {"a\\b", false},
        {"tab\there", false},
        {"a*b", false},
        {"\xFF", false},      // not UTF-8
        {"\xC2\x85", false},  // a C1 control character
        {"\xC3", false},      // cut short
        {"\xC0\xAF", false},  // overlong '/'
    };
    for (const Case& c : cases) EXPECT_EQ(isValidExpertName(c.name), c.valid) << c.name;
}

TEST(ResultFooterLine, ScreeningWithoutAnswersEndsInTheComma) {
    ScriptedMarkDialogs dialogs;
    SeededRandom random(1);
    ScratchFolder folder;
    auto runner = createMethodRunnerFromTask(fourVideoTask(), dialogs, random);
    ASSERT_TRUE(runner);
    ResultFooter footer = testing::fixedFooter();
    footer.screeningAnswers = std::vector<int>{};
    footer.time = LocalTime{23, 59, 31, 12, 2026};
    const std::string bytes = composeResultFile(**runner, (*runner)->plan(), footer);
    EXPECT_TRUE(bytes.ends_with("\r\ntime of assessment, 23:59 31/12/2026\r\ncolor blindess test,"))
        << bytes;
}

}  // namespace
}  // namespace quovis
