/*
 * Checks how a result file's text becomes an expert's record: marks per film, click bins, footer
 * texts, and the reason a file is discarded. Each test builds a Task from a TaskShape with
 * buildTask, and the fake properties reader gives it frame counts. It renders a ResultText (header
 * from headerFor, chosen test lines, generated footer) to the player's CR LF text. That text is
 * parsed by readResultText, or read from disk by readResultFile. Since read() rebuilds task_ on
 * every call, one test can parse several shapes in turn.
 */
#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "taskmanager/results/ResultFileReader.h"
#include "tests/taskmanager/results/ResultsFixtures.h"

namespace quovis {
namespace {

using testing::buildTask;
using testing::decodersFor;
using testing::FakePropertiesReader;
using testing::headerFor;
using testing::ResultText;
using testing::TaskShape;

// Members are built in declaration order, so reader_ exists before task_ is given its address.
class ResultFileReaderTest : public ::testing::Test {
protected:
    ResultFileReaderTest() : task_(&reader_) {
        // Lengths that drive the bin checks: a.avi with 1000 frames gives bins of 40, b.avi with
        // 1001 gives bins of 41. Any path not listed, such as e.avi, fails the fake read and has
        // no known length.
        reader_.frameCounts = {{"a.avi", 1000}, {"b.avi", 1001}, {"c.avi", 50}, {"d.avi", 75}};
    }

    // buildTask clears and refills task_ first, so the record below is sized by this shape's video
    // count and not by the previous one.
    ExpertResult read(const TaskShape& shape, const ResultText& file) {
        buildTask(task_, shape);
        ExpertResult record(task_.videoCount());
        readResultText(file.text(), task_, record);
        return record;
    }

    // A well-formed file for the shape, every test line given.
    static ResultText fileFor(const TaskShape& shape, std::vector<std::string> tests) {
        ResultText file;
        file.header = headerFor(shape);
        file.tests = std::move(tests);
        // Every film gets a decoder line with the same text, so any film's decompressor entry can
        // be checked against this string.
        file.decoders = decodersFor(shape, "XVID - XviD MPEG-4 codec");
        return file;
    }

    FakePropertiesReader reader_;
    Task task_;
};

// Coverage stays at TaskShape's default of all pairs; callers that want reference-to-all change it
// afterwards.
TaskShape kevcqe(std::vector<std::string> films, int32_t tests) {
    TaskShape s;
    s.method = TaskMethod::Kevcqe;
    s.films = std::move(films);
    s.testCount = tests;
    return s;
}

// Three films, two tests: b.avi and c.avi are graded, and a.avi at position 0 is the reference.
TaskShape dsis() {
    TaskShape s;
    s.method = TaskMethod::Dsis;
    s.films = {"a.avi", "b.avi", "c.avi"};
    s.testCount = 2;
    return s;
}

TEST_F(ResultFileReaderTest, KevcqeFileGivesMarksClicksAndFooterTexts) {
    const TaskShape shape = kevcqe({"a.avi", "b.avi", "c.avi"}, 3);
    // The counts 4 and 1 are clicks on a and on b. Each film's mark is 10 times the other film's
    // share of the clicks, so a gets 10·1/5 = 2.0 and b gets 10·4/5 = 8.0. Lines with no clicks
    // give 5.0 to both films.
    const ExpertResult r = read(
        shape,
        fileFor(shape, {"a.avi,b.avi,4,1,left frames clicked,0,39,40,999,right frames clicked,999,",
                        "b.avi,c.avi,0,0,", "c.avi,a.avi,0,0,"}));
    // ASSERT, not EXPECT: a discarded record has no marks to index below.
    ASSERT_TRUE(r.accepted());
    // a: 2.0 against b, 5.0 against c; b: 8.0 and 5.0; c: 5.0 twice.
    EXPECT_DOUBLE_EQ(r.filmMarks[0], 3.5);
    EXPECT_DOUBLE_EQ(r.filmMarks[1], 6.5);
    EXPECT_DOUBLE_EQ(r.filmMarks[2], 5.0);
    // a has 1000 frames: bins of 40, so 0, 39, 40 and 999 land in 0, 0, 1, 24.
    EXPECT_EQ(r.clicksIn(0, 0), 2);
    EXPECT_EQ(r.clicksIn(0, 1), 1);
    EXPECT_EQ(r.clicksIn(0, 24), 1);
    // b has 1001 frames: bins of 41, frame 999 is in bin 24.
    EXPECT_EQ(r.clicksIn(1, 24), 1);
    EXPECT_EQ(r.clicksIn(1, 23), 0);
    // The stored text is whatever follows the caption, with its leading blank kept and a single
    // "\n" at the end, although the file ends its lines with CR LF.
    EXPECT_EQ(r.screenResolution, " width, 1024, height, 768,\n");
    EXPECT_EQ(r.assessmentTime, " 9:5 3/2/2006\n");
    // Index 2 is c.avi. The entry holds the text between the path and the final comma.
    EXPECT_EQ(r.decompressors[2], "XVID - XviD MPEG-4 codec");
    EXPECT_DOUBLE_EQ(r.weight, 1.0);
}

TEST_F(ResultFileReaderTest, SecondClickListCountsAgainstTheLinesSecondFilm) {
    // The frames after "right frames clicked" are clicks against the line's
    // second film, whichever film that is.
    const TaskShape shape = kevcqe({"a.avi", "b.avi"}, 1);
    // Here b.avi comes first with 1 click and a.avi second with 2. So b's mark is 10·2/3, and a's
    // clicks, 960 and 5, fall in a's bins.
    const ExpertResult r = read(
        shape,
        fileFor(shape, {"b.avi,a.avi,1,2,left frames clicked,1000,right frames clicked,960,5,"}));
    ASSERT_TRUE(r.accepted());
    EXPECT_EQ(r.clicksIn(1, 24), 1);  // 1000 / 41
    EXPECT_EQ(r.clicksIn(0, 24), 1);  // 960 / 40
    EXPECT_EQ(r.clicksIn(0, 0), 1);
    EXPECT_DOUBLE_EQ(r.filmMarks[1], 10.0 * (2 * (1.0 / 3)));
}

TEST_F(ResultFileReaderTest, ClicksBeyondAFilmOrOnAFilmOfUnknownLengthAreNotBinned) {
    // e.avi has no known length (its video did not open when the task was
    // read): its clicks still make marks but fall in no bin.
    const TaskShape shape = kevcqe({"a.avi", "e.avi"}, 1);
    // a.avi's frames 1000 (one past its last frame, 999) and -3 lie outside the film. e.avi has no
    // length at all. The counts 2 and 1 still give a the mark 10·1/3.
    const ExpertResult r = read(
        shape,
        fileFor(shape, {"a.avi,e.avi,2,1,left frames clicked,1000,-3,right frames clicked,7,"}));
    ASSERT_TRUE(r.accepted());
    EXPECT_DOUBLE_EQ(r.filmMarks[0], 10.0 / 3.0);
    // Every bin of both films must be empty, not only the bins the frames would have hit.
    for (int bin = 0; bin < kClickBinCount; ++bin) {
        EXPECT_EQ(r.clicksIn(0, bin), 0) << bin;
        EXPECT_EQ(r.clicksIn(1, bin), 0) << bin;
    }
}

TEST_F(ResultFileReaderTest, ALineLongerThanAnyBufferIsReadWhole) {
    // 400 votes make a test line of well over 1279 characters; the next test
    // line must still be read as a line of its own.
    const TaskShape shape = kevcqe({"a.avi", "b.avi", "c.avi"}, 3);
    std::string longLine = "a.avi,b.avi,400,0,left frames clicked,";
    // Frames 100 to 499, each three digits and a comma: 1600 characters of clicks on a.avi.
    for (int i = 0; i < 400; ++i) longLine += std::to_string(100 + i) + ",";
    longLine += "right frames clicked,";
    // Guards the premise: if the line were short, the test would prove nothing about long lines.
    ASSERT_GT(longLine.size(), 1279u);
    const ExpertResult r =
        read(shape, fileFor(shape, {longLine, "b.avi,c.avi,0,0,", "a.avi,c.avi,0,0,"}));
    ASSERT_TRUE(r.accepted());
    int total = 0;
    for (int bin = 0; bin < kClickBinCount; ++bin) total += r.clicksIn(0, bin);
    EXPECT_EQ(total, 400);
    EXPECT_EQ(r.clicksIn(0, 2), 20);   // frames 100..119
    EXPECT_EQ(r.clicksIn(0, 12), 20);  // frames 480..499
    // The footer is only found if every line after the long one stayed aligned.
    EXPECT_EQ(r.screenResolution, " width, 1024, height, 768,\n");
}

TEST_F(ResultFileReaderTest, PathsWithCommasAreFoundWhole) {
    // Paths are written unescaped, so a comma inside one must not split it.
    reader_.frameCounts["C:\\clips\\take 1, final.avi"] = 100;
    const TaskShape shape = kevcqe({"C:\\clips\\take 1, final.avi", "b.avi"}, 1);
    // The film's path itself holds ", ", so the first comma in the line is not the end of the
    // path.
    ResultText file = fileFor(shape, {"C:\\clips\\take 1, final.avi,b.avi,0,1,left frames clicked,"
                                      "right frames clicked,10,"});
    const ExpertResult r = read(shape, file);
    ASSERT_TRUE(r.accepted());
    EXPECT_DOUBLE_EQ(r.filmMarks[0], 10.0);
    // The decoder line for that path is matched whole as well: the text after the full path
    // reaches film 0.
    EXPECT_EQ(r.decompressors[0], "XVID - XviD MPEG-4 codec");
}

TEST_F(ResultFileReaderTest, FindFilmTakesTheLongestPathAndTheLastOfEqualOnes) {
    // Films "x", "x,y", "x" at positions 0, 1, 2. A prefix counts only when a comma or the end of
    // the text follows it.
    TaskShape shape = kevcqe({"x", "x,y", "x"}, 1);
    buildTask(task_, shape);
    std::size_t length = 0;
    // Both "x" and "x,y" fit here; the longer wins, and length reports its 3 characters.
    EXPECT_EQ(findFilm("x,y,x,0,0,", task_, length), 1);
    EXPECT_EQ(length, 3u);
    // Only "x" fits, and it sits at both 0 and 2; the later position, 2, is returned.
    EXPECT_EQ(findFilm("x,z,0,0,", task_, length), 2);
    // A path that runs to the very end of the text, with no comma after it, still matches.
    EXPECT_EQ(findFilm("x", task_, length), 2);
    // "x" is followed by "y", not by a comma, so nothing matches, and -1 is returned.
    EXPECT_EQ(findFilm("xy,x,", task_, length), -1);
    EXPECT_EQ(findFilm("", task_, length), -1);
}

TEST_F(ResultFileReaderTest, SingleStimulusMarksAndReferenceToAllCoverage) {
    // DSIS grades 1 to 5 map onto 0 to 10 in steps of 2.5: 4 gives (4-1)·2.5 = 7.5, and 2 gives
    // 2.5.
    const ExpertResult r = read(dsis(), fileFor(dsis(), {"b.avi,4,", "c.avi,2,"}));
    ASSERT_TRUE(r.accepted());
    EXPECT_DOUBLE_EQ(r.filmMarks[0], 0.0);  // the reference gets no mark
    EXPECT_DOUBLE_EQ(r.filmMarks[1], 7.5);
    EXPECT_DOUBLE_EQ(r.filmMarks[2], 2.5);

    TaskShape samviq;
    samviq.method = TaskMethod::Samviq;
    samviq.films = {"a.avi", "b.avi", "c.avi"};
    // SAMVIQ grades run from 0 to 100 and are scaled by 0.1: 73 gives 7.3. Unlike DSIS, film 0 has
    // a line of its own and gets a mark from it.
    const ExpertResult s = read(samviq, fileFor(samviq, {"b.avi,73,", "a.avi,100,", "c.avi,0,"}));
    ASSERT_TRUE(s.accepted());
    EXPECT_DOUBLE_EQ(s.filmMarks[0], 10.0);
    EXPECT_DOUBLE_EQ(s.filmMarks[1], 73 * 0.1);
    EXPECT_DOUBLE_EQ(s.filmMarks[2], 0.0);
}

TEST_F(ResultFileReaderTest, NumbersAreReadInEveryFormOfTheIntegerConversion) {
    // Marks: blanks, sign, octal, hexadecimal and trailing text all read as 4.
    for (const char* mark : {"4", " 4", "+4", "04", "0x4", "4 points"}) {
        SCOPED_TRACE(mark);
        const ExpertResult r =
            read(dsis(), fileFor(dsis(), {"b.avi," + std::string(mark) + ",", "c.avi,1,"}));
        ASSERT_TRUE(r.accepted());
        EXPECT_DOUBLE_EQ(r.filmMarks[1], 7.5);
    }
    // Click frames 40 in four forms, then 39 and 1000000000 (past the film):
    // bins 1, 1, 1, 1, 0 and none.
    const TaskShape shape = kevcqe({"a.avi", "b.avi"}, 1);
    // 0x28 is hexadecimal 40 and 050 is octal 40, and 40x stops reading at the x. So four frames
    // land in bin 1 and 39 lands in bin 0. The count 6 matches the six frames listed, although
    // only five are binned.
    const ExpertResult r =
        read(shape, fileFor(shape, {"a.avi,b.avi,6,0,left frames clicked,40,0x28,050,40x,39,"
                                    "1000000000,right frames clicked,"}));
    ASSERT_TRUE(r.accepted());
    EXPECT_EQ(r.clicksIn(0, 1), 4);
    EXPECT_EQ(r.clicksIn(0, 0), 1);
    int total = 0;
    for (int bin = 0; bin < kClickBinCount; ++bin) total += r.clicksIn(0, bin);
    EXPECT_EQ(total, 5);
}

// The file stops right after the last test line, with no line end and no footer at all.
TEST_F(ResultFileReaderTest, AFileWithoutFooterIsAcceptedWithoutFooterTexts) {
    const TaskShape shape = kevcqe({"a.avi", "b.avi"}, 1);
    buildTask(task_, shape);
    std::string text;
    for (const auto& h : headerFor(shape)) text += h + "\r\n";
    text += "a.avi,b.avi,0,0,";
    ExpertResult r(2);
    readResultText(text, task_, r);
    ASSERT_TRUE(r.accepted());
    // The footer fields test false, so they stay unset rather than holding empty text.
    EXPECT_FALSE(r.screenResolution);
    EXPECT_FALSE(r.assessmentTime);
    EXPECT_FALSE(r.decompressors[0]);
}

// Nothing that is not a regular file is read: a FIFO would wait for a
// writer for ever.
TEST_F(ResultFileReaderTest, AFileThatCannotBeReadIsDiscarded) {
    buildTask(task_, dsis());
    const testing::ScratchFolder scratch("result-reader");
    // A path in a folder that does not exist, and a folder itself: neither can be read as a file.
    std::vector<std::string> paths = {"/nonexistent-folder-quovis/Deda.csv",
                                      scratch.path().string()};
#ifndef _WIN32
    const std::string fifo = scratch.file("Deda.csv");
    // Creates a named pipe where a result file would be. Opening it for reading would block until
    // a writer arrived.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    paths.push_back(fifo);
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ExpertResult r(3);
        readResultFile(path, task_, r);
        // No separate reason exists for an unreadable file; it is discarded as too short.
        EXPECT_EQ(r.discardReason, DiscardReason::ResultsTooShort);
    }
}

// One broken rule per case; everything else in the file is right.
struct DiscardCase {
    const char* what;
    TaskShape shape;
    // Changes the well-formed file in place, before it is rendered to text.
    std::function<void(ResultText&)> breakIt;
    DiscardReason expected;
};

// The repetitions only reach the header for methods that use them, because headerFor adds that
// line only then.
TaskShape withMethod(TaskMethod method, int32_t repetitions = 0) {
    TaskShape s;
    s.method = method;
    s.films = {"a.avi", "b.avi", "c.avi"};
    s.testCount = 2;
    s.repetitions = repetitions;
    return s;
}

// The test lines a correct file holds for each method and coverage. The all-pairs KEVCQE set shows
// each of the three pairs once. Reference-to-all puts a.avi against b.avi and c.avi. DSIS grades
// only b.avi and c.avi. SAMVIQ and ACR grade all three films.
std::vector<std::string> goodTests(const TaskShape& s) {
    switch (s.method) {
        case TaskMethod::Kevcqe:
            return s.coverage == TaskCoverage::AllPairs
                       ? std::vector<std::string>{"a.avi,b.avi,0,0,", "b.avi,c.avi,0,0,",
                                                  "c.avi,a.avi,0,0,"}
                       : std::vector<std::string>{"a.avi,b.avi,0,0,", "a.avi,c.avi,0,0,"};
        case TaskMethod::Scacj:
        case TaskMethod::DscqsI:
        case TaskMethod::DscqsII:
            return {"a.avi,b.avi,3,3,", "c.avi,a.avi,3,3,"};
        case TaskMethod::Dsis:
            return {"b.avi,3,", "c.avi,3,"};
        case TaskMethod::Samviq:
            return {"b.avi,30,", "a.avi,100,", "c.avi,70,"};
        case TaskMethod::Acr:
        case TaskMethod::AcrHr:
            return {"c.avi,1,", "a.avi,5,", "b.avi,3,"};
    }
    // Reached only by a method value outside the cases above; the file then has no test lines.
    return {};
}

TEST_F(ResultFileReaderTest, EachBrokenRuleDiscardsTheFileWithItsReason) {
    TaskShape allPairs = kevcqe({"a.avi", "b.avi", "c.avi"}, 3);
    TaskShape allPairs4 = kevcqe({"a.avi", "b.avi", "c.avi", "d.avi"}, 5);
    TaskShape toReference = allPairs4;
    toReference.coverage = TaskCoverage::ReferenceToAll;
    TaskShape scacj = withMethod(TaskMethod::Scacj);
    scacj.coverage = TaskCoverage::ReferenceToAll;
    // With repetitions in use, the header shifts: index 1 is the repetitions line and index 2 the
    // averaged framerate line.
    TaskShape dscqs = withMethod(TaskMethod::DscqsII, 3);
    // Header and test lines are replaced with at(), so an index past the end throws instead of
    // writing past the vector.
    const auto set = [](std::size_t line, std::string text) {
        return [line, text](ResultText& f) { f.header.at(line) = text; };
    };
    const auto test = [](std::size_t line, std::string text) {
        return [line, text](ResultText& f) { f.tests.at(line) = text; };
    };
    const auto keep = [](ResultText&) {};
    // Five of the six pairs over a, b, c and d; b.avi against d.avi (films 1 and 3) is never
    // shown.
    const std::vector<std::string> missing13 = {"a.avi,b.avi,0,0,", "a.avi,c.avi,0,0,",
                                                "a.avi,d.avi,0,0,", "b.avi,c.avi,0,0,",
                                                "d.avi,c.avi,0,0,"};
    // Some outcomes are not obvious. A type name that matches none of the known methods, such as
    // DSIS2, is accepted, and so are extra blanks after the comma. A wrong repetitions count
    // reports AverageFramerateMismatch. Pause written as 0x1 reads as 1. A coverage of 2 passes as
    // reference-to-all. Film paths are compared with letter case, so "B.avi" is not b.avi. A
    // missing pair only matters when all pairs are required.
    const DiscardCase cases[] = {
        {"DSIS task, SAMVIQ file", dsis(), set(0, "task type, SAMVIQ"),
         DiscardReason::WrongTaskType},
        {"type named by none of the six", dsis(), set(0, "task type, DSIS2"),
         DiscardReason::Accepted},
        {"type with extra blanks", dsis(), set(0, "task type,   DSIS"), DiscardReason::Accepted},
        {"type line without comma", dsis(), set(0, "task type DSIS"), DiscardReason::WrongTaskType},
        {"KEVCQE averaged framerate 0", allPairs, set(1, "average framerate, 0"),
         DiscardReason::AverageFramerateMismatch},
        {"SCACJ averaged framerate 0", scacj, set(1, "average framerate, 0"),
         DiscardReason::AverageFramerateMismatch},
        {"DSIS averaged framerate not checked", dsis(), set(1, "average framerate, 0"),
         DiscardReason::Accepted},
        {"DSCQS repetitions differ", dscqs, set(1, "repetitions, 2"),
         DiscardReason::AverageFramerateMismatch},
        {"DSCQS averaged framerate not checked", dscqs, set(2, "average framerate, 7"),
         DiscardReason::Accepted},
        {"pause differs", dsis(), set(2, "pause allowed, 0"), DiscardReason::PauseMismatch},
        {"pause line without comma", dsis(), set(2, "pause allowed 1"),
         DiscardReason::PauseMismatch},
        {"pause line without number", dsis(), set(2, "pause allowed, yes"),
         DiscardReason::PauseMismatch},
        {"pause in hexadecimal", dsis(), set(2, "pause allowed, 0x1"), DiscardReason::Accepted},
        {"rewind differs", dsis(), set(3, "rewind allowed, 0"), DiscardReason::RewindMismatch},
        {"coverage 0 for a reference task", dsis(), set(4, "one to each, 0"),
         DiscardReason::CoverageMismatch},
        {"coverage 2 counts as reference", dsis(), set(4, "one to each, 2"),
         DiscardReason::Accepted},
        {"coverage 1 for all pairs", allPairs, set(4, "one to each, 1"),
         DiscardReason::CoverageMismatch},
        {"test count differs", dsis(), set(5, "number of tests, 3"),
         DiscardReason::TestCountMismatch},
        {"video count differs", dsis(), set(6, "number of videos, 4"),
         DiscardReason::FilmCountMismatch},
        {"film not in task", dsis(), test(1, "z.avi,3,"), DiscardReason::FilmNotInTask},
        {"film differs in letter case", dsis(), test(0, "B.avi,3,"), DiscardReason::FilmNotInTask},
        {"second film not in task", allPairs, test(2, "c.avi,z.avi,0,0,"),
         DiscardReason::FilmNotInTask},
        {"pair never shown, all pairs", allPairs4, [&](ResultText& f) { f.tests = missing13; },
         DiscardReason::ResultsTooShort},
        {"pair never shown, reference to all", toReference,
         [&](ResultText& f) {
             // Same five lines, but over a reference-to-all task: a.avi meets b, c and d, which is
             // all that coverage needs.
             f.tests = missing13;
             f.header.at(4) = "one to each, 1";
         },
         DiscardReason::Accepted},
        {"test line missing", dsis(), [](ResultText& f) { f.tests.pop_back(); },
         DiscardReason::ResultsTooShort},
        {"empty test line", dsis(), test(1, ""), DiscardReason::ResultsTooShort},
        {"DSIS line without mark", dsis(), test(1, "c.avi,"), DiscardReason::ResultsTooShort},
        {"DSIS mark not a number", dsis(), test(1, "c.avi,good,"), DiscardReason::ResultsTooShort},
        {"pair line without values", scacj, test(1, "c.avi,a.avi,"),
         DiscardReason::ResultsTooShort},
        {"pair line with one value", scacj, test(1, "c.avi,a.avi,3,"),
         DiscardReason::ResultsTooShort},
        {"fewer clicks than counted", allPairs,
         test(0, "a.avi,b.avi,2,1,left frames clicked,5,right frames clicked,7,"),
         DiscardReason::ResultsTooShort},
        {"click lists without labels", allPairs, test(0, "a.avi,b.avi,1,0,5,"),
         DiscardReason::ResultsTooShort},
        {"negative click count", allPairs, test(0, "a.avi,b.avi,-1,0,"),
         DiscardReason::ResultsTooShort},
        {"DSIS as written", dsis(), keep, DiscardReason::Accepted},
        {"SCACJ as written", scacj, keep, DiscardReason::Accepted},
        {"DSCQS as written", dscqs, keep, DiscardReason::Accepted},
        {"KEVCQE as written", allPairs, keep, DiscardReason::Accepted},
        {"SAMVIQ as written", withMethod(TaskMethod::Samviq), keep, DiscardReason::Accepted},
        {"ACR as written", withMethod(TaskMethod::Acr), keep, DiscardReason::Accepted},
        {"ACR task, ACR-HR file", withMethod(TaskMethod::Acr), set(0, "task type, ACR-HR"),
         DiscardReason::WrongTaskType},
        {"ACR-HR test count differs", withMethod(TaskMethod::AcrHr),
         set(5, "number of tests, 2"), DiscardReason::TestCountMismatch},
    };
    // Each case starts from a fresh correct file for its own shape, so only its one broken rule
    // differs.
    for (const DiscardCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResultText file = fileFor(c.shape, goodTests(c.shape));
        c.breakIt(file);
        const ExpertResult r = read(c.shape, file);
        EXPECT_EQ(r.discardReason, c.expected);
        // A discarded file must leave no marks behind, whatever its reason.
        if (c.expected != DiscardReason::Accepted) {
            EXPECT_TRUE(r.filmMarks.empty());
        }
    }
}

// A value the method's runner can never write is a broken test line: the
// file is discarded as cut short, and its marks never reach the averages.
TEST_F(ResultFileReaderTest, ValuesOutsideTheMethodsScaleDiscardTheFile) {
    struct ScaleCase {
        TaskMethod method;
        const char* values;  // as they stand behind the film paths
        bool accepted;
    };
    // The ranges the cases pin down: KEVCQE rejects negative counts, and SCACJ accepts 0 and 6 in
    // either place but rejects 7 or -1. DSIS and DSCQS accept 1 to 5, SAMVIQ accepts 0 to 100, and
    // the int extremes are rejected like any other out-of-range value.
    const ScaleCase cases[] = {
        {TaskMethod::Kevcqe, "0,0,", true},       {TaskMethod::Kevcqe, "0,-1,", false},
        {TaskMethod::Scacj, "0,6,", true},        {TaskMethod::Scacj, "6,0,", true},
        {TaskMethod::Scacj, "0,0,", true},  // no comparison: no marks, but in scale
        {TaskMethod::Scacj, "7,-1,", false},      {TaskMethod::Scacj, "-1,7,", false},
        {TaskMethod::Dsis, "1,", true},           {TaskMethod::Dsis, "5,", true},
        {TaskMethod::Dsis, "0x5,", true},         {TaskMethod::Dsis, "0,", false},
        {TaskMethod::Dsis, "6,", false},          {TaskMethod::Dsis, "-1,", false},
        {TaskMethod::Dsis, "2147483647,", false}, {TaskMethod::DscqsI, "1,5,", true},
        {TaskMethod::DscqsI, "5,1,", true},       {TaskMethod::DscqsI, "0,3,", false},
        {TaskMethod::DscqsI, "3,6,", false},      {TaskMethod::DscqsII, "3,-2147483648,", false},
        {TaskMethod::DscqsII, "6,3,", false},     {TaskMethod::Samviq, "0,", true},
        {TaskMethod::Samviq, "100,", true},       {TaskMethod::Samviq, "101,", false},
        {TaskMethod::Samviq, "-1,", false},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + ": " + c.values);
        // Two repetitions, which only the DSCQS headers carry.
        TaskShape shape = withMethod(c.method, 2);
        shape.coverage = TaskCoverage::ReferenceToAll;  // two tests cover every pair
        ResultText file = fileFor(shape, goodTests(shape));
        std::string& line = file.tests.at(1);
        // Keep the line's film paths, put the case's values behind them.
        const bool pair = c.method != TaskMethod::Dsis && c.method != TaskMethod::Samviq;
        const std::size_t firstComma = line.find(',');
        // For "c.avi,a.avi,3,3," the first comma is at 5 and the second at 11, so the values start
        // at 12. For "c.avi,3," they start at 6. This assumes the paths themselves hold no commas.
        const std::size_t valuesAt = (pair ? line.find(',', firstComma + 1) : firstComma) + 1;
        line = line.substr(0, valuesAt) + c.values;
        const ExpertResult r = read(shape, file);
        // Every value outside the scale is reported as ResultsTooShort, never as a reason of its
        // own.
        EXPECT_EQ(r.discardReason,
                  c.accepted ? DiscardReason::Accepted : DiscardReason::ResultsTooShort);
    }
}

// An ACR-HR file over a, b made from a, and c, b shown twice: the header's
// rating scale line, the grades on the task's scale, every viewing there.
TEST_F(ResultFileReaderTest, RatingFilesAreReadOnTheTasksScale) {
    struct RatingCase {
        const char* what;
        RatingScale scale;
        std::vector<std::string> tests;
        std::function<void(ResultText&)> breakIt;
        DiscardReason expected;
        std::vector<double> marks;  // 0..10, when accepted
        // Raw grades per film, indexed as the films a, b, c, and in file order within a film.
        std::vector<std::vector<int32_t>> grades;
    };
    const auto keep = [](ResultText&) {};
    const auto scaleLine = [](std::string text) {
        return [text](ResultText& f) { f.header.at(7) = text; };
    };
    // Four viewings: b.avi twice, with a.avi and c.avi once each in between.
    const std::vector<std::string> five = {"b.avi,2,", "a.avi,5,", "c.avi,1,", "b.avi,4,"};
    // On the nine-grade scale, a grade g maps to (g-1)·10/8, so 1 and 3 give 0 and 2.5, and b's
    // mark is 1.25. The last two cases have the right number of lines but give the wrong count of
    // viewings to a film, and both are discarded.
    const RatingCase cases[] = {
        // b: grades 2 and 4 are 2.5 and 7.5 on 0..10, so its mark is 5.0.
        {"five grades", RatingScale::Five, five, keep, DiscardReason::Accepted,
         {10.0, 5.0, 0.0}, {{5}, {2, 4}, {1}}},
        {"eleven grades, both ends", RatingScale::Eleven,
         {"b.avi,0,", "a.avi,10,", "c.avi,5,", "b.avi,3,"}, keep, DiscardReason::Accepted,
         {10.0, 1.5, 5.0}, {{10}, {0, 3}, {5}}},
        {"nine grades", RatingScale::Nine, {"b.avi,1,", "a.avi,9,", "c.avi,5,", "b.avi,3,"},
         keep, DiscardReason::Accepted, {10.0, 1.25, 5.0}, {{9}, {1, 3}, {5}}},
        {"continuous", RatingScale::Continuous,
         {"b.avi,0,", "a.avi,100,", "c.avi,35,", "b.avi,50,"}, keep, DiscardReason::Accepted,
         {10.0, 2.5, 3.5}, {{100}, {0, 50}, {35}}},
        {"another scale in the header", RatingScale::Five, five, scaleLine("rating scale, 9"),
         DiscardReason::RatingScaleMismatch, {}, {}},
        {"scale line unreadable", RatingScale::Five, five, scaleLine("rating scale, five"),
         DiscardReason::RatingScaleMismatch, {}, {}},
        {"scale line missing", RatingScale::Five, five,
         [](ResultText& f) { f.header.erase(f.header.begin() + 7); },
         DiscardReason::RatingScaleMismatch, {}, {}},
        {"grade above the five", RatingScale::Five,
         {"b.avi,2,", "a.avi,6,", "c.avi,1,", "b.avi,4,"}, keep, DiscardReason::ResultsTooShort,
         {}, {}},
        {"grade 0 on the five", RatingScale::Five,
         {"b.avi,2,", "a.avi,5,", "c.avi,0,", "b.avi,4,"}, keep, DiscardReason::ResultsTooShort,
         {}, {}},
        {"grade 11 on the eleven", RatingScale::Eleven,
         {"b.avi,2,", "a.avi,11,", "c.avi,1,", "b.avi,4,"}, keep,
         DiscardReason::ResultsTooShort, {}, {}},
        {"grade 101 on the slider", RatingScale::Continuous,
         {"b.avi,2,", "a.avi,101,", "c.avi,1,", "b.avi,4,"}, keep,
         DiscardReason::ResultsTooShort, {}, {}},
        {"grade missing", RatingScale::Five, {"b.avi,2,", "a.avi,", "c.avi,1,", "b.avi,4,"},
         keep, DiscardReason::ResultsTooShort, {}, {}},
        // Right count of lines, but c graded twice and b only once.
        {"repeated video graded once", RatingScale::Five,
         {"b.avi,2,", "a.avi,5,", "c.avi,1,", "c.avi,4,"}, keep,
         DiscardReason::ResultsTooShort, {}, {}},
        {"video never graded", RatingScale::Five,
         {"b.avi,2,", "a.avi,5,", "a.avi,1,", "b.avi,4,"}, keep,
         DiscardReason::ResultsTooShort, {}, {}},
    };
    for (const RatingCase& c : cases) {
        SCOPED_TRACE(c.what);
        TaskShape shape = withMethod(TaskMethod::AcrHr);
        shape.ratingScale = c.scale;
        // b.avi is processed from a.avi, its hidden reference.
        shape.sources = {{"b.avi", "a.avi"}};
        // b.avi is shown twice, so viewings() gives 4 and buildTask sets the rating task's test
        // count to 4.
        shape.shownTwice = {"b.avi"};
        ResultText file = fileFor(shape, c.tests);
        c.breakIt(file);
        const ExpertResult r = read(shape, file);
        EXPECT_EQ(r.discardReason, c.expected);
        // A discarded rating file has neither marks nor a finished reliability check.
        if (c.expected != DiscardReason::Accepted) {
            EXPECT_TRUE(r.filmMarks.empty());
            EXPECT_FALSE(r.reliability.checked);
            continue;
        }
        ASSERT_EQ(r.filmMarks.size(), c.marks.size());
        for (std::size_t f = 0; f < c.marks.size(); ++f) {
            EXPECT_DOUBLE_EQ(r.filmMarks[f], c.marks[f]) << "film " << f;
        }
        EXPECT_EQ(r.grades, c.grades);
        EXPECT_EQ(r.screenResolution, " width, 1024, height, 768,\n");
    }
}

TEST_F(ResultFileReaderTest, HeaderCutShortMidFileAndEmptyFileAreDiscarded) {
    buildTask(task_, dsis());
    // The cases are an empty text, a header that ends after its first line, and a header cut
    // inside its second line with no line end.
    for (const char* text :
         {"", "task type, DSIS\r\n", "task type, DSIS\r\naverage framerate, 1"}) {
        SCOPED_TRACE(text);
        ExpertResult r(3);
        readResultText(text, task_, r);
        EXPECT_EQ(r.discardReason, DiscardReason::ResultsTooShort);
    }
}

}  // namespace
}  // namespace quovis
