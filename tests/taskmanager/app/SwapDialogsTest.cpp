// The swap-frame step of a save: the frame-size check, the list dialog and the
// auto fill dialog, driven by their controls' names as the organiser drives
// them. The analysis runs on its worker thread over a fake video the test can
// hold inside one frame, so cancelling and closing meet a running worker.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/Task.h"
#include "taskmanager/app/AutoFillDialog.h"
#include "taskmanager/app/AutoFillWorker.h"
#include "taskmanager/app/SwapDialogs.h"
#include "taskmanager/probe/AviPropertiesReader.h"
#include "tests/support/ModalScript.h"
#include "tests/support/QtWaiting.h"
#include "tests/taskmanager/swap/SceneCutClip.h"

namespace quovis {
namespace {

using testing::ModalScript;
using testing::waitFor;
using Frames = std::vector<int32_t>;

const QString kTitle = QStringLiteral("KEV Quovis tool 1.0 - task manager");

// ---- the fake video -------------------------------------------------------

// Shared by a test and the fake video its dialog's worker reads: the worker
// can be kept inside the read of one frame until the test lets it go on.
class Valve {
public:
    explicit Valve(int32_t holdAt = -1) : holdAt_(holdAt) {}

    // Worker: reading frame n.
    void reading(int32_t n) {
        std::unique_lock lock(mutex_);
        reads_ = n + 1;
        if (n != holdAt_) return;
        held_ = true;
        changed_.wait(lock, [this] { return open_; });
    }
    void closed() {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }

    // Test.
    bool held() const {
        std::lock_guard lock(mutex_);
        return held_;
    }
    void letGo() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    int32_t reads() const {
        std::lock_guard lock(mutex_);
        return reads_;
    }
    bool isClosed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    const int32_t holdAt_;
    int32_t reads_ = 0;
    bool held_ = false;
    bool open_ = false;
    bool closed_ = false;
};

// 40 frames with a cut at frame 20: levels 10, 11, 10, ... then 50, 51, ...
class FakeVideo : public SceneFrameSource {
public:
    explicit FakeVideo(std::shared_ptr<Valve> valve) : valve_(std::move(valve)) {}
    ~FakeVideo() override { valve_->closed(); }
    int32_t frameCount() const override { return kFrames; }
    int64_t pictureBytes() const override { return 64; }
    bool readNext(uint8_t* picture) override {
        const int32_t n = next_++;
        valve_->reading(n);
        std::fill(picture, picture + 64, uint8_t((n < 20 ? 10 : 50) + n % 2));
        return true;
    }

    static constexpr int32_t kFrames = 40;

private:
    std::shared_ptr<Valve> valve_;
    int32_t next_ = 0;
};

SceneFrameSourceFactory fakeVideos(std::shared_ptr<Valve> valve) {
    return [valve](const std::string&) -> Result<std::unique_ptr<SceneFrameSource>> {
        return std::unique_ptr<SceneFrameSource>(std::make_unique<FakeVideo>(valve));
    };
}

// ---- tasks ----------------------------------------------------------------

struct Picture {
    int32_t width, height, frameCount;
};

class FixedProperties : public VideoPropertiesReader {
public:
    explicit FixedProperties(std::map<std::string, Picture> videos) : videos_(std::move(videos)) {}
    bool read(const std::string& path, VideoProperties& out) override {
        const auto found = videos_.find(path);
        if (found == videos_.end()) return false;
        out = VideoProperties{};
        out.width = found->second.width;
        out.height = found->second.height;
        out.frameCount = found->second.frameCount;
        out.rate = 25;
        return true;
    }

private:
    std::map<std::string, Picture> videos_;
};

// A KEVCQE task with swapping enabled over the given videos.
struct SwapTask {
    // The videos are added in the order of their paths.
    explicit SwapTask(const std::map<std::string, Picture>& videos)
        : properties(videos), task(&properties) {
        for (const auto& [path, picture] : videos) task.addVideo(path, false);
        task.swapFramesEnabled = true;
    }
    FixedProperties properties;
    Task task;
};

SwapTask twoVideos(int32_t frameCount = FakeVideo::kFrames) {
    return SwapTask({{"a.avi", {96, 64, frameCount}}, {"b.avi", {96, 64, frameCount}}});
}

// ---- driving dialogs ------------------------------------------------------

template <class Widget>
Widget* child(QWidget* dialog, const char* name) {
    auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void click(QWidget* dialog, const char* name) {
    auto* button = child<QPushButton>(dialog, name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

ModalScript::Wanted named(const char* name) {
    return [name](QWidget* w) { return w->objectName() == QLatin1String(name); };
}

// What a message box said.
struct Message {
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// The next modal widget is a message box, answered with `answer` (after
// `before`, run while it is open); what it said is recorded in `seen`.
void whenMessage(ModalScript& script, Message& seen,
                 QMessageBox::StandardButton answer = QMessageBox::Ok,
                 std::function<void()> before = {}) {
    script.then(
        "message", [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
        [&seen, answer, before](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            seen = {box->text(), box->windowTitle(), box->icon(), box->standardButtons()};
            if (before) before();
            QAbstractButton* button = box->button(answer);
            ASSERT_NE(button, nullptr);
            button->click();
        });
}

// ---- the list dialog ------------------------------------------------------

TEST(SwapListDialog, ShowsTheTaskListWithItsTexts) {
    SwapTask fixture = twoVideos(600);
    fixture.task.swapFrames = {100, 250, 400};
    SwapListDialog dialog(nullptr, fixture.task);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("KEV Quovis ver. 1.0 - enter swap frames"));
    EXPECT_EQ(child<QGroupBox>(&dialog, "swapListGroup")->title(),
              QStringLiteral("List of swap frames"));
    EXPECT_EQ(child<QLabel>(&dialog, "swapListHint")->text(),
              QStringLiteral("Enter numbers of frames. Left and right sequences will change their "
                             "places on these frames. (for example: 100,250,400)"));
    EXPECT_EQ(child<QPushButton>(&dialog, "nextButton")->text(), QStringLiteral("Next >>"));
    EXPECT_EQ(child<QPushButton>(&dialog, "autoFillButton")->text(), QStringLiteral("Auto fill"));
    EXPECT_EQ(child<QPushButton>(&dialog, "cancelButton")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(child<QPlainTextEdit>(&dialog, "swapListEdit")->toPlainText(),
              QStringLiteral("100,250,400,"));

    fixture.task.swapFrames.clear();
    SwapListDialog empty(nullptr, fixture.task);
    EXPECT_TRUE(child<QPlainTextEdit>(&empty, "swapListEdit")->toPlainText().isEmpty());
}

// A list that does not read keeps the dialog open with the reason under the
// fixed first line and leaves the task's list alone; a corrected list is
// stored sorted.
TEST(SwapListDialog, NextStoresAListThatReadsAndNamesWhatDoesNot) {
    struct Case {
        QString text;
        QString reason;
    };
    const Case broken[] = {
        {"100,,250", "Piece 2 of the list is empty: write one number between two commas."},
        {"100;250", "\"100;250\" is not a frame number: use decimal digits only."},
        {"100,700",
         "\"700\" is not a frame of every video: swap frames lie in 1 .. 599, as "
         "\"b.avi\", the shortest video, has 600 frames."},
        {"", "The list is empty."},
    };
    SwapTask fixture({{"a.avi", {96, 64, 900}}, {"b.avi", {96, 64, 600}}});
    fixture.task.swapFrames = {7};
    SwapListDialog dialog(nullptr, fixture.task);
    auto* edit = child<QPlainTextEdit>(&dialog, "swapListEdit");
    std::vector<Message> seen(std::size(broken));
    ModalScript script;
    script.then("swap list", named("swapListDialog"), [&](QWidget*) {
        for (std::size_t k = 0; k < std::size(broken); ++k) {
            edit->setPlainText(broken[k].text);
            whenMessage(script, seen[k]);
            click(&dialog, "nextButton");
            EXPECT_TRUE(dialog.isVisible()) << broken[k].text.toStdString();
            EXPECT_EQ(fixture.task.swapFrames, Frames{7});
        }
        edit->setPlainText(QStringLiteral("400, 0100 ,250,"));
        click(&dialog, "nextButton");
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    for (std::size_t k = 0; k < std::size(broken); ++k) {
        EXPECT_EQ(seen[k].text, "Failed to read frames numbers!\n" + broken[k].reason);
        EXPECT_EQ(seen[k].caption, kTitle);
        EXPECT_EQ(seen[k].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    EXPECT_EQ(fixture.task.swapFrames, (Frames{100, 250, 400}));
}

TEST(SwapListDialog, CancelAndTheCloseBoxLeaveTheListAsItIs) {
    for (bool closeBox : {false, true}) {
        SwapTask fixture = twoVideos(600);
        fixture.task.swapFrames = {100, 250};
        SwapListDialog dialog(nullptr, fixture.task);
        ModalScript script;
        script.then("swap list", named("swapListDialog"), [&](QWidget*) {
            child<QPlainTextEdit>(&dialog, "swapListEdit")->setPlainText("300");
            if (closeBox)
                dialog.close();
            else
                click(&dialog, "cancelButton");
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_EQ(fixture.task.swapFrames, (Frames{100, 250}));
    }
}

// An analysis cancelled while it runs ends the auto fill without a
// proposal: the list dialog still shows the list it showed, and Next
// stores that list.
TEST(SwapListDialog, AnAnalysisCancelledWhileRunningLeavesTheListShown) {
    SwapTask fixture = twoVideos();
    fixture.task.swapFrames = {7};
    auto valve = std::make_shared<Valve>(10);
    SwapListDialog dialog(nullptr, fixture.task, fakeVideos(valve));
    QString shownAfter;
    Message question;
    Message cancelled;
    ModalScript script;
    script.then("swap list", named("swapListDialog"), [&](QWidget*) {
        child<QPlainTextEdit>(&dialog, "swapListEdit")->setPlainText("12,25");
        script.then("auto fill", named("autoFillDialog"), [&](QWidget* autoFill) {
            child<QLineEdit>(autoFill, "maxSwapsEdit")->setText("3");
            child<QLineEdit>(autoFill, "minDistanceEdit")->setText("5");
            click(autoFill, "processButton");
            ASSERT_TRUE(waitFor([&] { return valve->held(); }));
            whenMessage(script, question, QMessageBox::Yes, [&] { valve->letGo(); });
            whenMessage(script, cancelled);
            click(autoFill, "cancelButton");
        });
        click(&dialog, "autoFillButton");
        shownAfter = child<QPlainTextEdit>(&dialog, "swapListEdit")->toPlainText();
        click(&dialog, "nextButton");
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(cancelled.text, QStringLiteral("Processing cancelled!"));
    EXPECT_EQ(shownAfter, QStringLiteral("12,25"));
    EXPECT_EQ(fixture.task.swapFrames, (Frames{12, 25}));
}

// ---- the step a save runs -------------------------------------------------

TEST(SwapFrameStep, SwappingDisabledNeverShowsTheDialogAndEmptiesTheList) {
    SwapTask fixture = twoVideos(600);
    fixture.task.swapFramesEnabled = false;
    fixture.task.swapFrames = {100};
    ModalScript noDialog;  // one that comes up fails the test
    EXPECT_TRUE(runSwapFrameStep(nullptr, fixture.task));
    EXPECT_TRUE(fixture.task.swapFrames.empty());
}

// The message keeps its text and names the first video whose size differs
// from the first video's, with both sizes.
TEST(SwapFrameStep, DifferentFrameSizesStopTheSaveNamingTheVideoThatDiffers) {
    const QString kept = QStringLiteral(
        "Failed to count swap frames!\nAll films must have same framesize. Remove films with "
        "different frame size from the list, or disable frame swapping.\n");
    struct Case {
        const char* what;
        std::map<std::string, Picture> videos;
        QString named;
    };
    const Case cases[] = {
        {"width of the second",
         {{"a.avi", {720, 576, 600}}, {"b.avi", {704, 576, 600}}},
         "\"b.avi\" is 704x576; the first film, \"a.avi\", is 720x576."},
        {"height of the third, the fourth differing too",
         {{"a.avi", {96, 64, 600}},
          {"b.avi", {96, 64, 600}},
          {"c.avi", {96, 48, 600}},
          {"d.avi", {32, 32, 600}}},
         "\"c.avi\" is 96x48; the first film, \"a.avi\", is 96x64."},
        {"a video without properties",
         {{"a.avi", {96, 64, 600}}},
         "\"z.avi\" is 0x0; "
         "the first film, \"a.avi\", is 96x64."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwapTask fixture(c.videos);
        if (c.videos.size() == 1) fixture.task.addVideo("z.avi", false);  // cannot be opened
        fixture.task.swapFrames = {100};
        Message seen;
        ModalScript script;
        whenMessage(script, seen);
        EXPECT_FALSE(runSwapFrameStep(nullptr, fixture.task));
        EXPECT_EQ(seen.text, kept + c.named);
        EXPECT_EQ(seen.caption, kTitle);
        EXPECT_EQ(seen.icon, QMessageBox::Information);
        EXPECT_TRUE(fixture.task.swapFrames.empty());
    }
}

TEST(SwapFrameStep, TheSaveGoesOnWhenTheListIsEnteredAndStopsWhenCancelled) {
    for (bool enter : {true, false}) {
        SwapTask fixture = twoVideos(600);
        ModalScript script;
        script.then("swap list", named("swapListDialog"), [enter](QWidget* dialog) {
            child<QPlainTextEdit>(dialog, "swapListEdit")->setPlainText("250,100");
            click(dialog, enter ? "nextButton" : "cancelButton");
        });
        EXPECT_EQ(runSwapFrameStep(nullptr, fixture.task), enter);
        EXPECT_EQ(fixture.task.swapFrames, enter ? (Frames{100, 250}) : Frames{});
    }
}

// ---- the auto fill dialog -------------------------------------------------

TEST(AutoFillDialog, OpensIdleWithTheTaskFiguresAndItsTexts) {
    SwapTask fixture = twoVideos(600);
    fixture.task.maxSwaps = 4;
    fixture.task.minSwapDistance = 25;
    AutoFillDialog dialog(nullptr, fixture.task, fakeVideos(std::make_shared<Valve>()));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("KEV Quovis ver. 1.0 - auto fill"));
    EXPECT_EQ(child<QGroupBox>(&dialog, "swapOptionsGroup")->title(),
              QStringLiteral("Frames swapping options"));
    EXPECT_EQ(child<QLabel>(&dialog, "maxSwapsLabel")->text(),
              QStringLiteral("Maximum number of swaps:"));
    EXPECT_EQ(child<QLabel>(&dialog, "minDistanceLabel")->text(),
              QStringLiteral("Minumum distance between swaps: (in frames)"));
    EXPECT_EQ(child<QLabel>(&dialog, "analysisText")->text(),
              QStringLiteral("Analyzing video files, searching for scene changes where we can "
                             "swap frames."));
    EXPECT_EQ(child<QLabel>(&dialog, "analysingLabel")->text(),
              QStringLiteral("Analyzing sequence:"));
    EXPECT_EQ(child<QPushButton>(&dialog, "processButton")->text(), QStringLiteral("Process"));
    EXPECT_EQ(child<QPushButton>(&dialog, "cancelButton")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "maxSwapsEdit")->text(), QStringLiteral("4"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "minDistanceEdit")->text(), QStringLiteral("25"));
    for (const char* idle : {"analysisText", "analysingLabel", "analysisProgress"})
        EXPECT_FALSE(child<QWidget>(&dialog, idle)->isEnabled()) << idle;
    EXPECT_TRUE(child<QWidget>(&dialog, "maxSwapsEdit")->isEnabled());
}

// The edits take at most nine digits, so no value wraps to a negative number
// in the task file; a negative figure from a task file shows as 0.
TEST(AutoFillDialog, TheFieldsTakeOnlyWhatFitsTheTaskFile) {
    SwapTask fixture = twoVideos(600);
    fixture.task.maxSwaps = -1;
    AutoFillDialog dialog(nullptr, fixture.task, fakeVideos(std::make_shared<Valve>()));
    auto* maxSwaps = child<QLineEdit>(&dialog, "maxSwapsEdit");
    EXPECT_EQ(maxSwaps->text(), QStringLiteral("0"));
    struct Case {
        const char* typed;
        const char* kept;
    };
    for (const Case& c : {Case{"-12", "12"}, Case{"3a4", "34"}, Case{"98765432109876", "987654321"},
                          Case{"4294967295", "429496729"}}) {
        maxSwaps->clear();
        QTest::keyClicks(maxSwaps, QString::fromLatin1(c.typed));
        EXPECT_EQ(maxSwaps->text(), QString::fromLatin1(c.kept)) << c.typed;
    }
}

TEST(AutoFillDialog, ProcessNeedsBothFieldsAndADistanceTheVideoAllows) {
    struct Case {
        QString maxSwaps, distance;
        QString message;  // empty: the analysis starts
    };
    const QString fill = QStringLiteral(
        "Both \"maximum number of swaps\" and \"minimum distance between swaps\" fields must be "
        "filled in!");
    const QString tooBig = QStringLiteral(
        "Minimum distance between swap frames is too big! No swap frames can exist.");
    const Case cases[] = {{"", "10", fill}, {"0", "10", fill},    {"3", "", fill},
                          {"3", "0", fill}, {"3", "300", tooBig}, {"3", "999999999", tooBig},
                          {"3", "299", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxSwaps.toStdString() + " / " + c.distance.toStdString());
        SwapTask fixture = twoVideos(600);
        fixture.task.swapFrames = {5};
        auto valve = std::make_shared<Valve>(0);  // holds the analysis at its first frame
        AutoFillDialog dialog(nullptr, fixture.task, fakeVideos(valve));
        child<QLineEdit>(&dialog, "maxSwapsEdit")->setText(c.maxSwaps);
        child<QLineEdit>(&dialog, "minDistanceEdit")->setText(c.distance);
        Message seen;
        ModalScript script;
        if (!c.message.isEmpty()) whenMessage(script, seen);
        click(&dialog, "processButton");
        EXPECT_EQ(seen.text, c.message);
        EXPECT_EQ(dialog.processing(), c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_EQ(fixture.task.maxSwaps, 3);
            EXPECT_EQ(fixture.task.minSwapDistance, 299);
            EXPECT_TRUE(fixture.task.swapFrames.empty());
            EXPECT_FALSE(child<QWidget>(&dialog, "processButton")->isEnabled())
                << "one analysis at a time";
            for (const char* off : {"swapOptionsGroup", "maxSwapsEdit", "minDistanceEdit",
                                    "maxSwapsLabel", "minDistanceLabel"})
                EXPECT_FALSE(child<QWidget>(&dialog, off)->isEnabled()) << off;
            for (const char* on : {"analysisText", "analysingLabel", "analysisProgress"})
                EXPECT_TRUE(child<QWidget>(&dialog, on)->isEnabled()) << on;
            valve->letGo();
        } else {
            EXPECT_EQ(seen.caption, kTitle);
            EXPECT_EQ(seen.icon, QMessageBox::Information);
            EXPECT_TRUE(child<QWidget>(&dialog, "processButton")->isEnabled());
            // The distance check empties the list; the fields check does not.
            EXPECT_EQ(fixture.task.swapFrames.empty(), c.message == tooBig);
        }
    }
}

TEST(AutoFillDialog, CancelBeforeProcessEndsWithZeroAndChangesNothing) {
    SwapTask fixture = twoVideos(600);
    fixture.task.swapFrames = {100};
    AutoFillDialog dialog(nullptr, fixture.task, fakeVideos(std::make_shared<Valve>()));
    ModalScript script;
    script.then("auto fill", named("autoFillDialog"),
                [&](QWidget*) { click(&dialog, "cancelButton"); });
    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_EQ(fixture.task.swapFrames, Frames{100});
}

// The clip has cuts at frames 30 and 60; the list dialog shows what the
// auto fill found, and Next stores it.
TEST(AutoFillDialog, FindsTheCutsOfAGeneratedClipFromTheListDialog) {
    const std::string clip = testing::sceneCutClip();
    ASSERT_FALSE(clip.empty());
    AviPropertiesReader properties;
    Task task(&properties);
    task.addVideo(clip, false);
    task.swapFramesEnabled = true;
    ASSERT_EQ(task.video(0).frameCount, testing::kSceneCutClipFrames);

    SwapListDialog dialog(nullptr, task);
    QString shownPath;
    QString listed;
    ModalScript script;
    script.then("swap list", named("swapListDialog"), [&](QWidget*) {
        script.then("auto fill", named("autoFillDialog"), [&](QWidget* autoFill) {
            child<QLineEdit>(autoFill, "maxSwapsEdit")->setText("5");
            child<QLineEdit>(autoFill, "minDistanceEdit")->setText("10");
            QPointer<QLabel> label = child<QLabel>(autoFill, "analysedPath");
            click(autoFill, "processButton");
            waitFor([&] { return !label || !label->text().isEmpty(); });
            if (label) shownPath = label->text();
        });
        click(&dialog, "autoFillButton");
        listed = child<QPlainTextEdit>(&dialog, "swapListEdit")->toPlainText();
        click(&dialog, "nextButton");
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(listed, QStringLiteral("30,60,"));
    EXPECT_EQ(task.swapFrames, testing::kSceneCuts);
    EXPECT_EQ(task.maxSwaps, 5);
    EXPECT_EQ(task.minSwapDistance, 10);
    EXPECT_TRUE(task.swapFramesEnabled);
}

TEST(AutoFillDialog, AVideoThatCannotBeOpenedEndsWithOneAndAnEmptyList) {
    // Its properties were read when it was added; it has gone since.
    const std::string gone = testing::clipFolderFile("no-such-video.avi");
    SwapTask fixture(std::map<std::string, Picture>{{gone, {96, 64, 100}}});
    Task& task = fixture.task;
    task.swapFrames = {5};
    AutoFillDialog dialog(nullptr, task);
    Message seen;
    ModalScript script;
    script.then("auto fill", named("autoFillDialog"), [&](QWidget*) {
        child<QLineEdit>(&dialog, "maxSwapsEdit")->setText("2");
        child<QLineEdit>(&dialog, "minDistanceEdit")->setText("10");
        whenMessage(script, seen);
        click(&dialog, "processButton");
    });
    EXPECT_EQ(dialog.exec(), 1);
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("Failed to open file \"")));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("no-such-video.avi")));
    EXPECT_TRUE(task.swapFrames.empty());
}

// ---- cancelling and closing while the worker runs -------------------------

// The analysis is held inside frame 10 when the organiser cancels; the
// question holds the worker at its next frame, and whatever the test does
// inside the question happens while it is open.
class RunningAnalysis : public ::testing::Test {
protected:
    static constexpr int32_t kHeldFrame = 10;

    RunningAnalysis() : fixture_(twoVideos()) { reopen(kHeldFrame); }
    ~RunningAnalysis() override { delete dialog_; }

    // A new dialog over a task whose list holds 7, its worker to be held
    // inside frame `holdAt`.
    void reopen(int32_t holdAt) {
        delete dialog_;
        valve_ = std::make_shared<Valve>(holdAt);
        fixture_.task.swapFrames = {7};
        dialog_ = new AutoFillDialog(&owner_, fixture_.task, fakeVideos(valve_));
    }

    // Starts the analysis from inside the dialog's loop and waits until the
    // worker is held inside frame 10; then runs `then`.
    void whenHeld(ModalScript& script, std::function<void()> then) {
        script.then("auto fill", named("autoFillDialog"), [this, then](QWidget*) {
            child<QLineEdit>(dialog_, "maxSwapsEdit")->setText("3");
            child<QLineEdit>(dialog_, "minDistanceEdit")->setText("5");
            click(dialog_, "processButton");
            ASSERT_TRUE(waitFor([this] { return valve_->held(); }));
            EXPECT_FALSE(child<QWidget>(dialog_, "processButton")->isEnabled());
            then();
        });
    }

    // Cancels by the button or the close box and answers the question.
    void cancel(ModalScript& script, bool closeBox, QMessageBox::StandardButton answer,
                std::function<void()> insideQuestion = {}) {
        whenMessage(script, question_, answer, std::move(insideQuestion));
        // After Yes, a second message comes once the first has gone.
        if (answer == QMessageBox::Yes) whenMessage(script, cancelled_);
        if (closeBox)
            dialog_->close();
        else
            click(dialog_, "cancelButton");
    }

    void expectQuestion() {
        EXPECT_EQ(question_.text, QStringLiteral("Are you sure you want to cancel processing?"));
        EXPECT_EQ(question_.icon, QMessageBox::Warning);
        EXPECT_EQ(question_.buttons, QMessageBox::Yes | QMessageBox::No);
    }

    // Waits until the worker has handed in its result: the dialog hears it
    // first, then this.
    void awaitResultHandedIn() {
        auto* worker = dialog_->findChild<AutoFillWorker*>(QStringLiteral("autoFillWorker"));
        ASSERT_NE(worker, nullptr);
        bool handedIn = false;
        QObject::connect(
            worker, &AutoFillWorker::finished, dialog_, [&handedIn] { handedIn = true; },
            Qt::QueuedConnection);
        valve_->letGo();
        ASSERT_TRUE(waitFor([&] { return handedIn; }));
    }

    QWidget owner_;
    std::shared_ptr<Valve> valve_;
    SwapTask fixture_;
    AutoFillDialog* dialog_ = nullptr;
    Message question_;
    Message cancelled_;
};

// Yes: the worker stops at its next frame and is gone before the dialog ends
// with 0; the list is empty; the fields Process set stay.
TEST_F(RunningAnalysis, ConfirmedCancelStopsTheWorkerAndEmptiesTheList) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        reopen(kHeldFrame);
        ModalScript script;
        whenHeld(script,
                 [&] { cancel(script, closeBox, QMessageBox::Yes, [this] { valve_->letGo(); }); });
        EXPECT_EQ(dialog_->exec(), 0);
        expectQuestion();
        EXPECT_EQ(cancelled_.text, QStringLiteral("Processing cancelled!"));
        EXPECT_EQ(cancelled_.icon, QMessageBox::Critical);
        EXPECT_EQ(cancelled_.caption, kTitle);
        EXPECT_TRUE(valve_->isClosed()) << "the worker ended before the dialog";
        EXPECT_EQ(valve_->reads(), kHeldFrame + 1) << "no frame after the held one was read";
        EXPECT_TRUE(fixture_.task.swapFrames.empty());
        EXPECT_EQ(fixture_.task.maxSwaps, 3);
        EXPECT_EQ(fixture_.task.minSwapDistance, 5);
        EXPECT_FALSE(dialog_->processing());
    }
}

// No: the analysis goes on, finishes and stores its choice; the dialog ends
// with 1.
TEST_F(RunningAnalysis, AnsweringNoLetsTheAnalysisFinishAndStore) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        reopen(kHeldFrame);
        ModalScript script;
        whenHeld(script, [&] {
            cancel(script, closeBox, QMessageBox::No);
            EXPECT_TRUE(dialog_->isVisible());
            valve_->letGo();
        });
        EXPECT_EQ(dialog_->exec(), 1);
        expectQuestion();
        EXPECT_EQ(valve_->reads(), FakeVideo::kFrames);
        EXPECT_EQ(fixture_.task.swapFrames, Frames{20});
    }
}

// The worker hands in its result while the question is open: it waits for
// the answer, and is stored after No and dropped after Yes.
TEST_F(RunningAnalysis, AResultThatComesDuringTheQuestionWaitsForTheAnswer) {
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        reopen(FakeVideo::kFrames - 1);  // the last frame: past every pass of the gate
        ModalScript script;
        whenHeld(script, [&] {
            cancel(script, false, answer, [this] {
                awaitResultHandedIn();
                EXPECT_TRUE(dialog_->isVisible()) << "the question is still open";
            });
        });
        EXPECT_EQ(dialog_->exec(), answer == QMessageBox::Yes ? 0 : 1);
        EXPECT_EQ(fixture_.task.swapFrames, answer == QMessageBox::Yes ? Frames{} : Frames{20});
    }
}

// A dialog that goes while its worker runs stops and joins the worker first.
TEST_F(RunningAnalysis, DeletingTheDialogWhileTheWorkerRunsEndsTheWorker) {
    dialog_->show();
    child<QLineEdit>(dialog_, "maxSwapsEdit")->setText("3");
    child<QLineEdit>(dialog_, "minDistanceEdit")->setText("5");
    click(dialog_, "processButton");
    ASSERT_TRUE(waitFor([this] { return valve_->held(); }));
    valve_->letGo();
    delete dialog_;
    dialog_ = nullptr;
    EXPECT_TRUE(valve_->isClosed());
    QApplication::processEvents();  // whatever the worker had posted is dropped
}

}  // namespace
}  // namespace quovis
