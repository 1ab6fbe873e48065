// The subject models' input from a task's results folder: the accepted
// records only, their marks on each method's own scale, the SCACJ wins, and
// which model fits which method.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "taskmanager/results/TaskSubjectModels.h"
#include "tests/taskmanager/results/ResultsFixtures.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;
using testing::buildTask;
using testing::decodersFor;
using testing::headerFor;
using testing::ResultText;
using testing::ScratchFolder;
using testing::shapeOf;
using testing::TaskShape;

// A result file of an expert: the header lines for the shape (the first one
// replaced when typeLine is given) and the test lines.
struct ExpertFile {
    std::string expert;
    std::vector<std::string> tests;
    std::string typeLine = {};
};

class TaskSubjectModelsTest : public ::testing::Test {
protected:
    SubjectModelInput inputOf(const TaskShape& given, const std::vector<ExpertFile>& files) {
        TaskShape shape = given;
        shape.filePath = (scratch_.path() / (shape.name + ".tsk")).string();
        const fs::path folder = scratch_.path() / shape.name;
        fs::create_directories(folder);
        for (const ExpertFile& file : files) {
            ResultText f;
            f.header = headerFor(shape);
            if (!file.typeLine.empty()) f.header.front() = file.typeLine;
            f.tests = file.tests;
            f.decoders = decodersFor(shape, "(null)");
            std::ofstream(folder / (file.expert + ".csv"), std::ios::binary) << f.text();
        }
        buildTask(task_, shape);
        const auto read = readTaskResults(task_);
        if (!read) {
            ADD_FAILURE() << read.error().message;
            return {};
        }
        return subjectModelInput(task_, read->records);
    }

    ScratchFolder scratch_{"subject-model-input"};
    Task task_;
};

// The matrix as film rows, NaN for an empty cell.
std::vector<std::vector<double>> rowsOf(const RatingMatrix& marks) {
    std::vector<std::vector<double>> rows(marks.filmCount());
    for (std::size_t f = 0; f < marks.filmCount(); ++f) {
        for (std::size_t e = 0; e < marks.expertCount(); ++e) {
            rows[f].push_back(marks.markOrNan(f, e));
        }
    }
    return rows;
}

// Each rating method gives its marks on its own scale, never the report's
// 0..10: DSIS grades without the reference nobody marks, SAMVIQ's 0..100,
// DSCQS's film marks as the report forms them from the two grades, ACR's
// grades with a video shown twice at the mean of its two. Files the counting
// discards (a wrong task type, repeats graded too far apart) are not there.
TEST_F(TaskSubjectModelsTest, RatingMethodsGiveTheMarksOnTheirOwnScale) {
    struct Case {
        const char* what;
        TaskShape shape;
        std::vector<ExpertFile> files;
        std::vector<std::string> films;
        std::vector<std::string> experts;
        std::vector<std::vector<double>> rows;
    };
    const TaskShape dsis =
        shapeOf(TaskMethod::Dsis, {"/v/r.avi", "/v/a.avi", "/v/b.avi"}, "dsis", 2);
    const TaskShape samviq =
        shapeOf(TaskMethod::Samviq, {"/v/r.avi", "/v/a.avi", "/v/b.avi"}, "samviq");
    const TaskShape dscqs =
        shapeOf(TaskMethod::DscqsI, {"/v/r.avi", "/v/a.avi", "/v/b.avi"}, "dscqs", 3);
    TaskShape acr = shapeOf(TaskMethod::Acr, {"/v/a.avi", "/v/b.avi"}, "acr");
    acr.shownTwice = {"/v/a.avi"};
    acr.repeatLimit = 1.5;
    const Case cases[] = {
        {"DSIS",
         dsis,
         {{"Anna", {"/v/b.avi,2,", "/v/a.avi,4,"}},
          {"Boris", {"/v/a.avi,5,", "/v/b.avi,1,"}},
          {"Carl", {"/v/a.avi,5,", "/v/b.avi,1,"}, "task type, SAMVIQ"}},
         {"/v/a.avi", "/v/b.avi"},
         {"Anna", "Boris"},
         {{4, 5}, {2, 1}}},
        {"SAMVIQ",
         samviq,
         {{"Anna", {"/v/r.avi,100,", "/v/a.avi,55,", "/v/b.avi,7,"}}},
         {"/v/r.avi", "/v/a.avi", "/v/b.avi"},
         {"Anna"},
         {{100}, {55}, {7}}},
        // r: 5 + 1.25 (5 - 3) and 5 + 1.25 (4 - 4) over its two tests; a
        // and b the other side of each; b's second test 5 + 1.25 (2 - 1).
        {"DSCQS",
         dscqs,
         {{"Anna", {"/v/r.avi,/v/a.avi,5,3,", "/v/r.avi,/v/b.avi,4,4,", "/v/b.avi,/v/a.avi,2,1,"}}},
         {"/v/r.avi", "/v/a.avi", "/v/b.avi"},
         {"Anna"},
         {{6.25}, {(2.5 + 3.75) / 2}, {(5 + 6.25) / 2}}},
        {"ACR, a video shown twice",
         acr,
         {{"Anna", {"/v/a.avi,4,", "/v/b.avi,2,", "/v/a.avi,5,"}},
          {"Boris", {"/v/a.avi,1,", "/v/b.avi,2,", "/v/a.avi,5,"}},
          {"Carl", {"/v/a.avi,3,", "/v/b.avi,1,", "/v/a.avi,3,"}}},
         {"/v/a.avi", "/v/b.avi"},
         {"Anna", "Carl"},
         {{4.5, 3}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SubjectModelInput input = inputOf(c.shape, c.files);
        EXPECT_EQ(input.filmPaths, c.films);
        EXPECT_EQ(input.expertNames, c.experts);
        EXPECT_EQ(rowsOf(input.marks), c.rows);
        EXPECT_TRUE(input.wins.empty());
        // A count hands the same input on with its summary.
        const CountOutcome counted = countResults(task_, {1, 0, 0});
        ASSERT_TRUE(counted.summary) << counted.message;
        EXPECT_EQ(counted.summary->subjectModels.filmPaths, c.films);
        EXPECT_EQ(counted.summary->subjectModels.expertNames, c.experts);
        EXPECT_EQ(rowsOf(counted.summary->subjectModels.marks), c.rows);
    }
}

// A film one expert never marked is an empty cell of that expert, not a
// mark; the films still come in the task's order.
TEST_F(TaskSubjectModelsTest, AFilmAnExpertNeverMarkedIsAnEmptyCell) {
    const TaskShape shape =
        shapeOf(TaskMethod::DscqsI, {"/v/r.avi", "/v/a.avi", "/v/b.avi"}, "gaps");
    const SubjectModelInput input = inputOf(
        shape, {{"Anna", {"/v/r.avi,/v/a.avi,3,3,"}}, {"Boris", {"/v/r.avi,/v/b.avi,4,2,"}}});
    EXPECT_EQ(input.filmPaths, (std::vector<std::string>{"/v/r.avi", "/v/a.avi", "/v/b.avi"}));
    ASSERT_EQ(input.marks.expertCount(), 2u);
    EXPECT_EQ(input.marks.mark(0, 0), 5.0);
    EXPECT_EQ(input.marks.mark(0, 1), 7.5);
    EXPECT_EQ(input.marks.mark(1, 0), 5.0);
    EXPECT_FALSE(input.marks.hasMark(1, 1));
    EXPECT_FALSE(input.marks.hasMark(2, 0));
    EXPECT_EQ(input.marks.mark(2, 1), 2.5);
}

// SCACJ: every accepted test's position is a comparison, above the middle
// a win of the left video, the middle half a win each; a discarded file
// adds nothing.
TEST_F(TaskSubjectModelsTest, ComparisonsBecomeWins) {
    const TaskShape shape =
        shapeOf(TaskMethod::Scacj, {"/v/a.avi", "/v/b.avi", "/v/c.avi"}, "scacj", 3);
    const SubjectModelInput input = inputOf(
        shape,
        {{"Anna", {"/v/a.avi,/v/b.avi,5,1,", "/v/c.avi,/v/a.avi,3,3,", "/v/b.avi,/v/c.avi,0,6,"}},
         {"Boris", {"/v/b.avi,/v/a.avi,4,2,", "/v/a.avi,/v/c.avi,6,0,", "/v/c.avi,/v/b.avi,2,4,"}},
         {"Carl", {"/v/b.avi,/v/a.avi,6,0,", "/v/a.avi,/v/c.avi,6,0,", "/v/x.avi,/v/b.avi,2,4,"}}});
    EXPECT_EQ(input.filmPaths, (std::vector<std::string>{"/v/a.avi", "/v/b.avi", "/v/c.avi"}));
    EXPECT_EQ(input.expertNames, (std::vector<std::string>{"Anna", "Boris"}));
    EXPECT_EQ(input.wins, (WinMatrix{{0, 1, 1.5}, {1, 0, 1}, {0.5, 1, 0}}));
    EXPECT_EQ(input.marks.filmCount(), 0u);
    const CountOutcome counted = countResults(task_, {1, 0, 0});
    ASSERT_TRUE(counted.summary) << counted.message;
    EXPECT_EQ(counted.summary->subjectModels.wins, input.wins);
}

// Which model fits which method, and why the others are refused.
TEST(SubjectModelFit, EachMethodTakesTheModelsOfItsMarks) {
    using enum SubjectModel;
    struct Case {
        TaskMethod method;
        std::vector<SubjectModel> fitting;
        const char* refusalWords;  // in the reason any other model is refused
    };
    const Case cases[] = {
        {TaskMethod::Dsis, {P913, Mle}, "DSIS gives one mark per expert and video"},
        {TaskMethod::Samviq, {P913, Mle}, "SAMVIQ gives one mark"},
        {TaskMethod::DscqsI, {P913, Mle}, "DSCQS I gives one mark"},
        {TaskMethod::DscqsII, {P913, Mle}, "DSCQS II gives one mark"},
        {TaskMethod::Acr, {P913, Mle}, "gives one mark"},
        {TaskMethod::AcrHr, {P913, Mle}, "gives one mark"},
        {TaskMethod::Scacj, {Pairs}, "SCACJ compares two videos (use pairs)"},
        {TaskMethod::Kevcqe, {}, "KEVCQE is not a rating method"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(methodFacts(c.method).name));
        EXPECT_EQ(subjectModelsFitting(c.method), c.fitting);
        for (const SubjectModel model : kSubjectModels) {
            const std::string why = subjectModelRefusal(c.method, model);
            const bool fits =
                std::find(c.fitting.begin(), c.fitting.end(), model) != c.fitting.end();
            EXPECT_EQ(why.empty(), fits) << why;
            if (!fits) {
                EXPECT_NE(why.find(c.refusalWords), std::string::npos) << why;
            }
        }
    }
    for (const SubjectModel model : kSubjectModels) {
        EXPECT_EQ(subjectModelNamed(subjectModelName(model)), model);
    }
    EXPECT_FALSE(subjectModelNamed("P913"));
}

}  // namespace
}  // namespace quovis
