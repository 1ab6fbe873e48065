// "Count results" from the window: the checks of the task file, the
// averaging dialog and the memory of its boxes, the count on its own thread
// with its messages, the offer to show the results, and the report, which is
// the one the command line writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>

#include "common/AtomicFile.h"
#include "taskmanager/app/CountDialog.h"
#include "tests/support/ModalScript.h"
#include "tests/support/QtWaiting.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestClips.h"
#include "tests/taskmanager/app/CountFixtures.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;
using testing::ModalScript;
using testing::Study;
using testing::waitFor;

// Drives countResultsFromWindow over a shown bare window and answers each modal dialog it raises
// through a ModalScript, then checks what was said and what was kept. The helpers recognise
// dialogs by object name, record a message box's text, caption and parent into a Said just before
// pressing one of its buttons, and read or set the three averaging boxes by their child names.
// Each test queues its answers before the call, and where one answer raises a further dialog it
// queues that step inside the answer, before the click that opens it. AveragingChoice is passed by
// reference, so its value afterwards shows what the dialog stored.
bool isAveragingDialog(QWidget* w) {
    return w->objectName() == QStringLiteral("averagingDialog");
}

// Both the type and the name must match, so the averaging dialog and any other modal widget fall
// through to their own steps.
bool isMessage(QWidget* w) {
    return qobject_cast<QMessageBox*>(w) && w->objectName() == QStringLiteral("editorMessage");
}

// What a message box said, and over which window.
struct Said {
    QString text;
    QString caption;
    QWidget* owner = nullptr;
};

// The answer captures said by reference, so the Said must outlive the script step. It records
// before clicking because the click closes the box, and an ASSERT inside the void lambda only
// returns from the lambda, so nothing is pressed when the button is absent.
ModalScript::Answer pressOn(Said& said, QMessageBox::StandardButton button) {
    return [&said, button](QWidget* w) {
        auto* box = static_cast<QMessageBox*>(w);
        said = {box->text(), box->windowTitle(), box->parentWidget()};
        QAbstractButton* pressed = box->button(button);
        ASSERT_NE(pressed, nullptr);
        pressed->click();
    };
}

// EXPECT_NE rather than ASSERT_NE because an ASSERT cannot stand in a function returning a value;
// the child's name is streamed into the failure so the missing widget is named.
template <class T>
T* child(QWidget* dialog, const char* name) {
    T* found = dialog->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The braced list fills AveragingChoice in field order: simple, KEV, ITU.
AveragingChoice boxesOf(QWidget* dialog) {
    return {child<QCheckBox>(dialog, "simpleAveraging")->isChecked(),
            child<QCheckBox>(dialog, "kevAveraging")->isChecked(),
            child<QCheckBox>(dialog, "ituAveraging")->isChecked()};
}

void setBoxes(QWidget* dialog, const AveragingChoice& choice) {
    child<QCheckBox>(dialog, "simpleAveraging")->setChecked(choice.simpleAveraging);
    child<QCheckBox>(dialog, "kevAveraging")->setChecked(choice.kevAveraging);
    child<QCheckBox>(dialog, "ituAveraging")->setChecked(choice.ituAveraging);
}

void click(QWidget* dialog, const char* button) {
    child<QPushButton>(dialog, button)->click();
}

// Each bool prints as 0 or 1, in the same field order, so {true, false, true} gives "101", the
// form every case compares against.
std::string flags(const AveragingChoice& c) {
    return std::to_string(c.simpleAveraging) + std::to_string(c.kevAveraging) +
           std::to_string(c.ituAveraging);
}

// The caption expected on messages shown over the window.
const QString kTitle = QStringLiteral("KEV Quovis tool 1.0 - task manager");

// Every test passes &window_ as the owner of the count, and the owner checks compare message
// parents against it.
class CountFromWindow : public ::testing::Test {
protected:
    CountFromWindow() { window_.show(); }
    QWidget window_;
};

// A wrong extension (the empty path included) and a .tsk that is missing or unreadable each give
// one message over the window; no averaging dialog is expected.
TEST_F(CountFromWindow, TaskFilesThatCannotBeReadStopBeforeTheDialog) {
    testing::ScratchFolder scratch("count-window-entry");
    const std::string notTask = scratch.file("demo.txt");
    const std::string missing = scratch.file("missing.tsk");
    const std::string corrupted = scratch.file("corrupted.tsk");
    // The file exists and ends in .tsk but does not hold a task, so it fails when read rather than
    // by its name.
    std::ofstream(corrupted) << "not a task";
    // Shared by the two read failures: it closes the quoted path and adds the second line.
    const std::string failedToOpen = "\"!\nFile of incompatible version or corrupted.";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {notTask, "File \"" + notTask + "\" is not .tsk! Can't open task."},
        {"", "File \"\" is not .tsk! Can't open task."},
        {missing, "Failed to open \"" + missing + failedToOpen},
        {corrupted, "Failed to open \"" + corrupted + failedToOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        AveragingChoice choice{true, false, false};
        Said said;
        {
            ModalScript script;
            // Only the message step is queued, because the check stops before any dialog.
            script.then("cannot open", isMessage, pressOn(said, QMessageBox::Ok));
            countResultsFromWindow(&window_, c.path, choice);
        }
        EXPECT_EQ(said.text.toStdString(), c.message);
        EXPECT_EQ(said.caption, kTitle);
        EXPECT_EQ(said.owner, &window_);
        // The choice comes back as it went in, since no dialog could change it.
        EXPECT_EQ(flags(choice), "100");
    }
}

// The boxes open as the choice says. OK and Cancel store them; closing by
// the frame or by Escape does not. OK with none checked says so over the
// dialog, which stays.
TEST_F(CountFromWindow, TheDialogRemembersItsBoxes) {
    Study study(testing::samviqShape(), "count-window-boxes");
    // The four ways of leaving the dialog that the cases try.
    enum class Close { Cancel, Frame, Escape, OkWithNone };
    const struct {
        const char* what;
        AveragingChoice before;
        AveragingChoice boxes;
        Close close;
        const char* after;
    } cases[] = {
        {"cancel", {true, false, false}, {false, true, true}, Close::Cancel, "011"},
        {"frame", {true, false, false}, {false, true, true}, Close::Frame, "100"},
        {"escape", {false, true, true}, {true, false, false}, Close::Escape, "011"},
        {"ok with none", {true, true, false}, {false, false, false}, Close::OkWithNone, "000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The choice starts as the case's before, so the boxes seen at opening can be compared
        // with it.
        AveragingChoice choice = c.before;
        std::string opened;
        Said said;
        bool stayed = false;
        {
            ModalScript script;
            // Checks the title and parent, records the boxes as opened, then sets the case's boxes
            // before leaving by the case's route.
            script.then("averaging", isAveragingDialog, [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose averaging method"));
                EXPECT_EQ(dialog->parentWidget(), &window_);
                opened = flags(boxesOf(dialog));
                setBoxes(dialog, c.boxes);
                switch (c.close) {
                    case Close::Cancel:
                        click(dialog, "cancelButton");
                        break;
                    case Close::Frame:
                        dialog->close();
                        break;
                    case Close::Escape:
                        QTest::keyClick(dialog, Qt::Key_Escape);
                        break;
                    case Close::OkWithNone:
                        // Queued before OK is pressed because OK raises the message modally; once
                        // it is answered, visibility shows the dialog stayed, and Cancel then
                        // stores the empty boxes, which is why this case ends as 000.
                        script.then("none chosen", isMessage, pressOn(said, QMessageBox::Ok));
                        click(dialog, "okButton");
                        stayed = dialog->isVisible();
                        click(dialog, "cancelButton");
                        break;
                }
            });
            countResultsFromWindow(&window_, study.taskPath(), choice);
        }
        EXPECT_EQ(opened, flags(c.before));
        EXPECT_EQ(flags(choice), c.after);
        if (c.close == Close::OkWithNone) {
            EXPECT_EQ(said.text, QStringLiteral("Choose at least one averaging method!"));
            EXPECT_EQ(said.caption, kTitle);
            // The message about no method is parented to the averaging dialog itself, not to the
            // window.
            EXPECT_TRUE(said.owner && isAveragingDialog(said.owner));
            EXPECT_TRUE(stayed);
        }
        // No case reaches a count, so no report may appear.
        EXPECT_FALSE(fs::exists(study.reportPath()));
    }
}

// Every outcome of the count is shown as the count words it: the message
// (a report that cannot be written adds the cause on a line of its own), its
// caption, the window it is shown over, and whether the dialog stays.
TEST_F(CountFromWindow, CountMessagesAsTheCountGivesThem) {
    // message is built from the Study because the report path differs per run; overWindow false
    // means the message has no parent; dialogStays means the averaging dialog is shown again after
    // the message.
    const struct {
        const char* what;
        std::function<void(const Study&)> prepare;
        std::function<std::string(const Study&)> message;
        QString caption;
        bool overWindow;
        bool dialogStays;
        bool reportWritten;
    } cases[] = {
        {"no results folder", [](const Study&) {},
         [](const Study&) { return std::string("No results found for task \"demo\"!"); }, kTitle,
         true, false, false},
        {"no valid results",
         [](const Study& s) {
             // The only results file gives marks for every film, yet the count finds nothing valid
             // in it, so the dialog returns for another try.
             s.put("Anna", {"/v/ref.avi,50,", "/v/other.avi,50,", "/v/high.avi,50,"});
         },
         [](const Study&) { return std::string("No valid results found!"); },
         QStringLiteral("Failed!"), false, true, false},
        {"report cannot be written",
         [](const Study& s) {
             testing::putScreenedExperts(s);
             // A non-empty folder in the report's place cannot be opened as a file; the cause
             // expected after the message is strerror(EISDIR).
             fs::create_directories(s.reportPath() / "keep");
         },
         [](const Study& s) { return "Failed to open file " + s.reportPath().string() + " !\n"; },
         kTitle, false, true, false},
        {"report written", [](const Study& s) { testing::putScreenedExperts(s); },
         [](const Study& s) {
             return "Results for the task \"demo\" calculated!\nResults were saved to \"" +
                    s.reportPath().string() + "\"";
         },
         QStringLiteral("Succeeded!"), false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own Study, so files put by one case cannot reach the next.
        Study study(testing::samviqShape(), "count-window-messages");
        c.prepare(study);
        // All boxes start cleared; the dialog sets simple and ITU, so every case must end with
        // 101.
        AveragingChoice choice{false, false, false};
        Said said;
        Said question;
        bool stayed = false;
        bool progressShown = true;
        {
            ModalScript script;
            script.then("averaging", isAveragingDialog, [&](QWidget* dialog) {
                setBoxes(dialog, {true, false, true});
                // Queued inside the averaging answer, before OK raises it; the dialog is captured
                // by value so its progress bar can be read while the message is up.
                script.then("count message", isMessage, [&, dialog](QWidget* box) {
                    progressShown = child<QProgressBar>(dialog, "countProgress")->isVisible();
                    pressOn(said, QMessageBox::Ok)(box);
                });
                // The second showing must have OK enabled again; Cancel then leaves it, still
                // storing 101 from the boxes set above.
                if (c.dialogStays) {
                    script.then("averaging again", isAveragingDialog, [&](QWidget* again) {
                        stayed = true;
                        EXPECT_TRUE(child<QPushButton>(again, "okButton")->isEnabled());
                        click(again, "cancelButton");
                    });
                }
                // Answered No, so no results view opens in this test.
                if (c.reportWritten)
                    script.then("show the results", isMessage, pressOn(question, QMessageBox::No));
                click(dialog, "okButton");
            });
            countResultsFromWindow(&window_, study.taskPath(), choice);
        }
        const std::string message = c.message(study);
        const std::string text = said.text.toStdString();
        // A message ending in a newline is the unwritable-report case: its start is compared
        // exactly, and the system's text for EISDIR must appear after it, since that wording
        // differs between platforms.
        if (message.ends_with('\n')) {
            EXPECT_EQ(text.substr(0, message.size()), message);
            EXPECT_NE(text.find(std::strerror(EISDIR), message.size()), std::string::npos) << text;
        } else {
            EXPECT_EQ(text, message);
        }
        EXPECT_EQ(said.caption, c.caption);
        // Messages not shown over the window must have no parent at all.
        EXPECT_EQ(said.owner, c.overWindow ? &window_ : nullptr);
        EXPECT_EQ(stayed, c.dialogStays);
        EXPECT_FALSE(progressShown);  // a handful of files
        EXPECT_EQ(flags(choice), "101");
        EXPECT_EQ(fs::is_regular_file(study.reportPath()), c.reportWritten);
        if (c.reportWritten) {
            EXPECT_EQ(question.text, QStringLiteral("Show the results of the task \"demo\"?"));
            EXPECT_EQ(question.owner, &window_);
            EXPECT_NE(study.report().find("\nITU METHOD COMMENTARIES\n"), std::string::npos);
        }
        // Looking for the results leaves no folder behind.
        if (!c.dialogStays && !c.reportWritten) {
            EXPECT_FALSE(fs::exists(study.folder()));
        }
    }
}

TEST_F(CountFromWindow, YesShowsTheResults) {
    Study study(testing::samviqShape(), "count-window-view");
    testing::putScreenedExperts(study);
    AveragingChoice choice{true, false, false};
    Said question;
    QString shownMean;
    {
        ModalScript script;
        Said success;
        script.then("averaging", isAveragingDialog,
                    [](QWidget* dialog) { click(dialog, "okButton"); });
        // The three answers are queued in the order the dialogs come: success, the question, then
        // the results view.
        script.then("counted", isMessage, pressOn(success, QMessageBox::Ok));
        script.then("show the results", isMessage, pressOn(question, QMessageBox::Yes));
        script.then(
            "results view",
            [](QWidget* w) { return w->objectName() == QStringLiteral("resultsView"); },
            [&](QWidget* view) {
                EXPECT_EQ(view->parentWidget(), &window_);
                const auto* table = child<QTableWidget>(view, "simpleTable");
                // Cell (1,1) of the simple table is compared below with field 1 of low.avi's
                // report line, field 0 being the film name; the null checks leave shownMean empty
                // so that comparison fails instead.
                if (table && table->item(1, 1)) shownMean = table->item(1, 1)->text();
                click(view, "closeButton");
            });
        countResultsFromWindow(&window_, study.taskPath(), choice);
    }
    EXPECT_EQ(question.text, QStringLiteral("Show the results of the task \"demo\"?"));
    const std::vector<std::string> reported = study.reportFields("/v/low.avi");
    // Field 1 is read below, so at least two fields are needed.
    ASSERT_GE(reported.size(), 2u) << study.report();
    EXPECT_EQ(shownMean.toStdString(), reported[1]);
}

// While the count runs the dialog takes no input and cannot be closed; with
// many files a progress bar says how far it has got. The count is held just
// before it writes its report, when every file has been read.
TEST_F(CountFromWindow, WhileCountingTheDialogWaitsAndShowsProgress) {
    Study study(testing::samviqShape(), "count-window-busy");
    // Five more than kManyResultFiles, so this count has many files and the bar must show, unlike
    // the handful in the messages test.
    const int files = kManyResultFiles + 5;
    for (int e = 0; e < files; ++e) {
        study.put("e" + std::to_string(e), {"/v/ref.avi,50,", "/v/low.avi,40,", "/v/high.avi,80,"});
    }
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;  // guarded by mutex
    std::atomic<bool> held{false};
    // Runs on the counting thread: at the Create step of the atomic write it sets held for the GUI
    // side and blocks until release; every other step returns 0 without waiting.
    setAtomicWriteHookForTesting([&](AtomicWriteStep step) {
        if (step == AtomicWriteStep::Create) {
            held = true;
            std::unique_lock<std::mutex> lock(mutex);
            // The predicate covers a release that comes before the wait begins, as well as
            // spurious wakeups.
            wake.wait(lock, [&] { return released; });
        }
        return 0;
    });
    // The flag is set under the lock before notifying, so the waiter cannot miss it; calling this
    // twice is harmless.
    const auto release = [&] {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        wake.notify_all();
    };

    AveragingChoice choice{true, false, false};
    Said said;
    Said question;
    {
        ModalScript script;
        script.then("averaging", isAveragingDialog, [&](QWidget* dialog) {
            // Both later messages are queued before OK, since the count raises them after release
            // with no answer running.
            script.then("counted", isMessage, pressOn(said, QMessageBox::Ok));
            script.then("show the results", isMessage, pressOn(question, QMessageBox::No));
            auto* progress = child<QProgressBar>(dialog, "countProgress");
            click(dialog, "okButton");
            // First wait until the thread is held at the write, then until the bar shows every
            // file read, so the checks below see the busy state.
            EXPECT_TRUE(waitFor([&] { return held.load(); }));
            EXPECT_TRUE(waitFor([&] { return progress->value() == files; }));
            EXPECT_TRUE(progress->isVisible());
            EXPECT_EQ(progress->maximum(), files);
            for (const char* name :
                 {"okButton", "cancelButton", "simpleAveraging", "kevAveraging", "ituAveraging"}) {
                EXPECT_FALSE(child<QWidget>(dialog, name)->isEnabled()) << name;
            }
            // Closing by the frame and by Escape while held must both be refused.
            dialog->close();
            QTest::keyClick(dialog, Qt::Key_Escape);
            EXPECT_TRUE(dialog->isVisible());
            // Released from inside the answer so the count can finish and raise its success
            // message.
            release();
        });
        countResultsFromWindow(&window_, study.taskPath(), choice);
    }
    release();  // whatever happened above, the count must not stay held
    // Cleared so later tests write their files without the hold.
    setAtomicWriteHookForTesting({});
    EXPECT_EQ(said.caption, QStringLiteral("Succeeded!"));
    // The report carries a per-file line for one of the many expert files, showing the count went
    // on past the hold.
    EXPECT_NE(study.report().find("\ne24.csv,Processed!\n"), std::string::npos);
}

// Counted from the window and by "--count", the same folder gives the same
// report, byte for byte; the videos' lengths (which place the clicks) are
// read both ways.
TEST_F(CountFromWindow, WritesTheReportTheCommandLineWrites) {
    testing::TaskShape shape;
    shape.method = TaskMethod::Kevcqe;
    // Real clips, so the videos' lengths can be read and bins placed by them.
    shape.films = {testing::clipPath(testing::Clip::Mpeg4),
                   testing::clipPath(testing::Clip::Mjpeg)};
    // clipPath returns an empty string when ffmpeg cannot make the clip.
    ASSERT_FALSE(shape.films[0].empty() || shape.films[1].empty());
    shape.testCount = 2;
    shape.name = "demo";
    Study study(shape, "count-window-bytes");
    const std::string& a = shape.films[0];
    const std::string& b = shape.films[1];
    study.put("Anna", {a + "," + b + ",2,1,left frames clicked,0,29,right frames clicked,19,",
                       b + "," + a + ",0,1,left frames clicked,right frames clicked,4,"});
    study.put("Deda", {a + "," + b + ",0,0,left frames clicked,right frames clicked,",
                       b + "," + a + ",3,0,left frames clicked,1,2,3,right frames clicked,"});
    // Boris's first line names DSIS instead of the task's method.
    study.put("Boris", {a + "," + b + ",0,0,"}, "DSIS");

    AveragingChoice choice{false, false, false};
    {
        ModalScript script;
        Said success;
        Said question;
        script.then("averaging", isAveragingDialog, [](QWidget* dialog) {
            // All three boxes, matching the --simple --kev --itu flags given to the command line
            // below.
            setBoxes(dialog, {true, true, true});
            click(dialog, "okButton");
        });
        script.then("counted", isMessage, pressOn(success, QMessageBox::Ok));
        script.then("show the results", isMessage, pressOn(question, QMessageBox::No));
        countResultsFromWindow(&window_, study.taskPath(), choice);
    }
    const std::string fromWindow = study.report();
    // 30 frames: bins of 2; 20 frames: bins of 1.
    EXPECT_NE(fromWindow.find("\nframe/film,0,2,4,"), std::string::npos) << fromWindow;
    EXPECT_NE(fromWindow.find("\nframe/film,0,1,2,"), std::string::npos) << fromWindow;
    // Removed so the command-line run must write the report afresh.
    fs::remove(study.reportPath());

    const testing::ProgramRun run =
        testing::runProgram(testing::quoted(QUOVIS_TASKMANAGER_EXE) + " --count " +
                            testing::quoted(study.taskPath()) + " --simple --kev --itu");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The second report must match the window's byte for byte.
    EXPECT_EQ(study.report(), fromWindow);
}

}  // namespace
}  // namespace quovis
