// The demo's made-up expert, run as scripts/demo runs it: one small task per
// method over three clips of known quality, played to its end in the real
// player, the result file counted by the task manager; and the runs that
// cannot finish end with the reason instead of hanging or claiming success.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/TaskFile.h"
#include "tests/support/RunProgram.h"
#include "tests/tools/DemoExpertSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TaskFileBuilder.h"
#include "tests/support/TestClips.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::quoted;
using testing::TaskFileBuilder;

using testing::Film;

// Three clips of one scene, best first; their true qualities are far apart,
// so that an expert without noise ranks them in this order on every scale.
const Film kFilms[] = {
    {"demo-best.avi", "-c:v mpeg4 -q:v 2", 95},
    {"demo-middle.avi", "-c:v mpeg4 -q:v 12", 55},
    {"demo-worst.avi", "-c:v mpeg4 -q:v 31", 10},
};

struct MethodCase {
    const char* name;
    // The task's settings; the name "t", the three clips and the number of
    // tests are added.
    testing::TaskFileBuilder task;
    int tests;
    // The method marks the reference (DSIS compares against it unmarked).
    bool referenceMarked;
};

void PrintTo(const MethodCase& c, std::ostream* out) {
    *out << c.name;
}

class DemoExpert : public ::testing::Test {
protected:
    void SetUp() override {
        // 100 frames: long enough for KEVCQE votes and a swap at frame 40.
        clips = testing::makeFilms(kFilms, "-f lavfi -i testsrc=size=96x64:rate=25 -frames:v 100");
    }

    // Writes the task "t" with the task manager, as the demo does.
    std::string makeTask(testing::TaskFileBuilder builder, int tests) const {
        const std::string task = folder.file("t.tsk");
        testing::makeTaskFile(task, std::move(builder), clips, tests);
        return task;
    }

    ProgramRun play(const std::string& task, const std::string& options) const {
        return testing::runProgram(
            testing::expertCommand(task, "--name ida --seed 7 " + options, kFilms));
    }

    // The simple mean of each film in the report, by path.
    static std::map<std::string, double> simpleMeans(const std::string& report) {
        std::map<std::string, double> means;
        std::istringstream lines(report);
        std::string line;
        bool inMarks = false;
        while (std::getline(lines, line)) {
            if (line == "AVERAGE MARKS") {
                inMarks = true;
            } else if (line.empty() || line.starts_with("RAW MARKS")) {
                inMarks = false;
            } else if (inMarks && !line.starts_with("video,")) {
                const std::size_t comma = line.find(',');
                means[line.substr(0, comma)] = std::stod(line.substr(comma + 1));
            }
        }
        return means;
    }

    testing::ScratchFolder folder{"demo-expert"};
    std::vector<std::string> clips;
};

class DemoExpertMethods : public DemoExpert, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(DemoExpertMethods, PlaysTheTaskToItsEndAndRanksTheFilmsByQuality) {
    const MethodCase& c = GetParam();
    const std::string task = makeTask(c.task, c.tests);
    // No noise, so the answers follow the qualities; every test and the
    // SAMVIQ reference watched once more on the way.
    const ProgramRun run = play(task, "--noise 0 --rewatch 1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string result = folder.file("t/ida.csv");
    EXPECT_EQ(run.out, result + "\n");
    ASSERT_TRUE(fs::is_regular_file(result));
    EXPECT_TRUE(fs::is_regular_file(folder.file("t/ida.playback.log")));

    const ProgramRun count = testing::runProgram(quoted(QUOVIS_TASKMANAGER_EXE) + " --count " +
                                                 quoted(task) + " --simple --kev --itu");
    ASSERT_EQ(count.exitCode, 0) << count.err;
    const std::string report = testing::readFile(folder.file("t/average mark.csv"));
    EXPECT_NE(report.find("\nida.csv,Processed!\n"), std::string::npos) << report;
    const std::map<std::string, double> mean = simpleMeans(report);
    ASSERT_EQ(mean.size(), 3u) << report;
    if (c.referenceMarked) {
        EXPECT_GT(mean.at(clips[0]), mean.at(clips[1])) << report;
    }
    EXPECT_GT(mean.at(clips[1]), mean.at(clips[2])) << report;
}

INSTANTIATE_TEST_SUITE_P(
    EveryMethod, DemoExpertMethods,
    ::testing::Values(
        // All pairs, the videos exchanging sides at frame 40: the votes must
        // follow the worse video to its new side.
        MethodCase{"Kevcqe", TaskFileBuilder(TaskMethod::Kevcqe).swapFrames({40}).swapLimits(1, 0),
                   3, true},
        MethodCase{"Scacj", TaskFileBuilder(TaskMethod::Scacj), 3, true},
        MethodCase{"Dsis", TaskFileBuilder(TaskMethod::Dsis), 2, false},
        // Switched with TAB while playing.
        MethodCase{"DscqsTypeI", TaskFileBuilder(TaskMethod::DscqsI), 2, true},
        MethodCase{"DscqsTypeII", TaskFileBuilder(TaskMethod::DscqsII).repetitions(2), 2, true},
        MethodCase{"Samviq", TaskFileBuilder(TaskMethod::Samviq), 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A rating task over the three films, the best the hidden reference of the
// other two and the worst shown twice, played by an expert without noise:
// each viewing gets the grade its film's quality makes on the task's scale,
// and the film shown twice is never shown back to back.
TEST_F(DemoExpert, GradesEveryViewingOfARatingTaskOnItsScale) {
    struct Case {
        RatingScale scale;
        int grades[3];  // best, middle, worst: the quality 95, 55, 10 on the scale
    };
    const Case cases[] = {
        {RatingScale::Five, {5, 3, 1}},
        {RatingScale::Nine, {9, 5, 2}},
        {RatingScale::Eleven, {10, 6, 1}},
        {RatingScale::Continuous, {95, 55, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scale));
        Task rating;
        rating.method = TaskMethod::AcrHr;
        rating.setName("t");
        for (const std::string& clip : clips) rating.addVideo(clip, false);
        rating.mutableVideo(1).sourcePath = clips[0];
        rating.mutableVideo(2).sourcePath = clips[0];
        rating.mutableVideo(2).shownTwice = true;
        rating.ratingScale = c.scale;
        const std::string task = folder.file("t.tsk");
        const ProgramRun made =
            testing::runProgram(quoted(QUOVIS_TASKMANAGER_EXE) + " --make " + quoted(task),
                                TaskFile::composeText(rating));
        ASSERT_EQ(made.exitCode, 0) << made.err;

        const ProgramRun run = play(task, "--noise 0");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string result = testing::readFile(folder.file("t/ida.csv"));
        const std::string columns = "\r\nrating scale, " +
                                    std::to_string(static_cast<int>(c.scale)) +
                                    "\r\nvideo, mark\r\n";
        const std::size_t first = result.find(columns);
        ASSERT_NE(first, std::string::npos) << result;
        std::istringstream lines(result.substr(first + columns.size()));
        std::vector<std::string> shown;
        std::string line;
        while (std::getline(lines, line) && line != "\r") {
            const std::size_t comma = line.find(',');
            const std::string path = line.substr(0, comma);
            shown.push_back(path);
            const auto film = std::find(clips.begin(), clips.end(), path) - clips.begin();
            ASSERT_LT(film, 3) << line;
            EXPECT_EQ(line, path + "," + std::to_string(c.grades[film]) + ",\r");
        }
        ASSERT_EQ(shown.size(), 4u) << result;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), clips[2]), 2) << result;
        for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]) << result;
        fs::remove_all(folder.file("t"));
    }
}

// A run that cannot finish says why on standard error, exits 1 and prints
// no result path.
TEST_F(DemoExpert, ARunThatCannotFinishFailsWithTheReason) {
    const std::string task = makeTask(TaskFileBuilder(TaskMethod::Dsis), 2);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string task;
        std::string options;
        std::string reason;
    };
    const std::string broken = folder.file("broken.tsk");
    const std::vector<Case> cases = {
        {"a video without a quality", [] {}, task, "",
         "no quality given for the video " + clips[0]},
        {"a task file the player cannot read", [&] { std::ofstream(broken) << "not a task"; },
         broken, "", "Failed to read task file!"},
        // A file where the results folder goes: the player cannot save.
        {"results that cannot be saved", [&] { std::ofstream(folder.file("t")) << "in the way"; },
         task, "--quality demo-best.avi=95", "Failed to save results to file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        std::string line =
            quoted(QUOVIS_DEMO_EXPERT_EXE) + " " + quoted(c.task) + " --name ida " + c.options;
        // Only the first clip is left without a quality in the first case.
        for (std::size_t i = 1; i < clips.size(); ++i)
            line += " --quality " + quoted(std::string(kFilms[i].name) + "=50");
        const ProgramRun run = testing::runProgram(line);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(folder.file("t/ida.csv")));
}


// A task with a whole session (two training clips, a 50 % grey, 2 s grey
// intervals, a break on the way) plays to its end through the real windows,
// and its result file is the one the same task gives without the session:
// the training's answers are in the playback log only.
TEST_F(DemoExpert, ASessionLeavesTheResultFileAsWithoutIt) {
    const std::string task = makeTask(TaskFileBuilder(TaskMethod::DscqsII), 2);
    const std::string session = folder.file("t.session");
    // Without the line of its time: two runs may straddle a minute.
    auto resultWithoutTime = [&] {
        std::string text = testing::readFile(folder.file("t/ida.csv"));
        const std::size_t time = text.find("time of assessment");
        EXPECT_NE(time, std::string::npos) << text;
        return text.erase(time, text.find('\n', time) - time);
    };
    const ProgramRun plain = play(task, "--noise 0");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const std::string expected = resultWithoutTime();
    fs::remove_all(folder.file("t"));

    std::ofstream(session) << "training = " << clips[2] << "\ntraining = " << clips[0]
                           << "\ngrey = 50 %\ngrey interval = 2 s\nbreak after = 0.1 min\n"
                              "break length = 1 min\n";
    const ProgramRun withSession = play(task, "--noise 0");
    ASSERT_EQ(withSession.exitCode, 0) << withSession.err;
    EXPECT_EQ(resultWithoutTime(), expected);
    const std::string log = testing::readFile(folder.file("t/ida.playback.log"));
    EXPECT_NE(log.find("; training\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace quovis
