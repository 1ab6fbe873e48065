// What a count hands back besides its message: the figures it reported, for
// the results view and the plots, and how far it has got while it runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <utility>

#include "taskmanager/results/CountResults.h"
#include "tests/taskmanager/results/ResultsFixtures.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;
using testing::buildTask;
using testing::FakePropertiesReader;
using testing::headerFor;
using testing::readFile;
using testing::ResultText;
using testing::ScratchFolder;
using testing::TaskShape;

// Fixture with three films whose frame counts set the click bin widths: 25 bins give 1000 / 25 =
// 40 frames for a.avi, 50 / 25 = 2 for b.avi and 75 / 25 = 3 for c.avi. The task is built only
// when use() picks a method, so every test that counts calls use() before countResults.
class CountSummaryTest : public ::testing::Test {
protected:
    CountSummaryTest() : scratch_("count-summary"), task_(&reader_) {
        reader_.frameCounts = {{"/v/a.avi", 1000}, {"/v/b.avi", 50}, {"/v/c.avi", 75}};
        shape_.films = {"/v/a.avi", "/v/b.avi", "/v/c.avi"};
        shape_.testCount = 3;
        shape_.name = "demo";
        shape_.filePath = (scratch_.path() / "demo.tsk").string();
        folder_ = scratch_.path() / "demo";
    }

    // Builds the task from the shape set up in the constructor, so changing the method here keeps
    // the films, test count and name unchanged.
    void use(TaskMethod method) {
        shape_.method = method;
        buildTask(task_, shape_);
    }

    // Writes an expert's result file. An empty taskType keeps the header of the task's own method;
    // any other value replaces the header's first line, which makes the count discard the file as
    // being for another method.
    void put(const std::string& name, std::vector<std::string> tests,
             std::string taskType = {}) const {
        ResultText f;
        f.header = headerFor(shape_);
        if (!taskType.empty()) f.header[0] = "task type, " + taskType;
        f.tests = std::move(tests);
        f.decoders = testing::decodersFor(shape_, "(null)");
        fs::create_directories(folder_);
        std::ofstream(folder_ / name, std::ios::binary) << f.text();
    }

    // The film line of the report's averaged marks for the film.
    std::string reportLine(const std::string& film) const {
        // Reads the report again on each call, so it reflects the latest count.
        const std::string report = readFile(folder_ / "average mark.csv");
        // Searching for a newline, the film and a comma matches only at the start of a line. The
        // first such line is the averaged marks line, which comes before the clicks section that
        // also begins with the film path.
        const std::size_t start = report.find("\n" + film + ",");
        if (start == std::string::npos) return {};
        // When the line is the last one, find returns npos and substr stops at the end of the
        // text.
        return report.substr(start + 1, report.find('\n', start + 1) - start - 1);
    }

    ScratchFolder scratch_;
    FakePropertiesReader reader_;
    TaskShape shape_;
    Task task_;
    fs::path folder_;
};

// Formats one figure the way the report prints it, for example "%.2f" turns 6.875 into "6.88". The
// 64-byte buffer truncates anything longer.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Three KEVCQE experts, one of them for another method: the summary carries
// what the report says of every film, and the clicks it sums per bin.
TEST_F(CountSummaryTest, CarriesTheReportedFiguresAndClicks) {
    use(TaskMethod::Kevcqe);
    const std::vector<std::string> tests = {
        "/v/a.avi,/v/b.avi,3,1,left frames clicked,0,40,999,right frames clicked,7,",
        "/v/b.avi,/v/c.avi,0,2,left frames clicked,right frames clicked,3,74,",
        "/v/c.avi,/v/a.avi,1,1,left frames clicked,5,right frames clicked,80,"};
    put("Anna.csv", tests);
    put("Boris.csv", tests, "SCACJ");
    put("Deda.csv", {"/v/a.avi,/v/b.avi,0,4,left frames clicked,right frames clicked,1,2,3,4,",
                     "/v/b.avi,/v/c.avi,2,2,left frames clicked,10,20,right frames clicked,30,40,",
                     "/v/c.avi,/v/a.avi,1,0,left frames clicked,50,right frames clicked,"});
    // Simple and ITU averaging only. With KEV off, the report line has no KEV column, which is why
    // the expected line below goes straight from the simple standard deviation to the ITU mean.
    const AveragingChoice choice{true, false, true};
    const CountOutcome outcome = countResults(task_, choice);
    ASSERT_TRUE(outcome.reportWritten) << outcome.message;
    ASSERT_TRUE(outcome.summary);
    const CountSummary& summary = *outcome.summary;
    EXPECT_EQ(summary.method, TaskMethod::Kevcqe);
    EXPECT_TRUE(summary.choice.simpleAveraging);
    EXPECT_FALSE(summary.choice.kevAveraging);
    EXPECT_TRUE(summary.choice.ituAveraging);
    EXPECT_EQ(summary.taskName, "demo");
    EXPECT_EQ(summary.resultsFolder, folder_.string());
    // Boris's header names SCACJ, so only Anna and Deda are counted.
    EXPECT_EQ(summary.expertsAccepted, 2);
    EXPECT_EQ(summary.expertsDiscarded, 1);
    EXPECT_EQ(summary.expertsKept, 2);
    EXPECT_TRUE(summary.hasClicks);
    ASSERT_EQ(summary.films.size(), 3u);

    for (const FilmSummary& film : summary.films) {
        SCOPED_TRACE(film.path);
        ASSERT_TRUE(film.itu);
        const MeanFigures& s = film.simple;
        const MeanFigures& i = *film.itu;
        // Only the simple mean is followed by ", " in the report; every other figure is followed
        // by a plain comma.
        EXPECT_EQ(reportLine(film.path),
                  film.path + "," + format("%.2f", s.mean) + ", " + format("%.2f", s.leftBorder) +
                      "," + format("%.2f", s.rightBorder) + "," + format("%.2f", s.stdDev) + "," +
                      format("%.2f", i.mean) + "," + format("%.2f", i.leftBorder) + "," +
                      format("%.2f", i.rightBorder) + "," + format("%.2f", i.stdDev) + ",");
    }
    // Anna gives a.avi 2.5 and 5.0, Deda 10.0 twice.
    EXPECT_DOUBLE_EQ(summary.films[0].simple.mean, (3.75 + 10.0) / 2);

    EXPECT_EQ(summary.films[0].frameCount, 1000);
    EXPECT_EQ(summary.films[1].frameCount, 50);
    // a.avi: bins of 40 frames; clicks 0, 40, 999 and 80 (Anna).
    EXPECT_EQ(summary.films[0].clicks, (ClickBins{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // b.avi: bins of 2 frames; 7 (Anna), 1, 2, 3, 4, 10, 20 (Deda).
    EXPECT_EQ(summary.films[1].clicks, (ClickBins{1, 2, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // c.avi: bins of 3 frames; 3, 74, 5 (Anna), 30, 40, 50 (Deda).
    EXPECT_EQ(summary.films[2].clicks, (ClickBins{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,
                                                  1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}));
}

// SAMVIQ results carry no votes, so the summary reports no clicks and every film's bins stay at
// their default value.
TEST_F(CountSummaryTest, OnlyVotingMethodsCarryClicks) {
    use(TaskMethod::Samviq);
    put("Anna.csv", {"/v/a.avi,50,", "/v/b.avi,70,", "/v/c.avi,90,"});
    const CountOutcome outcome = countResults(task_, {false, true, false});
    ASSERT_TRUE(outcome.summary) << outcome.message;
    EXPECT_FALSE(outcome.summary->hasClicks);
    EXPECT_EQ(outcome.summary->films[2].clicks, ClickBins{});
    // With one expert, the mark 70 for b.avi gives a KEV mean of 7.0.
    EXPECT_DOUBLE_EQ(outcome.summary->films[1].kevMean, 7.0);
}

TEST_F(CountSummaryTest, NoSummaryWithoutAReport) {
    use(TaskMethod::Kevcqe);
    // With no results folder, the count ends before any summary is made.
    EXPECT_FALSE(countResults(task_, {true, false, false}).summary);  // no folder
    // z.avi is not one of the task's films, so the only file is discarded and nothing is left to
    // report.
    put("Anna.csv", {"/v/a.avi,/v/z.avi,0,0,"});
    const CountOutcome nothingValid = countResults(task_, {true, false, false});
    EXPECT_EQ(nothingValid.message, "No valid results found!");
    EXPECT_FALSE(nothingValid.summary);
}

// Told once the folder is listed and after every expert file; the report of
// an earlier count is neither found nor read.
TEST_F(CountSummaryTest, ReportsProgressPerFile) {
    use(TaskMethod::Kevcqe);
    for (const char* name : {"Anna.csv", "Boris.csv", "Deda.csv"}) {
        put(name, {"/v/a.avi,/v/b.avi,0,0,", "/v/b.avi,/v/c.avi,0,0,", "/v/c.avi,/v/a.avi,0,0,"});
    }
    // The old report is a .csv in the folder, yet the expected progress counts only three files
    // found.
    std::ofstream(folder_ / "average mark.csv") << "old";
    std::vector<std::pair<int32_t, int32_t>> calls;
    // The lister is passed explicitly only so the progress callback can be given as the fourth
    // argument.
    const CountOutcome outcome =
        countResults(task_, {true, false, false}, listResultFiles,
                     [&calls](int32_t read, int32_t found) { calls.emplace_back(read, found); });
    EXPECT_TRUE(outcome.reportWritten) << outcome.message;
    // Each pair is (files read, files found). The first call comes right after the folder is
    // listed, before any file is read.
    EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
}

TEST_F(CountSummaryTest, ReadingTheTaskForACountNamesWhatFailed) {
    const std::string notTask = (scratch_.path() / "demo.txt").string();
    const std::string missing = (scratch_.path() / "missing.tsk").string();
    Task task;
    // The suffix is checked first, so a .txt file is rejected before anything is read.
    const Result<void> wrongSuffix = readTaskForCount(notTask, task);
    ASSERT_FALSE(wrongSuffix);
    EXPECT_EQ(wrongSuffix.error(), "File \"" + notTask + "\" is not .tsk! Can't open task.");
    // A missing .tsk file gets the same message as a corrupted one.
    const Result<void> unread = readTaskForCount(missing, task);
    ASSERT_FALSE(unread);
    EXPECT_EQ(unread.error(),
              "Failed to open \"" + missing + "\"!\nFile of incompatible version or corrupted.");
}

}  // namespace
}  // namespace quovis
