// Each mark method from the command line to its saved result file, through
// the real windows, real decoded clips and the real mark dialogs, on a clock
// the test runs by hand: the expert's name, Play at every step, the method's
// dialog answered by its controls (one "Watch again" on the way), and the
// whole result file compared with what the method's own tests expect for
// the same answers, in the order of tests the runner drew.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/app/MainWindow.h"
#include "player/app/ObjectNames.h"
#include "player/app/PlayerApp.h"
#include "player/control/TaskPlayer.h"
#include "player/methods/MethodRunner.h"
#include "player/methods/Random.h"
#include "player/methods/TestPlan.h"
#include "tests/player/app/AppTestSupport.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestClips.h"

namespace quovis {
namespace {

// Replaces the figures of the screen-resolution line with W and H, when the
// line has its form: positive whole numbers for the width and the height.
bool maskScreenLine(std::string& text) {
    const std::string head = "Screen resolution, width, ";
    const std::size_t start = text.find(head);
    if (start == std::string::npos) return false;
    std::size_t at = start + head.size();
    auto number = [&] {
        const std::size_t from = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        return at > from && text[from] != '0';
    };
    if (!number() || text.compare(at, 10, ", height, ") != 0) return false;
    at += 10;
    if (!number() || text.compare(at, 3, ",\r\n") != 0) return false;
    text.replace(start, at + 3 - start, "Screen resolution, width, W, height, H,\r\n");
    return true;
}

namespace on = objectNames;
using testing::ManualClock;
using testing::ScriptedQuestions;
using testing::waitFor;

// One move of the expert in a mark dialog: a trackbar to a position, or,
// without one, a click on a button.
struct Move {
    std::string control;
    int position = -1;
};

Move click(const std::string& button) {
    return {button, -1};
}

QString indexed(const char* name, int index) {
    return QString::fromLatin1(name) + QString::number(index);
}

// One mark dialog as the expert answers it.
struct MarkAnswer {
    const char* dialog;
    std::vector<Move> moves;
};

// The result file's line of a test of the plan, from the answers given.
using MarkLine = std::function<std::string(const TestPlan& plan, int test,
                                           const std::vector<std::string>& clips)>;

struct MethodCase {
    const char* name;
    // The task file's lines after the method number, before the clips.
    std::vector<std::string> taskLines;
    int clipCount;
    std::vector<MarkAnswer> answers;  // in the order the dialogs open
    std::string header;               // the lines above the marks
    MarkLine markLine;
    int testCount;
    // The task file's lines after the clips.
    std::vector<std::string> afterClips = {};
};

void PrintTo(const MethodCase& c, std::ostream* out) {
    *out << c.name;
}

class MethodsEndToEnd : public ::testing::TestWithParam<MethodCase> {
protected:
    void SetUp() override {
        const MethodCase& c = GetParam();
        const char* filters[] = {"", "-vf negate", "-vf hflip"};
        for (int i = 0; i < c.clipCount; ++i) {
            const std::string path = testing::clipFolderFile(std::string("e2e-") + c.name + "-" +
                                                             std::to_string(i) + ".avi");
            ASSERT_TRUE(testing::makeWithFfmpeg(
                std::string("-f lavfi -i testsrc=size=96x64:rate=25 -frames:v 6 ") + filters[i] +
                    " -c:v ffv1",
                path));
            clips.push_back(path);
        }
        taskPath = folder.file("e2e.tsk");
        std::vector<std::string> lines = c.taskLines;
        lines.insert(lines.begin(), "99");
        lines.insert(lines.end(), clips.begin(), clips.end());
        lines.insert(lines.end(), c.afterClips.begin(), c.afterClips.end());
        testing::writeTaskLines(taskPath, lines);
        // The expert at the dialogs, in the order they open.
        for (const MarkAnswer& answer : c.answers) {
            expert.then(answer.dialog, named(answer.dialog),
                        [moves = answer.moves](QWidget* dialog) { makeMoves(moves, dialog); });
        }
    }

    static testing::ModalScript::Wanted named(const char* objectName) {
        return [objectName](QWidget* w) { return w->objectName() == QLatin1String(objectName); };
    }

    static void makeMoves(const std::vector<Move>& moves, QWidget* dialog) {
        for (const Move& move : moves) {
            const QString name = QString::fromStdString(move.control);
            if (move.position >= 0) {
                auto* trackbar = dialog->findChild<QSlider*>(name);
                EXPECT_NE(trackbar, nullptr) << move.control;
                if (trackbar) trackbar->setValue(move.position);
                continue;
            }
            auto* button = dialog->findChild<QPushButton*>(name);
            EXPECT_TRUE(button && button->isEnabled()) << move.control;
            if (button) QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    TaskPlayer& player() { return app->player(); }
    MainWindow& window() { return app->mainWindow(); }

    testing::ScratchFolder folder{"methods-e2e"};
    std::vector<std::string> clips;
    std::string taskPath;
    testing::ModalScript expert;
    ScriptedQuestions questions;
    ManualClock clock;
    SeededRandom random{11};
    std::unique_ptr<PlayerApp> app;
};

TEST_P(MethodsEndToEnd, MarksGivenInTheDialogsAreTheSavedFile) {
    const MethodCase& c = GetParam();
    questions.names.push_back("expert_3");
    PlayerAppParts parts;
    parts.questions = &questions;
    parts.clock = &clock;
    parts.random = &random;
    parts.localTime = [] { return LocalTime{9, 5, 3, 2, 2006}; };
    app = std::make_unique<PlayerApp>(classifyArguments(std::vector<std::string>{taskPath}), parts);
    bool startedUp = false;
    QObject::connect(app.get(), &PlayerApp::startedUp, [&] { startedUp = true; });
    app->start();
    ASSERT_TRUE(waitFor([&] { return startedUp; }));
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    ASSERT_EQ(player().state(), PlayerState::Ready);
    EXPECT_EQ(player().expertName(), "expert_3");
    // The runner's plan as it last stood while playing (saving ends the
    // task and the runner with it): the tests it drew, the decoders it met.
    std::optional<TestPlan> plan;

    // Play every step to the end of its sequence; the dialogs are answered
    // as they open, until the task is saved.
    for (int plays = 0; player().state() != PlayerState::NoTask; ++plays) {
        ASSERT_LT(plays, 40) << "the task never ends";
        ASSERT_EQ(player().state(), PlayerState::Ready);
        QTest::keyClick(&window(), Qt::Key_Space);
        ASSERT_EQ(player().state(), PlayerState::Playing);
        plan = player().runner()->plan();
        ASSERT_TRUE(clock.fireUntil([&] { return player().state() != PlayerState::Playing; }));
    }
    EXPECT_TRUE(expert.done()) << "still expected: " << expert.next();

    const std::string resultPath = folder.file("e2e/expert_3.csv");
    EXPECT_EQ(questions.kinds().back(), "message 152");
    std::string result = testing::readFile(resultPath);

    // "{0}" in the header stands for the first clip, the reference.
    std::string expected = c.header;
    if (const std::size_t at = expected.find("{0}"); at != std::string::npos)
        expected.replace(at, 3, clips[0]);
    for (int test = 0; test < c.testCount; ++test)
        expected += c.markLine(*plan, test, clips) + "\r\n";
    expected +=
        "\r\n"
        "Screen resolution, width, W, height, H,\r\n"
        "\r\n"
        "file, decompressor info,\r\n";
    for (int v = 0; v < int(clips.size()); ++v) {
        const auto& info = plan->decoderInfo(v);
        EXPECT_TRUE(info && !info->empty()) << clips[std::size_t(v)];
        expected += clips[std::size_t(v)] + "," + info.value_or("(null)") + ",\r\n";
    }
    expected +=
        "\r\n"
        "time of assessment, 9:5 3/2/2006\r\n"
        "color blindess test,none";
    // The screen is the machine's: the line keeps its form.
    EXPECT_TRUE(maskScreenLine(result)) << result;
    EXPECT_EQ(result, expected);
}

std::string path(const std::vector<std::string>& clips, int video) {
    return clips[std::size_t(video)];
}

std::vector<MethodCase> cases() {
    std::vector<MethodCase> all;
    // SCACJ: the first video's mark is the position, the second's its
    // mirror. Three clips, the first to each other one, two tests; "Watch
    // again" in the first test, then "Much worse"; the second untouched.
    all.push_back({"Scacj",
                   {"1", "1", "0", "1", "1", "e2e", "3", "2"},
                   3,
                   {{on::scacjMarkDialog, {{on::markTrackbar, 5}, click(on::watchAgainButton)}},
                    {on::scacjMarkDialog, {{on::markTrackbar, 0}, click(on::markOkButton)}},
                    {on::scacjMarkDialog, {click(on::markOkButton)}}},
                   "task type, SCACJ\r\n"
                   "average framerate, 0\r\n"
                   "pause allowed, 1\r\n"
                   "rewind allowed, 1\r\n"
                   "one to each, 1\r\n"
                   "number of tests, 2\r\n"
                   "number of videos, 3\r\n"
                   "video 1, video 2, mark of video 1, mark of video 2\r\n",
                   [](const TestPlan& plan, int test, const std::vector<std::string>& clips) {
                       const int marks[2][2] = {{0, 6}, {3, 3}};
                       return path(clips, plan.videoOf(test, 0)) + "," +
                              path(clips, plan.videoOf(test, 1)) + "," +
                              std::to_string(marks[test][0]) + "," +
                              std::to_string(marks[test][1]) + ",";
                   },
                   2});
    // DSIS: the reference, then each impaired clip; the grade is the top
    // of the scale down. "Watch again" in the first test, then the bottom
    // grade; the second untouched (the top grade).
    all.push_back({"Dsis",
                   {"2", "0", "0", "0", "1", "e2e", "3", "2"},
                   3,
                   {{on::dsisMarkDialog, {{on::markTrackbar, 4}, click(on::watchAgainButton)}},
                    {on::dsisMarkDialog, {{on::markTrackbar, 5}, click(on::markOkButton)}},
                    {on::dsisMarkDialog, {click(on::markOkButton)}}},
                   "task type, DSIS\r\n"
                   "average framerate, 1\r\n"
                   "pause allowed, 0\r\n"
                   "rewind allowed, 1\r\n"
                   "one to each, 1\r\n"
                   "number of tests, 2\r\n"
                   "number of videos, 3\r\n"
                   "reference video, {0}\r\n"
                   "video, mark\r\n",
                   [](const TestPlan& plan, int test, const std::vector<std::string>& clips) {
                       const int marks[2] = {1, 5};
                       return path(clips, plan.videoOf(test, 1)) + "," +
                              std::to_string(marks[test]) + ",";
                   },
                   2});
    // DSCQS: both videos of a test in turn, as many times as the task says,
    // then a mark for each; the mark is the top of the scale down. The
    // first test watched once more.
    const MarkLine dscqsLine = [](const TestPlan& plan, int test,
                                  const std::vector<std::string>& clips) {
        const int marks[2][2] = {{4, 2}, {5, 5}};
        return path(clips, plan.videoOf(test, 0)) + "," + path(clips, plan.videoOf(test, 1)) + "," +
               std::to_string(marks[test][0]) + "," + std::to_string(marks[test][1]) + ",";
    };
    const std::vector<MarkAnswer> dscqsAnswers = {
        {on::dscqsMarkDialog,
         {{on::markTrackbarA, 3}, {on::markTrackbarB, 3}, click(on::watchAgainButton)}},
        {on::dscqsMarkDialog,
         {{on::markTrackbarA, 2}, {on::markTrackbarB, 4}, click(on::markOkButton)}},
        {on::dscqsMarkDialog, {click(on::markOkButton)}}};
    const char* const dscqsHeader =
        "average framerate, 1\r\n"
        "pause allowed, 1\r\n"
        "rewind allowed, 0\r\n"
        "one to each, 1\r\n"
        "number of tests, 2\r\n"
        "number of videos, 3\r\n"
        "reference video, {0}\r\n"
        "video 1, video 2, mark of video 1, mark of video 2\r\n";
    all.push_back({"DscqsTypeI",
                   {"3", "1", "1", "1", "0", "2", "e2e", "3", "2"},
                   3,
                   dscqsAnswers,
                   std::string("task type, DSCQS type I\r\nrepetitions, 2\r\n") + dscqsHeader,
                   dscqsLine,
                   2});
    all.push_back({"DscqsTypeII",
                   {"5", "1", "1", "1", "0", "1", "e2e", "3", "2"},
                   3,
                   dscqsAnswers,
                   std::string("task type, DSCQS type II\r\nrepetitions, 1\r\n") + dscqsHeader,
                   dscqsLine,
                   2});
    // SAMVIQ: the named reference, then the sequences in the order drawn,
    // each chosen in the dialog and watched; the mark is the trackbar's
    // distance from its far end. B is watched once more before C, then all
    // are marked and the task finished.
    const auto cell = [](int index) { return indexed(on::samviqCellButton, index).toStdString(); };
    all.push_back({"Samviq",
                   {"4", "1", "1", "1", "0", "e2e", "3", "3"},
                   3,
                   {{on::samviqMarkDialog, {click(cell(1)), click(on::watchVideoButton)}},
                    {on::samviqMarkDialog,
                     {{on::markTrackbar, 30}, click(cell(2)), click(on::watchVideoButton)}},
                    {on::samviqMarkDialog, {{on::markTrackbar, 10}, click(on::watchVideoButton)}},
                    {on::samviqMarkDialog, {click(cell(3)), click(on::watchVideoButton)}},
                    {on::samviqMarkDialog, {{on::markTrackbar, 60}, click(on::finishTaskButton)}}},
                   "task type, SAMVIQ\r\n"
                   "average framerate, 1\r\n"
                   "pause allowed, 1\r\n"
                   "rewind allowed, 0\r\n"
                   "one to each, 1\r\n"
                   "number of tests, 3\r\n"
                   "number of videos, 3\r\n"
                   "reference video, {0}\r\n"
                   "video, mark\r\n",
                   [](const TestPlan& plan, int sequence, const std::vector<std::string>& clips) {
                       const int marks[3] = {70, 90, 40};
                       return path(clips, plan.videoOf(sequence + 1, 0)) + "," +
                              std::to_string(marks[sequence]) + ",";
                   },
                   3});
    // ACR-HR on nine grades: the first clip the hidden reference of the
    // other two, the second shown twice; every viewing graded in turn, the
    // grade the trackbar's value, the last untouched (the middle grade).
    all.push_back({"AcrHr",
                   {"7", "0", "1", "1", "1", "9", "0", "0", "e2e", "3", "4"},
                   3,
                   {{on::acrMarkDialog, {{on::markTrackbar, 7}, click(on::markOkButton)}},
                    {on::acrMarkDialog, {{on::markTrackbar, 2}, click(on::markOkButton)}},
                    {on::acrMarkDialog, {{on::markTrackbar, 9}, click(on::markOkButton)}},
                    {on::acrMarkDialog, {click(on::markOkButton)}}},
                   "task type, ACR-HR\r\n"
                   "average framerate, 1\r\n"
                   "pause allowed, 1\r\n"
                   "rewind allowed, 1\r\n"
                   "one to each, 0\r\n"
                   "number of tests, 4\r\n"
                   "number of videos, 3\r\n"
                   "rating scale, 9\r\n"
                   "video, mark\r\n",
                   [](const TestPlan& plan, int test, const std::vector<std::string>& clips) {
                       const int marks[4] = {7, 2, 9, 5};
                       return path(clips, plan.videoOf(test, 0)) + "," +
                              std::to_string(marks[test]) + ",";
                   },
                   4,
                   {"0,0,-1,-1", "1,1,-1,-1", "1,0,-1,-1"}});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Methods, MethodsEndToEnd, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quovis
