// The session settings in the editor window: the Session dialog, the
// settings saved beside the task and opened with it, a session file that
// cannot be read, and the expected session length beside the test count.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <filesystem>
#include <fstream>

#include "common/SessionFile.h"
#include "tests/support/ModalScript.h"
#include "tests/taskmanager/app/WindowTestSupport.h"

namespace quovis {
namespace {

namespace tn = taskManagerNames;
using testing::child;
using testing::clipCopies;
using testing::finish;
using testing::ModalScript;
using testing::ScratchFolder;

// Looks the button up by its object name and asserts that it exists and is enabled before
// clicking, so a disabled button fails the test instead of silently ignoring the click; a failed
// ASSERT returns only from this helper, and the calling lambda carries on.
void click(QWidget* dialog, const char* name) {
    auto* button = child<QPushButton>(dialog, name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
}

// The ModalScript predicate: it recognises the Session dialog by its object name, whichever route
// opened it.
bool isSessionDialog(QWidget* w) {
    return w->objectName() == QLatin1String(tn::sessionDialog);
}

// Item texts in row order, so a test can check the order that the up and down buttons left behind.
QStringList trainingShown(QWidget* dialog) {
    QStringList out;
    auto* list = child<QListWidget>(dialog, tn::trainingList);
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// The fixture builds a task in the editor window; the clip copies live in a scratch folder, and
// the task and session paths sit side by side in it.
class SessionWindowTest : public testing::EditorWindowTest {
protected:
    // SCACJ over all pairs of three copies of the test clip (1.2 s each).
    void makeTask() {
        // Only a, b and c go into the task; t1 and t2 (indexes 3 and 4) stay free for the training
        // list.
        add(clips.mid(0, 3));
        chooseMethod("SCACJ");
        find<QRadioButton>(tn::allPairsButton)->click();
        find<QLineEdit>(tn::taskNameEdit)->setText(QStringLiteral("lab"));
        find<QSlider>(tn::testCountSlider)->setValue(2);
    }
    QLabel* lengthLabel() { return find<QLabel>(tn::sessionLengthLabel); }

    // The folder is declared before clips, task and sessionFile because members are initialised in
    // declaration order, and all three are built from it.
    ScratchFolder folder{"session-window"};
    const QStringList clips = clipCopies(folder, {"a.avi", "b.avi", "c.avi", "t1.avi", "t2.avi"});
    const std::string task = folder.file("task.tsk");
    const std::string sessionFile = folder.file("task.session");
};

TEST_F(SessionWindowTest, SettingsFromTheDialogAreSavedBesideTheTaskAndOpenWithIt) {
    makeTask();
    ASSERT_TRUE(saveAs(task));
    ASSERT_FALSE(window->isModified());
    // A save with plain settings writes no session file at all.
    EXPECT_FALSE(std::filesystem::exists(sessionFile)) << "a task without settings has no file";

    {
        ModalScript script;
        script.then("session", isSessionDialog, [&](QWidget* dialog) {
            // The fake chooser hands back t2 then t1, so the list starts in the reverse of the
            // expected order.
            chooser.videos.push_back(QStringList{clips[4], clips[3]});
            click(dialog, tn::addTrainingButton);
            // t2, t1 added; t1 selected and moved up: t1, t2.
            click(dialog, tn::trainingUpButton);
            // After one move up t1 sits in row 0, where moving up is no longer possible.
            EXPECT_FALSE(child<QPushButton>(dialog, tn::trainingUpButton)->isEnabled());
            child<QCheckBox>(dialog, tn::greyBox)->setChecked(true);
            child<QSpinBox>(dialog, tn::greyPercentSpin)->setValue(40);
            child<QDoubleSpinBox>(dialog, tn::greyIntervalSpin)->setValue(2);
            child<QCheckBox>(dialog, tn::breakBox)->setChecked(true);
            child<QDoubleSpinBox>(dialog, tn::breakAfterSpin)->setValue(1);
            child<QDoubleSpinBox>(dialog, tn::breakLengthSpin)->setValue(2);
            child<QDoubleSpinBox>(dialog, tn::breakMinimumSpin)->setValue(0.5);
            child<QDoubleSpinBox>(dialog, tn::sessionLimitSpin)->setValue(20);
            finish(dialog, QDialogButtonBox::Ok);
        });
        // The script answers the modal dialog while click() is still blocked in its loop; done()
        // confirms that the scripted step really ran.
        find<QPushButton>(tn::sessionButton)->click();
        EXPECT_TRUE(script.done());
    }
    // Fields not set here keep their defaults, so the comparison also checks that the dialog
    // changed nothing else.
    SessionSettings expected;
    expected.training = {clips[3].toStdString(), clips[4].toStdString()};
    expected.greyPercent = 40;
    expected.greyIntervalSeconds = 2;
    expected.breakAfterMinutes = 1;
    expected.breakLengthMinutes = 2;
    expected.breakMinimumMinutes = 0.5;
    expected.sessionLimitMinutes = 20;
    EXPECT_EQ(window->sessionSettings(), expected);
    EXPECT_TRUE(window->isModified()) << "a change of the settings is an edit";
    EXPECT_TRUE(window->windowTitle().endsWith(QLatin1Char('*')));

    // Saving again now writes the settings file, read back through the same helper the window
    // uses.
    ASSERT_TRUE(saveAs(task));
    EXPECT_EQ(*readSessionFor(task), expected);

    // A fresh window opens the settings with the task; the dialog shows
    // them, and Cancel changes nothing.
    makeWindow();
    ASSERT_TRUE(open(task));
    EXPECT_EQ(window->sessionSettings(), expected);
    {
        ModalScript script;
        script.then("session", isSessionDialog, [&](QWidget* dialog) {
            EXPECT_EQ(trainingShown(dialog), (QStringList{clips[3], clips[4]}));
            EXPECT_EQ(child<QSpinBox>(dialog, tn::greyPercentSpin)->value(), 40);
            EXPECT_TRUE(child<QCheckBox>(dialog, tn::breakBox)->isChecked());
            // Removing a training video and unchecking grey before Cancel shows that none of these
            // edits reach the window.
            child<QListWidget>(dialog, tn::trainingList)->setCurrentRow(0);
            click(dialog, tn::removeTrainingButton);
            child<QCheckBox>(dialog, tn::greyBox)->setChecked(false);
            finish(dialog, QDialogButtonBox::Cancel);
        });
        window->editSession();
    }
    EXPECT_EQ(window->sessionSettings(), expected);
    EXPECT_FALSE(window->isModified());

    // OK without a change is no edit either; settings set back to plain
    // remove the file at the next save.
    {
        ModalScript script;
        script.then("session", isSessionDialog,
                    [&](QWidget* dialog) { finish(dialog, QDialogButtonBox::Ok); });
        // OK with nothing changed must leave the window unmodified.
        window->editSession();
    }
    EXPECT_FALSE(window->isModified());
    {
        ModalScript script;
        script.then("session (menu)", isSessionDialog, [&](QWidget* dialog) {
            auto* list = child<QListWidget>(dialog, tn::trainingList);
            // Row 0 is removed repeatedly until the list is empty, whatever it held.
            while (list->count() > 0) {
                list->setCurrentRow(0);
                click(dialog, tn::removeTrainingButton);
            }
            child<QCheckBox>(dialog, tn::greyBox)->setChecked(false);
            // The interval, minimum, length and limit are set with grey and break unchecked, yet
            // the result below must still count as plain.
            child<QDoubleSpinBox>(dialog, tn::greyIntervalSpin)->setValue(0);
            child<QCheckBox>(dialog, tn::breakBox)->setChecked(false);
            child<QDoubleSpinBox>(dialog, tn::breakMinimumSpin)->setValue(1);
            child<QDoubleSpinBox>(dialog, tn::breakLengthSpin)->setValue(5);
            child<QDoubleSpinBox>(dialog, tn::sessionLimitSpin)->setValue(30);
            finish(dialog, QDialogButtonBox::Ok);
        });
        // The menu action is a second way in and must open the same dialog.
        window->findChild<QAction*>(QString::fromLatin1(tn::sessionAction))->trigger();
    }
    EXPECT_TRUE(window->sessionSettings().isPlain());
    EXPECT_TRUE(window->isModified());
    ASSERT_TRUE(saveAs(task));
    // Plain settings saved over a task that had a session file delete that file.
    EXPECT_FALSE(std::filesystem::exists(sessionFile));
}

TEST_F(SessionWindowTest, ABadSessionFileIsNamedAndKeptUntilTheSettingsChange) {
    makeTask();
    ASSERT_TRUE(saveAs(task));
    const std::string bad = "grey = 50\n\nbreak aftr = 2\n";
    std::ofstream(sessionFile, std::ios::binary) << bad;

    makeWindow();
    // Messages from building the window are cleared, so that only those from opening are counted.
    messages.clear();
    ASSERT_TRUE(open(task)) << "the task opens all the same";
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].endsWith(QString::fromStdString(
        "The session file " + sessionFile + ", line 3: unknown key \"break aftr\"")))
        << messages.texts()[0].toStdString();
    // The grey line before the bad key is not applied either: the whole file is ignored.
    EXPECT_TRUE(window->sessionSettings().isPlain());
    EXPECT_EQ(window->task().videoCount(), 3);

    // Saved unchanged: the file stays as the organiser left it.
    find<QLineEdit>(tn::taskNameEdit)->setText(QStringLiteral("lab2"));
    ASSERT_TRUE(saveAs(task));
    // The unreadable file survives the save byte for byte.
    EXPECT_EQ(testing::readFile(sessionFile), bad);

    {
        ModalScript script;
        script.then("session", isSessionDialog, [&](QWidget* dialog) {
            child<QCheckBox>(dialog, tn::greyBox)->setChecked(true);
            child<QSpinBox>(dialog, tn::greyPercentSpin)->setValue(50);
            finish(dialog, QDialogButtonBox::Ok);
        });
        window->editSession();
    }
    ASSERT_TRUE(saveAs(task));
    // Once the settings have changed, the save replaces the bad file with the new settings, here
    // grey at 50 and nothing else.
    SessionSettings grey;
    grey.greyPercent = 50;
    EXPECT_EQ(*readSessionFor(task), grey);
}

TEST_F(SessionWindowTest, TheExpectedLengthStandsBesideTheTestCount) {
    // With no task built yet the label is empty.
    EXPECT_EQ(lengthLabel()->text(), QString()) << "no tests yet";
    makeTask();
    // 2 tests of a pair side by side: under a minute.
    EXPECT_EQ(lengthLabel()->text(), QStringLiteral("Session: about 1 min"));
    EXPECT_FALSE(lengthLabel()->toolTip().contains(QStringLiteral("longer than")));
    // The normal text colour is kept, so the warning colour can be told apart from it later.
    const QColor normal = lengthLabel()->palette().color(QPalette::WindowText);

    // A limit below the length: the text warns in another colour and the
    // tooltip says why.
    ASSERT_TRUE(saveAs(task));
    SessionSettings tight;
    tight.sessionLimitMinutes = 0.05;  // 3 s
    // The tight limit is written straight to the session file, and the task is reopened so that
    // the window reads it on open.
    ASSERT_TRUE(writeSessionFor(task, tight));
    makeWindow();
    ASSERT_TRUE(open(task));
    EXPECT_TRUE(lengthLabel()->toolTip().contains(QStringLiteral("longer than its limit")))
        << lengthLabel()->toolTip().toStdString();
    EXPECT_NE(lengthLabel()->palette().color(QPalette::WindowText), normal);

    // A video whose length is unknown: the estimate is a lower bound.
    add(testing::missingVideos(1));
    // One video of unknown length turns "about" into "at least", and the tooltip counts how many
    // lengths are unknown.
    EXPECT_EQ(lengthLabel()->text(), QStringLiteral("Session: at least 1 min"));
    EXPECT_TRUE(lengthLabel()->toolTip().contains(QStringLiteral("1 video(s) is unknown")));
}

}  // namespace
}  // namespace quovis
