// "ruxtaskmanager --models", run as a user runs it: which result files it
// reads, the JSON lines it prints and writes, and what it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "common/TaskFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"
#include "tests/taskmanager/results/ResultsFixtures.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::shapeOf;
using testing::TaskShape;

constexpr const char* kModelsFile = "subject models.json";

// A result file: its expert, its test lines, and a first header line in
// place of the right one when given.
struct ExpertFile {
    std::string expert;
    std::vector<std::string> tests;
    std::string typeLine = {};
};

// Three experts of a DSIS task over a reference and two videos; Carl's file
// names another method and is discarded.
TaskShape dsisShape() {
    return shapeOf(TaskMethod::Dsis, {"/v/r.avi", "/v/a.avi", "/v/b.avi"}, "dsis", 2);
}
const std::vector<ExpertFile> kDsisFiles = {
    {"Anna", {"/v/b.avi,2,", "/v/a.avi,4,"}},
    {"Boris", {"/v/a.avi,5,", "/v/b.avi,1,"}},
    {"Carl", {"/v/a.avi,5,", "/v/b.avi,1,"}, "task type, SAMVIQ"},
};

// Two experts of a SCACJ task whose wins leave every video beaten once.
TaskShape scacjShape() {
    return shapeOf(TaskMethod::Scacj, {"/v/a.avi", "/v/b.avi", "/v/c.avi"}, "scacj", 3);
}
const std::vector<ExpertFile> kScacjFiles = {
    {"Anna", {"/v/a.avi,/v/b.avi,5,1,", "/v/c.avi,/v/a.avi,3,3,", "/v/b.avi,/v/c.avi,0,6,"}},
    {"Boris", {"/v/b.avi,/v/a.avi,4,2,", "/v/a.avi,/v/c.avi,6,0,", "/v/c.avi,/v/b.avi,2,4,"}},
};

// Every match of `"key":"VALUE"` in a JSON line, in order.
std::vector<std::string> stringsOf(const std::string& line, const std::string& key) {
    std::vector<std::string> out;
    const std::regex pattern("\"" + key + "\":\"([^\"]*)\"");
    for (std::sregex_iterator it(line.begin(), line.end(), pattern), end; it != end; ++it) {
        out.push_back((*it)[1].str());
    }
    return out;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        out.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

class ModelsCommand : public ::testing::Test {
protected:
    ProgramRun run(const std::string& arguments) const {
        return testing::runProgram("cd " + testing::quoted(dir_.string()) + " && " +
                                   testing::quoted(QUOVIS_TASKMANAGER_EXE) + " " + arguments);
    }

    // The task file NAME.tsk and its experts' result files.
    void writeTask(const TaskShape& shape, const std::vector<ExpertFile>& files) const {
        Task task;
        testing::buildTask(task, shape);
        const Result<void> written = TaskFile::write((dir_ / (shape.name + ".tsk")).string(), task);
        ASSERT_TRUE(written) << written.error();
        if (files.empty()) return;
        fs::create_directories(dir_ / shape.name);
        for (const ExpertFile& file : files) {
            testing::ResultText text;
            text.header = testing::headerFor(shape);
            if (!file.typeLine.empty()) text.header.front() = file.typeLine;
            text.tests = file.tests;
            text.decoders = testing::decodersFor(shape, "(null)");
            std::ofstream(dir_ / shape.name / (file.expert + ".csv"), std::ios::binary)
                << text.text();
        }
    }

    // The experts --count lists as processed in its report, in order.
    std::vector<std::string> acceptedByCount(const std::string& name) const {
        const ProgramRun r = run("--count " + name + ".tsk --simple");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string report = testing::readFile(dir_ / name / "average mark.csv");
        std::vector<std::string> names;
        const std::regex processed("\n([^\n,]*)\\.csv,Processed!");
        for (std::sregex_iterator it(report.begin(), report.end(), processed), end; it != end;
             ++it) {
            names.push_back((*it)[1].str());
        }
        return names;
    }

    testing::ScratchFolder scratch_{"models-cli"};
    const fs::path& dir_ = scratch_.path();
};

// An ACR task with a video shown twice and a repeat limit: Carl grades the
// repeat too far apart, Dora's file is of another method, Eve's names a
// video the task lacks. --models reads exactly the experts --count accepts,
// prints the models asked for in their order (once each) and writes the same
// lines to its file, and leaves the report as it was.
TEST_F(ModelsCommand, ReadsExactlyTheFilesCountAccepts) {
    TaskShape shape = shapeOf(TaskMethod::Acr, {"/v/a.avi", "/v/b.avi"}, "rated");
    shape.shownTwice = {"/v/a.avi"};
    shape.repeatLimit = 1.5;
    writeTask(shape, {{"Anna", {"/v/a.avi,4,", "/v/b.avi,2,", "/v/a.avi,5,"}},
                      {"Boris", {"/v/a.avi,3,", "/v/b.avi,1,", "/v/a.avi,3,"}},
                      {"Carl", {"/v/a.avi,1,", "/v/b.avi,2,", "/v/a.avi,5,"}},
                      {"Dora", {"/v/a.avi,1,", "/v/b.avi,2,", "/v/a.avi,1,"}, "task type, DSIS"},
                      {"Eve", {"/v/a.avi,1,", "/v/x.avi,2,", "/v/a.avi,1,"}}});

    const ProgramRun first = run("--models rated.tsk --model mle --model p913 --model mle");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_FALSE(fs::exists(dir_ / "rated" / "average mark.csv"));

    const std::vector<std::string> accepted = acceptedByCount("rated");
    EXPECT_EQ(accepted, (std::vector<std::string>{"Anna", "Boris"}));
    const std::string report = testing::readFile(dir_ / "rated" / "average mark.csv");
    const ProgramRun again = run("--models rated.tsk --model mle --model p913");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(testing::readFile(dir_ / "rated" / "average mark.csv"), report);
    EXPECT_EQ(testing::readFile(dir_ / "rated" / kModelsFile), again.out);

    const std::vector<std::string> lines = linesOf(again.out);
    ASSERT_EQ(lines.size(), 2u) << again.out;
    EXPECT_EQ(stringsOf(lines[0], "model"), std::vector<std::string>{"mle"});
    EXPECT_EQ(stringsOf(lines[1], "model"), std::vector<std::string>{"p913"});
    for (const std::string& line : lines) {
        EXPECT_EQ(stringsOf(line, "expert"), accepted) << line;
        EXPECT_EQ(stringsOf(line, "film"), (std::vector<std::string>{"/v/a.avi", "/v/b.avi"}));
    }
}

// DSIS: the reference nobody grades is left out, and the scores are on the
// grades 1..5 (Anna and Boris have no bias: 4.5 and 1.5 exactly). Without
// --model both rating models are fitted.
TEST_F(ModelsCommand, DsisScoresTheGradedVideosOnTheirGrades) {
    writeTask(dsisShape(), kDsisFiles);
    const ProgramRun r = run("--models dsis.tsk");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(stringsOf(lines[0], "model"), std::vector<std::string>{"p913"});
    EXPECT_EQ(stringsOf(lines[1], "model"), std::vector<std::string>{"mle"});
    for (const std::string& line : lines) {
        EXPECT_EQ(stringsOf(line, "film"), (std::vector<std::string>{"/v/a.avi", "/v/b.avi"}));
        EXPECT_EQ(stringsOf(line, "expert"), (std::vector<std::string>{"Anna", "Boris"}));
    }
    EXPECT_NE(lines[0].find("{\"film\":\"/v/a.avi\",\"score\":4.5,"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("{\"film\":\"/v/b.avi\",\"score\":1.5,"), std::string::npos)
        << lines[0];
}

// SCACJ: the comparisons give the two paired-comparison scales over every
// compared video.
TEST_F(ModelsCommand, ScacjGivesThePairedComparisonScales) {
    writeTask(scacjShape(), kScacjFiles);
    const ProgramRun r = run("--models scacj.tsk");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0].rfind("{\"model\":\"pairs\",\"bradley-terry\":[", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("],\"thurstone\":["), std::string::npos) << lines[0];
    const std::vector<std::string> films = {"/v/a.avi", "/v/b.avi", "/v/c.avi"};
    std::vector<std::string> twice = films;
    twice.insert(twice.end(), films.begin(), films.end());
    EXPECT_EQ(stringsOf(lines[0], "film"), twice);
    EXPECT_EQ(lines[0].find("null"), std::string::npos) << lines[0];
    EXPECT_EQ(r.err, "");
}

// A video that wins every comparison leaves the scales without a maximum:
// the lines are still written, with a warning on standard error.
TEST_F(ModelsCommand, ScalesWithoutAMaximumAreWrittenWithAWarning) {
    writeTask(
        scacjShape(),
        {{"Anna", {"/v/a.avi,/v/b.avi,5,1,", "/v/c.avi,/v/a.avi,1,5,", "/v/b.avi,/v/c.avi,0,6,"}},
         {"Boris",
          {"/v/b.avi,/v/a.avi,2,4,", "/v/a.avi,/v/c.avi,6,0,", "/v/c.avi,/v/b.avi,2,4,"}}});
    const ProgramRun r = run("--models scacj.tsk");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(linesOf(r.out).size(), 1u) << r.out;
    EXPECT_EQ(r.err,
              "Some video never lost (or never won) against the others: the paired-comparison "
              "scales have no finite maximum and their scores did not settle.\n");
    EXPECT_EQ(testing::readFile(dir_ / "scacj" / kModelsFile), r.out);
}

// What a JSON reader makes of the file: every line one object, a video path
// with a comma, quotes and letters beyond ASCII included.
TEST_F(ModelsCommand, TheFileParsesAsJsonLines) {
    if (testing::runProgram("command -v python3").exitCode != 0) GTEST_SKIP() << "no python3";
    TaskShape dsis = dsisShape();
    dsis.films[2] = "/v/\"Très\", b.avi";
    writeTask(dsis, {{"Anna", {"/v/\"Très\", b.avi,2,", "/v/a.avi,4,"}},
                     {"Boris", {"/v/a.avi,5,", "/v/\"Très\", b.avi,1,"}}});
    writeTask(scacjShape(), kScacjFiles);
    for (const char* name : {"dsis", "scacj"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(run(std::string("--models ") + name + ".tsk").exitCode, 0);
        const ProgramRun parsed = testing::runProgram(
            "python3 -m json.tool --json-lines " +
            testing::quoted((dir_ / name / kModelsFile).string()) + " >/dev/null");
        EXPECT_EQ(parsed.exitCode, 0) << parsed.err;
    }
    const std::string text = testing::readFile(dir_ / "dsis" / kModelsFile);
    EXPECT_NE(text.find("\"film\":\"/v/\\\"Très\\\", b.avi\""), std::string::npos) << text;
}

// Refusals end with 1 and a message on standard error, print nothing and
// write no file.
TEST_F(ModelsCommand, RefusalsSayWhyAndWriteNothing) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        const char* arguments;
        const char* folder;   // where no models file may appear
        const char* message;  // the start of standard error
    };
    const Case cases[] = {
        {"KEVCQE",
         [&] {
             writeTask(shapeOf(TaskMethod::Kevcqe, {"/v/a.avi", "/v/b.avi"}, "votes"),
                       {{"Anna", {"/v/a.avi,/v/b.avi,0,0,"}}});
         },
         "--models votes.tsk", "votes",
         "KEVCQE is not a rating method: its votes fit no subject model.\n"},
        {"pairs on DSIS", [&] { writeTask(dsisShape(), kDsisFiles); },
         "--models dsis.tsk --model pairs", "dsis",
         "The pairs model needs paired comparisons; DSIS gives one mark per expert and video "
         "(use p913 or mle).\n"},
        {"mle on SCACJ", [&] { writeTask(scacjShape(), kScacjFiles); },
         "--models scacj.tsk --model p913 --model mle", "scacj",
         "The p913 model needs one mark per expert and video; SCACJ compares two videos (use "
         "pairs).\n"},
        {"no results folder", [&] { writeTask(dsisShape(), {}); }, "--models dsis.tsk", "dsis",
         "No results found for task \"dsis\"!\n"},
        {"no accepted file", [&] { writeTask(dsisShape(), {kDsisFiles[2]}); }, "--models dsis.tsk",
         "dsis", "No valid results found!\n"},
        {"not a task file", [] {}, "--models dsis.txt", "dsis",
         "File \"dsis.txt\" is not .tsk! Can't open task.\n"},
        {"unknown model", [&] { writeTask(dsisShape(), kDsisFiles); },
         "--models dsis.tsk --model bt", "dsis",
         "ruxtaskmanager: unknown model 'bt'\nUsage: ruxtaskmanager --models TASK.tsk"},
        {"no model name", [&] { writeTask(dsisShape(), kDsisFiles); }, "--models dsis.tsk --model",
         "dsis", "ruxtaskmanager: a model must follow '--model'\n"},
        {"no task", [] {}, "--models --model p913", "dsis",
         "Usage: ruxtaskmanager --models TASK.tsk"},
        {"the file cannot be written",
         [&] {
             writeTask(dsisShape(), kDsisFiles);
             fs::create_directories(dir_ / "dsis" / kModelsFile / "keep");
         },
         "--models dsis.tsk", "", "Failed to write dsis/subject models.json !\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            fs::remove_all(entry.path());
        }
        c.setup();
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        if (*c.folder != '\0') {
            EXPECT_FALSE(fs::exists(dir_ / c.folder / kModelsFile));
        }
    }
}

}  // namespace
}  // namespace quovis
