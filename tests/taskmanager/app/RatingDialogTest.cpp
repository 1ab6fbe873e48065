// The rating settings of ACR and ACR-HR in the editor: the Rating dialog's
// controls and what OK and Cancel do, the references it offers, known
// answers following the scale; and in the window, the test count, the
// summary, saving, opening and a refused setting.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <filesystem>
#include <functional>

#include "common/TaskFile.h"
#include "taskmanager/app/RatingDialog.h"
#include "taskmanager/app/TaskFileList.h"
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

// One row of the dialog's table.
struct RowControls {
    QComboBox* reference;
    QCheckBox* twice;
    QCheckBox* known;
    // Together with highest, this bounds the known answer of the row; both stay disabled until the
    // row's known box is checked.
    QSpinBox* lowest;
    QSpinBox* highest;
};

// Looks the table up afresh on each call and reads one cell widget per column. qobject_cast gives
// null for a cell whose widget is missing or of another type, so a changed column layout shows up
// here as a null field.
RowControls rowOf(QWidget* dialog, int row) {
    auto* table = child<QTableWidget>(dialog, tn::ratingTable);
    return {qobject_cast<QComboBox*>(table->cellWidget(row, RatingDialog::ReferenceColumn)),
            qobject_cast<QCheckBox*>(table->cellWidget(row, RatingDialog::ShownTwiceColumn)),
            qobject_cast<QCheckBox*>(table->cellWidget(row, RatingDialog::KnownAnswerColumn)),
            qobject_cast<QSpinBox*>(table->cellWidget(row, RatingDialog::LowestColumn)),
            qobject_cast<QSpinBox*>(table->cellWidget(row, RatingDialog::HighestColumn))};
}

// What a reference box offers, as its texts.
QStringList offered(QComboBox* box) {
    // Keeps the items in index order, so comparing against a QStringList checks the order as well
    // as the set of choices.
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// Matches the item's exact text, e.g. "1. src1.avi": the video's position counted from 1, then its
// file name. A failed ASSERT returns only from this helper, and the calling test goes on.
void chooseReference(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
}

// Selects the scale by the text the box shows, e.g. "11 grades", and stops this helper early when
// no item has that text.
void chooseScale(QWidget* dialog, const char* name) {
    auto* box = child<QComboBox>(dialog, tn::ratingScaleBox);
    const int index = box->findText(QString::fromLatin1(name));
    ASSERT_GE(index, 0) << name;
    box->setCurrentIndex(index);
}

// An ACR-HR task of two sources and two processed videos, nothing set.
Task fourVideos(TaskMethod method = TaskMethod::AcrHr) {
    // The tests below index rows by this order: 0 is src1, 1 is src2, 2 is p1 and 3 is p2.
    Task task;
    task.method = method;
    for (const char* path : {"/films/src1.avi", "/films/src2.avi", "/films/p1.avi", "/films/p2.avi"})
        task.addVideo(path, false);
    return task;
}

TEST(RatingDialog, TheControlsGiveTheSettings) {
    Task task = fourVideos();
    RatingDialog dialog(task);
    // The dialog starts from ratingSettingsOf(task), so opening it and touching nothing gives back
    // exactly the task's own settings.
    EXPECT_EQ(dialog.settings(), ratingSettingsOf(task)) << "untouched, nothing changes";
    EXPECT_FALSE(child<QTableWidget>(&dialog, tn::ratingTable)
                     ->isColumnHidden(RatingDialog::ReferenceColumn));

    chooseScale(&dialog, "11 grades");
    child<QDoubleSpinBox>(&dialog, tn::repeatLimitSpin)->setValue(1.5);
    child<QSpinBox>(&dialog, tn::knownShareSpin)->setValue(75);
    chooseReference(rowOf(&dialog, 2).reference, "1. src1.avi");
    chooseReference(rowOf(&dialog, 3).reference, "2. src2.avi");
    rowOf(&dialog, 1).twice->setChecked(true);
    const RowControls known = rowOf(&dialog, 3);
    EXPECT_FALSE(known.lowest->isEnabled()) << "no range without a known answer";
    known.known->setChecked(true);
    EXPECT_TRUE(known.lowest->isEnabled());
    known.lowest->setValue(6);
    known.highest->setValue(9);

    // Starts from the task's own settings so that only the fields changed through the controls can
    // differ.
    RatingSettings expected = ratingSettingsOf(task);
    expected.scale = RatingScale::Eleven;
    expected.repeatLimit = 1.5;
    expected.knownHitPercent = 75;
    expected.videos[2].sourcePath = "/films/src1.avi";
    expected.videos[3].sourcePath = "/films/src2.avi";
    expected.videos[1].shownTwice = true;
    expected.videos[3].knownAnswer = GradeRange{6, 9};
    EXPECT_EQ(dialog.settings(), expected);

    // The dialog opened on those settings shows them and gives them back.
    applyRatingSettings(task, expected);
    RatingDialog again(task);
    EXPECT_EQ(again.settings(), expected);
    EXPECT_EQ(child<QComboBox>(&again, tn::ratingScaleBox)->currentText(), "11 grades");
    EXPECT_EQ(rowOf(&again, 3).reference->currentText(), "2. src2.avi");
    EXPECT_EQ(rowOf(&again, 3).highest->value(), 9);
    EXPECT_TRUE(rowOf(&again, 1).twice->isChecked());
}

TEST(RatingDialog, AReferenceIsAnotherVideoThatIsNoProcessedOne) {
    const Task task = fourVideos();
    RatingDialog dialog(task);
    const QString source = QStringLiteral("(source)");
    EXPECT_EQ(offered(rowOf(&dialog, 2).reference),
              (QStringList{source, "1. src1.avi", "2. src2.avi", "4. p2.avi"}))
        << "never the video itself";

    // Once p1 names src1, the offers change. src1 becomes a source, so row 0 keeps only "(source)"
    // and is disabled. p1 becomes processed, so rows 1 and 3 lose "3. p1.avi". Row 2 itself still
    // offers src1, src2 and p2.
    chooseReference(rowOf(&dialog, 2).reference, "1. src1.avi");
    // src1 is a source now: it names no reference; p1 is processed: no
    // other video may name it.
    EXPECT_EQ(offered(rowOf(&dialog, 0).reference), QStringList{source});
    EXPECT_FALSE(rowOf(&dialog, 0).reference->isEnabled());
    EXPECT_EQ(offered(rowOf(&dialog, 3).reference),
              (QStringList{source, "1. src1.avi", "2. src2.avi"}));
    EXPECT_EQ(offered(rowOf(&dialog, 1).reference), (QStringList{source, "1. src1.avi", "4. p2.avi"}));
    EXPECT_EQ(offered(rowOf(&dialog, 2).reference),
              (QStringList{source, "1. src1.avi", "2. src2.avi", "4. p2.avi"}));

    // Back to a source, every choice is offered again.
    chooseReference(rowOf(&dialog, 2).reference, source);
    // With p1 a source again, src1 may once more name any other video, p1 included.
    EXPECT_TRUE(rowOf(&dialog, 0).reference->isEnabled());
    EXPECT_EQ(offered(rowOf(&dialog, 0).reference),
              (QStringList{source, "2. src2.avi", "3. p1.avi", "4. p2.avi"}));

    // Plain ACR has no hidden references: the column is not shown, and
    // the references a task keeps stay as they were.
    Task acr = fourVideos(TaskMethod::Acr);
    // Set on the task directly, because the dialog's column is hidden for plain ACR; settings()
    // must still return this path unchanged.
    acr.mutableVideo(2).sourcePath = "/films/src1.avi";
    RatingDialog plain(acr);
    EXPECT_TRUE(child<QTableWidget>(&plain, tn::ratingTable)
                    ->isColumnHidden(RatingDialog::ReferenceColumn));
    EXPECT_EQ(plain.settings().videos[2].sourcePath, "/films/src1.avi");
}

TEST(RatingDialog, KnownAnswersFollowTheScale) {
    Task task = fourVideos();
    task.ratingScale = RatingScale::Nine;
    task.mutableVideo(0).knownAnswer = GradeRange{6, 9};
    task.mutableVideo(1).knownAnswer = GradeRange{1, 3};
    // The task starts on the 9-grade scale, with known ranges 6..9 on row 0, 1..3 on row 1 and
    // none on row 2.
    RatingDialog dialog(task);
    struct Step {
        const char* scale;
        GradeRange bounds;
        GradeRange first;
        GradeRange second;
    };
    const Step steps[] = {
        {"5 grades", {1, 5}, {5, 5}, {1, 3}},
        {"continuous 0..100", {0, 100}, {5, 5}, {1, 3}},
        {"11 grades", {0, 10}, {5, 5}, {1, 3}},
        {"9 grades", {1, 9}, {5, 5}, {1, 3}},
    };
    // The steps run in order, and each starts from the ranges the step before left. Going to 5
    // grades clamps 6..9 to 5..5. That stays 5..5 on the wider scales, 9 grades included, since a
    // clamped range is not restored. Row 1's 1..3 fits every scale, so it never changes.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.scale);
        chooseScale(&dialog, step.scale);
        // The bounds follow the scale even on row 2, which has no known answer.
        for (const int row : {0, 1, 2}) {
            EXPECT_EQ(rowOf(&dialog, row).lowest->minimum(), step.bounds.lowest);
            EXPECT_EQ(rowOf(&dialog, row).highest->maximum(), step.bounds.highest);
        }
        const RatingSettings s = dialog.settings();
        EXPECT_EQ(s.videos[0].knownAnswer, step.first);
        EXPECT_EQ(s.videos[1].knownAnswer, step.second);
        EXPECT_FALSE(s.videos[2].knownAnswer.has_value());
    }

    // A range never turns round: the other end follows.
    const RowControls row = rowOf(&dialog, 1);
    // Raising lowest above highest (3) drags highest up to 7. Lowering highest below lowest (7)
    // then drags lowest down to 2. Unchecking the box drops the range from the settings
    // altogether.
    row.lowest->setValue(7);
    EXPECT_EQ(row.highest->value(), 7);
    row.highest->setValue(2);
    EXPECT_EQ(row.lowest->value(), 2);
    row.known->setChecked(false);
    EXPECT_FALSE(dialog.settings().videos[1].knownAnswer.has_value());
}

// Picks out the Rating dialog by its object name; used as the script's wanted test.
bool isRatingDialog(QWidget* w) {
    return w->objectName() == QLatin1String(tn::ratingDialog);
}

// Members are built in declaration order, so clips and task, which use folder, must stay after it.
// Each test gets its own copies of the three clips.
class RatingWindowTest : public testing::EditorWindowTest {
protected:
    // Runs the Rating dialog from its button with what the organiser does in it.
    void editRating(std::function<void(QWidget*)> answer) {
        // The script is set up before the click, so that it is in place when the dialog comes up.
        // done() then checks that the dialog came up and was answered.
        ModalScript script;
        script.then("rating", isRatingDialog, std::move(answer));
        find<QPushButton>(tn::ratingButton)->click();
        EXPECT_TRUE(script.done());
    }
    QString label(const char* name) { return find<QLabel>(name)->text(); }

    ScratchFolder folder{"rating-window"};
    const QStringList clips = clipCopies(folder, {"src.avi", "p1.avi", "p2.avi"});
    const std::string task = folder.file("hr.tsk");
};

TEST_F(RatingWindowTest, AnAcrHrTaskIsSetSavedAndOpenedAgain) {
    add(clips);
    chooseMethod("ACR-HR");
    find<QLineEdit>(tn::taskNameEdit)->setText(QStringLiteral("hr"));
    // Three clips, each shown once, give 3 tests. In a rating task the count follows the videos,
    // so the slider is off.
    EXPECT_EQ(label(tn::testCountLabel), "3") << "every video once";
    EXPECT_FALSE(find<QSlider>(tn::testCountSlider)->isEnabled());
    window->setSelectedAsReference();
    EXPECT_FALSE(window->task().hasReference()) << "no reference in a rating task's list";

    // Cancel changes nothing.
    const Task before = window->task();
    editRating([](QWidget* dialog) {
        chooseScale(dialog, "9 grades");
        rowOf(dialog, 1).twice->setChecked(true);
        finish(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(ratingSettingsOf(window->task()), ratingSettingsOf(before));

    editRating([](QWidget* dialog) {
        chooseScale(dialog, "9 grades");
        child<QDoubleSpinBox>(dialog, tn::repeatLimitSpin)->setValue(2);
        child<QSpinBox>(dialog, tn::knownShareSpin)->setValue(50);
        chooseReference(rowOf(dialog, 1).reference, "1. src.avi");
        chooseReference(rowOf(dialog, 2).reference, "1. src.avi");
        rowOf(dialog, 2).twice->setChecked(true);
        rowOf(dialog, 0).known->setChecked(true);
        rowOf(dialog, 0).lowest->setValue(7);
        rowOf(dialog, 0).highest->setValue(9);
        finish(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(window->isModified());
    // Three videos plus the one shown twice give 4.
    EXPECT_EQ(label(tn::testCountLabel), "4") << "the video shown twice plays twice";
    // Rows 1 and 2 name a reference (2 processed), row 2 is shown twice, and row 0 has the known
    // answer 7..9.
    EXPECT_EQ(label(tn::ratingSummaryLabel),
              "Rating: 9 grades, 1 shown twice, 1 known answer(s), 2 processed");

    messages.clear();
    ASSERT_TRUE(saveAs(task));
    EXPECT_EQ(messages.texts(), QStringList{"Task successfully saved!"});
    Task back;
    ASSERT_TRUE(TaskFile::read(task, back));
    EXPECT_EQ(back.method, TaskMethod::AcrHr);
    EXPECT_EQ(back.testCount(), 4);
    EXPECT_EQ(ratingSettingsOf(back), ratingSettingsOf(window->task()));
    // The dialog offered "1. src.avi", but the file keeps the clip's full path.
    EXPECT_EQ(back.video(1).sourcePath, clips[0].toStdString());
    EXPECT_EQ(back.video(0).knownAnswer, (GradeRange{7, 9}));
    EXPECT_EQ(back.repeatLimit, 2.0);
    EXPECT_EQ(back.knownHitPercent, 50);

    // Another method keeps the settings in the record; back on ACR-HR they
    // count again.
    chooseMethod("DSIS");
    EXPECT_FALSE(find<QPushButton>(tn::ratingButton)->isEnabled());
    EXPECT_TRUE(label(tn::ratingSummaryLabel).isEmpty());
    chooseMethod("ACR-HR");
    EXPECT_EQ(label(tn::testCountLabel), "4");

    // A fresh window, so that everything checked next comes from the file alone.
    makeWindow();
    messages.clear();
    ASSERT_TRUE(open(task));
    EXPECT_TRUE(messages.seen.empty());
    EXPECT_EQ(find<QComboBox>(tn::methodBox)->currentText(), "ACR-HR");
    EXPECT_EQ(label(tn::testCountLabel), "4");
    EXPECT_TRUE(find<QPushButton>(tn::ratingButton)->isEnabled());
    EXPECT_TRUE(find<QAction>(tn::ratingAction)->isEnabled());
    EXPECT_EQ(ratingSettingsOf(window->task()), ratingSettingsOf(back));
    EXPECT_FALSE(window->isModified());
    // OK on what is there is no edit.
    editRating([](QWidget* dialog) { finish(dialog, QDialogButtonBox::Ok); });
    EXPECT_FALSE(window->isModified());
}

TEST_F(RatingWindowTest, TheReferenceOfAnotherMethodIsNotShownAndComesBack) {
    add(clips);
    find<TaskFileList>(tn::fileList)->selectRow(1);
    // The reference is set before any method is chosen. ACR hides it and disables the button, and
    // DSIS draws it again.
    window->setSelectedAsReference();
    auto* list = find<TaskFileList>(tn::fileList);
    ASSERT_TRUE(list->drawnAsReference(1));
    chooseMethod("ACR");
    EXPECT_FALSE(list->drawnAsReference(1));
    EXPECT_FALSE(find<QPushButton>(tn::setReferenceButton)->isEnabled());
    chooseMethod("DSIS");
    EXPECT_TRUE(list->drawnAsReference(1));
}

TEST_F(RatingWindowTest, ARefusedSettingNeverReachesAFile) {
    add(clips);
    chooseMethod("ACR-HR");
    find<QLineEdit>(tn::taskNameEdit)->setText(QStringLiteral("hr"));
    // No processed video names a reference, so the save is refused before the save dialog is ever
    // shown.
    EXPECT_FALSE(saveAs(task));
    EXPECT_EQ(messages.texts(),
              QStringList{"The rating settings cannot be saved: ACR-HR needs at least one "
                          "processed video with its reference."});
    EXPECT_FALSE(std::filesystem::exists(task));
    // The queued save path was never taken, since the dialog did not come up.
    EXPECT_EQ(chooser.saves.size(), 1u) << "the save dialog never came up";

    // Plain ACR needs none.
    chooser.saves.clear();
    messages.clear();
    chooseMethod("ACR");
    ASSERT_TRUE(saveAs(task));
    Task back;
    ASSERT_TRUE(TaskFile::read(task, back));
    EXPECT_EQ(back.method, TaskMethod::Acr);
    // Under plain ACR the same three videos save, with one test each.
    EXPECT_EQ(back.testCount(), 3);
}

}  // namespace
}  // namespace quovis
