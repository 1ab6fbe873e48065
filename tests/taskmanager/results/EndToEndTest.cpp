// A whole road: a task written by the task manager's writer, run by the
// player's method runners with scripted answers, their result files written
// by the player's writer, then counted into the report.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "common/AtomicFile.h"
#include "common/TaskFile.h"
#include "player/methods/MarkDialogs.h"
#include "player/methods/MethodRunner.h"
#include "player/methods/Random.h"
#include "player/methods/ResultFile.h"
#include "player/methods/SamviqMarkModel.h"
#include "taskmanager/results/CountResults.h"
#include "tests/taskmanager/results/ResultsFixtures.h"

namespace quovis {
namespace {

using testing::FakePropertiesReader;
using testing::kKevcqeMethodBlock;
using testing::ScratchFolder;

// An expert's opinion of the three films: a grade 1..5 per film (the
// reference first).
using Grades = std::array<int, 3>;

// Answers every mark dialog from the expert's grades, whatever order the
// plan drew.
class GradedDialogs : public MarkDialogs {
public:
    GradedDialogs(const Grades& grades, const MethodRunner*& runner)
        : grades_(grades), runner_(runner) {}

    ScacjMarkAnswer askScacj(const ScacjMarkRequest& request) override {
        // 3 is "The same"; each grade of difference moves one place, at
        // most to the ends of the scale.
        const int diff = grade(request.test, 0) - grade(request.test, 1);
        return {MarkAction::Ok, std::clamp(3 + diff, 0, 6)};
    }
    DsisMarkAnswer askDsis(const DsisMarkRequest& request) override {
        return {MarkAction::Ok, 6 - grade(request.test, 1)};
    }
    DscqsMarkAnswer askDscqs(const DscqsMarkRequest& request) override {
        return {MarkAction::Ok, 6 - grade(request.test, 0), 6 - grade(request.test, 1)};
    }
    // Marks each sequence with 20 points per grade, then watches the next
    // one; after the last, finishes the task.
    void askSamviq(SamviqMarkModel& model) override {
        const int watched = model.justWatched();
        if (watched >= 1) {
            const int film = runner_->plan().videoOf(watched, 0);
            model.moveTrackbar(SamviqMarkModel::kTrackbarMax - 20 * grades_.at(film));
        }
        if (watched + 1 < model.cellCount()) {
            model.selectCell(watched + 1);
            model.watchVideo();
        } else {
            model.finishTask();
        }
    }

private:
    int grade(int test, int side) const {
        return grades_.at(static_cast<std::size_t>(runner_->plan().videoOf(test, side)));
    }
    Grades grades_;
    const MethodRunner*& runner_;
};

class EndToEnd : public ::testing::Test {
protected:
    EndToEnd() : scratch_("e2e") {
        for (const auto& film : films_) reader_.frameCounts[film] = 1000;
        taskPath_ = (scratch_.path() / "study.tsk").string();
    }

    // The task manager writes the task file.
    void writeTask(TaskMethod method, TaskCoverage coverage, int32_t tests, int32_t repetitions) {
        Task task(&reader_);
        task.method = method;
        task.coverage = coverage;
        task.repetitions = repetitions;
        task.setName("study");
        task.setTestCount(tests);
        for (std::size_t i = 0; i < films_.size(); ++i)
            ASSERT_TRUE(task.addVideo(films_[i], i == 0));
        ASSERT_TRUE(TaskFile::write(taskPath_, task));
    }

    // The player runs the task for one expert and saves the result file.
    void play(const std::string& expert, const Grades& grades, uint32_t seed) {
        const MethodRunner* current = nullptr;
        GradedDialogs dialogs(grades, current);
        SeededRandom random(seed);
        auto created = createMethodRunner(taskPath_, dialogs, random);
        ASSERT_TRUE(created) << created.error();
        std::unique_ptr<MethodRunner> runner = std::move(*created);
        current = runner.get();
        ASSERT_TRUE(runner->setTaskPath(taskPath_));
        int step = runner->firstStep();
        for (int guard = 0; step != -1 && guard < 100; ++guard) {
            if (runner->votingEnabled()) {
                // KEVCQE: votes against each film, 5 - grade of them, at
                // frames 100, 200, ...
                const int test = runner->testOfStep(step);
                for (int side = 0; side < 2; ++side) {
                    const int film = runner->plan().videoOf(test, side);
                    for (int k = 1; k <= 5 - grades.at(static_cast<std::size_t>(film)); ++k) {
                        runner->recordVote(step, 100 * k, side);
                    }
                }
            }
            step = runner->finishStep(step);
        }
        ASSERT_EQ(step, -1);
        ASSERT_TRUE(runner->setExpertName(expert));
        ResultFooter footer;
        footer.screenWidth = 1920;
        footer.screenHeight = 1080;
        footer.time = LocalTime{9, 5, 3, 2, 2006};
        const Result<void> saved = runner->saveResults(footer);
        ASSERT_TRUE(saved) << saved.error();
    }

    std::string count() {
        const CountOutcome outcome = countTaskResults(taskPath_, {1, 1, 1}, &reader_);
        EXPECT_TRUE(outcome.reportWritten) << outcome.message;
        return testing::readFile(scratch_.path() / "study" / "average mark.csv");
    }

    ScratchFolder scratch_;
    FakePropertiesReader reader_;
    std::array<std::string, 3> films_ = {"clips/ref.avi", "clips/b.avi", "clips/c.avi"};
    std::string taskPath_;
};

const Grades kAnna = {5, 4, 2};
const Grades kBoris = {5, 3, 1};

// Everything of a report after the method block for the experts Anna and
// Boris over the three films, with all three averaging methods; the film
// lines and raw marks are given.
std::string reportBody(const std::array<std::string, 3>& averageLines, const std::string& anna,
                       const std::string& boris, const std::string& clicks = "") {
    return "AVERAGE MARKS\n"
           "video,simple averaged mark, left confidence border, right confidence border, std dev,"
           "KEV averaged mark,ITU-R averaged mark,ITU-R left confidence border,ITU-R right "
           "confidence border,ITU-R std dev,\n" +
           averageLines[0] + "\n" + averageLines[1] + "\n" + averageLines[2] +
           "\n"
           "\nRAW MARKS\n"
           "Tester name\\film name,clips/ref.avi,clips/b.avi,clips/c.avi,\n"
           "Anna," +
           anna +
           "\n"
           "Boris," +
           boris +
           "\n"
           "\nKEV METHOD COMMENTARIES\n\nexpert,mark,\nAnna,1.000000,\nBoris,1.000000,\n"
           "\nITU METHOD COMMENTARIES\n\nexpert,list of videos where opinion was discarded,\n"
           "Anna,All results processed!\nBoris,All results processed!\n"
           "\n\nexpert,P, Q,\nAnna,0,0,\nBoris,0,0,\n" +
           clicks +
           "\nGENERAL COMMENTARIES\n"
           "\nInformation about processed files,\nAnna.csv,Processed!\nBoris.csv,Processed!\n"
           "\nInformation about drivers used for decompression\n"
           "film/expert,clips/ref.avi,clips/b.avi,clips/c.avi,\n"
           "Anna,(null),(null),(null),\nBoris,(null),(null),(null),\n"
           "\nInformation about screen resolution\n"
           "Anna,  width, 1920, height, 1080,\nBoris,  width, 1920, height, 1080,\n"
           "\nInformation about assessment time\n"
           "Anna,  9:5 3/2/2006\n\nBoris,  9:5 3/2/2006\n\n";
}

// Two marks a, b: mean m, deviation |a - b| / sqrt 2, borders m -/+ 0.98 |a - b|.
std::string filmLine(const std::string& film, const char* figures) {
    return film + "," + figures;
}

TEST_F(EndToEnd, Kevcqe) {
    writeTask(TaskMethod::Kevcqe, TaskCoverage::AllPairs, 3, 0);
    play("Anna", kAnna, 7);
    play("Boris", kBoris, 11);
    // Votes against ref, b, c: Anna 0, 1, 3 and Boris 0, 2, 4 per test.
    // Anna: ref 10 and 10, b 0 and 7.5, c 0 and 2.5. Boris: ref 10 and 10,
    // b 0 and 6.67, c 0 and 3.33.
    const std::string clicks =
        "\nCLICKS DISTRIBUTION\n"
        "\nframe/film,0,40,80,120,160,200,240,280,320,360,400,440,480,520,560,600,640,680,720,760,"
        "800,840,880,920,960,\nclips/ref.avi,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\n,"
        "\nframe/film,0,40,80,120,160,200,240,280,320,360,400,440,480,520,560,600,640,680,720,760,"
        "800,840,880,920,960,\nclips/b.avi,0,0,4,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\n,"
        "\nframe/film,0,40,80,120,160,200,240,280,320,360,400,440,480,520,560,600,640,680,720,760,"
        "800,840,880,920,960,\nclips/c.avi,0,0,4,0,0,4,0,4,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\n,";
    const std::string expected =
        kKevcqeMethodBlock +
        reportBody({filmLine(films_[0], "10.00, 10.00,10.00,0.00,10.00,10.00,10.00,10.00,0.00,"),
                    filmLine(films_[1], "3.54, 3.13,3.95,0.29,3.54,3.54,3.13,3.95,0.29,"),
                    filmLine(films_[2], "1.46, 1.05,1.87,0.29,1.46,1.46,1.05,1.87,0.29,")},
                   "10.000000,3.750000,1.250000,", "10.000000,3.333333,1.666667,", clicks);
    EXPECT_EQ(count(), expected);
}

struct MethodCase {
    const char* name;
    TaskMethod method;
    TaskCoverage coverage;
    int32_t tests;
    int32_t repetitions;
    const char* firstLine;
    std::array<const char*, 3> averages;
    const char* anna;
    const char* boris;
};

TEST_F(EndToEnd, EveryMarkMethod) {
    const MethodCase cases[] = {
        // Positions 3 + grade difference: Anna ref 6.67 and 10, b 3.33 and
        // 8.33, c 0 and 1.67; Boris ref 8.33 and 10, b 1.67 and 8.33, c 0
        // and 1.67.
        {"SCACJ",
         TaskMethod::Scacj,
         TaskCoverage::AllPairs,
         3,
         0,
         "Task method, Quality evaluation using categorical scale (SCACJ)\n",
         {"8.75, 7.93,9.57,0.59,8.75,8.75,7.93,9.57,0.59,",
          "5.42, 4.60,6.23,0.59,5.42,5.42,4.60,6.23,0.59,",
          "0.83, 0.83,0.83,0.00,0.83,0.83,0.83,0.83,0.00,"},
         "8.333333,5.833333,0.833333,",
         "9.166667,5.000000,0.833333,"},
        // The impaired film's grade: the reference is never marked.
        {"DSIS",
         TaskMethod::Dsis,
         TaskCoverage::ReferenceToAll,
         2,
         0,
         "Task method, Double Stimulus Impairment Scale (DSIS)\n",
         {"0.00, 0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,",
          "6.25, 3.80,8.70,1.77,6.25,6.25,3.80,8.70,1.77,",
          "1.25, -1.20,3.70,1.77,1.25,1.25,-1.20,3.70,1.77,"},
         "0.000000,7.500000,2.500000,",
         "0.000000,5.000000,0.000000,"},
        // 5 + 1.25 x grade difference: Anna ref 6.25 and 8.75, b 3.75, c
        // 1.25; Boris ref 7.5 and 10, b 2.5, c 0.
        {"DSCQS type I",
         TaskMethod::DscqsI,
         TaskCoverage::ReferenceToAll,
         2,
         2,
         "Task method, Double Stimulus Continuous Quality Scale (DSCQS) Type I\n",
         {"8.12, 6.90,9.35,0.88,8.12,8.12,6.90,9.35,0.88,",
          "3.12, 1.90,4.35,0.88,3.12,3.12,1.90,4.35,0.88,",
          "0.62, -0.60,1.85,0.88,0.62,0.62,-0.60,1.85,0.88,"},
         "7.500000,3.750000,1.250000,",
         "8.750000,2.500000,0.000000,"},
        {"DSCQS type II",
         TaskMethod::DscqsII,
         TaskCoverage::ReferenceToAll,
         2,
         3,
         "Task method, Double Stimulus Continuous Quality Scale (DSCQS) Type II\n",
         {"8.12, 6.90,9.35,0.88,8.12,8.12,6.90,9.35,0.88,",
          "3.12, 1.90,4.35,0.88,3.12,3.12,1.90,4.35,0.88,",
          "0.62, -0.60,1.85,0.88,0.62,0.62,-0.60,1.85,0.88,"},
         "7.500000,3.750000,1.250000,",
         "8.750000,2.500000,0.000000,"},
        // 20 points per grade, the hidden reference among the sequences.
        {"SAMVIQ",
         TaskMethod::Samviq,
         TaskCoverage::ReferenceToAll,
         3,
         0,
         "Task method, Subjective Assessment Method for Video Quality evaluation (SAMVIQ)\n",
         {"10.00, 10.00,10.00,0.00,10.00,10.00,10.00,10.00,0.00,",
          "7.00, 5.04,8.96,1.41,7.00,7.00,5.04,8.96,1.41,",
          "3.00, 1.04,4.96,1.41,3.00,3.00,1.04,4.96,1.41,"},
         "10.000000,8.000000,4.000000,",
         "10.000000,6.000000,2.000000,"},
    };
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(scratch_.path() / "study");
        writeTask(c.method, c.coverage, c.tests, c.repetitions);
        play("Anna", kAnna, 3);
        play("Boris", kBoris, 5);
        const std::string report = count();
        EXPECT_EQ(report.rfind(c.firstLine, 0), 0u);
        const std::size_t body = report.find("AVERAGE MARKS\n");
        ASSERT_NE(body, std::string::npos);
        EXPECT_EQ(report.substr(body), reportBody({filmLine(films_[0], c.averages[0]),
                                                   filmLine(films_[1], c.averages[1]),
                                                   filmLine(films_[2], c.averages[2])},
                                                  c.anna, c.boris));
    }
}

}  // namespace
}  // namespace quovis
