// The journal's text: what is written reads back the same, a line cut short
// by a dying machine is dropped, anything else that is wrong refuses the
// whole journal.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "player/methods/Journal.h"
#include "tests/support/ScratchFolder.h"

namespace quovis {
namespace {

JournalHeader sampleHeader() {
    JournalHeader h;
    // Texts end their lines: spaces stay, line breaks and "%" are escaped.
    h.taskPath = "/lab/tasks/a 100%\ntask.tsk";
    h.taskFingerprint = taskFingerprint("99\n0\n");
    h.expertName = "Ann O'Neil";
    h.draws = {17, 0, 32767, 4};
    h.screeningAnswers = std::vector<int>{12, 0, 74};
    return h;
}

std::vector<JournalStep> sampleSteps() {
    JournalStep first{0, 1, 0, {}, {{0, "mpeg4 %d\r\n 96x64"}, {2, ""}}};
    first.result.value[0] = 2;
    first.result.value[1] = 1;
    first.result.frames[0] = {30, 4};  // in the order given, not sorted
    first.result.frames[1] = {7};
    JournalStep second{3, -1, 1, {}, {}};
    second.result.value[0] = 5;
    second.result.marked = true;
    return {first, second};
}

std::string sampleText() {
    std::string text = formatJournalHeader(sampleHeader());
    for (const JournalStep& step : sampleSteps()) text += formatJournalStep(step);
    return text;
}

TEST(Journal, ReadsBackWhatWasWritten) {
    for (const auto& screening :
         {std::optional<std::vector<int>>(), std::optional<std::vector<int>>({1, 2})}) {
        JournalHeader header = sampleHeader();
        header.screeningAnswers = screening;
        std::string text = formatJournalHeader(header);
        for (const JournalStep& step : sampleSteps()) text += formatJournalStep(step);
        ASSERT_TRUE(text.starts_with(std::string(kJournalFirstLine) + "\n"));
        const Result<Journal> read = parseJournal(text);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->header, header);
        EXPECT_EQ(read->steps, sampleSteps());
        EXPECT_FALSE(read->tornLineDropped);
    }
}

TEST(Journal, ALineCutShortAtTheEndIsDropped) {
    const std::string whole = sampleText();
    // Everything up to the start of the last answered line and its decoder
    // lines, i.e. the journal after the first step.
    const std::string afterFirst =
        formatJournalHeader(sampleHeader()) + formatJournalStep(sampleSteps()[0]);
    const std::string last = formatJournalStep(sampleSteps()[1]);
    // Cut at every byte of the last line: only its whole line counts.
    for (std::size_t cut = 1; cut < last.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Result<Journal> read = parseJournal(afterFirst + last.substr(0, cut));
        ASSERT_TRUE(read) << read.error();
        ASSERT_EQ(read->steps.size(), 1u);
        EXPECT_EQ(read->steps[0], sampleSteps()[0]);
        EXPECT_TRUE(read->tornLineDropped);
    }
    // A file system that leaves zeros where the last write did not land.
    const Result<Journal> zeros = parseJournal(afterFirst + std::string(9, '\0'));
    ASSERT_TRUE(zeros);
    EXPECT_EQ(zeros->steps.size(), 1u);
    // Decoder lines whose answers line never made it belong to no step.
    const std::string header = formatJournalHeader(sampleHeader());
    const std::string firstStep = formatJournalStep(sampleSteps()[0]);
    const Result<Journal> orphan =
        parseJournal(header + firstStep.substr(0, firstStep.find("answered")));
    ASSERT_TRUE(orphan);
    EXPECT_TRUE(orphan->steps.empty());
    EXPECT_TRUE(orphan->tornLineDropped);
    EXPECT_TRUE(parseJournal(whole));
}

TEST(Journal, AnythingElseWrongRefusesTheJournal) {
    const std::string header = formatJournalHeader(sampleHeader());
    const std::string firstLine = std::string(kJournalFirstLine) + "\n";
    const std::string steps = formatJournalStep(sampleSteps()[0]) +
                              formatJournalStep(sampleSteps()[1]);
    struct Case {
        const char* what;
        std::string text;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"empty", "", "it is not a journal of this version"},
        {"another version", "quovis player journal 2\n" + header.substr(firstLine.size()),
         "it is not a journal of this version"},
        {"a result file", "task type,KEVCQE,\r\n", "it is not a journal of this version"},
        {"a heading cut short", header.substr(0, header.find("draws")), "its heading is incomplete"},
        {"a draw count that does not match",
         firstLine + "task path t\ntask bytes 1 0\nexpert e\ndraws 3 1 2\nscreening none\n",
         "its heading is malformed"},
        {"a bad escape", firstLine + "task path 100%\ntask bytes 1 0\nexpert e\ndraws 0\n"
                                     "screening none\n",
         "its heading is malformed"},
        {"a malformed line before the last", header + "answered 1 2\n" + steps,
         "line 7 is malformed"},
        {"a marked flag that is neither 0 nor 1",
         header + "answered 0 1 0 2 1 1 0 0\n" + steps, "line 7 is malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<Journal> read = parseJournal(c.text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.reason);
    }
}

TEST(Journal, TheTaskFingerprintFollowsEveryByte) {
    const std::string task = "99\n0\n0\n1\n1\n1\n0\n3\n10\nt\n2\n1\na.avi\nb.avi\n";
    EXPECT_EQ(taskFingerprint(task), taskFingerprint(std::string(task)));
    std::string changed = task;
    changed[changed.size() - 3] = 'x';
    EXPECT_NE(taskFingerprint(changed), taskFingerprint(task));
    EXPECT_NE(taskFingerprint(task + "\n"), taskFingerprint(task));
    EXPECT_EQ(taskFingerprint(""), "0 cbf29ce484222325");
}

TEST(Journal, LivesBesideTheResultFile) {
    EXPECT_EQ(journalPathFor("/r/task/anna.csv"), "/r/task/anna.journal");
    EXPECT_EQ(oldJournalPath("/r/task/anna.journal"), "/r/task/anna.journal.old");
}

TEST(Journal, AHeldJournalIsNeitherTakenUpNorReplacedByAnotherPlayer) {
    const testing::ScratchFolder dir("journal");
    const std::string path = dir.file("anna.journal");
    JournalFile writer;
    ASSERT_EQ(writer.createNew(path, "head\n"), true);
    ASSERT_TRUE(writer.append("one\n"));

    // A second player (here another open of the file) finds it in use, and
    // cannot make one of the same name.
    JournalFile other;
    std::string text;
    EXPECT_EQ(other.openExisting(path, text), JournalFile::Opened::InUse);
    EXPECT_EQ(other.createNew(path, "mine\n"), false);
    EXPECT_FALSE(other.isOpen());
    EXPECT_EQ(testing::readFile(path), "head\none\n");

    // Once the first lets go (or dies), the journal can be taken up, cut
    // back to what is kept and written on.
    writer.close();
    ASSERT_EQ(other.openExisting(path, text), JournalFile::Opened::Held);
    EXPECT_EQ(text, "head\none\n");
    ASSERT_TRUE(other.truncate(5));
    ASSERT_TRUE(other.append("two\n"));
    EXPECT_EQ(testing::readFile(path), "head\ntwo\n");
    ASSERT_TRUE(other.rename(oldJournalPath(path)));
    EXPECT_EQ(testing::readFile(oldJournalPath(path)), "head\ntwo\n");
    other.remove();
    EXPECT_FALSE(std::filesystem::exists(oldJournalPath(path)));
    EXPECT_EQ(other.openExisting(path, text), JournalFile::Opened::Missing);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              0)
        << "no temporary file is left behind";
}

TEST(Journal, ReplayedDrawsAreTheRecordedOnes) {
    SeededRandom source(5);
    RecordingRandom recording(source);
    std::vector<int> handedOut;
    for (int i = 0; i < 6; ++i) handedOut.push_back(recording.next());
    EXPECT_EQ(recording.draws(), handedOut);
    ReplayRandom replay(recording.draws());
    for (int draw : handedOut) EXPECT_EQ(replay.next(), draw);
    EXPECT_TRUE(replay.allUsed());
    EXPECT_FALSE(replay.exhausted());
    EXPECT_EQ(replay.next(), 0);
    EXPECT_TRUE(replay.exhausted());
}

}  // namespace
}  // namespace quovis
