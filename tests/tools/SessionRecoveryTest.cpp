// Whole player processes driven by the demo's scripted expert: killed
// (SIGKILL) after every answered step of a task and started again, each
// resumed run saves what an uninterrupted run saves; and several players of
// one expert name saving into one results folder at once each keep their own
// file. Nothing here waits for a time: only for processes to exit.

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TaskFileBuilder.h"
#include "tests/support/TestClips.h"
#include "tests/tools/DemoExpertSupport.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::TaskFileBuilder;

using testing::Film;

const Film kFilms[] = {
    {"recovery-best.avi", "-c:v mpeg4 -q:v 2", 90},
    {"recovery-middle.avi", "-c:v mpeg4 -q:v 12", 55},
    {"recovery-worst.avi", "-c:v mpeg4 -q:v 31", 15},
};

// The result file without its line of the assessment time, which a resumed
// run cannot share with an uninterrupted one.
std::string withoutTime(const std::string& result) {
    const std::size_t at = result.find("time of assessment,");
    if (at == std::string::npos) return result;
    const std::size_t end = result.find('\n', at);
    return result.substr(0, at) + (end == std::string::npos ? "" : result.substr(end + 1));
}

class SessionRecovery : public ::testing::Test {
protected:
    void SetUp() override {
        // 30 frames: a few KEVCQE votes per test, quickly played.
        clips = testing::makeFilms(kFilms, "-f lavfi -i testsrc=size=64x48:rate=25 -frames:v 30");
    }

    std::string makeTask(TaskFileBuilder builder, int tests) const {
        const std::string task = folder.file("t.tsk");
        testing::makeTaskFile(task, std::move(builder), clips, tests);
        return task;
    }

    std::string expertLine(const std::string& task, const std::string& options) const {
        return testing::expertCommand(task, options, kFilms);
    }

    testing::ScratchFolder folder{"session-recovery"};
    std::vector<std::string> clips;
};

struct KillCase {
    const char* name;
    TaskFileBuilder task;
    int tests;
    // Steps the expert answers in the whole task.
    int answered;
};

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

class KillAtEveryStep : public SessionRecovery, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillAtEveryStep, EachResumedRunSavesWhatAnUninterruptedRunSaves) {
    const KillCase& c = GetParam();
    const std::string task = makeTask(c.task, c.tests);
    const std::string result = folder.file("t/ida.csv");
    const std::string journal = folder.file("t/ida.journal");
    const std::string expert = expertLine(task, "--name ida --seed 7 --noise 8 --erratic 0.3");

    const ProgramRun whole = testing::runProgram(expert);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    const std::string expected = withoutTime(testing::readFile(result));
    ASSERT_FALSE(expected.empty());
    EXPECT_FALSE(fs::exists(journal));

    for (int k = 1; k < c.answered; ++k) {
        SCOPED_TRACE("killed after answered step " + std::to_string(k));
        fs::remove(result);
        const ProgramRun killed = testing::runProgram(expert + " --kill-after " + std::to_string(k));
        ASSERT_NE(killed.exitCode, 0) << killed.err;
        ASSERT_EQ(killed.out, "");
        ASSERT_FALSE(fs::exists(result));
        ASSERT_TRUE(fs::exists(journal));

        const ProgramRun resumed = testing::runProgram(expert + " --journal resume");
        ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
        EXPECT_NE(resumed.err.find("ida: Resume at test "), std::string::npos) << resumed.err;
        EXPECT_EQ(withoutTime(testing::readFile(result)), expected);
        EXPECT_FALSE(fs::exists(journal));
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmallTasks, KillAtEveryStep,
    ::testing::Values(
        KillCase{"Kevcqe", TaskFileBuilder(TaskMethod::Kevcqe), 3, 3},
        KillCase{"Scacj", TaskFileBuilder(TaskMethod::Scacj), 3, 3},
        // Two steps a test, the reference's unanswered.
        KillCase{"Dsis", TaskFileBuilder(TaskMethod::Dsis), 3, 3},
        KillCase{"DscqsTypeII", TaskFileBuilder(TaskMethod::DscqsII).repetitions(2), 2, 2},
        // The expert picks the sequences; the reference is never marked.
        KillCase{"Samviq", TaskFileBuilder(TaskMethod::Samviq), 3, 3},
        // Every film graded once on five grades.
        KillCase{"Acr", TaskFileBuilder(TaskMethod::Acr), 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionRecovery, StartingAgainSetsTheAnswersAside) {
    const std::string task = makeTask(TaskFileBuilder(TaskMethod::Scacj), 3);
    const std::string expert = expertLine(task, "--name ida --seed 7");
    const ProgramRun killed = testing::runProgram(expert + " --kill-after 2");
    ASSERT_NE(killed.exitCode, 0);
    const std::string kept = testing::readFile(folder.file("t/ida.journal"));
    const ProgramRun again = testing::runProgram(expert + " --journal start-again");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.err.find("Resume at"), std::string::npos) << again.err;
    EXPECT_EQ(testing::readFile(folder.file("t/ida.journal.old")), kept);
    EXPECT_FALSE(fs::exists(folder.file("t/ida.journal")));
    EXPECT_TRUE(fs::exists(folder.file("t/ida.csv")));
}

TEST_F(SessionRecovery, BoothsOfOneNameSavingAtOnceEachKeepTheirOwnFile) {
    const std::string task = makeTask(TaskFileBuilder(TaskMethod::Scacj), 2);
    constexpr int kBooths = 5;
    std::vector<std::future<ProgramRun>> booths;
    for (int b = 0; b < kBooths; ++b) {
        const std::string line = expertLine(
            task, "--name ida --on-conflict new-name --seed " + std::to_string(100 + b));
        booths.push_back(std::async(std::launch::async, [line] { return testing::runProgram(line); }));
    }
    std::set<std::string> saved;
    for (auto& booth : booths) {
        const ProgramRun run = booth.get();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_TRUE(run.out.ends_with("\n"));
        saved.insert(run.out.substr(0, run.out.size() - 1));
    }
    // Every booth saved under a name of its own, and nothing else is there.
    EXPECT_EQ(saved.size(), std::size_t(kBooths));
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.file("t")))
        if (entry.path().extension() == ".csv") files.insert(entry.path().string());
    EXPECT_EQ(files, saved);
    for (const std::string& path : saved) {
        EXPECT_TRUE(testing::readFile(path).starts_with("task type,")) << path;
        const std::string name = fs::path(path).stem().string();
        EXPECT_TRUE(name == "ida" || name.starts_with("ida ")) << name;
    }
}

}  // namespace
}  // namespace quovis
