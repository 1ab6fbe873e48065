// Both programs end to end, headless. The organiser builds a task in the
// task manager's window and saves it; three experts play it in the player's
// windows one after another, each giving a name in the name dialog and the
// answers as the method takes them (the mark dialog after each test, or
// votes against the video on one side during playback); the results folder
// refuses the last expert's file, who saves it elsewhere from the
// save-failed box and the folder dialog; the organiser moves that file into
// the results folder, opens the task in a new task manager window and counts
// it there with every averaging. The report written is the one the counting
// core composes from the answers the experts gave, and the results view
// shows its means.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/AtomicFile.h"
#include "common/MethodFacts.h"
#include "common/Task.h"
#include "common/TaskFile.h"
#include "player/app/MainWindow.h"
#include "player/app/ObjectNames.h"
#include "player/app/PlayerApp.h"
#include "player/app/VideoWindow.h"
#include "player/control/TaskPlayer.h"
#include "player/methods/MethodRunner.h"
#include "player/methods/Random.h"
#include "player/methods/TestPlan.h"
#include "player/video/VideoSource.h"
#include "taskmanager/app/TaskFileList.h"
#include "taskmanager/app/TaskManagerObjectNames.h"
#include "taskmanager/app/TaskManagerWindow.h"
#include "taskmanager/results/AverageReport.h"
#include "taskmanager/results/Averaging.h"
#include "taskmanager/results/ExpertResult.h"
#include "taskmanager/results/MarkNormalisation.h"
#include "taskmanager/results/RatingFigures.h"
#include "taskmanager/probe/AviPropertiesReader.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PlayerFakes.h"
#include "tests/support/QtWaiting.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestClips.h"
#include "tests/taskmanager/app/WindowTestSupport.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;
namespace on = objectNames;
namespace tn = taskManagerNames;
using testing::ModalScript;
using testing::waitFor;

constexpr int kClipCount = 3;
const std::string kTaskName = "study";

// One expert: what the expert thinks of each clip (in the order the
// organiser added them), and how the expert answers a test that comes back:
// its answer is shifted by secondLook, so not every expert is consistent.
struct Expert {
    std::string name;
    std::array<int, kClipCount> opinion;
    int secondLook;
    LocalTime time;
    uint32_t seed;  // the player's draw of the order of tests
    bool resultsFolderRefuses;
};

// Played in this order; the last one finds the results folder refusing its
// file. The count lists the files by name, so that one is counted second.
const std::vector<Expert> kExperts = {
    {"Anna", {0, 2, 1}, 0, {9, 5, 3, 2, 2006}, 11, false},
    {"Carla", {1, 3, 0}, 1, {10, 41, 3, 2, 2006}, 5, false},
    {"Boris", {2, 0, 1}, -2, {14, 0, 4, 2, 2006}, 29, true},
};

// One test as the expert answered it: the videos of the test's line (the
// second alone for the methods that mark single videos), the two values the
// line carries, and the votes given during playback (video, frame).
struct Answered {
    std::string first;
    std::string second;
    int x = 0;
    int y = 0;
    std::vector<std::pair<std::string, int>> votes;
};

// What one expert's run left for the counting core: the answers in the
// order given, and what the footer of the result file says besides.
struct ExpertRun {
    std::string name;
    std::vector<Answered> answers;
    std::map<std::string, std::string> decoders;  // video path -> decoder text
    LocalTime time;
};

struct MethodCase {
    const char* name;
    TaskMethod method;
    const char* methodText;      // as the method box shows it
    const char* coverageButton;  // clicked when set
    int referenceRow;            // the file list's row made the reference; -1 for none
    int testCount;               // one more than the task's pairs or videos: one comes back
    const char* markDialog;      // none when the expert votes during playback
    const char* swapFrames;      // typed into the swap-frame list when set
};

void PrintTo(const MethodCase& c, std::ostream* out) {
    *out << c.name;
}

// How much better the expert finds the first clip than the second; a test
// that comes back is judged a little differently.
int preference(const Expert& expert, int firstClip, int secondClip, bool seenBefore) {
    return expert.opinion[std::size_t(firstClip)] - expert.opinion[std::size_t(secondClip)] +
           (seenBefore ? expert.secondLook : 0);
}

// How the expert moves the dialog's trackbar for a test, and the values the
// result file gets for it.
struct MarkChoice {
    int trackbar = 0;
    int x = 0;
    int y = 0;
};

MarkChoice chooseMark(TaskMethod method, const Expert& expert, int firstClip, int secondClip,
                      bool seenBefore) {
    if (methodFacts(method).usesRatingScale) {
        // ACR-HR on five grades: the trackbar's value is the grade of the
        // one video of the test.
        const int grade = std::clamp(
            2 + expert.opinion[std::size_t(secondClip)] + (seenBefore ? expert.secondLook : 0), 1, 5);
        return {grade, grade, 0};
    }
    if (method == TaskMethod::Scacj) {
        // 3 is "The same"; towards 6 the left video is better.
        const int position =
            std::clamp(3 + preference(expert, firstClip, secondClip, seenBefore), 0, 6);
        return {position, position, 6 - position};
    }
    // DSIS: the grade 1 to 5 of the impaired video, 5 at the top of the
    // trackbar, whose positions run 1 to 5 downwards.
    const int grade = std::clamp(
        2 + expert.opinion[std::size_t(secondClip)] + (seenBefore ? expert.secondLook : 0), 1, 5);
    return {6 - grade, grade, 0};
}

// KEVCQE: one vote against the worse video per step of preference, at
// frames of its own (counted from 1); the swap of sides falls among them:
// from the frame after the swap frame on, the videos have changed sides.
constexpr int kSwapFrame = 10;
constexpr std::array<int, 3> kVotesAgainstFirst = {4, 14, 24};
constexpr std::array<int, 3> kVotesAgainstSecond = {9, 19, 27};
constexpr int kClipFrames = 30;

template <class T>
T* child(QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void click(QWidget* parent, const char* button) {
    if (auto* found = child<QPushButton>(parent, button)) QTest::mouseClick(found, Qt::LeftButton);
}

ModalScript::Wanted named(const char* objectName) {
    return [name = QString::fromLatin1(objectName)](QWidget* w) { return w->objectName() == name; };
}

ModalScript::Wanted editorMessage() {
    return [](QWidget* w) {
        return qobject_cast<QMessageBox*>(w) && w->objectName() == QStringLiteral("editorMessage");
    };
}

ModalScript::Wanted playerMessage() {
    return [](QWidget* w) {
        return qobject_cast<QMessageBox*>(w) && w->objectName() == QLatin1String(on::messageBox);
    };
}

// Checks what a message box says and presses one of its buttons.
ModalScript::Answer press(QMessageBox::StandardButton button, QString text, QString caption = {}) {
    return [button, text, caption](QWidget* w) {
        auto* box = static_cast<QMessageBox*>(w);
        EXPECT_EQ(box->text(), text);
        if (!caption.isEmpty()) {
            EXPECT_EQ(box->windowTitle(), caption);
        }
        QAbstractButton* pressed = box->button(button);
        ASSERT_NE(pressed, nullptr);
        QTest::mouseClick(pressed, Qt::LeftButton);
    };
}

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

// Every atomic write fails as a read-only folder makes it fail, while the
// flag is up; the flag is the test's, the writes the player's.
class RefusingFolder {
public:
    RefusingFolder() {
        setAtomicWriteHookForTesting([this](AtomicWriteStep step) {
            return refusing_ && step == AtomicWriteStep::Create ? EACCES : 0;
        });
    }
    ~RefusingFolder() { setAtomicWriteHookForTesting({}); }
    RefusingFolder(const RefusingFolder&) = delete;
    RefusingFolder& operator=(const RefusingFolder&) = delete;

    void refuse(bool on) { refusing_ = on; }

private:
    std::atomic<bool> refusing_{false};
};

class CrossProgram : public ::testing::TestWithParam<MethodCase> {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        testing::useScratchSettings();
        // Three lossless clips of the same pattern, told apart by a filter.
        const char* filters[kClipCount] = {"", "-vf negate", "-vf hflip"};
        fs::create_directories(folder.path() / "videos");
        fs::create_directories(folder.path() / "tasks");
        fs::create_directories(elsewhere);
        for (int i = 0; i < kClipCount; ++i) {
            const std::string made = testing::clipFolderFile(
                "cross-program-" + std::to_string(kClipFrames) + "-" + std::to_string(i) + ".avi");
            ASSERT_TRUE(testing::makeWithFfmpeg(
                "-f lavfi -i testsrc=size=96x64:rate=25 -frames:v " + std::to_string(kClipFrames) +
                    " " + filters[i] + " -c:v ffv1",
                made));
            const fs::path copy = folder.path() / "videos" / ("clip" + std::to_string(i) + ".avi");
            fs::copy_file(made, copy, fs::copy_options::overwrite_existing);
            clips.push_back(copy.string());
        }
    }

    int clipOf(const std::string& path) const {
        const auto at = std::find(clips.begin(), clips.end(), path);
        EXPECT_NE(at, clips.end()) << path;
        return at == clips.end() ? 0 : int(at - clips.begin());
    }

    std::unique_ptr<TaskManagerWindow> newTaskManager() {
        TaskManagerParts parts;
        parts.chooser = &chooser;
        auto window = std::make_unique<TaskManagerWindow>(parts);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // The organiser's steps in the task manager: the clips, the name, the
    // method with its coverage, reference and swap frames, the number of
    // tests, Save.
    void buildAndSaveTask(const MethodCase& c) {
        auto window = newTaskManager();
        chooser.videos.push_back(QStringList{qtext(clips[0]), qtext(clips[1]), qtext(clips[2])});
        click(window.get(), tn::addFileButton);
        child<QLineEdit>(window.get(), tn::taskNameEdit)->setText(qtext(kTaskName));
        auto* methods = child<QComboBox>(window.get(), tn::methodBox);
        const int index = methods->findText(QString::fromLatin1(c.methodText));
        ASSERT_GE(index, 0) << c.methodText;
        methods->setCurrentIndex(index);
        if (c.coverageButton) {
            child<QRadioButton>(window.get(), c.coverageButton)->click();
            ASSERT_TRUE(child<QRadioButton>(window.get(), c.coverageButton)->isChecked());
        }
        if (c.referenceRow >= 0) {
            auto* list = child<TaskFileList>(window.get(), tn::fileList);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(c.referenceRow)).center());
            click(window.get(), tn::setReferenceButton);
        }
        if (c.swapFrames) {
            child<QCheckBox>(window.get(), tn::swapFramesBox)->click();
            ASSERT_TRUE(child<QCheckBox>(window.get(), tn::swapFramesBox)->isChecked());
        }
        if (methodFacts(c.method).usesRatingScale) {
            ASSERT_NO_FATAL_FAILURE(setRating(window.get()));
        } else {
            child<QSlider>(window.get(), tn::testCountSlider)->setValue(c.testCount);
        }
        EXPECT_EQ(child<QLabel>(window.get(), tn::testCountLabel)->text(),
                  QString::number(c.testCount));

        chooser.saves.push_back(qtext(taskPath));
        {
            ModalScript script;
            if (c.swapFrames) {
                script.then("swap frames", named("swapListDialog"), [&c](QWidget* dialog) {
                    child<QPlainTextEdit>(dialog, "swapListEdit")
                        ->setPlainText(QString::fromLatin1(c.swapFrames));
                    click(dialog, "nextButton");
                });
            }
            script.then("task saved", editorMessage(),
                        press(QMessageBox::Ok, QStringLiteral("Task successfully saved!")));
            click(window.get(), tn::saveTaskButton);
            EXPECT_TRUE(script.done()) << "still expected: " << script.next();
        }
        EXPECT_FALSE(window->isModified());
        ASSERT_TRUE(fs::is_regular_file(taskPath));
    }

    // ACR-HR's settings in the Rating dialog: the first clip is the source of
    // the other two, and the second clip is shown twice. The number of tests
    // follows: every clip once and the second once more.
    void setRating(QWidget* window) {
        ModalScript script;
        script.then("rating", named(tn::ratingDialog), [this](QWidget* dialog) {
            auto* table = child<QTableWidget>(dialog, tn::ratingTable);
            for (int row : {1, 2}) {
                auto* reference = qobject_cast<QComboBox*>(table->cellWidget(row, 1));
                ASSERT_NE(reference, nullptr);
                const QString source = QString::fromStdString(fs::path(clips[0]).filename().string());
                int index = -1;
                for (int i = 0; i < reference->count(); ++i) {
                    if (reference->itemText(i).endsWith(source)) index = i;
                }
                ASSERT_GE(index, 0);
                reference->setCurrentIndex(index);
            }
            auto* twice = qobject_cast<QCheckBox*>(table->cellWidget(1, 2));
            ASSERT_NE(twice, nullptr);
            twice->setChecked(true);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        click(window, tn::ratingButton);
        EXPECT_TRUE(script.done()) << "still expected: " << script.next();
    }

    // The expert at a mark dialog: the test it asks about, the trackbar
    // moved as the expert judges that test, OK.
    void markTest(const MethodCase& c, const Expert& expert, QWidget* dialog, ExpertRun& run) {
        const MethodRunner& r = *app->player().runner();
        const int test = r.testOfStep(app->player().step());
        Answered a;
        a.first = r.videoPath(r.plan().videoOf(test, 0)).value_or("");
        a.second = r.videoPath(r.plan().videoOf(test, 1)).value_or("");
        // A rated test shows one video; it takes the place of DSIS's impaired one.
        const bool rating = methodFacts(c.method).usesRatingScale;
        if (rating) std::swap(a.first, a.second);
        const MarkChoice choice =
            chooseMark(c.method, expert, rating ? 0 : clipOf(a.first), clipOf(a.second),
                       seenBefore(c.method, a));
        a.x = choice.x;
        a.y = choice.y;
        run.answers.push_back(a);
        child<QSlider>(dialog, on::markTrackbar)->setValue(choice.trackbar);
        click(dialog, on::markOkButton);
    }

    // The expert during a KEVCQE step: a vote against the worse video at each
    // of its frames, with the arrow key of the side where that video is on
    // screen.
    void voteDuringPlayback(const Expert& expert, int step, testing::ManualClock& clock,
                            ExpertRun& run) {
        const MethodRunner& r = *app->player().runner();
        Answered a;
        a.first = r.pairVideoPath(step, 0).value_or("");
        a.second = r.pairVideoPath(step, 1).value_or("");
        const int judged = preference(expert, clipOf(a.first), clipOf(a.second),
                                      seenBefore(TaskMethod::Kevcqe, a));
        a.x = std::clamp(-judged, 0, int(kVotesAgainstFirst.size()));
        a.y = std::clamp(judged, 0, int(kVotesAgainstSecond.size()));
        std::vector<std::pair<int, int>> votes;  // frame, video of the pair
        for (int k = 0; k < a.x; ++k) votes.push_back({kVotesAgainstFirst[std::size_t(k)], 0});
        for (int k = 0; k < a.y; ++k) votes.push_back({kVotesAgainstSecond[std::size_t(k)], 1});
        std::sort(votes.begin(), votes.end());
        TaskPlayer& player = app->player();
        const auto framesShown = [&player](int video) {
            const VideoSource* source = player.source(video);
            return source ? source->position() - source->firstFrame() : -1;
        };
        for (const auto& [frame, video] : votes) {
            ASSERT_TRUE(clock.fireUntil([&] { return framesShown(video) >= frame; })) << frame;
            ASSERT_EQ(framesShown(video), frame);
            // Where the expert sees that video: the windows change sides at
            // each swap frame.
            const MainWindow& window = app->mainWindow();
            const bool onTheLeft =
                window.videoWindow(video)->x() < window.videoWindow(1 - video)->x();
            EXPECT_EQ(onTheLeft, (video == 0) != (frame > kSwapFrame)) << frame;
            QTest::keyClick(&app->mainWindow(), onTheLeft ? Qt::Key_Left : Qt::Key_Right);
            a.votes.push_back({video == 0 ? a.first : a.second, frame});
        }
        run.answers.push_back(a);
    }

    // Whether the expert has judged this test before: a pair in either
    // order, a single video by itself.
    bool seenBefore(TaskMethod method, const Answered& a) {
        std::pair<std::string, std::string> key{"", a.second};
        if (methodFacts(method).playsPairs)
            key = {std::min(a.first, a.second), std::max(a.first, a.second)};
        return !judged.insert(key).second;
    }

    // One expert's run of the player over the task, from the command line
    // to the message that the results were saved.
    void play(const MethodCase& c, const Expert& expert, ExpertRun& run) {
        run.name = expert.name;
        run.time = expert.time;
        judged.clear();
        testing::ManualClock clock;
        SeededRandom random{expert.seed};
        PlayerAppParts parts;
        parts.clock = &clock;
        parts.random = &random;
        parts.localTime = [time = expert.time] { return time; };
        // The player goes before the clock and the random source it was given.
        struct EndOfRun {
            std::unique_ptr<PlayerApp>& app;
            ~EndOfRun() { app.reset(); }
        } endOfRun{app};

        ModalScript script;
        script.then("enter name", named(on::nameDialog), [&](QWidget* dialog) {
            child<QLineEdit>(dialog, on::nameEdit)->setText(qtext(expert.name));
            click(dialog, on::nameOkButton);
        });
        if (c.markDialog) {
            for (int t = 0; t < c.testCount; ++t) {
                script.then("mark of a test", named(c.markDialog),
                            [&](QWidget* dialog) { markTest(c, expert, dialog, run); });
            }
        }
        const std::string resultsFolder = (folder.path() / "tasks" / kTaskName).string();
        std::string savedTo = resultsFolder + "/" + expert.name + ".csv";
        if (expert.resultsFolderRefuses) {
            const std::string refused = savedTo;
            savedTo = elsewhere + "/" + expert.name + ".csv";
            script.then("results not saved", playerMessage(), [refused](QWidget* w) {
                auto* box = static_cast<QMessageBox*>(w);
                EXPECT_EQ(box->windowTitle(), QStringLiteral("KEV Quovis - results not saved"));
                const std::string text = box->text().toStdString();
                EXPECT_TRUE(text.starts_with("Failed to save results to file " + refused + "!"))
                    << text;
                EXPECT_NE(text.find(std::strerror(EACCES)), std::string::npos) << text;
                click(box, on::saveElsewhereButton);
            });
            script.then("folder elsewhere", named(on::folderDialog), [this](QWidget* w) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                ASSERT_NE(dialog, nullptr);
                // The other folder lets the file in.
                refusing.refuse(false);
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(qtext(elsewhere));
                QTest::keyClick(name, Qt::Key_Return);
            });
        }
        script.then("results saved", playerMessage(),
                    press(QMessageBox::Ok, qtext("Results were saved to " + savedTo +
                                                 "!\nThank you for participating in the test!")));

        app = std::make_unique<PlayerApp>(classifyArguments(std::vector<std::string>{taskPath}),
                                          parts);
        bool startedUp = false;
        QObject::connect(app.get(), &PlayerApp::startedUp, [&] { startedUp = true; });
        app->start();
        ASSERT_TRUE(waitFor([&] { return startedUp; }));
        MainWindow& window = app->mainWindow();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        TaskPlayer& player = app->player();
        ASSERT_EQ(player.state(), PlayerState::Ready);
        EXPECT_EQ(player.expertName(), expert.name);
        // The result file gives the screen's size in device pixels.
        if (QScreen* screen = window.screen()) {
            const qreal ratio = screen->devicePixelRatio();
            screenText = " width, " + std::to_string(std::lround(screen->size().width() * ratio)) +
                         ", height, " +
                         std::to_string(std::lround(screen->size().height() * ratio)) + ",\n";
        }

        refusing.refuse(expert.resultsFolderRefuses);
        for (int plays = 0; player.state() != PlayerState::NoTask; ++plays) {
            ASSERT_LT(plays, 4 * c.testCount) << "the task never ends";
            ASSERT_EQ(player.state(), PlayerState::Ready);
            const int step = player.step();
            QTest::keyClick(&window, Qt::Key_Space);
            ASSERT_EQ(player.state(), PlayerState::Playing);
            for (int v = 0; v < kClipCount; ++v) {
                const auto path = player.runner()->videoPath(v);
                const auto& info = player.runner()->plan().decoderInfo(v);
                if (path && info) run.decoders[*path] = *info;
            }
            if (!c.markDialog) {
                ASSERT_NO_FATAL_FAILURE(voteDuringPlayback(expert, step, clock, run));
            }
            ASSERT_TRUE(clock.fireUntil([&] { return player.state() != PlayerState::Playing; }));
        }
        refusing.refuse(false);
        EXPECT_TRUE(script.done()) << "still expected: " << script.next();
        EXPECT_EQ(int(run.answers.size()), c.testCount);
    }

    // The report the counting core composes from the experts' answers, with
    // what it averaged.
    struct CoreCount {
        std::string report;
        AverageFigures figures;
    };
    CoreCount countByCore(const Task& task, std::vector<ExpertRun> runs,
                          const AveragingChoice& choice) const {
        // The count lists the result files by name, byte by byte.
        std::sort(runs.begin(), runs.end(),
                  [](const ExpertRun& a, const ExpertRun& b) { return a.name < b.name; });
        const int32_t films = task.videoCount();
        const bool pairs = methodFacts(task.method).playsPairs;
        const bool rating = methodFacts(task.method).usesRatingScale;
        std::vector<ExpertResult> records;
        ClickTotals clicks(films);
        for (const ExpertRun& run : runs) {
            ExpertResult& record = records.emplace_back(films);
            record.setExpertName(run.name);
            for (const Answered& a : run.answers) {
                const TestMarks marks =
                    normaliseTestValues(task.method, a.x, a.y, task.ratingScale);
                if (rating) record.addGrade(task.indexOf(a.second), a.x);
                if (pairs) {
                    record.addMarks(task.indexOf(a.first), task.indexOf(a.second), marks.first,
                                    marks.second);
                } else {
                    record.addMarks(task.indexOf(a.second), 0, marks.first, -1.0);
                }
                for (const auto& [video, frame] : a.votes) {
                    const int32_t film = task.indexOf(video);
                    record.addClick(film, frame / clickBinWidth(task.video(film).frameCount));
                }
            }
            record.setScreenResolution(screenText);
            for (int32_t f = 0; f < films; ++f) {
                const auto decoder = run.decoders.find(*task.pathAt(f));
                if (decoder != run.decoders.end()) record.setDecompressor(f, decoder->second);
            }
            const LocalTime& t = run.time;
            record.setAssessmentTime(" " + std::to_string(t.hour) + ":" + std::to_string(t.minute) +
                                     " " + std::to_string(t.day) + "/" + std::to_string(t.month) +
                                     "/" + std::to_string(t.year) + "\n");
            record.computeFilmMarks();
            record.computeWeight();
            if (rating) record.reliability = measureReliability(task, record.grades);
            clicks.add(record);
        }
        CoreCount out;
        out.figures = computeAverages(records, films);
        out.figures.dmos = computeDmos(task, records);
        out.report = composeAverageReport(task, records, choice, out.figures, clicks);
        return out;
    }

    testing::ScratchFolder folder{"cross-program"};
    const std::string taskPath = folder.file("tasks/" + kTaskName + ".tsk");
    const std::string elsewhere = folder.file("elsewhere");
    std::vector<std::string> clips;
    testing::ScriptedChooser chooser;
    RefusingFolder refusing;
    std::unique_ptr<PlayerApp> app;
    // The tests the expert now playing has judged.
    std::set<std::pair<std::string, std::string>> judged;
    std::string screenText;
};

TEST_P(CrossProgram, ThreeExpertsCountedInTheWindowAsByTheCountingCore) {
    const MethodCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(buildAndSaveTask(c));

    // The task as saved: what the organiser set, the reference first. The
    // videos' lengths are read as the count reads them.
    AviPropertiesReader properties;
    Task task(&properties);
    ASSERT_TRUE(TaskFile::read(taskPath, task));
    EXPECT_EQ(task.method, c.method);
    EXPECT_EQ(task.name(), kTaskName);
    EXPECT_EQ(task.testCount(), c.testCount);
    ASSERT_EQ(task.videoCount(), kClipCount);
    if (c.referenceRow >= 0) {
        EXPECT_EQ(task.coverage, TaskCoverage::ReferenceToAll);
        EXPECT_EQ(task.pathAt(0), clips[std::size_t(c.referenceRow)]);
        EXPECT_TRUE(task.isReferenceAt(0));
    } else {
        EXPECT_EQ(task.coverage, TaskCoverage::AllPairs);
    }
    EXPECT_EQ(task.swapFramesEnabled, c.swapFrames != nullptr);
    if (c.swapFrames) {
        EXPECT_EQ(task.swapFrames, std::vector<int32_t>{kSwapFrame});
    }
    for (int v = 0; v < kClipCount; ++v) EXPECT_EQ(task.video(v).frameCount, kClipFrames) << v;

    std::vector<ExpertRun> runs(kExperts.size());
    for (std::size_t e = 0; e < kExperts.size(); ++e) {
        SCOPED_TRACE(kExperts[e].name);
        ASSERT_NO_FATAL_FAILURE(play(c, kExperts[e], runs[e]));
    }

    // The organiser brings the file saved elsewhere into the results folder.
    const fs::path results = folder.path() / "tasks" / kTaskName;
    for (const Expert& expert : kExperts) {
        const fs::path file = results / (expert.name + ".csv");
        EXPECT_EQ(fs::is_regular_file(file), !expert.resultsFolderRefuses) << file;
        if (!expert.resultsFolderRefuses) continue;
        fs::rename(fs::path(elsewhere) / (expert.name + ".csv"), file);
    }

    // Counted in a new task manager window over the task as opened there.
    auto window = newTaskManager();
    chooser.opens.push_back(qtext(taskPath));
    child<QAction>(window.get(), tn::openTaskAction)->trigger();
    ASSERT_EQ(window->task().name(), kTaskName);
    auto* countButton = child<QPushButton>(window.get(), tn::countResultsButton);
    ASSERT_TRUE(countButton->isEnabled());

    const AveragingChoice all{true, true, true};
    const CoreCount core = countByCore(task, runs, all);
    const std::string reportPath = (results / kAverageReportName).string();
    QStringList shownMeans;
    QString shownFacts;
    {
        ModalScript script;
        script.then("averaging", named("averagingDialog"), [](QWidget* dialog) {
            for (const char* box : {"simpleAveraging", "kevAveraging", "ituAveraging"})
                child<QCheckBox>(dialog, box)->setChecked(true);
            click(dialog, "okButton");
        });
        script.then("counted", editorMessage(),
                    press(QMessageBox::Ok,
                          qtext("Results for the task \"" + kTaskName +
                                "\" calculated!\nResults were saved to \"" + reportPath + "\""),
                          QStringLiteral("Succeeded!")));
        script.then(
            "show the results", editorMessage(),
            press(QMessageBox::Yes, qtext("Show the results of the task \"" + kTaskName + "\"?")));
        script.then("results view", named("resultsView"), [&](QWidget* view) {
            shownFacts = child<QLabel>(view, "countFacts")->text();
            if (auto* table = child<QTableWidget>(view, "simpleTable")) {
                for (int row = 0; row < table->rowCount(); ++row)
                    shownMeans << (table->item(row, 1) ? table->item(row, 1)->text() : QString());
            }
            click(view, "closeButton");
        });
        QTest::mouseClick(countButton, Qt::LeftButton);
        EXPECT_TRUE(script.done()) << "still expected: " << script.next();
    }

    const std::string report = testing::readFile(reportPath);
    EXPECT_EQ(report, core.report);
    // ACR-HR adds the differential scores of the two processed clips, and
    // the consistency of the clip shown twice.
    if (methodFacts(c.method).hiddenReferences) {
        EXPECT_EQ(core.figures.dmos.size(), 2u);
        EXPECT_NE(report.find("\nDMOS\nvideo,reference,DMOS,"), std::string::npos) << report;
        EXPECT_NE(report.find("\nRELIABILITY\n"), std::string::npos) << report;
    }
    // The DSIS reference (first in the task) is never marked: where the
    // report writes its 0.00 the view says so.
    QStringList coreMeans;
    for (const FilmAverages& film : core.figures.films) {
        const bool unratedReference = c.method == TaskMethod::Dsis && coreMeans.isEmpty();
        coreMeans << (unratedReference ? QStringLiteral("not rated")
                                       : QString::asprintf("%.2f", film.simple.mean));
    }
    EXPECT_EQ(shownMeans, coreMeans);
    EXPECT_TRUE(shownFacts.startsWith(QStringLiteral("Experts accepted: 3, discarded: 0.")))
        << shownFacts.toStdString();
}

const MethodCase kCases[] = {
    // All pairs of the three clips, one of them twice.
    {"Scacj", TaskMethod::Scacj, "SCACJ", tn::allPairsButton, -1, 4, on::scacjMarkDialog, nullptr},
    // The second clip as the reference, the other two against it, one of
    // them twice.
    {"Dsis", TaskMethod::Dsis, "DSIS", nullptr, 1, 3, on::dsisMarkDialog, nullptr},
    // All pairs, one of them twice, kSwapFrame as the one swap frame.
    {"Kevcqe", TaskMethod::Kevcqe, "KEVCQE", tn::allPairsButton, -1, 4, nullptr, "10"},
    // The first clip the hidden source of the other two, the second of them
    // shown twice: four tests.
    {"AcrHr", TaskMethod::AcrHr, "ACR-HR", nullptr, -1, 4, on::acrMarkDialog, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Methods, CrossProgram, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quovis
