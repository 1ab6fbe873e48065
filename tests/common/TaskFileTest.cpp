/*
 * Reads and writes task files end to end. TaskFile::write turns a Task into numbered text lines
 * and stores them scrambled; TaskFile::read checks the file, unscrambles it and parses it;
 * readText parses plain text under TaskManager or Player rules. The two rule sets read the same
 * layout, but TaskManager refuses a few things that Player takes (empty tasks, negative swap
 * limits, long names) and keeps the swap list in file order where Player sorts it. The fixture
 * gives each test a scratch folder, plus helpers to plant scrambled text and to read a written
 * file back as plain text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/TaskFile.h"
#include "common/TaskScrambler.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace quovis {
namespace {

class TaskFileTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return scratch_.file(name); }

    // Stores the scrambled bytes of hand-written text as they are, so reading can be tested on
    // text that TaskFile::write would never produce.
    std::string writeScrambled(const std::string& text, const std::string& name = "t.tsk") {
        const auto bytes = TaskFile::scrambleText(text);
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path(name);
    }

    // The file is one byte longer than its text, as the zero-byte test shows, and pop_back drops
    // the character that this byte descrambles to.
    std::string plainTextOf(const std::string& file) const {
        const std::string raw = testing::readFile(file);
        std::string text = TaskFile::descrambleBytes({raw.begin(), raw.end()});
        text.pop_back();
        return text;
    }

    testing::ScratchFolder scratch_{"taskfile"};
    // Bound after scratch_ is built, because members are initialised in declaration order.
    const fs::path& dir_ = scratch_.path();
};

// Empty when the file was read.
std::string reasonOf(const Result<void>& read) {
    return read ? std::string() : read.error();
}

// Line by line: version 99, method, coverage (0, all pairs), the average framerate, pause and
// rewind flags, the swap flag, two swap limits, the swap list, the name, video count 3, test count
// 5, and the paths.
const char* kKevcqeExample =
    "99\n0\n0\n1\n1\n1\n1\n0\n0\n100,250,\ndemo\n3\n5\nvideo 1.avi\nvideo 2.avi\nvideo 3.avi\n";
const char* kDscqs2Example =
    "99\n5\n1\n1\n0\n1\n3\nstudy\n4\n6\nref.avi\nfirst.avi\nthird.avi\nfourth.avi\n";

TEST_F(TaskFileTest, BothLayoutExamplesAreWrittenAndReadBack) {
    Task kev;
    kev.method = TaskMethod::Kevcqe;
    kev.coverage = TaskCoverage::AllPairs;
    kev.swapFramesEnabled = true;
    // The list is given unsorted; the file holds 100,250, because the writer sorts it.
    kev.swapFrames = {250, 100};
    kev.setName("demo");
    for (const char* p : {"video 1.avi", "video 2.avi", "video 3.avi"}) kev.addVideo(p, false);
    kev.setTestCount(5);
    ASSERT_TRUE(TaskFile::write(path("kev.tsk"), kev));
    EXPECT_EQ(plainTextOf(path("kev.tsk")), kKevcqeExample);
    // A successful write records the path it wrote to.
    EXPECT_EQ(kev.filePath, path("kev.tsk"));

    Task study;
    study.method = TaskMethod::DscqsII;
    study.coverage = TaskCoverage::ReferenceToAll;
    study.repetitions = 3;
    study.pauseAllowed = false;
    study.setName("study");
    study.addVideo("first.avi", false);
    // Although ref.avi is added second, its reference flag makes it written first and read back at
    // position 0, while the others keep their order.
    study.addVideo("ref.avi", true);
    study.addVideo("third.avi", false);
    study.addVideo("fourth.avi", false);
    study.setTestCount(6);
    ASSERT_TRUE(TaskFile::write(path("study.tsk"), study));
    EXPECT_EQ(plainTextOf(path("study.tsk")), kDscqs2Example);

    for (TaskReadRules rules : {TaskReadRules::TaskManager, TaskReadRules::Player}) {
        Task back;
        ASSERT_TRUE(TaskFile::read(path("kev.tsk"), back, rules));
        EXPECT_EQ(back.swapFrames, (std::vector<int32_t>{100, 250}));
        EXPECT_EQ(back.name(), "demo");
        EXPECT_EQ(back.testCount(), 5);
        EXPECT_EQ(back.pathAt(2), "video 3.avi");
        EXPECT_FALSE(back.hasReference());

        ASSERT_TRUE(TaskFile::read(path("study.tsk"), back, rules));
        EXPECT_EQ(back.method, TaskMethod::DscqsII);
        EXPECT_EQ(back.repetitions, 3);
        EXPECT_FALSE(back.pauseAllowed);
        EXPECT_EQ(back.videoCount(), 4);
        EXPECT_EQ(back.pathAt(0), "ref.avi");
        EXPECT_TRUE(back.isReferenceAt(0));
        EXPECT_EQ(back.pathAt(1), "first.avi");
        EXPECT_EQ(back.filePath, path("study.tsk"));
    }
}

TEST_F(TaskFileTest, ReferenceIsWrittenFirstAndReadBackAtPositionZero) {
    Task t;
    t.method = TaskMethod::Scacj;
    t.coverage = TaskCoverage::ReferenceToAll;
    t.setName("refs");
    for (const char* p : {"a.avi", "b.avi", "R.avi", "d.avi", "e.avi"}) t.addVideo(p, false);
    // R.avi is the reference; the writer moves it to the front and the rest keep their relative
    // order a, b, d, e.
    t.setReference(2);
    t.setTestCount(4);
    ASSERT_TRUE(TaskFile::write(path("r.tsk"), t));
    Task back;
    ASSERT_TRUE(TaskFile::read(path("r.tsk"), back));
    const char* expected[] = {"R.avi", "a.avi", "b.avi", "d.avi", "e.avi"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(back.pathAt(i), expected[i]);
    EXPECT_TRUE(back.isReferenceAt(0));
    EXPECT_EQ(back.coverage, TaskCoverage::ReferenceToAll);
}

TEST_F(TaskFileTest, ALargeTaskIsWrittenAndReadBackWhole) {
    // Long enough for the key stream to pass through every kind of generator
    // state (several thousand bytes).
    Task t;
    t.swapFramesEnabled = true;
    // This gives 1000 frames from 3000 down to 3; together with kMaxTaskVideos paths of 304
    // characters, they push the file past 10000 bytes.
    for (int32_t f = 3000; f > 0; f -= 3) t.swapFrames.push_back(f);
    t.setName("large");
    for (int i = 0; i < kMaxTaskVideos; ++i) {
        t.addVideo(std::string(300, char('a' + i)) + ".avi", false);
    }
    t.setTestCount(200);
    ASSERT_TRUE(TaskFile::write(path("large.tsk"), t));
    ASSERT_GT(fs::file_size(path("large.tsk")), 10000u);
    for (TaskReadRules rules : {TaskReadRules::TaskManager, TaskReadRules::Player}) {
        Task back;
        ASSERT_TRUE(TaskFile::read(path("large.tsk"), back, rules)) << int(rules);
        // write sorted t.swapFrames in place, so this expects the ascending list back.
        EXPECT_EQ(back.swapFrames, t.swapFrames);
        EXPECT_EQ(back.videoCount(), kMaxTaskVideos);
        for (int i = 0; i < kMaxTaskVideos; ++i) EXPECT_EQ(back.pathAt(i), t.pathAt(i));
        EXPECT_EQ(back.testCount(), 200);
    }
}

TEST_F(TaskFileTest, AnUnopenableFirstVideoLeavesTheTaskWithoutReference) {
    // Only fine.avi opens; every other path fails to give properties.
    class OpensOnly : public VideoPropertiesReader {
    public:
        bool read(const std::string& path, VideoProperties& out) override {
            if (path != "fine.avi") return false;
            out.width = 320;
            out.rate = 25;
            return true;
        }
    } reader;
    // Method 2 makes the first video the reference, but with that video unopenable the read still
    // succeeds. No reference is set, and the video keeps unknown properties, rate -1 and fourcc
    // none.
    const std::string file =
        writeScrambled("99\n2\n1\n1\n1\n1\nd\n2\n1\nmissing codec.avi\nfine.avi\n");
    Task t(&reader);
    ASSERT_TRUE(TaskFile::read(file, t)) << "a video that cannot be opened is no read failure";
    EXPECT_FALSE(t.hasReference());
    EXPECT_EQ(t.pathAt(0), "missing codec.avi");
    EXPECT_FALSE(t.video(0).propertiesKnown);
    EXPECT_EQ(t.video(0).rate, -1);
    EXPECT_STREQ(t.video(0).fourcc, "none");
    EXPECT_TRUE(t.video(1).propertiesKnown);
    EXPECT_EQ(t.video(1).width, 320);
}

// Writing sorts the swap list both in the file and in the Task it was given.
TEST_F(TaskFileTest, WritingSortsTheSwapListInTheRecord) {
    Task t;
    t.swapFramesEnabled = true;
    t.swapFrames = {400, 100, 250};
    t.setName("s");
    t.addVideo("a.avi", false);
    t.addVideo("b.avi", false);
    t.setTestCount(1);
    ASSERT_TRUE(TaskFile::write(path("s.tsk"), t));
    EXPECT_NE(plainTextOf(path("s.tsk")).find("\n100,250,400,\n"), std::string::npos);
    EXPECT_EQ(t.swapFrames, (std::vector<int32_t>{100, 250, 400}));
}

// A trailing comma is optional, and an empty line gives an empty list. Pieces are read like number
// lines (0x10 is 16, 010 is 8, blanks skipped). TaskManager keeps file order while Player sorts.
TEST_F(TaskFileTest, SwapListForms) {
    struct Case {
        const char* line;
        std::vector<int32_t> managerList;  // file order
        std::vector<int32_t> playerList;   // sorted
    };
    const Case cases[] = {
        {"100,250,400,", {100, 250, 400}, {100, 250, 400}},
        {"100,250,400", {100, 250, 400}, {100, 250, 400}},
        {"", {}, {}},
        {"400,100,", {400, 100}, {100, 400}},
        {"0x10, 010,", {16, 8}, {8, 16}},
    };
    for (const Case& c : cases) {
        const std::string text =
            std::string("99\n0\n0\n1\n1\n1\n1\n0\n0\n") + c.line + "\nn\n2\n1\na.avi\nb.avi\n";
        Task manager, player;
        ASSERT_TRUE(TaskFile::readText(text, manager, TaskReadRules::TaskManager)) << c.line;
        ASSERT_TRUE(TaskFile::readText(text, player, TaskReadRules::Player)) << c.line;
        EXPECT_EQ(manager.swapFrames, c.managerList) << c.line;
        EXPECT_EQ(player.swapFrames, c.playerList) << c.line;
    }
}

// Each case replaces one line of a valid KEVCQE or DSCQS text.
struct Refusal {
    const char* label;
    std::string text;
    bool managerRefuses;
    bool playerRefuses;
    const char* ruleFragment;
};

std::string kevText(const std::string& swapFlag = "1", const std::string& list = "100,250,",
                    const std::string& name = "demo", const std::string& counts = "3\n5",
                    const std::string& maxSwaps = "0") {
    return "99\n0\n0\n1\n1\n1\n" + swapFlag + "\n" + maxSwaps + "\n0\n" +
           (swapFlag == "1" ? list + "\n" : "") + name + "\n" + counts + "\na\nb\nc\n";
}

// Walks to the start of the 1-based line by counting line feeds, then replaces its text up to the
// next one; the line must exist and end in a line feed.
std::string withLine(std::string text, int lineNumber, const std::string& replacement) {
    std::size_t start = 0;
    for (int i = 1; i < lineNumber; ++i) start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    return text.replace(start, end - start, replacement);
}

TEST_F(TaskFileTest, EveryBrokenRuleIsRefusedWithItsReason) {
    const std::string dscqs = kDscqs2Example;
    const std::string longPath(700, 'p');
    const std::vector<Refusal> cases = {
        {"version 98", withLine(kevText(), 1, "98"), true, true, "version"},
        {"method 8", withLine(kevText(), 2, "8"), true, true, "(method): must be 0 to 7"},
        {"method -1", withLine(kevText(), 2, "-1"), true, true, "method"},
        {"coverage 2", withLine(kevText(), 3, "2"), true, true, "coverage"},
        {"average framerate 2", withLine(kevText(), 4, "2"), true, true, "average framerate"},
        {"pause 2", withLine(kevText(), 5, "2"), true, true, "pause"},
        {"rewind 2", withLine(kevText(), 6, "2"), true, true, "rewind"},
        {"swap flag 2", withLine(kevText(), 7, "2"), true, true, "swap frames flag"},
        {"repetitions 0", withLine(dscqs, 7, "0"), true, true,
         "line 7 (repetitions): must be at least 1"},
        {"video count 21", kevText("1", "100,", "demo", "21\n5"), true, true, "video count"},
        {"negative test count", kevText("1", "100,", "demo", "3\n-1"), true, true, "test count"},
        {"negative max swaps", kevText("0", "", "demo", "3\n5", "-4"), true, false,
         "maximum swaps"},
        {"negative min swap distance", withLine(kevText("0", ""), 9, "-1"), true, false,
         "minimum swap distance"},
        {"video count -1", kevText("0", "", "demo", "-1\n5"), true, true, "video count"},
        {"no videos", kevText("0", "", "demo", "0\n5"), true, false, "no videos"},
        {"no tests", kevText("0", "", "demo", "3\n0"), true, false, "no tests"},
        {"name with a full stop", kevText("0", "", "../up"), true, true, "'.'"},
        {"name with a slash", kevText("0", "", "a/b"), true, true, "'/'"},
        {"name with a backslash", kevText("0", "", "a\\b"), true, true, "'\\'"},
        {"name with a colon", kevText("0", "", "C:x"), true, true, "':'"},
        {"empty name", kevText("0", "", ""), true, true, "name"},
        {"name over 319", kevText("0", "", std::string(320, 'n')), true, false, "319"},
        {"name over 619", kevText("0", "", std::string(620, 'n')), true, true, "619"},
        {"path over 619", withLine(kDscqs2Example, 11, longPath), true, true,
         "line 11 (video path): longer than 619 characters"},
        {"number line over 1023", withLine(kevText(), 9, std::string(1024, '0')), true, true,
         "1023"},
        {"number line without a number", withLine(kevText(), 5, "yes"), true, true, "no number"},
        {"empty number line", withLine(kevText(), 2, ""), true, true, "no number"},
        {"method past 64 bits", withLine(kevText(), 2, "92233720368547758080"), true, true,
         "(method): number outside 32 bits"},
        {"test count past 32 bits", kevText("0", "", "demo", "3\n0x100000000"), true, true,
         "(test count): number outside 32 bits"},
        {"swap frame past 32 bits", kevText("1", "100,4294967296,"), true, true,
         "piece 2 is outside 32 bits"},
        {"empty piece in swap list", kevText("1", "100,,250,"), true, true, "piece 2"},
        {"word in swap list", kevText("1", "100,x,"), true, true, "piece 2"},
        // A line missing at the end is named by the number it would have had.
        {"ends before the paths", "99\n0\n0\n1\n1\n1\n0\n0\n0\nn\n3\n5\na\nb\n", true, true,
         "line 15 (video path): missing, the file ends early"},
        {"ends after the version", "99\n", true, true, "line 2 (method): missing"},
        {"empty text", "", true, true, ""},
    };
    for (const Refusal& c : cases) {
        Task manager, player;
        const Result<void> m = TaskFile::readText(c.text, manager, TaskReadRules::TaskManager);
        const Result<void> p = TaskFile::readText(c.text, player, TaskReadRules::Player);
        EXPECT_EQ(!m, c.managerRefuses) << c.label << ": " << reasonOf(m);
        EXPECT_EQ(!p, c.playerRefuses) << c.label << ": " << reasonOf(p);
        // The fragment is checked against the player's refusal when there is one, otherwise the
        // manager's; an empty fragment matches any reason.
        const Result<void>& refused = p ? m : p;
        if (!refused) {
            EXPECT_NE(refused.error().find(c.ruleFragment), std::string::npos)
                << c.label << ": " << refused.error();
        }
    }
}

TEST_F(TaskFileTest, NumberLinesAreReadLikeFormattedInput) {
    // Version 0x63 and 0143 are 99; " +01" is method 1; "010" tests are 8; a
    // number stops at the first character that does not fit.
    const std::string text = "0x63\n +01\n0\n1\n1\n1\nn\n2 videos\n010\na\nb\n";
    for (const char* version : {"0x63", "0143", "99th"}) {
        for (TaskReadRules rules : {TaskReadRules::TaskManager, TaskReadRules::Player}) {
            Task t;
            ASSERT_TRUE(TaskFile::readText(withLine(text, 1, version), t, rules)) << version;
            EXPECT_EQ(t.method, TaskMethod::Scacj);
            EXPECT_EQ(t.videoCount(), 2);
            EXPECT_EQ(t.testCount(), 8);
        }
    }
}

TEST_F(TaskFileTest, PlayerKeepsLongerNamesAndPaths) {
    const std::string name(600, 'n');
    const std::string pathText(600, 'p');
    Task player;
    ASSERT_TRUE(TaskFile::readText(withLine(kevText("0", "", name), 13, pathText), player,
                                   TaskReadRules::Player));
    EXPECT_EQ(player.name(), name);
    EXPECT_EQ(player.pathAt(0), pathText);
}

TEST_F(TaskFileTest, FixedReferenceMethodsIgnoreCoverageAndFramerateLines) {
    Task dsis;
    // This DSIS text has coverage and average framerate 0, yet the method sets reference to all,
    // the common framerate, and the first video as reference. It has no repetitions line, so
    // repetitions stay 0.
    ASSERT_TRUE(TaskFile::readText("99\n2\n0\n0\n1\n1\nd\n3\n2\nref\nx\ny\n", dsis,
                                   TaskReadRules::TaskManager));
    EXPECT_EQ(dsis.coverage, TaskCoverage::ReferenceToAll);
    EXPECT_TRUE(dsis.averageFramerate);
    EXPECT_TRUE(dsis.isReferenceAt(0));
    EXPECT_EQ(dsis.repetitions, 0);

    // The written test count, 3 or even 0, is not used, and Player must accept both texts too.
    for (const char* count : {"3", "0"}) {
        const std::string samviq =
            std::string("99\n4\n1\n1\n1\n1\nsam\n5\n") + count + "\na\nb\nc\nd\ne\n";
        Task manager, player;
        ASSERT_TRUE(TaskFile::readText(samviq, manager, TaskReadRules::TaskManager)) << count;
        EXPECT_EQ(manager.testCount(), 5) << "the test count of a SAMVIQ task is its video count";
        ASSERT_TRUE(TaskFile::readText(samviq, player, TaskReadRules::Player)) << count;
        EXPECT_EQ(player.videoCount(), 5);
    }
}

TEST_F(TaskFileTest, PlayerAcceptsWhatOnlyTheTaskManagerRefuses) {
    Task player;
    // A SCACJ task with no videos and no tests is refused by the task manager, but Player reads it
    // as empty.
    ASSERT_TRUE(
        TaskFile::readText("99\n1\n0\n1\n1\n1\nempty\n0\n0\n", player, TaskReadRules::Player));
    EXPECT_EQ(player.videoCount(), 0);
    EXPECT_EQ(player.testCount(), 0);
}

TEST_F(TaskFileTest, FileEndsInOneZeroByteAndMayHoldMoreInside) {
    // Find a position inside the path whose key byte is a printable character
    // and put exactly that character there: it scrambles to 0x00.
    std::vector<uint8_t> keys(400, 0);
    // keys holds what the scrambler makes of 400 zero bytes, read here as the key byte at each
    // position.
    TaskScrambler::apply(keys.data(), keys.size());
    const std::string head = "99\n1\n0\n1\n1\n1\nzero\n2\n1\n";
    // The search starts four characters into the first path and needs a key byte from 33 to 126.
    // The chosen character is then visible and can be neither a line feed nor a blank.
    std::size_t pos = head.size() + 4;
    while (!(keys[pos] > ' ' && keys[pos] < 127)) ++pos;
    std::string firstPath(pos - head.size() + 1, 'v');
    firstPath.back() = static_cast<char>(keys[pos]);
    const std::string text = head + firstPath + "\nsecond.avi\n";

    const std::string file = writeScrambled(text);
    const std::string raw = testing::readFile(file);
    // The written file is the text plus one zero byte at the end, and a second zero byte sits
    // inside the first path, where the reader must not stop.
    ASSERT_EQ(raw.size(), text.size() + 1);
    EXPECT_EQ(raw.back(), '\0');
    EXPECT_EQ(raw[pos], '\0');
    for (TaskReadRules rules : {TaskReadRules::TaskManager, TaskReadRules::Player}) {
        Task back;
        ASSERT_TRUE(TaskFile::read(file, back, rules));
        EXPECT_EQ(back.pathAt(0), firstPath);
        EXPECT_EQ(back.pathAt(1), "second.avi");
    }
}

TEST_F(TaskFileTest, UnreadableFilesAreFailedReads) {
    // Anything but a regular file of a task file's size is refused before it
    // is read: a FIFO would block for ever, a device or a huge file would
    // fill the memory.
    std::ofstream(path("empty.tsk"), std::ios::binary).flush();
    std::ofstream(path("plain.tsk"), std::ios::binary) << kKevcqeExample;
    fs::create_directory(path("folder.tsk"));
    ASSERT_EQ(::mkfifo(path("fifo.tsk").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", path("zero.tsk"));
    const std::string huge = writeScrambled(kKevcqeExample, "huge.tsk");
    fs::resize_file(huge, TaskFile::kMaxTaskFileBytes + 1);  // sparse: no disk space used
    const std::string largest = writeScrambled(kKevcqeExample, "largest.tsk");
    // This file is exactly kMaxTaskFileBytes long, one byte less than huge.tsk.
    fs::resize_file(largest, TaskFile::kMaxTaskFileBytes);

    struct Case {
        const char* name;
        std::string reason;
    };
    // Both rule sets give the same reasons. The zero.tsk symlink to /dev/zero counts as no regular
    // file, like the folder and the FIFO.
    const Case cases[] = {
        {"missing.tsk", "the file cannot be opened"},
        {"empty.tsk", "the file is empty"},
        {"plain.tsk", "line 1 (version)"},  // unscrambled text is no task file
        {"folder.tsk", "the file is not a regular file"},
        {"fifo.tsk", "the file is not a regular file"},
        {"zero.tsk", "the file is not a regular file"},
        {"huge.tsk", "the file is longer than 16777216 bytes"},
        {"largest.tsk", ""},  // as long as allowed: read, and what follows the lines ignored
    };
    for (const Case& c : cases) {
        for (TaskReadRules rules : {TaskReadRules::TaskManager, TaskReadRules::Player}) {
            Task t;
            const Result<void> read = TaskFile::read(path(c.name), t, rules);
            EXPECT_EQ(bool(read), c.reason.empty()) << c.name << ": " << reasonOf(read);
            // Only the start of the reason is compared; an empty expected reason needs a read that
            // succeeds and gives no reason.
            EXPECT_EQ(reasonOf(read).substr(0, c.reason.size()), c.reason) << c.name;
        }
    }
}

TEST_F(TaskFileTest, AFailedWriteLeavesTheRecordAndTheOldFile) {
    Task t;
    t.swapFramesEnabled = true;
    t.swapFrames = {9, 3};
    t.setName("w");
    t.addVideo("a.avi", false);
    t.addVideo("b.avi", false);
    t.setTestCount(1);
    // The folder does not exist, so the write fails with the system's message in the error.
    const Result<void> failed = TaskFile::write(path("no such folder/t.tsk"), t);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().find("No such file or directory"), std::string::npos)
        << failed.error();
    // A failed write sets no filePath and leaves the swap list unsorted; the record changes only
    // on success.
    EXPECT_EQ(t.filePath, "");
    EXPECT_EQ(t.swapFrames, (std::vector<int32_t>{9, 3}));

    // A successful write replaces the old file whole and leaves nothing beside it.
    const std::string target = writeScrambled(kDscqs2Example, "keep.tsk");
    ASSERT_TRUE(TaskFile::write(target, t));
    // The old DSCQS text is gone, and the list 9, 3 is now written sorted as 3,9,.
    EXPECT_NE(plainTextOf(target).find("3,9,"), std::string::npos);
    // Only keep.tsk is in the folder: the failed write made nothing, and the replacement left no
    // temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace quovis
