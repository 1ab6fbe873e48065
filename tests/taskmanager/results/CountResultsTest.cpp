#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/AtomicFile.h"
#include "common/Paths.h"
#include "common/TaskFile.h"
#include "taskmanager/results/CountResults.h"
#include "tests/support/FailingWrite.h"
#include "tests/taskmanager/results/ResultsFixtures.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;
using testing::entriesOf;
using testing::buildTask;
using testing::FakePropertiesReader;
using testing::headerFor;
using testing::kKevcqeMethodBlock;
using testing::readFile;
using testing::ResultText;
using testing::ScratchFolder;
using testing::TaskShape;

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class CountResultsTest : public ::testing::Test {
protected:
    CountResultsTest() : scratch_("count"), task_(&reader_) {
        reader_.frameCounts = {{"/v/a.avi", 1000}, {"/v/b.avi", 50}};
        shape_.method = TaskMethod::Kevcqe;
        shape_.films = {"/v/a.avi", "/v/b.avi"};
        shape_.testCount = 2;
        shape_.name = "demo";
        shape_.filePath = (scratch_.path() / "demo.tsk").string();
        buildTask(task_, shape_);
        folder_ = scratch_.path() / "demo";
    }

    ResultText file(std::vector<std::string> tests) const {
        ResultText f;
        f.header = headerFor(shape_);
        f.tests = std::move(tests);
        f.decoders = {"/v/a.avi,XVID - XviD MPEG-4 codec,", "/v/b.avi,(null),"};
        return f;
    }

    void put(const std::string& name, const ResultText& f) {
        fs::create_directories(folder_);
        writeFile(folder_ / name, f.text());
    }

    fs::path reportPath() const { return folder_ / "average mark.csv"; }
    std::string shownFolder() const { return folder_.string(); }

    ScratchFolder scratch_;
    FakePropertiesReader reader_;
    TaskShape shape_;
    Task task_;
    fs::path folder_;
};

const AveragingChoice kAll{1, 1, 1};

// Three experts in the order the folder listing is sorted, the second of
// them for another method; every section of the report, byte by byte.
TEST_F(CountResultsTest, WholeReportOfAKevcqeTask) {
    put("Deda.csv", [&] {
        ResultText f = file({"/v/a.avi,/v/b.avi,0,0,",
                             "/v/a.avi,/v/b.avi,1,3,left frames clicked,20,right frames "
                             "clicked,1,2,49,"});
        f.screen = "Screen resolution, width, 1280, height, 1024,";
        f.time = "time of assessment, 14:30 1/12/2026";
        f.colour = "color blindess test,12,8,";
        return f;
    }());
    put("Anna.csv", file({"/v/a.avi,/v/b.avi,3,1,left frames clicked,0,40,999,right frames "
                          "clicked,7,",
                          "/v/b.avi,/v/a.avi,0,0,"}));
    put("Boris.csv", [&] {
        ResultText f = file({"/v/a.avi,/v/b.avi,0,0,", "/v/b.avi,/v/a.avi,0,0,"});
        f.header[0] = "task type, SCACJ";
        return f;
    }());
    writeFile(folder_ / "average mark.csv", "an old report, never read as an expert\n");
    writeFile(folder_ / "notes.txt", "not a result file");

    const CountOutcome outcome = countResults(task_, kAll);
    ASSERT_TRUE(outcome.reportWritten) << outcome.message;
    EXPECT_EQ(outcome.end, CountEnd::ReportWritten);
    EXPECT_EQ(outcome.message,
              "Results for the task \"demo\" calculated!\nResults were saved to \"" +
                  shownFolder() + preferredSeparator() + "average mark.csv\"");

    // Anna: a gets 2.5 and 5.0, b 7.5 and 5.0; Deda: a 5.0 and 7.5, b 5.0
    // and 2.5. Both judged their pair twice with a variance of 3.125, which
    // gives the weight 0.84375.
    const std::string expected =
        kKevcqeMethodBlock +
        "AVERAGE MARKS\n"
        "video,simple averaged mark, left confidence border, right confidence border, std dev,"
        "KEV averaged mark,ITU-R averaged mark,ITU-R left confidence border,ITU-R right "
        "confidence border,ITU-R std dev,\n"
        "/v/a.avi,5.00, 2.55,7.45,1.77,5.00,5.00,2.55,7.45,1.77,\n"
        "/v/b.avi,5.00, 2.55,7.45,1.77,5.00,5.00,2.55,7.45,1.77,\n"
        "\nRAW MARKS\n"
        "Tester name\\film name,/v/a.avi,/v/b.avi,\n"
        "Anna,3.750000,6.250000,\n"
        "\n"
        "Deda,6.250000,3.750000,\n"
        "\nKEV METHOD COMMENTARIES\n\nexpert,mark,\n"
        "Anna,0.843750,\n"
        "Deda,0.843750,\n"
        "\nITU METHOD COMMENTARIES\n\nexpert,list of videos where opinion was discarded,\n"
        "Anna,All results processed!\n"
        "Deda,All results processed!\n"
        "\n\nexpert,P, Q,\n"
        "Anna,0,0,\n"
        "Boris,0,0,\n"
        "Deda,0,0,\n"
        "\nCLICKS DISTRIBUTION\n"
        "\nframe/film,0,40,80,120,160,200,240,280,320,360,400,440,480,520,560,600,640,680,720,760,"
        "800,840,880,920,960,"
        "\n/v/a.avi,2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,"
        "\n,"
        "\nframe/film,0,2,4,6,8,10,12,14,16,18,20,22,24,26,28,30,32,34,36,38,40,42,44,46,48,"
        "\n/v/b.avi,1,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,"
        "\n,"
        "\nGENERAL COMMENTARIES\n"
        "\ninformation about discarded files,\nSkipped file, Skipping reason\n"
        "Boris.csv,wrong task type\n"
        "\nInformation about processed files,\n"
        "Anna.csv,Processed!\n"
        "Deda.csv,Processed!\n"
        "\nInformation about drivers used for decompression\n"
        "film/expert,/v/a.avi,/v/b.avi,\n"
        "Anna,XVID - XviD MPEG-4 codec,(null),\n"
        "Deda,XVID - XviD MPEG-4 codec,(null),\n"
        "\nInformation about screen resolution\n"
        "Anna,  width, 1024, height, 768,\n"
        "Deda,  width, 1280, height, 1024,\n"
        "\nInformation about assessment time\n"
        "Anna,  9:5 3/2/2006\n\n"
        "Deda,  14:30 1/12/2026\n\n";
    EXPECT_EQ(readFile(reportPath()), expected);

    // A second count over the same folder reads the same files, skips the
    // report of the first and writes the same bytes again.
    const CountOutcome again = countResults(task_, kAll);
    ASSERT_TRUE(again.reportWritten);
    EXPECT_EQ(readFile(reportPath()), expected);
    // Only the report and the four files put there: no temporary files left.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder_)) ++entries;
    EXPECT_EQ(entries, 5);
}

TEST_F(CountResultsTest, ExpertNameIsTheFileNameUpToItsLastDot) {
    EXPECT_EQ(expertNameOf("Deda.csv"), "Deda");
    EXPECT_EQ(expertNameOf("x.y.csv"), "x.y");
    EXPECT_EQ(expertNameOf(".csv"), "");
    put("x.y.csv", file({"/v/a.avi,/v/b.avi,0,0,", "/v/b.avi,/v/a.avi,0,0,"}));
    ASSERT_TRUE(countResults(task_, {1, 0, 0}).reportWritten);
    const std::string text = readFile(reportPath());
    EXPECT_NE(text.find("\nx.y,5.000000,5.000000,\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nx.y.csv,Processed!\n"), std::string::npos);
}

TEST_F(CountResultsTest, FilesAreCountedInNameOrder) {
    for (const char* name : {"b.csv", "B.csv", "a.csv", "a b.csv", "ab.csv"}) {
        put(name, file({"/v/a.avi,/v/b.avi,0,0,", "/v/b.avi,/v/a.avi,0,0,"}));
    }
    fs::create_directories(folder_ / "folder.csv");  // not a file: passed over
    const auto names = listResultFiles(folder_.string());
    ASSERT_TRUE(names) << names.error();
    EXPECT_EQ(*names, (std::vector<std::string>{"B.csv", "a b.csv", "a.csv", "ab.csv", "b.csv"}));
    EXPECT_FALSE(listResultFiles((folder_ / "b.csv").string()));  // a file, not a folder
    ASSERT_TRUE(countResults(task_, {1, 0, 0}).reportWritten);
    EXPECT_NE(readFile(reportPath())
                  .find("\nB.csv,Processed!\na b.csv,Processed!\na.csv,"
                        "Processed!\nab.csv,Processed!\nb.csv,Processed!\n"),
              std::string::npos);
}

// Beside the report, the accepted experts' sequences whose playback fell
// short, from their playback logs: a log without marks, a missing log and a
// discarded expert's log add nothing; with no sequence at all there is no
// check file, and one left by an earlier count goes.
TEST_F(CountResultsTest, PlaybackCheckListsTheAcceptedExpertsShortSequences) {
    const ResultText good = file({"/v/a.avi,/v/b.avi,0,0,", "/v/b.avi,/v/a.avi,0,0,"});
    put("anna.csv", good);
    put("bob.csv", good);
    put("cleo.csv", good);  // no log
    const std::string marked =
        "step 1; videos /v/a.avi | /v/b.avi; frames 250; late 9; shown short 0; playback short "
        "(late 8 > 2 % of 250 frames)\n";
    const std::string plain = "step 2; videos /v/b.avi | /v/a.avi; frames 250; shown short 0\n";
    writeFile(folder_ / "anna.playback.log", plain + marked);
    writeFile(folder_ / "bob.playback.log", plain);
    const fs::path check = folder_ / "playback check.txt";

    CountOutcome outcome = countResults(task_, {1, 0, 0});
    ASSERT_TRUE(outcome.reportWritten);
    EXPECT_EQ(outcome.summary->playbackShortSequences, 1);
    EXPECT_EQ(outcome.summary->playbackCheckPath, check.string());
    EXPECT_EQ(readFile(check),
              "Playback fell short in 1 sequence, as the experts' playback logs mark them.\n\n"
              "anna\n  step 1; videos /v/a.avi | /v/b.avi; late 8 > 2 % of 250 frames\n");

    // Anna's results discarded (no result file): her log is not read,
    // and the earlier check goes.
    writeFile(folder_ / "anna.csv", "not a result file\n");
    outcome = countResults(task_, {1, 0, 0});
    ASSERT_TRUE(outcome.reportWritten);
    EXPECT_EQ(outcome.summary->playbackShortSequences, 0);
    EXPECT_TRUE(outcome.summary->playbackCheckError.empty());
    EXPECT_FALSE(fs::exists(check));
    // Still no file when nothing fell short.
    outcome = countResults(task_, {1, 0, 0});
    EXPECT_FALSE(fs::exists(check));
}

TEST_F(CountResultsTest, NoResultsFolderNamesTheTaskAndCreatesNothing) {
    const CountOutcome outcome = countResults(task_, kAll);
    EXPECT_EQ(outcome.end, CountEnd::NoResults);
    EXPECT_FALSE(outcome.reportWritten);
    EXPECT_EQ(outcome.message, "No results found for task \"demo\"!");
    EXPECT_FALSE(fs::exists(folder_));
}

// A folder that exists but cannot be listed is named by the task file, the
// one path the user can act on.
TEST_F(CountResultsTest, AFolderThatCannotBeListedIsNamedByTheTaskFile) {
    put("Anna.csv", file({"/v/a.avi,/v/b.avi,0,0,", "/v/b.avi,/v/a.avi,0,0,"}));
    const ResultFileLister unlistable = [](const std::string&) -> Result<std::vector<std::string>> {
        return failure("cannot list");
    };
    const CountOutcome outcome = countResults(task_, kAll, unlistable);
    EXPECT_EQ(outcome.end, CountEnd::NoResults);
    EXPECT_FALSE(outcome.reportWritten);
    EXPECT_EQ(outcome.message, "No results found for task \"" + shape_.filePath + "\"!");
    EXPECT_FALSE(fs::exists(reportPath()));
}

TEST_F(CountResultsTest, FolderWithoutResultFiles) {
    fs::create_directories(folder_);
    writeFile(folder_ / "readme.txt", "x");
    const CountOutcome empty = countResults(task_, kAll);
    EXPECT_EQ(empty.end, CountEnd::NoResults);
    EXPECT_EQ(empty.message, "No results found for task \"demo\"!");

    // Only the report of an earlier count: found, but no expert in it.
    writeFile(reportPath(), "old");
    const CountOutcome onlyReport = countResults(task_, kAll);
    EXPECT_EQ(onlyReport.end, CountEnd::NoValidResults);
    EXPECT_FALSE(onlyReport.reportWritten);
    EXPECT_EQ(onlyReport.message, "No valid results found!");
    EXPECT_EQ(readFile(reportPath()), "old");
}

TEST_F(CountResultsTest, OnlyDiscardedFilesWriteNoReport) {
    put("Anna.csv", file({"/v/a.avi,/v/z.avi,0,0,", "/v/b.avi,/v/a.avi,0,0,"}));
    const CountOutcome outcome = countResults(task_, kAll);
    EXPECT_EQ(outcome.end, CountEnd::NoValidResults);
    EXPECT_EQ(outcome.message, "No valid results found!");
    EXPECT_FALSE(fs::exists(reportPath()));
}

TEST_F(CountResultsTest, NoAveragingChosenDoesNothing) {
    put("Anna.csv", file({"/v/a.avi,/v/b.avi,0,0,", "/v/b.avi,/v/a.avi,0,0,"}));
    const CountOutcome outcome = countResults(task_, {0, 0, 0});
    EXPECT_EQ(outcome.end, CountEnd::NoMethodChosen);
    EXPECT_EQ(outcome.message, "Choose at least one averaging method!");
    EXPECT_FALSE(fs::exists(reportPath()));
}

// A report that cannot be written keeps the message the user knows, gives the
// cause beside it, leaves whatever stood in its place untouched and leaves no
// file behind that a later count could take for an expert's results.
TEST_F(CountResultsTest, AReportThatCannotBeWrittenLeavesTheOldOneAlone) {
    put("Anna.csv", file({"/v/a.avi,/v/b.avi,0,0,", "/v/b.avi,/v/a.avi,0,0,"}));
    const std::string message =
        "Failed to open file " + shownFolder() + preferredSeparator() + "average mark.csv !";

    // A folder in the report's place cannot be replaced by a file.
    fs::create_directories(reportPath() / "keep");
    const CountOutcome blocked = countResults(task_, kAll);
    EXPECT_EQ(blocked.end, CountEnd::ReportNotWritten);
    EXPECT_FALSE(blocked.reportWritten);
    EXPECT_EQ(blocked.message, message);
    EXPECT_NE(blocked.cause.find(std::strerror(EISDIR)), std::string::npos) << blocked.cause;
    EXPECT_TRUE(fs::is_directory(reportPath() / "keep"));
    EXPECT_EQ(entriesOf(folder_), (std::vector<std::string>{"Anna.csv", "average mark.csv"}));

    // A full disk: the old report keeps its bytes.
    fs::remove_all(reportPath());
    writeFile(reportPath(), "old report");
    {
        const testing::FailingWriteStep diskFull(AtomicWriteStep::Write, ENOSPC);
        const CountOutcome full = countResults(task_, kAll);
        EXPECT_FALSE(full.reportWritten);
        EXPECT_EQ(full.message, message);
        EXPECT_NE(full.cause.find(std::strerror(ENOSPC)), std::string::npos) << full.cause;
    }
    EXPECT_EQ(readFile(reportPath()), "old report");
    EXPECT_EQ(entriesOf(folder_), (std::vector<std::string>{"Anna.csv", "average mark.csv"}));
}

TEST_F(CountResultsTest, FromTheTaskFile) {
    put("Anna.csv", file({"/v/a.avi,/v/b.avi,0,0,", "/v/b.avi,/v/a.avi,0,0,"}));
    Task saved;
    buildTask(saved, shape_);
    ASSERT_TRUE(TaskFile::write(shape_.filePath, saved));
    const CountOutcome outcome = countTaskResults(shape_.filePath, {1, 0, 0}, &reader_);
    EXPECT_TRUE(outcome.reportWritten) << outcome.message;
    // The frame counts come from the reader: bins of 40 frames for a.avi.
    EXPECT_NE(readFile(reportPath()).find("\nframe/film,0,40,80,"), std::string::npos);

    const std::string upper = (scratch_.path() / "demo.TSK").string();
    const CountOutcome notTask = countTaskResults(upper, kAll);
    EXPECT_EQ(notTask.end, CountEnd::TaskNotRead);
    EXPECT_EQ(notTask.message, "File \"" + upper + "\" is not .tsk! Can't open task.");
    const std::string broken = (scratch_.path() / "broken.tsk").string();
    writeFile(broken, "not a task");
    const CountOutcome unread = countTaskResults(broken, kAll);
    EXPECT_EQ(unread.end, CountEnd::TaskNotRead);
    EXPECT_EQ(unread.message,
              "Failed to open \"" + broken + "\"!\nFile of incompatible version or corrupted.");
}

}  // namespace
}  // namespace quovis
