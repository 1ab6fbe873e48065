// The editor window: its start-up state, the enabling of steps 2 to 4 per
// method, coverage and number of files, the number-of-tests slider, the
// method and option rules, shortcuts (also on disabled buttons, and text
// fields keeping their editing keys), the file list with its messages,
// reference colour and properties panel, the two marks, quitting, and drag
// and drop.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QUrl>

#include "common/MethodFacts.h"
#include "common/TaskFile.h"
#include "desktop/QtText.h"
#include "taskmanager/app/FrameCounter.h"
#include "taskmanager/app/TaskFileList.h"
#include "tests/taskmanager/app/WindowTestSupport.h"

namespace quovis {
namespace {

namespace tn = taskManagerNames;
using testing::clipCopies;
using testing::missingVideos;
using testing::ScratchFolder;

// Fixture helpers that drive the window through widgets it finds by object name, so each test
// takes the same path as the organiser's clicks and keys.
class TaskManagerWindowTest : public testing::EditorWindowTest {
protected:
    // Picks the radio button for the coverage. QAbstractButton::click does nothing on a disabled
    // button, so the assertion makes a coverage that is not offered fail loudly instead of leaving
    // the earlier coverage in place.
    void chooseCoverage(TaskCoverage coverage) {
        auto* button = find<QRadioButton>(
            coverage == TaskCoverage::AllPairs ? tn::allPairsButton : tn::referenceToAllButton);
        // A fatal assertion inside a void helper returns only from the helper, and the calling
        // test keeps running after the failure is recorded.
        ASSERT_TRUE(button->isEnabled());
        button->click();
    }
    // A click on the entry, as the organiser selects it.
    void clickRow(int row) {
        // The click lands at the centre of the item's rectangle on the viewport. Selection
        // therefore runs through the view's own mouse handling and signals, as a real click would,
        // and does not set the row directly.
        auto* list = find<TaskFileList>(tn::fileList);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    // Text of the label with that object name.
    QString label(const char* name) { return find<QLabel>(name)->text(); }
    // Looked up as QWidget so that buttons, labels, sliders and boxes can all be checked with one
    // helper.
    bool enabled(const char* name) { return find<QWidget>(name)->isEnabled(); }
    // Texts of the list entries in display order, top first.
    QStringList listed() {
        QStringList out;
        auto* list = find<TaskFileList>(tn::fileList);
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
};

// With no files, only step 1, the task name and the save button accept input; the method box and
// the coverage already hold their defaults.
TEST_F(TaskManagerWindowTest, StartsWithDsisAndEverythingPastStepOneDisabled) {
    EXPECT_EQ(window->windowTitle(), "KEV Quovis tool 1.0 - task manager");
    EXPECT_EQ(window->objectName(), tn::window);
    EXPECT_FALSE(window->windowIcon().isNull());
    // A nonzero width means the banner label was given an image.
    EXPECT_NE(find<QLabel>(tn::banner)->pixmap().width(), 0);

    // The expected order is the order of the box's entries, not an alphabetical one.
    auto* methods = find<QComboBox>(tn::methodBox);
    QStringList order;
    for (int i = 0; i < methods->count(); ++i) order << methods->itemText(i);
    EXPECT_EQ(order, QStringList({"DSIS", "DSCQS I", "DSCQS II", "SCACJ", "SAMVIQ", "KEVCQE", "ACR",
                                  "ACR-HR"}));
    EXPECT_EQ(methods->currentText(), "DSIS");
    EXPECT_EQ(window->task().method, TaskMethod::Dsis);
    // The coverage is ReferenceToAll from the start, even though both coverage buttons are
    // disabled until there are enough files.
    EXPECT_EQ(window->task().coverage, TaskCoverage::ReferenceToAll);
    EXPECT_EQ(label(tn::methodDescription),
              "Double Stimulus Impairment Scale\n(DSIS, from ITU-R).\nVideos are shown "
              "consequently in pairs: first video is the reference (expert is informed about "
              "it), second video is an impaired.");
    EXPECT_TRUE(find<QRadioButton>(tn::referenceToAllButton)->isChecked());
    EXPECT_FALSE(find<QRadioButton>(tn::allPairsButton)->isChecked());
    EXPECT_TRUE(find<QCheckBox>(tn::averageFramerateBox)->isChecked());
    EXPECT_TRUE(find<QCheckBox>(tn::enablePauseBox)->isChecked());
    EXPECT_TRUE(find<QCheckBox>(tn::enableRewindBox)->isChecked());
    EXPECT_FALSE(find<QCheckBox>(tn::swapFramesBox)->isChecked());
    // The slider label starts at "0" with no files.
    EXPECT_EQ(label(tn::testCountLabel), "0");
    EXPECT_EQ(find<QLineEdit>(tn::taskNameEdit)->maxLength(), 40);

    // The `<< name` tail prints the object name beside a failure, so a broken entry in the loop
    // can be found.
    for (const char* name :
         {tn::testCountSlider, tn::testCountLabel, tn::averageFramerateBox, tn::enablePauseBox,
          tn::enableRewindBox, tn::swapFramesBox, tn::methodBox, tn::allPairsButton,
          tn::referenceToAllButton, tn::repetitionsLabel, tn::repetitionsEdit,
          tn::setReferenceButton, tn::countResultsButton})
        EXPECT_FALSE(enabled(name)) << name;
    // Removing and saving stay enabled with an empty list; what they do then is covered by the
    // tests further down.
    for (const char* name : {tn::taskNameEdit, tn::fileList, tn::addFileButton,
                             tn::removeFileButton, tn::saveTaskButton})
        EXPECT_TRUE(enabled(name)) << name;
}

// Each visible text, tooltip, menu title and shortcut is compared exactly, so a change of wording
// or punctuation fails here.
TEST_F(TaskManagerWindowTest, ControlsMenusAndTooltipsCarryTheirTexts) {
    struct Named {
        const char* name;
        const char* text;
    };
    for (const Named& b : {Named{tn::addFileButton, "Add file"},
                           {tn::removeFileButton, "Remove file"},
                           {tn::setReferenceButton, "Set task reference"},
                           {tn::countResultsButton, "Count results"},
                           {tn::saveTaskButton, "Save task"},
                           {tn::averageFramerateBox, "average framerate"},
                           {tn::enableRewindBox, "enable rewind"},
                           {tn::enablePauseBox, "enable pause"},
                           {tn::swapFramesBox, "swap frames"},
                           {tn::allPairsButton, "all possible pairs"},
                           {tn::referenceToAllButton, "task reference to all sequences"}})
        EXPECT_EQ(find<QAbstractButton>(b.name)->text(), b.text) << b.name;
    for (const Named& g : {Named{tn::filesStep, "Step 1: Choose files for task"},
                           {tn::testCountGroup, "Amount of tests"},
                           {tn::methodStep, "Step 2: Choose type of task"},
                           {tn::optionsStep, "Step 3: Set additional options"},
                           {tn::coverageGroup, "Step 4: Choose task coverage"},
                           {tn::propertiesGroup, "File properties"},
                           {tn::saveStep, "Step 5: Save task"}})
        EXPECT_EQ(find<QGroupBox>(g.name)->title(), g.text) << g.name;
    EXPECT_EQ(label(tn::repetitionsLabel), "repetitions:");

    const QString coverageTip = QString::fromUtf8(
        "Choose \u2018all possible pairs\u2019 if you want to have overall comparison of all "
        "sequences in a task.\nIf you want to compare one sequence to all others, choose "
        "\u2018task target to all other films\u2019.");
    for (const Named& t :
         {Named{tn::averageFramerateBox,
                "If checked, two sequences with different framerate will be played with averaged "
                "framerate.\nOtherwise, each will be played with its own framerate."},
          {tn::enableRewindBox,
           "You can allow user to rewind video by checking this checkbox.\nOtherwise, 'rewind' "
           "button will be disabled."},
          {tn::enablePauseBox,
           "You can allow user to pause video by checking this checkbox.\nOtherwise, 'pause' "
           "button will be disabled."},
          {tn::swapFramesBox,
           "If checked, left and right sequences will exchange their places during playback.\n"
           "You should enter numbers of frames on which it should happen when you save the "
           "task."},
          {tn::addFileButton, "Add .avi or .avs files to task [Ctrl+A]"},
          {tn::removeFileButton, "Remove file from task [Ctrl+R]"},
          {tn::setReferenceButton, "Set selected file as a task reference [Ctrl+T]"},
          {tn::countResultsButton,
           "Count task results (task must be saved before results can be counted) [Ctrl+C]"}})
        EXPECT_EQ(find<QWidget>(t.name)->toolTip(), t.text) << t.name;
    // Both coverage buttons carry the same tooltip.
    EXPECT_EQ(find<QWidget>(tn::allPairsButton)->toolTip(), coverageTip);
    EXPECT_EQ(find<QWidget>(tn::referenceToAllButton)->toolTip(), coverageTip);

    // Menu entries show their shortcut after a tab in the text, while the shortcut itself is set
    // separately. Actions with an empty text carry shortcuts only.
    struct Item {
        const char* name;
        const char* text;
        QList<QKeySequence> keys;
    };
    const Item items[] = {
        {tn::openTaskAction, "Open Task\tCtrl-O", {QKeySequence("Ctrl+O")}},
        {tn::saveTaskAction, "Save Task\tCtrl-S", {QKeySequence("Ctrl+S")}},
        {tn::exitAction, "Exit", {}},
        {tn::helpContentsAction, "Help Contents\tF1", {QKeySequence("F1")}},
        {tn::aboutAction, "About\tF2", {QKeySequence("F2")}},
        {tn::methodsInfoAction, "Online methods info", {}},
        {tn::homepageAction, "KEV Quovis homepage", {}},
        {tn::feedbackAction, "Send feedback", {}},
        {tn::addFileAction, "", {QKeySequence("Ctrl+A")}},
        {tn::removeFileAction, "", {QKeySequence("Del"), QKeySequence("Ctrl+R")}},
        {tn::setReferenceAction, "", {QKeySequence("Ctrl+T")}},
        {tn::countResultsAction, "", {QKeySequence("Ctrl+C")}},
    };
    for (const Item& item : items) {
        auto* action = find<QAction>(item.name);
        if (!action) continue;
        EXPECT_EQ(action->text(), item.text) << item.name;
        EXPECT_EQ(action->shortcuts(), item.keys) << item.name;
    }
    // The ampersand in "&File" marks the mnemonic letter, so the menu opens with Alt+F.
    EXPECT_EQ(find<QMenu>(tn::fileMenu)->title(), "&File");
    EXPECT_EQ(find<QMenu>(tn::helpMenu)->title(), "Help");
}

// What steps 2 to 4 offer for each method and coverage.
TEST_F(TaskManagerWindowTest, EnablingFollowsMethodCoverageAndNumberOfFiles) {
    // One row per window state. The bool columns name the widgets expected to be enabled once the
    // files are added, the method is chosen and, if given, the coverage is clicked.
    struct Case {
        int files;
        const char* method;
        std::optional<TaskCoverage> coverage;  // clicked after the method, when given
        bool slider, averageFramerate, rewindAndPause, methodBox, coverageButtons, repetitions,
            swapFrames, setReference, rating;
    };
    const auto pairs = TaskCoverage::AllPairs;
    const auto reference = TaskCoverage::ReferenceToAll;
    // Two files are the least for anything past step 1. With DSIS, only the slider, rewind and
    // pause, the method box and Set reference come on. SCACJ keeps Set reference under its default
    // reference coverage and loses it after "all possible pairs" is clicked.
    const Case cases[] = {
        {0, "DSIS", {}, false, false, false, false, false, false, false, false, false},
        {1, "DSIS", {}, false, false, false, false, false, false, false, false, false},
        {2, "DSIS", {}, true, false, true, true, false, false, false, true, false},
        {2, "DSCQS I", {}, true, false, true, true, false, true, false, true, false},
        {2, "DSCQS II", {}, true, false, true, true, false, true, false, true, false},
        {2, "SAMVIQ", {}, false, false, true, true, false, false, false, true, false},
        {2, "SCACJ", {}, true, true, true, true, true, false, false, true, false},
        {2, "SCACJ", pairs, true, true, true, true, true, false, false, false, false},
        {2, "KEVCQE", reference, true, true, true, true, true, false, true, true, false},
        {2, "KEVCQE", pairs, true, true, true, true, true, false, true, false, false},
        // The rating methods: nothing to choose but their own settings.
        {1, "ACR", {}, false, false, false, false, false, false, false, false, false},
        {2, "ACR", {}, false, false, true, true, false, false, false, false, true},
        {3, "ACR-HR", {}, false, false, true, true, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.files << " files, " << c.method);
        // Each case starts from a new window, so no choice from an earlier row carries over.
        makeWindow();
        // missingVideos gives numbered paths under /nowhere that do not exist. The window lists
        // them anyway, which shows that enabling depends on the count of entries and not on
        // readable files.
        if (c.files > 0) add(missingVideos(c.files));
        chooseMethod(c.method);
        if (c.coverage) chooseCoverage(*c.coverage);
        EXPECT_EQ(enabled(tn::testCountSlider), c.slider);
        // The count label is enabled and disabled together with its slider.
        EXPECT_EQ(enabled(tn::testCountLabel), c.slider);
        EXPECT_EQ(enabled(tn::averageFramerateBox), c.averageFramerate);
        EXPECT_EQ(enabled(tn::enableRewindBox), c.rewindAndPause);
        EXPECT_EQ(enabled(tn::enablePauseBox), c.rewindAndPause);
        EXPECT_EQ(enabled(tn::methodBox), c.methodBox);
        EXPECT_EQ(enabled(tn::allPairsButton), c.coverageButtons);
        EXPECT_EQ(enabled(tn::referenceToAllButton), c.coverageButtons);
        EXPECT_EQ(enabled(tn::repetitionsLabel), c.repetitions);
        EXPECT_EQ(enabled(tn::repetitionsEdit), c.repetitions);
        EXPECT_EQ(enabled(tn::swapFramesBox), c.swapFrames);
        EXPECT_EQ(enabled(tn::setReferenceButton), c.setReference);
        EXPECT_EQ(enabled(tn::ratingButton), c.rating);
        // The menu action for rating follows the rating button.
        EXPECT_EQ(find<QAction>(tn::ratingAction)->isEnabled(), c.rating);
    }
}

// In these rows the minimum is the number of comparisons and the maximum is ten more. Five files
// in all pairs give 5×4/2 = 10, so 10..20. Five files against a reference give 4, so 4..14. Two
// files give 1..11, and four files in pairs give 6..16.
TEST_F(TaskManagerWindowTest, TestCountSliderRanges) {
    struct Case {
        int files;
        const char* method;
        TaskCoverage coverage;
        int minimum, maximum;
    };
    const Case cases[] = {
        {5, "KEVCQE", TaskCoverage::AllPairs, 10, 20},
        {5, "KEVCQE", TaskCoverage::ReferenceToAll, 4, 14},
        {2, "KEVCQE", TaskCoverage::AllPairs, 1, 11},
        {4, "SCACJ", TaskCoverage::AllPairs, 6, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.files << " files, " << c.method);
        makeWindow();
        add(missingVideos(c.files));
        chooseMethod(c.method);
        chooseCoverage(c.coverage);
        auto* slider = find<QSlider>(tn::testCountSlider);
        EXPECT_EQ(slider->minimum(), c.minimum);
        EXPECT_EQ(slider->maximum(), c.maximum);
        // The label shows the slider value both right after the range is set and after a move to
        // the maximum.
        EXPECT_EQ(label(tn::testCountLabel), QString::number(slider->value()));
        slider->setValue(c.maximum);
        EXPECT_EQ(label(tn::testCountLabel), QString::number(c.maximum));
    }
}

// SAMVIQ fixes the number of tests at the number of files: six files give a value of 6, and the
// slider cannot be moved.
TEST_F(TaskManagerWindowTest, SamviqTakesOneTestPerFileWithTheSliderDisabled) {
    add(missingVideos(6));
    chooseMethod("SAMVIQ");
    EXPECT_FALSE(enabled(tn::testCountSlider));
    EXPECT_EQ(find<QSlider>(tn::testCountSlider)->value(), 6);
    EXPECT_EQ(label(tn::testCountLabel), "6");
}

// 20 is the top of the five-file range. Once the range shrinks, the value is clamped to the new
// maximum, and the label follows the clamped value rather than the old one.
TEST_F(TaskManagerWindowTest, SliderStaysInsideItsRangeWhenFilesGoAway) {
    add(missingVideos(5));
    chooseMethod("KEVCQE");
    chooseCoverage(TaskCoverage::AllPairs);
    auto* slider = find<QSlider>(tn::testCountSlider);
    slider->setValue(20);
    // No row is clicked before this call; it removes the entry the window selected itself, which
    // makes four files.
    window->removeSelectedFile();  // 4 files: 6 .. 16
    EXPECT_EQ(slider->value(), 16);
    EXPECT_EQ(label(tn::testCountLabel), "16");
}

// The method changes but the coverage chosen by default stays ReferenceToAll, and Set reference is
// enabled as long as it does.
TEST_F(TaskManagerWindowTest, KevcqeAfterDsisKeepsTheReferenceCoverage) {
    add(missingVideos(3));
    chooseMethod("KEVCQE");
    EXPECT_EQ(window->task().method, TaskMethod::Kevcqe);
    EXPECT_EQ(window->task().coverage, TaskCoverage::ReferenceToAll);
    EXPECT_TRUE(find<QRadioButton>(tn::referenceToAllButton)->isChecked());
    EXPECT_TRUE(enabled(tn::setReferenceButton));
    EXPECT_TRUE(label(tn::methodDescription).startsWith("Continuous quality evaluation (KEVCQE)."));

    // Under all pairs there is no reference to set, so the button goes off.
    chooseCoverage(TaskCoverage::AllPairs);
    EXPECT_EQ(window->task().coverage, TaskCoverage::AllPairs);
    EXPECT_FALSE(enabled(tn::setReferenceButton));
    // A method against a reference takes the reference coverage back.
    chooseMethod("DSCQS II");
    EXPECT_EQ(window->task().coverage, TaskCoverage::ReferenceToAll);
    EXPECT_TRUE(find<QRadioButton>(tn::referenceToAllButton)->isChecked());
}

// Unchecking average framerate disables swap frames and also unchecks it. Checking average
// framerate again enables swap frames but does not restore its earlier check.
TEST_F(TaskManagerWindowTest, AverageFramerateDecidesOverSwapFrames) {
    add(missingVideos(2));
    chooseMethod("KEVCQE");
    auto* average = find<QCheckBox>(tn::averageFramerateBox);
    auto* swap = find<QCheckBox>(tn::swapFramesBox);
    swap->click();
    ASSERT_TRUE(swap->isChecked());

    // The first click unchecks average framerate, which starts out checked.
    average->click();
    EXPECT_FALSE(average->isChecked());
    EXPECT_FALSE(swap->isEnabled());
    EXPECT_FALSE(swap->isChecked());

    average->click();
    EXPECT_TRUE(swap->isEnabled());
    EXPECT_FALSE(swap->isChecked());

    // A method against a reference checks the average framerate again.
    average->click();
    chooseMethod("DSIS");
    EXPECT_TRUE(average->isChecked());
}

// Under all pairs, Set reference and Count results are disabled, yet their keys still act. This
// shows the shortcuts belong to window actions and not to the buttons.
TEST_F(TaskManagerWindowTest, ShortcutsOfButtonsWorkWhileTheButtonIsDisabled) {
    add(missingVideos(2));
    chooseMethod("KEVCQE");
    chooseCoverage(TaskCoverage::AllPairs);
    ASSERT_FALSE(enabled(tn::setReferenceButton));
    ASSERT_FALSE(enabled(tn::countResultsButton));
    auto* list = find<TaskFileList>(tn::fileList);
    clickRow(1);
    list->setFocus();
    // Calls made while adding files are cleared so that only the dialogs opened by keys are
    // counted below.
    chooser.calls.clear();

    // Row 1 was clicked before, so Ctrl+T makes it the reference and row 0 stays an ordinary
    // entry.
    QTest::keyClick(list, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(window->task().isReferenceAt(1));
    EXPECT_FALSE(window->task().isReferenceAt(0));

    find<QLineEdit>(tn::taskNameEdit)->setText("study1");
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    // Nothing saved yet: the task name stands in for the task file.
    EXPECT_EQ(counted, std::vector<std::string>{"study1"});

    // Ctrl+A opens the video chooser. With nothing chosen, the list keeps its two files for the
    // Delete and Ctrl+R steps that follow.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(chooser.calls.size(), 1u);
    EXPECT_EQ(chooser.calls[0].dialog, "videos");

    // Delete and Ctrl+R each remove one entry: two files become one, then none.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(window->task().videoCount(), 1);
    QTest::keyClick(list, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(window->task().videoCount(), 0);

    // The task is modified, so Ctrl+O first asks about unsaved changes. The queued Discard answers
    // that question, and only then does the open dialog come up.
    messages.answers = {QMessageBox::Discard};
    QTest::keyClick(list, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(chooser.calls.size(), 2u);
    EXPECT_EQ(chooser.calls[1].dialog, "open");
    messages.clear();
    // The question had the focus; the keys reach the window once it is back.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // An empty task cannot be saved, so Ctrl+S ends in the message and writes no file.
    QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messages.texts(), QStringList{"Not enough files for task!"});
}

// Delete, Ctrl+A and Ctrl+C edit the text of a field that has the focus;
// the other shortcuts still reach the window.
TEST_F(TaskManagerWindowTest, TextFieldsKeepTheirEditingKeys) {
    add(missingVideos(3));
    chooseMethod("DSCQS I");
    chooser.calls.clear();
    for (const char* name : {tn::taskNameEdit, tn::repetitionsEdit}) {
        SCOPED_TRACE(name);
        auto* edit = find<QLineEdit>(name);
        edit->setFocus();
        // Focus is given through the event loop, so the test waits for it before sending keys.
        ASSERT_TRUE(testing::waitFor([&] { return edit->hasFocus(); }));
        edit->clear();
        // Typing "123", going Home and pressing Delete removes the first character and leaves
        // "23". This shows the field handled Delete and the window's remove action did not.
        QTest::keyClicks(edit, "123");
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Delete);
        EXPECT_EQ(edit->text(), "23");
        // In the field, Ctrl+A selects the whole text and Ctrl+C copies it to the clipboard,
        // instead of adding files and counting results.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(edit->selectedText(), "23");
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), "23");
    }
    // Still three files, no chooser dialog and no count: none of the three editing keys reached
    // the window actions.
    EXPECT_EQ(window->task().videoCount(), 3);
    EXPECT_TRUE(chooser.calls.empty());
    EXPECT_TRUE(counted.empty());

    auto* nameEdit = find<QLineEdit>(tn::taskNameEdit);
    // Ctrl+R is not an editing key, so it removes a file even from inside the text field: three
    // become two.
    QTest::keyClick(nameEdit, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(window->task().videoCount(), 2);
}

// The extension check is case-sensitive: ".AVI" is refused while ".avs" passes.
TEST_F(TaskManagerWindowTest, VideoPathsAreRecognisedByTheirLowerCaseExtension) {
    add({"/films/clip.AVI"});
    EXPECT_EQ(messages.texts(), QStringList{"File \"/films/clip.AVI\" is not .avi! File skipped."});
    EXPECT_EQ(window->task().videoCount(), 0);
    // A refused file leaves the task and its title unmarked.
    EXPECT_EQ(window->windowTitle(), "KEV Quovis tool 1.0 - task manager");

    messages.clear();
    add({"/films/clip.avs"});
    EXPECT_TRUE(messages.seen.empty());
    EXPECT_EQ(listed(), QStringList{"/films/clip.avs"});
    // An added file marks the task, and the title shows a trailing asterisk.
    EXPECT_EQ(window->windowTitle(), "KEV Quovis tool 1.0 - task manager*");
    // The remembered folder is the folder of the last file added, with a trailing slash.
    EXPECT_EQ(window->rememberedPaths().lastVideoFolder({}), "/films/");

    // Among several, the wrong one is skipped and the others are added.
    messages.clear();
    // The bad file is named in its own message and the two good ones are appended in their given
    // order. The remembered folder moves to /other/.
    add({"/other/a.avi", "/other/b.mp4", "/other/c.avi"});
    EXPECT_EQ(messages.texts(), QStringList{"File \"/other/b.mp4\" is not .avi! File skipped."});
    EXPECT_EQ(listed(), QStringList({"/films/clip.avs", "/other/a.avi", "/other/c.avi"}));
    EXPECT_EQ(window->rememberedPaths().lastVideoFolder({}), "/other/");
}

// Of 25 paths, the first 20 are kept in their given order, so the last entry is clip20. One
// message with its own caption reports the refusal.
TEST_F(TaskManagerWindowTest, TwentyFilesAtMost) {
    add(missingVideos(25));
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0].text, "Too many files for task, not more than 20 are allowed!");
    EXPECT_EQ(messages.seen[0].caption, "RUX - Failed to add all files");
    EXPECT_EQ(window->task().videoCount(), 20);
    EXPECT_EQ(listed().back(), "/nowhere/clip20.avi");

    // One more file alone is refused without a word, as a file already listed is.
    messages.clear();
    // At the limit, a new path and a path already listed are both refused, and no message is shown
    // for either.
    add({"/elsewhere/extra.avi"});
    add({"/nowhere/clip01.avi"});
    EXPECT_TRUE(messages.seen.empty());
    EXPECT_EQ(window->task().videoCount(), 20);
}

TEST_F(TaskManagerWindowTest, AFileAlreadyListedIsSkippedAndTheRestAdded) {
    add({"/films/a.avi"});
    // Inside a batch, the path already listed is reported and skipped. b and c are still appended
    // after the existing a.
    add({"/films/b.avi", "/films/a.avi", "/films/c.avi"});
    EXPECT_EQ(messages.texts(),
              QStringList{"File \"/films/a.avi\" is already in the task! File skipped."});
    EXPECT_EQ(listed(), QStringList({"/films/a.avi", "/films/b.avi", "/films/c.avi"}));
}

TEST_F(TaskManagerWindowTest, PathsATaskFileCannotHoldAreRefused) {
    // The long path is 7 + 320 + 4 = 331 ASCII characters, so 331 bytes, which is over the 319 the
    // message names.
    const QString tooLong = "/films/" + QString(320, 'x') + ".avi";
    struct Case {
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {"/films/a,b.avi", "the path contains a comma"},
        {"/films/two\nlines.avi", "the path contains a line break"},
        {tooLong, "the path is longer than 319 bytes"},
    };
    for (const Case& c : cases) {
        messages.clear();
        add({c.path});
        // The message puts the path in quotes, then the reason, then "File skipped."
        EXPECT_EQ(messages.texts(),
                  QStringList{"File \"" + c.path + "\" can't be used in a task: " + c.reason +
                              ". File skipped."});
    }
    // Only the bad middle path is left out, and the other two keep their order.
    add({"/films/good.avi", "/films/a,b.avi", "/films/fine.avi"});
    EXPECT_EQ(listed(), QStringList({"/films/good.avi", "/films/fine.avi"}));
}

// After a removal the selection moves to the entry now at the same row, or to the new last row
// when the last one went. The slider label drops to "0" once the list is empty.
TEST_F(TaskManagerWindowTest, RemovingSelectsTheEntryThatTookItsPlace) {
    add(missingVideos(3));
    auto* list = find<TaskFileList>(tn::fileList);
    // Removing row 2, the last of three, leaves two entries, and the selection moves up to the new
    // last row, 1.
    clickRow(2);
    window->removeSelectedFile();
    EXPECT_EQ(listed(), QStringList({"/nowhere/clip01.avi", "/nowhere/clip02.avi"}));
    EXPECT_EQ(list->selectedRow(), 1);
    // Removing row 0 moves clip02 up to row 0, and it takes the selection there.
    clickRow(0);
    window->removeSelectedFile();
    EXPECT_EQ(listed(), QStringList{"/nowhere/clip02.avi"});
    EXPECT_EQ(list->selectedRow(), 0);
    window->removeSelectedFile();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(label(tn::testCountLabel), "0");
    EXPECT_TRUE(messages.seen.empty());

    // Nothing to remove says nothing; nothing to make the reference asks for a file.
    window->removeSelectedFile();
    EXPECT_TRUE(messages.seen.empty());
    window->setSelectedAsReference();
    EXPECT_EQ(messages.texts(), QStringList{"Select filename first!"});

    messages.clear();
    add(missingVideos(2));
    // Clearing the selection with entries present makes both removal and Set reference report it,
    // and nothing is removed.
    list->selectRow(-1);
    window->removeSelectedFile();
    window->setSelectedAsReference();
    EXPECT_EQ(messages.texts(), QStringList({"Select filename first!", "Select filename first!"}));
    EXPECT_EQ(window->task().videoCount(), 2);
}

// The reference is drawn in its colour only while the task uses a reference.
TEST_F(TaskManagerWindowTest, ReferenceColourFollowsMethodAndCoverage) {
    struct Case {
        const char* method;
        std::optional<TaskCoverage> coverage;
        bool drawn;
    };
    const Case cases[] = {
        {"DSIS", {}, true},
        {"SAMVIQ", {}, true},
        {"KEVCQE", TaskCoverage::ReferenceToAll, true},
        {"KEVCQE", TaskCoverage::AllPairs, false},
        {"SCACJ", TaskCoverage::AllPairs, false},
    };
    // Some pixel of the entry is reddish: the text's colour over white.
    const auto reddish = [this](int row) {
        auto* list = find<TaskFileList>(tn::fileList);
        const QImage image =
            list->viewport()->grab(list->visualItemRect(list->item(row))).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() - c.green() > 40 && c.red() - c.blue() > 30) return true;
            }
        }
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        makeWindow();
        // Waiting for the window to be shown makes the grabs below render the list.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        add(missingVideos(3));
        clickRow(1);
        // The reference is set before the method, so this checks how the colour follows a later
        // change of method or coverage.
        window->setSelectedAsReference();
        chooseMethod(c.method);
        if (c.coverage) chooseCoverage(*c.coverage);
        auto* list = find<TaskFileList>(tn::fileList);
        // The reference stays in the task in every row (checked below); only its drawing depends
        // on whether the task uses a reference.
        EXPECT_EQ(list->drawnAsReference(1), c.drawn);
        EXPECT_FALSE(list->drawnAsReference(0));
        EXPECT_TRUE(window->task().isReferenceAt(1));
        EXPECT_EQ(reddish(1), c.drawn);
        EXPECT_FALSE(reddish(0));
    }
}

// The selected entry is filled, not only framed, so that it shows at a
// glance; the others keep the window colour.
TEST_F(TaskManagerWindowTest, TheSelectedEntryIsHighlighted) {
    // The grab needs the window on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    add(missingVideos(3));
    clickRow(1);
    auto* list = find<TaskFileList>(tn::fileList);
    // The list's Base colour is the colour the window uses behind unselected entries.
    const QColor base = list->palette().color(QPalette::Base);
    // The share of an entry's inside (its frame left out) in the window colour.
    const auto plainShare = [&](int row) {
        // Shrinking the rectangle by 2 pixels on each side leaves the entry's frame out of the
        // count.
        const QRect rect = list->visualItemRect(list->item(row)).adjusted(2, 2, -2, -2);
        const QImage image = list->viewport()->grab(rect).toImage();
        int plain = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) plain += image.pixelColor(x, y) == base;
        return double(plain) / (image.width() * image.height());
    };
    // The selected entry keeps under 20% of the base colour, so it is filled. The others keep over
    // 60% of it, which leaves room for their text.
    EXPECT_LT(plainShare(1), 0.2);
    EXPECT_GT(plainShare(0), 0.6);
    EXPECT_GT(plainShare(2), 0.6);
}

// The panel shows the figures of the selected video, whether the organiser
// or the window selected it, and nothing when no video is selected: never
// the figures of a video no longer selected.
TEST_F(TaskManagerWindowTest, PropertiesPanelShowsTheSelectedVideoOrNothing) {
    ScratchFolder folder("properties");
    // clipCopies copies test clips into the scratch folder and returns their paths.
    const QStringList clips = clipCopies(folder, {"clip.avi"});
    // Figures in panel order: width, height, frames per second, fourcc and frame count.
    const QStringList clipFigures = {"96", "64", "25.000", "FMP4", "30"};
    // The figures the panel shows for an entry whose file cannot be opened.
    const QStringList unopened = {"0", "0", "-1.000", "none", "0"};
    const auto panel = [this] {
        QStringList shown;
        for (const char* name :
             {tn::widthValue, tn::heightValue, tn::fpsValue, tn::fourccValue, tn::framesValue})
            shown << label(name);
        return shown;
    };
    // A readable clip and a path that does not exist, so the panel shows both the read and the
    // unread figures.
    add({clips[0], "/nowhere/missing.avi"});
    EXPECT_EQ(panel(), clipFigures);  // the window selected the first entry

    clickRow(1);
    // Selecting the missing file replaces the clip's figures with the unopened ones instead of
    // keeping the clip's.
    EXPECT_EQ(panel(), unopened);
    clickRow(0);
    EXPECT_EQ(panel(), clipFigures);
    clickRow(1);
    window->removeSelectedFile();  // the clip takes the selection
    EXPECT_EQ(panel(), clipFigures);
    window->removeSelectedFile();
    // With no entry left, all five labels are empty strings.
    EXPECT_EQ(panel(), QStringList(5, QString()));
    EXPECT_TRUE(messages.seen.empty());
}

// A header that lies about the frame count: the panel shows what the file
// holds once the video has been decoded to its end, which happens off the
// window's thread; the window answers meanwhile.
TEST_F(TaskManagerWindowTest, PropertiesShowTheFramesAFileHoldsWhereItsHeaderLies) {
    ScratchFolder folder("frames");
    const QStringList whole = clipCopies(folder, {"whole.avi"});
    // Both copies say 30 frames in their header. The joined copy holds 60 frames and the cut one
    // holds 8, and the panel shows "count (header: 30)" for each.
    const QStringList joined = clipCopies(folder, {"joined.avi"}, testing::Clip::Mpeg4Joined);
    const QStringList cut = clipCopies(folder, {"cut.avi"}, testing::Clip::TruncatedHalf);
    add({whole[0], joined[0], cut[0]});
    clickRow(1);
    // The count arrives from another thread, so the test polls for it; the failure output prints
    // what the label showed last.
    EXPECT_TRUE(testing::waitFor([&] { return label(tn::framesValue) == "60 (header: 30)"; }))
        << label(tn::framesValue).toStdString();
    clickRow(2);
    EXPECT_TRUE(testing::waitFor([&] { return label(tn::framesValue) == "8 (header: 30)"; }))
        << label(tn::framesValue).toStdString();
    // A file whose header is right keeps its one figure; one counted before
    // shows its count at once.
    clickRow(0);
    // No wait here: a file whose header matches its content shows the single figure at once.
    EXPECT_EQ(label(tn::framesValue), QStringLiteral("30"));
    clickRow(1);
    // The joined copy was counted before, so its figure comes back without waiting.
    EXPECT_EQ(label(tn::framesValue), QStringLiteral("60 (header: 30)"));
    // The count of a video no longer selected never lands on another's panel:
    // the whole clip counted, the joined copy's count runs on after the
    // whole clip is selected again.
    auto* counter = window->findChild<FrameCounter*>(QStringLiteral("frameCounter"));
    ASSERT_NE(counter, nullptr);
    auto counted = [counter](const QString& path) {
        return counter->known(pathFromQString(path)).has_value();
    };
    // The whole clip must be counted first, so that selecting it later sets its final figure at
    // once.
    ASSERT_TRUE(testing::waitFor([&] { return counted(whole[0]); }));
    const QStringList late = clipCopies(folder, {"late.avi"}, testing::Clip::Mpeg4Joined);
    add({late[0]});
    // Selecting the late copy starts its count, and the whole clip is selected again before that
    // count ends.
    clickRow(3);
    clickRow(0);
    ASSERT_TRUE(testing::waitFor([&] { return counted(late[0]); }));
    // When the late count finishes, the panel still shows the whole clip's 30 and not the late
    // copy's figure.
    EXPECT_EQ(label(tn::framesValue), QStringLiteral("30"));
    clickRow(3);
    // The late copy then shows its stored figure as soon as it is selected.
    EXPECT_EQ(label(tn::framesValue), QStringLiteral("60 (header: 30)"));
}

// A change of the list marks the task and disables "Count results" until
// the next save or open; any other field a save writes marks the task only.
TEST_F(TaskManagerWindowTest, EveryFieldASaveWritesMarksTheTask) {
    const QString clean = "KEV Quovis tool 1.0 - task manager";
    const QString marked = clean + "*";
    ScratchFolder folder("marks");
    const QStringList clips = clipCopies(folder, {"a.avi", "b.avi", "c.avi"});
    // Adding files marks the task, and Count results stays off because the list has never been
    // saved.
    add(clips);
    EXPECT_EQ(window->windowTitle(), marked);
    EXPECT_FALSE(enabled(tn::countResultsButton));
    // A save needs a task name and a reference; the last test shows that a save without a name is
    // refused with "Enter name of task first!".
    find<QLineEdit>(tn::taskNameEdit)->setText("marks");
    window->setSelectedAsReference();

    struct Edit {
        const char* what;
        std::function<void()> prepare;  // before the save
        std::function<void()> change;   // after it
    };
    const auto nothing = [] {};
    // The edits run one after another on the same window, so each starts from the state the ones
    // before left: KEVCQE, then all pairs, then 4 tests, and so on.
    const Edit edits[] = {
        {"name", nothing, [&] { QTest::keyClicks(find<QLineEdit>(tn::taskNameEdit), "x"); }},
        {"method", nothing, [&] { chooseMethod("KEVCQE"); }},
        {"coverage", nothing, [&] { chooseCoverage(TaskCoverage::AllPairs); }},
        {"number of tests", nothing, [&] { find<QSlider>(tn::testCountSlider)->setValue(4); }},
        {"option", nothing, [&] { find<QCheckBox>(tn::enablePauseBox)->click(); }},
        {"repetitions",
         [&] {
             chooseMethod("DSCQS I");
             find<QLineEdit>(tn::repetitionsEdit)->setText("2");
         },
         [&] { QTest::keyClicks(find<QLineEdit>(tn::repetitionsEdit), "1"); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.prepare();
        // Each save takes the next path from the chooser's queue. All saves write the same file,
        // so each overwrites the one before.
        chooser.saves.push_back(QString::fromStdString(folder.file("marks.tsk")));
        ASSERT_TRUE(window->saveTask());
        EXPECT_EQ(window->windowTitle(), clean);
        // A save clears the mark and enables Count results.
        EXPECT_TRUE(enabled(tn::countResultsButton));
        edit.change();
        EXPECT_EQ(window->windowTitle(), marked);
        EXPECT_TRUE(window->isModified());
        // None of these edits touches the list, so Count results stays enabled while the title is
        // marked.
        EXPECT_TRUE(enabled(tn::countResultsButton));
    }
}

TEST_F(TaskManagerWindowTest, CloseBoxAsksAndStoresTheFolders) {
    add({"/films/a.avi"});
    // Adding and then removing leaves an empty list, but the task stays modified, so closing asks.
    window->removeSelectedFile();
    // The list was changed: closing asks about the unsaved changes first.
    messages.answers = {QMessageBox::Cancel};
    window->close();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0].text,
              "The task has changes that are not saved.\nSave them before quitting?");
    EXPECT_EQ(messages.seen[0].buttons,
              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // The video folder is written to the settings only when the window actually closes.
    EXPECT_EQ(QSettings().value("last_avi_dir").toString(), "");

    messages.clear();
    // Discard closes without saving, and the folder of the last added video is stored then.
    messages.answers = {QMessageBox::Discard};
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(QSettings().value("last_avi_dir").toString(), "/films/");
}

// After a save there are no unsaved changes, so quitting asks a plain Ok/Cancel warning instead of
// the three-button question. The wording differs between the close box and Exit.
TEST_F(TaskManagerWindowTest, QuitQuestionsWithoutUnsavedChanges) {
    struct Case {
        bool viaExit;
        QMessageBox::StandardButton answer;
        const char* question;
        bool closes;
        bool stores;
    };
    // Only the close box answered with Ok stores the task folder; Exit answered with Ok closes
    // without storing it.
    const Case cases[] = {
        {false, QMessageBox::Cancel, "Are you sure you want to quit?", false, false},
        {false, QMessageBox::Ok, "Are you sure you want to quit?", true, true},
        {true, QMessageBox::Cancel, "Are you shure you want to quit?", false, false},
        {true, QMessageBox::Ok, "Are you shure you want to quit?", true, false},
    };
    ScratchFolder folder("quit");
    const QStringList clips = clipCopies(folder, {"a.avi", "b.avi"});
    const std::string saved = folder.file("quit.tsk");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        // Fresh settings for each case, so a folder stored in an earlier case cannot satisfy a
        // later one.
        testing::useScratchSettings();
        makeWindow();
        add(clips);
        find<QLineEdit>(tn::taskNameEdit)->setText("quit");
        window->setSelectedAsReference();
        chooser.saves.push_back(QString::fromStdString(saved));
        // The saved file sets the task folder the close box may store, with a trailing slash.
        ASSERT_TRUE(window->saveTask());
        messages.clear();
        messages.answers = {c.answer};
        if (c.viaExit) {
            window->exitProgram();
        } else {
            window->close();
        }
        ASSERT_EQ(messages.seen.size(), 1u);
        EXPECT_EQ(messages.seen[0].text, c.question);
        EXPECT_EQ(messages.seen[0].caption, "KEV Quovis tool 1.0 - task manager");
        EXPECT_EQ(messages.seen[0].icon, QMessageBox::Warning);
        EXPECT_EQ(messages.seen[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(window->isVisible(), !c.closes);
        const QString storedFolder = QSettings().value("last_task_dir").toString();
        EXPECT_EQ(storedFolder,
                  c.stores ? QString::fromStdString(folder.path().string() + "/") : QString());
    }
}

TEST_F(TaskManagerWindowTest, UnsavedChangesCanBeSavedBeforeQuitting) {
    ScratchFolder folder("save-on-quit");
    add(clipCopies(folder, {"a.avi", "b.avi"}));
    find<QLineEdit>(tn::taskNameEdit)->setText("late");
    window->setSelectedAsReference();
    chooser.saves.push_back(QString::fromStdString(folder.file("late.tsk")));
    // Save as the answer saves to the queued path first; the window closes only after the success
    // message.
    messages.answers = {QMessageBox::Save};
    window->exitProgram();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(std::filesystem::exists(folder.file("late.tsk")));
    EXPECT_EQ(messages.texts(),
              QStringList({"The task has changes that are not saved.\nSave them before quitting?",
                           "Task successfully saved!"}));

    // A save that does not happen keeps the window open.
    makeWindow();
    add(missingVideos(1));
    messages.clear();
    messages.answers = {QMessageBox::Save};
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messages.texts().back(), "Enter name of task first!");
}

// Returns a new QMimeData that the caller owns; the drag and drop events below only point to it.
QMimeData* urlsData(const QList<QUrl>& urls) {
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// Sends a drop of the URLs to the widget; returns whether it was taken.
bool drop(QWidget* target, const QList<QUrl>& urls) {
    // The unique_ptr frees the data after both events are done with it.
    std::unique_ptr<QMimeData> data(urlsData(urls));
    // Both events aim at the centre of the target.
    const QPointF point(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    // As in a real drag, the drop is sent only when the enter event was accepted. A target that
    // turns the enter event down never gets the drop.
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent event(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

TEST_F(TaskManagerWindowTest, VideosDroppedOnTheListAreAddedAsChosenOnes) {
    auto* list = find<TaskFileList>(tn::fileList);
    // The drop is accepted as a whole even though one of its three files is refused.
    EXPECT_TRUE(drop(list->viewport(),
                     {QUrl::fromLocalFile("/films/a.avi"), QUrl::fromLocalFile("/films/b.AVI"),
                      QUrl::fromLocalFile("/films/c.avs")}));
    // Files can be added after the drop event returns, so the test waits until the count settles
    // at two.
    ASSERT_TRUE(testing::waitFor([&] { return window->task().videoCount() == 2; }));
    EXPECT_EQ(listed(), QStringList({"/films/a.avi", "/films/c.avs"}));
    // "b.AVI" is refused as a typed path would be, and the rest keep their order.
    EXPECT_EQ(messages.texts(), QStringList{"File \"/films/b.AVI\" is not .avi! File skipped."});

    // Only local files count.
    EXPECT_FALSE(drop(list->viewport(), {QUrl("https://example.org/d.avi")}));
    // Pending events run before the count is checked, so an addition that arrived late would show
    // here.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->task().videoCount(), 2);
    // Videos dropped on the window outside the list are not taken.
    EXPECT_FALSE(drop(window.get(), {QUrl::fromLocalFile("/films/e.avi")}));
}

TEST_F(TaskManagerWindowTest, ATaskFileDroppedOnTheWindowIsOpened) {
    ScratchFolder folder("drop-task");
    // A task written to disk beforehand: two real clips, a name, one test and SCACJ.
    Task task;
    for (const QString& clip : clipCopies(folder, {"a.avi", "b.avi"}))
        task.addVideo(clip.toStdString(), false);
    task.setName("dropped");
    task.setTestCount(1);
    task.method = TaskMethod::Scacj;
    ASSERT_TRUE(TaskFile::write(folder.file("dropped.tsk"), task));

    // An entry marks the window as modified, so the drop first asks about unsaved changes; Discard
    // lets the open go ahead.
    add(missingVideos(1));
    messages.answers = {QMessageBox::Discard};
    EXPECT_TRUE(drop(window.get(), {QUrl::fromLocalFile(folder.file("dropped.tsk").c_str())}));
    ASSERT_TRUE(testing::waitFor([&] { return window->task().name() == "dropped"; }));
    EXPECT_EQ(messages.texts(),
              QStringList{"The task has changes that are not saved.\nSave them before opening "
                          "another task?"});
    // The method of the opened file is shown in the box, and the freshly opened task is
    // unmodified.
    EXPECT_EQ(find<QComboBox>(tn::methodBox)->currentText(), "SCACJ");
    EXPECT_FALSE(window->isModified());

    // On the list too, and "not .tsk" as Open Task says it.
    messages.clear();
    // A task file dropped on the list is handled like one dropped on the window. The upper-case
    // ".TSK" is refused with the message Open Task gives.
    EXPECT_TRUE(drop(find<TaskFileList>(tn::fileList)->viewport(),
                     {QUrl::fromLocalFile("/tasks/old.TSK")}));
    ASSERT_TRUE(testing::waitFor([&] { return !messages.seen.empty(); }));
    EXPECT_EQ(messages.texts(),
              QStringList{"File \"/tasks/old.TSK\" is not .tsk! Can't open task."});
    // The refused file leaves the task opened before untouched.
    EXPECT_EQ(window->task().name(), "dropped");
}

}  // namespace
}  // namespace quovis
