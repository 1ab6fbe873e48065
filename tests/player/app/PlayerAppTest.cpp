// The application from its command line: the start-up order (queue check,
// first task, name entry, screening, Open Task), the error messages with the
// video's path, a failed Play that keeps the task, and exceptions caught at
// the event loop's edge.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "player/app/MainWindow.h"
#include "player/app/PlayerApp.h"
#include "player/control/TaskPlayer.h"
#include "player/methods/Random.h"
#include "tests/player/app/AppTestSupport.h"
#include "tests/support/ScratchFolder.h"

namespace quovis {
namespace {

using testing::ScriptedQuestions;
using testing::waitFor;

// Two KEVCQE tasks over two videos of the scratch folder (which do not
// exist unless a test makes them), and the application built over them.
class PlayerAppStart : public ::testing::Test {
protected:
    // Writes a.tsk and b.tsk with identical lines except the token a or b, both naming first.avi
    // and second.avi in the scratch folder, which no test here creates unless it writes them
    // itself.
    PlayerAppStart() {
        for (const char* name : {"a", "b"})
            testing::writeTaskLines(folder.file(std::string(name) + ".tsk"),
                                    {"99", "0", "0", "1", "1", "1", "0", "3", "10", name, "2", "1",
                                     folder.file("first.avi"), folder.file("second.avi")});
    }

    // Tokens "a" and "b" stand for the two task files.
    std::vector<std::string> arguments(std::vector<std::string> args) const {
        // Only the bare tokens a and b are swapped for paths; anything else, such as -c,
        // missing.tsk or b.TSK, passes through unchanged and so stays relative to the working
        // directory.
        for (auto& arg : args)
            if (arg == "a" || arg == "b") arg = folder.file(arg + ".tsk");
        return args;
    }

    // Builds the application over the scripted questions and the fixed-seed random, with a
    // screening stub that records itself in asked and answers at once. A second call in the same
    // test replaces app, and the unique_ptr destroys the previous application only after the new
    // one is constructed.
    PlayerApp& start(const std::vector<std::string>& args) {
        PlayerAppParts parts;
        parts.questions = &questions;
        parts.random = &random;
        parts.screening = [this] {
            questions.asked.push_back({"screening", 0, {}});
            return std::optional<std::vector<int>>(std::vector<int>{12, 0});
        };
        app = std::make_unique<PlayerApp>(classifyArguments(arguments(args)), parts);
        // Connected before start() so that a startedUp emitted during start() itself is still
        // caught.
        QObject::connect(app.get(), &PlayerApp::startedUp, [this] { startedUp = true; });
        app->start();
        return *app;
    }

    testing::ScratchFolder folder{"player-app"};
    ScriptedQuestions questions;
    // A fixed seed makes the runner's draws the same on every run, so the order of steps and the
    // video paths are reproducible.
    SeededRandom random{7};
    std::unique_ptr<PlayerApp> app;
    bool startedUp = false;
};

// One start-up scenario: the arguments, the answers to the name dialog in order (std::nullopt is
// the answer that exits), the question kinds expected, and the player's state and queue size once
// they have been asked.
struct StartCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::optional<std::string>> names;
    std::vector<std::string> expected;  // the questions, in order
    PlayerState state;
    std::size_t queued;  // left in the queue
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartUp : public PlayerAppStart, public ::testing::WithParamInterface<StartCase> {};

// Every Open Task dialog is cancelled, so any case that loses its tasks must end in NoTask.
TEST_P(StartUp, AsksInTheStartUpOrder) {
    const StartCase& c = GetParam();
    questions.names.assign(c.names.begin(), c.names.end());
    // The Open Task dialog is cancelled whenever it comes up.
    questions.taskFiles.push_back(std::nullopt);
    start(c.arguments);
    // Waits until at least the expected number of questions has been asked, then processes pending
    // events, so that an extra question still gets in and makes the comparison fail.
    ASSERT_TRUE(waitFor([&] { return questions.asked.size() >= c.expected.size(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(questions.kinds(), c.expected);
    EXPECT_EQ(app->player().state(), c.state);
    EXPECT_EQ(app->queue().size(), c.queued);
}

// In RefusedNamesAreShownAndAskedAgain, the four names give four name questions: the empty name,
// the 31-character name and a/b each bring their own message, and only expert is accepted. With
// b.TSK, a good first task does not save the queue, which is dropped whole.
INSTANTIATE_TEST_SUITE_P(Cases, StartUp,
                         ::testing::Values(StartCase{"NoArgumentsOpensTheOpenTaskDialog",
                                                     {},
                                                     {"expert"},
                                                     {"name", "task file"},
                                                     PlayerState::NoTask,
                                                     0},
                                           StartCase{"TheFirstTaskWaitsReadyTheSecondStaysQueued",
                                                     {"a", "b"},
                                                     {"expert"},
                                                     {"name"},
                                                     PlayerState::Ready,
                                                     1},
                                           StartCase{"ScreeningAfterTheNameWithDashC",
                                                     {"-c", "a", "b"},
                                                     {"expert"},
                                                     {"name", "screening"},
                                                     PlayerState::Ready,
                                                     1},
                                           StartCase{"ASuffixInCapitalsDropsTheWholeQueue",
                                                     {"a", "b.TSK"},
                                                     {"expert"},
                                                     {"message 132", "name", "task file"},
                                                     PlayerState::NoTask,
                                                     0},
                                           StartCase{"AnUnreadableFirstTaskEmptiesTheQueue",
                                                     {"missing.tsk", "a"},
                                                     {"expert"},
                                                     {"message 134", "name", "task file"},
                                                     PlayerState::NoTask,
                                                     0},
                                           StartCase{"RefusedNamesAreShownAndAskedAgain",
                                                     {"a"},
                                                     {"", std::string(31, 'x'), "a/b", "expert"},
                                                     {"name", "message 128", "name", "message 129",
                                                      "name", "message 130", "name"},
                                                     PlayerState::Ready,
                                                     0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A task that cannot be read is named under the message, with the reason
// the task reader gave, whether it came from the command line or from the
// Open Task dialog.
TEST_F(PlayerAppStart, AnUnreadableTaskIsNamedWithItsCause) {
    const std::string missing = folder.file("missing.tsk");
    const std::string empty = folder.file("empty.tsk");
    // Opening and flushing a binary stream leaves a file of zero bytes, which exists but holds no
    // task.
    std::ofstream(empty, std::ios::binary).flush();
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> chosen;  // in the Open Task dialog
        std::string kind;
        std::string text;
    };
    // The two expected texts differ by a comma after "version", so each message is checked by its
    // own exact wording, and the reader's reason comes after the path and a colon.
    const Case cases[] = {
        {{missing, "a"},
         std::nullopt,
         "message 134",
         "Failed to read task file!\nThis file is of incompatible version or is corrupted.\n" +
             missing + ": the file cannot be opened"},
        {{},
         empty,
         "message 131",
         "Failed to read task file!\nThis file is of incompatible version, or is corrupted.\n" +
             empty + ": the file is empty"},
    };
    // Each round clears the record and rescripts the answers; start() then replaces the previous
    // application with a new one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        questions.asked.clear();
        questions.names = {"expert"};
        // The first Open Task answer is the file chosen, or a cancel in the command-line case; the
        // second cancels the dialog that comes up again after the error.
        questions.taskFiles = {c.chosen, std::nullopt};
        start(c.arguments);
        ASSERT_TRUE(waitFor([&] {
            const auto kinds = questions.kinds();
            return std::find(kinds.begin(), kinds.end(), c.kind) != kinds.end();
        }));
        // Questions are matched on kind and id together, and every match must carry the full text.
        for (const auto& asked : questions.asked) {
            if (asked.kind + " " + std::to_string(asked.id) == c.kind) {
                EXPECT_EQ(asked.text, c.text);
            }
        }
    }
}

// A std::nullopt name is the exit answer: no screening, Open Task or startedUp may follow it.
TEST_F(PlayerAppStart, ExitInTheNameDialogEndsTheProgramWithNothingElseAsked) {
    questions.names.push_back(std::nullopt);
    start({"a"});
    ASSERT_TRUE(waitFor([&] { return app->exitRequested(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(questions.kinds(), std::vector<std::string>{"name"});
    EXPECT_FALSE(startedUp);
    // The exit asked for found no running loop to end, so it stays pending and
    // would end every later loop of this process at once (a later test's
    // dialogs would close unseen); a loop run and quit at once clears it.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

TEST_F(PlayerAppStart, ShowErrorNamesTheVideoOfTheCodesThatConcernAFile) {
    questions.names.push_back("expert");
    start({"a"});
    ASSERT_TRUE(waitFor([&] { return startedUp; }));
    // The paths come from the runner's current step, with index 0 and 1 for the pair's two videos,
    // so the expected texts follow whatever order the seeded draw gave.
    const MethodRunner& runner = *app->player().runner();
    const std::string second = *runner.pairVideoPath(app->player().step(), 1);
    const std::string first = *runner.pairVideoPath(app->player().step(), 0);
    struct Case {
        PlayerError error;
        std::string text;
    };
    // Code -1 and the unknown 999 get fixed texts, and 160 takes no path. The detail given with
    // 150 does not appear in its text, while the detail given with 134 is appended after the path.
    const Case cases[] = {
        {{-1}, "No error!"},
        {{999}, "Unrecognized error!"},
        {{150, second, "no decoder for its format"},
         "Failed to open AVI file! Task terminated.\nError while reading file " + second},
        {{157, first},
         "AVI file does not exist, or no permissions to open this file.\nError while "
         "reading file " +
             first},
        {{160}, "Unhandled exception occured!"},
        {{134, "a.tsk", "line 7 (repetitions): must be at least 1"},
         "Failed to read task file!\nThis file is of incompatible version or is corrupted.\n"
         "a.tsk: line 7 (repetitions): must be at least 1"},
    };
    // Each call must add a message question, and only the last one asked is checked.
    for (const Case& c : cases) {
        app->showError(c.error);
        ASSERT_FALSE(questions.asked.empty());
        EXPECT_EQ(questions.asked.back().kind, "message");
        EXPECT_EQ(questions.asked.back().text, c.text) << c.error.id;
    }
}

TEST_F(PlayerAppStart, AVideoThatCannotBeOpenedAtPlayKeepsTheTaskReady) {
    questions.names.push_back("expert");
    start({"a", "b"});
    ASSERT_TRUE(waitFor([&] { return startedUp; }));
    // Space is the Play key; it opens the step's videos, and the first missing one is reported.
    QTest::keyClick(&app->mainWindow(), Qt::Key_Space);
    // Neither video exists: the first one is named, and nothing is lost.
    ASSERT_EQ(questions.kinds().back(), "message 157");
    const std::string first = *app->player().runner()->pairVideoPath(app->player().step(), 0);
    EXPECT_EQ(questions.asked.back().text,
              "AVI file does not exist, or no permissions to open this file.\nError while "
              "reading file " +
                  first);
    // The failed Play neither drops the task nor takes the next one from the queue, so one task is
    // still queued.
    EXPECT_EQ(app->player().state(), PlayerState::Ready);
    EXPECT_EQ(app->queue().size(), 1u);
}

TEST_F(PlayerAppStart, AnExceptionAtTheEventLoopsEdgeAbandonsTheTaskAndTheLoopGoesOn) {
    questions.names.push_back("expert");
    start({"a", "b"});
    ASSERT_TRUE(waitFor([&] { return startedUp; }));
    ASSERT_EQ(app->player().state(), PlayerState::Ready);
    // The exception escapes a zero-delay timer. The second timer, queued after it, can run only if
    // the event loop survived the throw.
    QTimer::singleShot(0, [] { throw std::runtime_error("a failing operation"); });
    bool later = false;
    QTimer::singleShot(0, [&later] { later = true; });
    ASSERT_TRUE(waitFor([&] { return later; }));
    EXPECT_EQ(questions.kinds().back(), "message 160");
    EXPECT_EQ(questions.asked.back().text, "Unhandled exception occured!");
    // The next queued task takes its place.
    EXPECT_EQ(app->player().state(), PlayerState::Ready);
    // The abandoned task a is replaced by b, the only queued task, which leaves the queue empty.
    EXPECT_EQ(app->player().runner()->taskName(), "b");
    EXPECT_TRUE(app->queue().empty());
}

}  // namespace
}  // namespace quovis
