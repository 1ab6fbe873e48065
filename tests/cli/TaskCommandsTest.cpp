// The task manager's window-less task commands, run as a user would run them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/TaskFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestClips.h"

namespace fs = std::filesystem;

namespace quovis {
namespace {

using testing::ProgramRun;
using testing::quoted;
using testing::readFile;

// Runs the task manager with the given arguments after its quoted path, handing `input` to the run
// as its standard input; every test below that gives `--make` its lines passes them this way.
ProgramRun run(const std::string& arguments, const std::string& input = "") {
    return testing::runProgram(quoted(QUOVIS_TASKMANAGER_EXE) + " " + arguments, input);
}

// Each test gets its own scratch folder. `path()` gives a file's name quoted for a shell command
// line, while `dir_` is the plain folder for reading the files back directly. `dir_` is set from
// `scratch_` during construction, so `scratch_` must stay declared before it.
class TaskCommands : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return quoted(scratch_.file(name)); }
    testing::ScratchFolder scratch_{"cli"};
    const fs::path& dir_ = scratch_.path();
};

// Every text ends each line with a line feed and is already in the form the writer uses, so
// `--dump` must print it back unchanged, followed by the verdict line.
TEST_F(TaskCommands, MakeThenDumpGivesTheLinesBack) {
    // Lines as the editor writes them: --make gives the bytes the writer makes.
    const std::string lines[] = {
        "99\n0\n0\n1\n1\n1\n1\n0\n0\n100,250,\ndemo\n3\n5\nvideo 1.avi\nvideo 2.avi\nvideo 3.avi\n",
        "99\n5\n1\n1\n0\n1\n3\nstudy\n4\n6\nref.avi\nfirst.avi\nthird.avi\nfourth.avi\n",
        "99\n4\n1\n1\n1\n1\nsam\n2\n2\nr.avi\ns.avi\n",
        // ACR-HR: scale, repeat limit, known-answer share; a line per video.
        "99\n7\n0\n1\n1\n0\n9\n1.5\n50\nhr\n3\n4\nsrc.avi\np1.avi\np2.avi\n"
        "0,0,7,9\n1,1,-1,-1\n1,0,-1,-1\n",
    };
    // Every pass writes to the same `t.tsk`, so each `--make` replaces the file left by the
    // previous text.
    for (const std::string& text : lines) {
        ASSERT_EQ(run("--make " + path("t.tsk"), text).exitCode, 0) << text;
        const ProgramRun dump = run("--dump " + path("t.tsk"));
        EXPECT_EQ(dump.exitCode, 0);
        EXPECT_EQ(dump.out, text + "task manager: accepted; player: accepted\n");

        // The same text is parsed in-process under the task manager's rules and saved with
        // `TaskFile::write`; the two files must match byte for byte, which ties `--make` to the
        // writer itself.
        Task task;
        ASSERT_TRUE(TaskFile::readText(text, task, TaskReadRules::TaskManager));
        ASSERT_TRUE(TaskFile::write((dir_ / "w.tsk").string(), task));
        EXPECT_EQ(readFile(dir_ / "t.tsk"), readFile(dir_ / "w.tsk")) << text;
    }
}

TEST_F(TaskCommands, MakeWritesAcceptedLinesAsTheTaskManagerSavesThem) {
    // --make saves the record the lines describe, so lines the reader accepts
    // in another form come back as the task manager writes them.
    struct Case {
        const char* what;
        std::string text;
        std::string dumped;
    };
    const Case cases[] = {
        {"unsorted swap list", "99\n0\n0\n1\n1\n1\n1\n0\n0\n400,100\nk\n2\n1\na\nb\n",
         "99\n0\n0\n1\n1\n1\n1\n0\n0\n100,400,\nk\n2\n1\na\nb\n"},
        {"hexadecimal test count", "99\n1\n0\n1\n1\n1\nh\n2\n0x1A\na\nb",
         "99\n1\n0\n1\n1\n1\nh\n2\n26\na\nb\n"},
        {"SAMVIQ test count unlike its video count", "99\n4\n1\n1\n1\n1\ns\n2\n7\na\nb\n",
         "99\n4\n1\n1\n1\n1\ns\n2\n2\na\nb\n"},
        {"DSIS coverage and framerate lines 0", "99\n2\n0\n0\n1\n1\nd\n2\n1\nr\nx\n",
         "99\n2\n1\n1\n1\n1\nd\n2\n1\nr\nx\n"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run("--make " + path("t.tsk"), c.text).exitCode, 0) << c.what;
        const ProgramRun dump = run("--dump " + path("t.tsk"));
        EXPECT_EQ(dump.exitCode, 0) << c.what;
        EXPECT_EQ(dump.out, c.dumped + "task manager: accepted; player: accepted\n") << c.what;
    }
}

// A text cut off after its method line makes `--make` fail with exit code 1 and leave no file at
// all, not even an empty one.
TEST_F(TaskCommands, RefusedTextsWriteNothingAndDumpNamesTheRule) {
    const ProgramRun refused = run("--make " + path("bad.tsk"), "99\n7\n");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir_ / "bad.tsk"));

    struct Case {
        std::string text;
        int exitCode;
        std::string verdict;
    };
    // These texts are refused, so `--make` would not write them. They are put on disk directly to
    // see what `--dump` says, and a refusal by the task manager alone, as in the case with no
    // videos, still gives exit code 1.
    const Case cases[] = {
        {"98\n0\n", 1,
         "task manager: refused (line 1 (version): must be 99); "
         "player: refused (line 1 (version): must be 99)\n"},
        {"99\n1\n0\n1\n1\n1\nnone\n0\n0\n", 1,
         "task manager: refused (the task has no videos); player: accepted\n"},
        {"99\n3\n1\n1\n1\n1\n0\nx\n2\n1\na\nb\n", 1,
         "task manager: refused (line 7 (repetitions): must be at least 1); "
         "player: refused (line 7 (repetitions): must be at least 1)\n"},
    };
    for (const Case& c : cases) {
        // `scrambleText` gives the bytes a task file holds, and they are written in binary mode so
        // nothing alters them on the way.
        const auto bytes = TaskFile::scrambleText(c.text);
        std::ofstream((dir_ / "r.tsk").string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        const ProgramRun dump = run("--dump " + path("r.tsk"));
        EXPECT_EQ(dump.exitCode, c.exitCode) << c.text;
        EXPECT_EQ(dump.out, c.text + c.verdict);
    }
}

// Session lines follow the task lines. In the output, comment and blank lines are dropped, CR LF
// ends become LF, and values gain their units: "50%" becomes "50 %" and "2" becomes "2 s". A "#"
// inside a value, as in "clips/#1 worst.avi", is kept. The result goes to `t.session` beside
// `t.tsk`, after a header comment line.
TEST_F(TaskCommands, SessionLinesFollowTheTaskLines) {
    const std::string task = "99\n4\n1\n1\n1\n1\nsam\n2\n2\nr.avi\ns.avi\n";
    const std::string session =
        "# lab session\r\n"
        "training = clips/#1 worst.avi\r\n"
        "\r\n"
        "grey = 50%\r\n"
        "grey interval = 2\r\n"
        "break after = 90 s\r\n";
    const std::string written =
        "training = clips/#1 worst.avi\ngrey = 50 %\ngrey interval = 2 s\n"
        "break after = 90 s\n";
    const std::string accepted = "task manager: accepted; player: accepted\n";
    ASSERT_EQ(run("--make " + path("t.tsk"), task + session).exitCode, 0);
    EXPECT_EQ(readFile(dir_ / "t.session"), "# Quovis session settings\n" + written);
    const ProgramRun dump = run("--dump " + path("t.tsk"));
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.out, task + written + accepted);

    // What --dump prints before its verdict makes the same files again.
    const std::string taskBytes = readFile(dir_ / "t.tsk");
    // Feeding the dumped task and session lines back to `--make` must reproduce both files
    // exactly.
    ASSERT_EQ(run("--make " + path("u.tsk"), task + written).exitCode, 0);
    EXPECT_EQ(readFile(dir_ / "u.tsk"), taskBytes);
    EXPECT_EQ(readFile(dir_ / "u.session"), readFile(dir_ / "t.session"));

    // A task given without session lines has none: the old file goes.
    ASSERT_EQ(run("--make " + path("u.tsk"), task + "\n\n# no session\n").exitCode, 0);
    EXPECT_FALSE(fs::exists(dir_ / "u.session"));
    EXPECT_EQ(run("--dump " + path("u.tsk")).out, task + accepted);
}

// Method 6 puts one line per video after the paths ("0,1,-1,-1" and "0,0,4,5"), so "grey = 50" is
// read as the first session line, not as a video's line.
TEST_F(TaskCommands, SessionLinesFollowARatingTasksVideoLines) {
    // The lines after the paths belong to the task; the session starts after them.
    const std::string task =
        "99\n6\n0\n1\n1\n1\n5\n0\n0\nacr\n2\n3\na.avi\nb.avi\n0,1,-1,-1\n0,0,4,5\n";
    ASSERT_EQ(run("--make " + path("t.tsk"), task + "grey = 50\n").exitCode, 0);
    EXPECT_EQ(readFile(dir_ / "t.session"), "# Quovis session settings\ngrey = 50 %\n");
    EXPECT_EQ(run("--dump " + path("t.tsk")).out,
              task + "grey = 50 %\ntask manager: accepted; player: accepted\n");

    // Dropping the last 8 characters removes exactly "0,0,4,5\n", the second video's line. The
    // task is then one line short, and `--make` refuses it without writing a file.
    const ProgramRun shortOfLines = run("--make " + path("bad.tsk"), task.substr(0, task.size() - 8));
    EXPECT_EQ(shortOfLines.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir_ / "bad.tsk"));
}

TEST_F(TaskCommands, BadSessionLinesAreNamedByTheirLineInTheInput) {
    // The task takes lines 1 to 11 (a last line without a line end included).
    const std::string task = "99\n4\n1\n1\n1\n1\nsam\n2\n2\nr.avi\ns.avi";
    struct Case {
        std::string after;
        std::string error;
    };
    const Case cases[] = {
        {"\ngrey = 50\ntrainig = a.avi\n", "line 13: unknown key \"trainig\""},
        {"\r\ngrey = 50\r\ngrey = 50\r\n", "line 13: \"grey\" is given twice"},
        {"\nextra.avi\n", "line 12: \"extra.avi\" is not a \"key = value\" line"},
        {"\nbreak length = 1\nbreak minimum = 2\n",
         "line 13: \"break minimum\" (2 minutes) is longer than \"break length\" (1 minute)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        const ProgramRun made = run("--make " + path("bad.tsk"), task + c.after);
        EXPECT_EQ(made.exitCode, 1);
        EXPECT_EQ(made.err,
                  "ruxtaskmanager: session settings refused, nothing written: " + c.error + "\n");
        // A bad session line stops the whole `--make`, so even the valid task file is not written.
        EXPECT_TRUE(testing::entriesOf(dir_).empty()) << "nothing is written";
    }

    // A task whose session file the player would refuse is not a good one.
    ASSERT_EQ(run("--make " + path("t.tsk"), task).exitCode, 0);
    // A session file edited by hand after `--make`. `--dump` still reports both programs accepting
    // the task but refuses the session, names the session file and its line, and exits 1.
    std::ofstream((dir_ / "t.session").string()) << "grey = 50\nbreak afterr = 3\n";
    const ProgramRun dump = run("--dump " + path("t.tsk"));
    EXPECT_EQ(dump.exitCode, 1);
    // The task text has no final line end, so `--dump` adds one before its verdict.
    EXPECT_EQ(dump.out, task + "\ntask manager: accepted; player: accepted; session: refused "
                               "(The session file " + scratch_.file("t.session") +
                               ", line 2: unknown key \"break afterr\")\n");
}

// `--help` must mention each command, each session key, the ACR-HR method and the listed words.
// The exit codes tested are 0 for help and version, 1 for a task that cannot be dumped, and 2 for
// an unknown option.
TEST_F(TaskCommands, OptionsAndSuffixes) {
    EXPECT_EQ(run("--help").exitCode, 0);
    for (const char* documented :
         {"--dump", "--make", "training = ", "grey = ", "grey interval = ", "break after = ",
          "break length = ", "break minimum = ", "session limit = ", "ACR-HR",
          "REFERENCE,TWICE,LOWEST,HIGHEST"})
        EXPECT_NE(run("--help").out.find(documented), std::string::npos) << documented;
    EXPECT_EQ(run("--version").exitCode, 0);
    EXPECT_EQ(run("--dump " + path("task.TSK")).exitCode, 1);
    const ProgramRun missing = run("--dump " + path("missing.tsk"));
    EXPECT_EQ(missing.exitCode, 1);
    // The message names the path in the same quoted form `path()` gives.
    EXPECT_EQ(missing.err, "ruxtaskmanager: cannot open " + path("missing.tsk") + "\n");
    EXPECT_EQ(run("--bogus").exitCode, 2);
}

// `zero.tsk` has the task suffix but links to a device that never ends. It must be refused before
// anything is read, with nothing printed on standard output.
TEST_F(TaskCommands, OnlyRegularFilesAreReadAsTasks) {
    // A FIFO or a device would be read for ever; they are refused at once.
    ASSERT_EQ(::mkfifo(scratch_.file("fifo.tsk").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / "zero.tsk");
    for (const char* name : {"fifo.tsk", "zero.tsk"}) {
        const ProgramRun dump = run("--dump " + path(name));
        EXPECT_EQ(dump.exitCode, 1) << name;
        EXPECT_EQ(dump.out, "") << name;
        EXPECT_EQ(dump.err, "ruxtaskmanager: cannot open " + path(name) +
                                ": the file is not a regular file\n");
    }
}

// The task uses a real clip, so `--check` and `--probe` succeed when their output can be written.
// Each command is first run normally and must exit 0, so the failure under `/dev/full` comes from
// the output alone. Every write to `/dev/full` fails with ENOSPC.
TEST_F(TaskCommands, LostOutputFailsEveryCommandOfBothPrograms) {
    // A command's output is its result: when it cannot be written (a full
    // disk here) the command fails and says so on standard error.
    const std::string clip = testing::clipPath(testing::Clip::Mpeg4);
    const std::string lines = "99\n1\n0\n1\n1\n1\npair\n2\n1\n" + clip + "\n" + clip + "\n";
    ASSERT_EQ(run("--make " + path("t.tsk"), lines).exitCode, 0);
    const std::string manager = quoted(QUOVIS_TASKMANAGER_EXE);
    const std::string player = quoted(QUOVIS_PLAYER_EXE);
    struct Case {
        std::string command;
        const char* program;
    };
    const Case cases[] = {
        {manager + " --dump " + path("t.tsk"), "ruxtaskmanager"},
        {manager + " --probe " + quoted(clip), "ruxtaskmanager"},
        {manager + " --help", "ruxtaskmanager"},
        {manager + " --version", "ruxtaskmanager"},
        {player + " --check " + path("t.tsk"), "ruxplayer"},
        {player + " --help", "ruxplayer"},
        {player + " --version", "ruxplayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_EQ(testing::runProgram(c.command).exitCode, 0);
        const ProgramRun lost = testing::runProgram(c.command + " >/dev/full");
        EXPECT_EQ(lost.exitCode, 1);
        EXPECT_EQ(lost.err, std::string(c.program) +
                                ": the output could not be written: No space left on device\n");
    }
    // --make tells its outcome on standard error.
    const ProgramRun make = run("--make " + path("u.tsk") + " 2>/dev/full", lines);
    EXPECT_EQ(make.exitCode, 1);
    EXPECT_EQ(readFile(dir_ / "u.tsk"), readFile(dir_ / "t.tsk"))
        << "the task is saved all the same";
}

}  // namespace
}  // namespace quovis
