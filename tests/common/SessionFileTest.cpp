/*
 * Tests the session settings file kept beside a task. parseSession turns "key = value" lines into
 * SessionSettings, accepting units, comments, blank lines, CRLF ends and a leading byte-order
 * mark, and names the first bad line in its error. formatSession writes settings back so that
 * parsing gives the same values and formatting again gives the same text. sessionPathFor and
 * trainingPathFor derive the session file's path and the clips' paths from the task path.
 * readSessionFor and writeSessionFor put these together on disk: a missing file reads as plain
 * settings, and plain settings remove the file.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "common/SessionFile.h"
#include "tests/support/FailingWrite.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace quovis {
namespace {

using testing::readFile;
using testing::ScratchFolder;

// Builds settings with only training clips set, every other field at its default.
SessionSettings withTraining(std::vector<std::string> clips) {
    SessionSettings s;
    s.training = std::move(clips);
    return s;
}

TEST(SessionFile, ReadsGoodLines) {
    struct Case {
        const char* what;
        std::string text;
        SessionSettings expected;
    };
    // The "every key" text gives its break minimum as 30 seconds and the CRLF text gives it as 0.5
    // minute; both must land on this 0.5.
    SessionSettings full;
    full.training = {"clips/worst.avi", "/abs/best.avi"};
    full.greyPercent = 50;
    full.greyIntervalSeconds = 2;
    full.breakAfterMinutes = 30;
    full.breakLengthMinutes = 4;
    full.breakMinimumMinutes = 0.5;
    full.sessionLimitMinutes = 45;
    // Each lambda changes one field of default settings, so a case checks that field and that
    // nothing else moved from its default.
    auto breakAfter = [](double minutes) {
        SessionSettings s;
        s.breakAfterMinutes = minutes;
        return s;
    };
    auto interval = [](double seconds) {
        SessionSettings s;
        s.greyIntervalSeconds = seconds;
        return s;
    };
    auto grey = [](int percent) {
        SessionSettings s;
        s.greyPercent = percent;
        return s;
    };
    // Break and session times are held in minutes and the grey interval in seconds, whatever unit
    // the line uses: 90 s is 1.5 minutes, 1 second is 1/60, and 0.5 min is 30 s. A percent sign is
    // optional, and 100.0 counts as a whole percent. A training value is taken whole after the
    // first '=' with outer blanks trimmed, so '#', '=' and inner blanks stay in the path, while
    // other keys drop a trailing # comment.
    const Case cases[] = {
        {"empty", "", {}},
        {"blank and comment lines only", "\n   \n# nothing here\n\t# nor here\n", {}},
        {"every key",
         "# lab session\n"
         "training = clips/worst.avi\n"
         "training = /abs/best.avi\n"
         "grey = 50 %\n"
         "grey interval = 2 s\n"
         "break after = 30 minutes\n"
         "break length = 4 min\n"
         "break minimum = 30 seconds\n"
         "session limit = 45\n",
         full},
        {"CRLF line ends and a byte-order mark",
         "\xEF\xBB\xBFtraining = clips/worst.avi\r\ntraining = /abs/best.avi\r\ngrey = 50%\r\n"
         "grey interval = 2\r\nbreak after = 30\r\nbreak length = 4 minutes\r\n"
         "break minimum = 0.5 minute\r\nsession limit = 45 min\r\n",
         full},
        {"no final line end", "break after = 10", breakAfter(10)},
        {"minutes given in seconds", "break after = 90 s", breakAfter(1.5)},
        {"one second", "break after = 1 second", breakAfter(1.0 / 60)},
        {"seconds given in minutes", "grey interval = 0.5 min", interval(30)},
        {"one minute of grey", "grey interval = 1 minute", interval(60)},
        {"blanks around key and value", "  grey   =   75 %  ", grey(75)},
        {"tabs", "grey\t=\t0\t%", grey(0)},
        {"a comment after a value", "grey = 40 % # mid grey", grey(40)},
        {"whole percent written with a fraction of 0", "grey = 100.0", grey(100)},
        {"a # inside a training path", "training = clip #1.avi",
         withTraining({"clip #1.avi"})},
        {"blanks inside a training path", "training =  my clips/a b.avi  ",
         withTraining({"my clips/a b.avi"})},
        {"a training path with '=' in it", "training = a=b.avi", withTraining({"a=b.avi"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<SessionSettings> read = parseSession(c.text);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(*read, c.expected);
    }
}

// Keys match exactly, so case, spelling and doubled blanks all count, and an empty key is reported
// too. Line numbers count blank, comment and CRLF lines, and also a line that holds only the
// byte-order mark. A key given twice is refused at its second line.
TEST(SessionFile, BadLinesAreNamed) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"grey = 50\ntrainig = a.avi\n", "line 2: unknown key \"trainig\""},
        {"Grey = 50", "line 1: unknown key \"Grey\""},
        {"break  after = 5", "line 1: unknown key \"break  after\""},
        {"= 5", "line 1: unknown key \"\""},
        {"\r\n\r\n# x\r\nbreaks = 2\r\n", "line 4: unknown key \"breaks\""},
        {"\xEF\xBB\xBF\nsurround = 50", "line 2: unknown key \"surround\""},
        {"grey 50", "line 1: \"grey 50\" is not a \"key = value\" line"},
        {"grey = 50\n\ngrey = 60", "line 3: \"grey\" is given twice"},
        {"break after = 5\nbreak after = 5", "line 2: \"break after\" is given twice"},
        {"training =", "line 1: \"training\" needs a video's path, not \"\""},
        {"training = # only a comment", ""},  // a path, taken whole
        {"grey = 101", "line 1: \"grey\" needs a whole percentage of white from 0 to 100, not \"101\""},
        {"grey = 50.5 %", "line 1: \"grey\" needs a whole percentage of white from 0 to 100, not \"50.5 %\""},
        {"grey = -1", "line 1: \"grey\" needs a whole percentage of white from 0 to 100, not \"-1\""},
        {"grey = 50 s", "line 1: \"grey\" needs a whole percentage of white from 0 to 100, not \"50 s\""},
        {"grey = half", "line 1: \"grey\" needs a whole percentage of white from 0 to 100, not \"half\""},
        {"grey = nan", "line 1: \"grey\" needs a whole percentage of white from 0 to 100, not \"nan\""},
        {"grey =", "line 1: \"grey\" needs a whole percentage of white from 0 to 100, not \"\""},
        {"grey interval = 2 %", "line 1: \"grey interval\" needs a time from 0 to 600 s, not \"2 %\""},
        {"grey interval = 11 min", "line 1: \"grey interval\" needs a time from 0 to 600 s, not \"11 min\""},
        {"grey interval = 2 hours", "line 1: \"grey interval\" needs a time from 0 to 600 s, not \"2 hours\""},
        {"grey interval = inf", "line 1: \"grey interval\" needs a time from 0 to 600 s, not \"inf\""},
        {"break after = 0", "line 1: \"break after\" needs a time above 0, not \"0\""},
        {"break after = 25 h", "line 1: \"break after\" needs a time from 0 to 1440 minutes, not \"25 h\""},
        {"break length = 1441", "line 1: \"break length\" needs a time from 0 to 1440 minutes, not \"1441\""},
        {"session limit = 0 s", "line 1: \"session limit\" needs a time above 0, not \"0 s\""},
        {"break minimum = 2 minutes\nbreak length = 1 minute\n",
         "line 2: \"break minimum\" (2 minutes) is longer than \"break length\" (1 minute)"},
        {"break length = 1\n# the minimum\nbreak minimum = 90 s\n",
         "line 3: \"break minimum\" (90 s) is longer than \"break length\" (1 minute)"},
        {"break minimum = 6\n",
         "line 1: \"break minimum\" (6 minutes) is longer than \"break length\" (5 minutes)"},
    };
    // Grey needs an integer from 0 to 100, with at most a % sign after it. The grey interval must
    // lie within 600 s, so 11 min (660 s) fails. Break and session times must stay within 1440
    // minutes, and those that must be above 0 refuse 0 in any unit. The break minimum is checked
    // against the break length whichever line comes first, or against the default of 5 minutes,
    // and the error names the later of the two lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<SessionSettings> read = parseSession(c.text);
        // An empty expected error marks text that must be read; after "training =", even a #
        // starts the path.
        if (c.error.empty()) {
            EXPECT_TRUE(read);
            continue;
        }
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.error);
    }
}

TEST(SessionFile, FormatReadsBackAsTheSameSettings) {
    SessionSettings full;
    full.training = {"clips/a.avi", "/b c/#2.avi", "d=e.avi"};
    full.greyPercent = 0;
    full.greyIntervalSeconds = 0.25;
    full.breakAfterMinutes = 100.0 / 60;  // 100 s
    full.breakLengthMinutes = 1.0 / 3;
    full.breakMinimumMinutes = 0;
    full.sessionLimitMinutes = 0.1;
    SessionSettings limitOnly;
    limitOnly.sessionLimitMinutes = 45;
    SessionSettings breakEveryTwenty;
    breakEveryTwenty.breakAfterMinutes = 20;
    breakEveryTwenty.breakLengthMinutes = 10;
    // Each case must read back as equal settings and format again to the same text. full mixes
    // fractions of seconds and minutes, zeros, and paths holding '#', blanks and '='.
    const SessionSettings cases[] = {full, limitOnly, breakEveryTwenty, withTraining({"x.avi"})};
    for (const SessionSettings& settings : cases) {
        const std::string text = formatSession(settings);
        SCOPED_TRACE(text);
        const Result<SessionSettings> read = parseSession(text);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(*read, settings);
        EXPECT_EQ(formatSession(*read), text);
    }
    // Default settings give no text at all, and fields left at their defaults are not written; a
    // time that is short in minutes is written in minutes.
    EXPECT_EQ(formatSession(SessionSettings{}), "");
    EXPECT_EQ(formatSession(breakEveryTwenty),
              "break after = 20 minutes\nbreak length = 10 minutes\n");
    // A time with no short text in minutes is written in seconds.
    EXPECT_NE(formatSession(full).find("break after = 100 s\n"), std::string::npos);
}

// Writing the default values out (session limit 30, break length 5) still counts as plain. A grey
// percent of 0, a training clip or a grey interval does not.
TEST(SessionFile, PlainSettingsChangeNothing) {
    EXPECT_TRUE(SessionSettings{}.isPlain());
    EXPECT_TRUE(parseSession("session limit = 30\nbreak length = 5\n")->isPlain())
        << "defaults written out are still plain";
    EXPECT_FALSE(parseSession("grey = 0")->isPlain());
    EXPECT_FALSE(parseSession("training = a.avi")->isPlain());
    EXPECT_FALSE(parseSession("grey interval = 1")->isPlain());
}

// Only the final .tsk is swapped for .session, so dots in folders and earlier in the name stay.
// Relative clips are joined to the task's folder without folding "..", absolute clips are kept,
// and a task without a folder leaves the clip as written.
TEST(SessionFile, WhereItLivesAndWhereTrainingClipsAre) {
    struct Case {
        const char* task;
        const char* session;
    };
    const Case paths[] = {
        {"/lab/night.tsk", "/lab/night.session"},
        {"night.tsk", "night.session"},
        {"/lab/v1.2/night.run.tsk", "/lab/v1.2/night.run.session"},
    };
    for (const Case& c : paths) EXPECT_EQ(sessionPathFor(c.task), c.session) << c.task;

    struct Clip {
        const char* task;
        const char* clip;
        const char* opened;
    };
    const Clip clips[] = {
        {"/lab/night.tsk", "clips/a.avi", "/lab/clips/a.avi"},
        {"/lab/night.tsk", "../b.avi", "/lab/../b.avi"},
        {"/lab/night.tsk", "/elsewhere/c.avi", "/elsewhere/c.avi"},
        {"night.tsk", "d.avi", "d.avi"},
    };
    for (const Clip& c : clips) EXPECT_EQ(trainingPathFor(c.task, c.clip), c.opened) << c.clip;
}

TEST(SessionFile, ReadingBesideATask) {
    const ScratchFolder dir("session");
    const std::string task = dir.file("t.tsk");

    // No session file: a session as before.
    const Result<SessionSettings> none = readSessionFor(task);
    ASSERT_TRUE(none) << none.error();
    EXPECT_TRUE(none->isPlain());

    std::ofstream(dir.file("t.session"), std::ios::binary) << "grey = 50\n\nbreak aftr = 3\n";
    const Result<SessionSettings> bad = readSessionFor(task);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(),
              "The session file " + dir.file("t.session") + ", line 3: unknown key \"break aftr\"");

    fs::remove(dir.path() / "t.session");
    // A folder where the file should be is refused before any parsing.
    fs::create_directory(dir.path() / "t.session");
    const Result<SessionSettings> folder = readSessionFor(task);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(),
              "The session file " + dir.file("t.session") + " is not a regular file");
}

TEST(SessionFile, WritingBesideATask) {
    const ScratchFolder dir("session");
    const std::string task = dir.file("t.tsk");
    const std::string file = dir.file("t.session");
    SessionSettings settings;
    settings.training = {"a.avi"};
    settings.greyPercent = 50;

    ASSERT_TRUE(writeSessionFor(task, settings));
    // The written file starts with a comment line, then has one line per set key, with grey
    // carrying its % sign.
    EXPECT_EQ(readFile(file), "# Quovis session settings\ntraining = a.avi\ngrey = 50 %\n");
    EXPECT_EQ(*readSessionFor(task), settings);

    // A failed write leaves the old file as it was.
    SessionSettings changed = settings;
    changed.greyPercent = 20;
    {
        // While failing lives, the atomic write's Write step fails with ENOSPC. Afterwards the old
        // settings still read back and the folder holds only t.session, so nothing from the
        // attempt is left beside it.
        const testing::FailingWriteStep failing(AtomicWriteStep::Write, ENOSPC);
        EXPECT_FALSE(writeSessionFor(task, changed));
    }
    EXPECT_EQ(*readSessionFor(task), settings);
    EXPECT_EQ(testing::entriesOf(dir.path()), std::vector<std::string>{"t.session"});

    // Paths the file cannot hold are refused, the old file kept.
    for (const char* clip : {"", "a\nb.avi", "tail.avi ", " head.avi", "cr.avi\r"}) {
        SCOPED_TRACE(clip);
        // None of these could be read back as written: parsing splits lines and trims blanks
        // around a training path, and an empty path is refused.
        EXPECT_FALSE(writeSessionFor(task, withTraining({clip})));
        EXPECT_EQ(*readSessionFor(task), settings);
    }

    // Plain settings remove the file, and removing none is no error.
    ASSERT_TRUE(writeSessionFor(task, SessionSettings{}));
    EXPECT_FALSE(fs::exists(file));
    // Writing plain settings again, with no file left to remove, still succeeds and leaves the
    // folder empty.
    EXPECT_TRUE(writeSessionFor(task, SessionSettings{}));
    EXPECT_TRUE(testing::entriesOf(dir.path()).empty());
}

}  // namespace
}  // namespace quovis
