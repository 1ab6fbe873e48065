// "ruxtaskmanager --count", run as a user runs it: the message it prints, on
// which stream, and its exit code.
#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TaskFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TaskFileBuilder.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;

class CountCommand : public ::testing::Test {
protected:
    ProgramRun run(const std::string& arguments) const {
        return testing::runProgram("cd " + testing::quoted(dir_.string()) + " && " +
                                   testing::quoted(QUOVIS_TASKMANAGER_EXE) + " --count " +
                                   arguments);
    }

    // A DSIS task "demo" over three videos that need not exist.
    void writeTask() const {
        testing::TaskFileBuilder(TaskMethod::Dsis)
            .name("demo")
            .videos({"/v/a.avi", "/v/b.avi", "/v/c.avi"})
            .testCount(2)
            .write((dir_ / "demo.tsk").string());
    }

    void writeResult() const {
        writeResultOf("demo",
                      "task type, DSIS\r\naverage framerate, 1\r\npause allowed, 1\r\n"
                      "rewind allowed, 1\r\none to each, 1\r\nnumber of tests, 2\r\n"
                      "number of videos, 3\r\nreference video, /v/a.avi\r\nvideo, mark\r\n"
                      "/v/b.avi,4,\r\n/v/c.avi,2,\r\n",
                      {"/v/a.avi", "/v/b.avi", "/v/c.avi"});
    }

    // Deda's result file of the task as the player writes it: the header and
    // test lines given, then the footer naming the videos.
    void writeResultOf(const std::string& task, const std::string& headerAndTests,
                       const std::vector<std::string>& videos) const {
        std::string text = headerAndTests +
                           "\r\nScreen resolution, width, 1024, height, 768,\r\n"
                           "\r\nfile, decompressor info,\r\n";
        for (const std::string& video : videos) text += video + ",(null),\r\n";
        text += "\r\ntime of assessment, 9:5 3/2/2006\r\ncolor blindess test,none";
        fs::create_directories(dir_ / task);
        std::ofstream(dir_ / task / "Deda.csv", std::ios::binary) << text;
    }

    testing::ScratchFolder scratch_{"count-cli"};
    const fs::path& dir_ = scratch_.path();
};

TEST_F(CountCommand, WritesTheReportAndSaysWhere) {
    writeTask();
    writeResult();
    const ProgramRun r = run("--itu demo.tsk --simple");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "Results for the task \"demo\" calculated!\nResults were saved to "
              "\"demo/average mark.csv\"\n");
    EXPECT_EQ(r.err, "");
    const std::string report = testing::readFile(dir_ / "demo" / "average mark.csv");
    EXPECT_NE(report.find("\n/v/b.avi,7.50, 7.50,7.50,0.00,7.50,7.50,7.50,0.00,\n"),
              std::string::npos)
        << report;
}

TEST_F(CountCommand, ALostSuccessMessageIsAFailure) {
    writeTask();
    writeResult();
    const ProgramRun r = run("--itu demo.tsk >/dev/full");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ruxtaskmanager: the output could not be written: No space left on device\n");
}

TEST_F(CountCommand, FailuresPrintTheirMessageAndExitOne) {
    struct Case {
        const char* what;
        bool task;
        bool result;
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"no averaging chosen", true, true, "demo.tsk", "Choose at least one averaging method!\n"},
        {"no results folder", true, false, "demo.tsk --kev",
         "No results found for task \"demo\"!\n"},
        {"not a task file", false, false, "demo.txt --kev",
         "File \"demo.txt\" is not .tsk! Can't open task.\n"},
        {"missing task file", false, false, "demo.tsk --kev",
         "Failed to open \"demo.tsk\"!\nFile of incompatible version or corrupted.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "demo");
        fs::remove(dir_ / "demo.tsk");
        if (c.task) writeTask();
        if (c.result) writeResult();
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.message);
    }
    for (const char* arguments : {"", "demo.tsk other.tsk --kev", "demo.tsk --median"}) {
        SCOPED_TRACE(arguments);
        const ProgramRun r = run(arguments);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("Usage: ruxtaskmanager --count TASK.tsk"), std::string::npos);
    }
}

// The message says which report failed; the line after it says why, as the
// step that failed reported it.
TEST_F(CountCommand, AReportThatCannotBeWrittenNamesTheCause) {
    writeTask();
    writeResult();
    fs::create_directories(dir_ / "demo" / "average mark.csv" / "keep");
    const ProgramRun r = run("demo.tsk --simple");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    const std::string message = "Failed to open file demo/average mark.csv !\n";
    ASSERT_EQ(r.err.substr(0, message.size()), message) << r.err;
    const std::string cause = r.err.substr(message.size());
    EXPECT_NE(cause.find(std::strerror(EISDIR)), std::string::npos) << r.err;
    EXPECT_EQ(cause.find('\n'), cause.size() - 1) << r.err;  // one line
}

// With --plot the charts follow the report into the results folder: a PNG
// and an SVG that read back as pictures, and no other file beside the report
// and the expert's. No display is needed.
TEST_F(CountCommand, PlotWritesThePicturesBesideTheReport) {
    writeTask();
    writeResult();
    const ProgramRun r = run("demo.tsk --simple --itu --plot");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "Results for the task \"demo\" calculated!\nResults were saved to "
              "\"demo/average mark.csv\"\n"
              "Charts were saved to \"demo/average mark.png\" and \"demo/average mark.svg\"\n");
    EXPECT_EQ(r.err, "");
    const QImage png(QString::fromStdString((dir_ / "demo" / "average mark.png").string()), "PNG");
    EXPECT_FALSE(png.isNull());
    // The marks, and below them the subject models of a rating method: the
    // films' scores, the P.913 biases and the MLE experts.
    EXPECT_EQ(png.height(), 560 * 4);
    EXPECT_TRUE(QSvgRenderer(QString::fromStdString((dir_ / "demo" / "average mark.svg").string()))
                    .isValid());
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / "demo")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Deda.csv", "average mark.csv", "average mark.png",
                                               "average mark.svg"}));
}

// An ACR-HR task: the DMOS chart is drawn below the marks, the subject
// models' three charts below it.
TEST_F(CountCommand, PlotOfAnAcrHrTaskAddsTheDmosChart) {
    Task task;
    task.method = TaskMethod::AcrHr;
    task.setName("rated");
    for (const char* path : {"/v/src.avi", "/v/low.avi"}) task.addVideo(std::string(path), false);
    task.mutableVideo(1).sourcePath = "/v/src.avi";
    task.setTestCount(2);
    const Result<void> written = TaskFile::write((dir_ / "rated.tsk").string(), task);
    ASSERT_TRUE(written) << written.error();
    writeResultOf("rated",
                  "task type, ACR-HR\r\naverage framerate, 1\r\npause allowed, 1\r\n"
                  "rewind allowed, 1\r\none to each, 0\r\nnumber of tests, 2\r\n"
                  "number of videos, 2\r\nrating scale, 5\r\nvideo, mark\r\n"
                  "/v/low.avi,2,\r\n/v/src.avi,5,\r\n",
                  {"/v/src.avi", "/v/low.avi"});
    const ProgramRun r = run("rated.tsk --simple --plot");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const QImage png(QString::fromStdString((dir_ / "rated" / "average mark.png").string()), "PNG");
    EXPECT_EQ(png.height(), 560 * 5);
    const std::string text = testing::readFile(dir_ / "rated" / "average mark.csv");
    // 2 - 5 + 5 from the one expert.
    EXPECT_NE(text.find("\nDMOS\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n/v/low.avi,/v/src.avi,2.00,2.00,2.00,0.00,\n"), std::string::npos)
        << text;
}

// Charts are only drawn for a count that wrote its report; one that cannot
// be saved says why and fails the command, while the report stays.
TEST_F(CountCommand, PlotFailuresAndCountsWithoutAReport) {
    writeTask();
    const ProgramRun none = run("demo.tsk --simple --plot");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "No results found for task \"demo\"!\n");
    EXPECT_FALSE(fs::exists(dir_ / "demo"));

    writeResult();
    fs::create_directories(dir_ / "demo" / "average mark.svg" / "keep");
    const ProgramRun blocked = run("demo.tsk --simple --plot");
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_EQ(blocked.out.rfind("Results for the task \"demo\" calculated!", 0), 0u) << blocked.out;
    const std::string said = "The chart could not be saved: ";
    EXPECT_EQ(blocked.err.substr(0, said.size()), said) << blocked.err;
    EXPECT_NE(blocked.err.find("average mark.svg"), std::string::npos) << blocked.err;
    EXPECT_NE(blocked.err.find(std::strerror(EISDIR)), std::string::npos) << blocked.err;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "demo" / "average mark.csv"));
}

}  // namespace
}  // namespace quovis
