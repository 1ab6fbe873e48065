// File names that are not UTF-8 travel as the file system's bytes: a video
// dropped on the list or chosen in the Add dialog goes into the task file
// byte for byte, a task file so named opens (Open Task, the command line, a
// drop) and is counted, an entry so named can be removed, made the reference
// and shows its properties, and the window's file dialogs list such names
// and answer with their bytes; the save dialog takes typed names.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <fstream>
#include <functional>
#include <memory>

#include "common/TaskFile.h"
#include "taskmanager/app/TaskFileList.h"
#include "taskmanager/app/TaskManagerApp.h"
#include "tests/support/RunProgram.h"
#include "tests/taskmanager/app/WindowTestSupport.h"

namespace quovis {
namespace {

namespace tn = taskManagerNames;
using testing::clipCopy;
using testing::ScratchFolder;
using testing::waitFor;

// Latin-1 bytes, as an older system or a copied archive leaves them: é, â.
const std::string kVideoName = "lat\xe9in1.avi";
const std::string kTaskName =
    "t\xe2"
    "che.tsk";

// A drop's URL list as the desktop sends it: each path's bytes
// percent-encoded.
QByteArray uriList(const std::vector<std::string>& paths) {
    QByteArray list;
    for (const std::string& path : paths)
        list += "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
    return list;
}

// Sends a drop of the paths to the widget; returns whether it was taken.
bool drop(QWidget* target, const std::vector<std::string>& paths) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList(paths));
    const QPoint point(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent event(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

// A task of two videos whose first is the reference.
void writeTask(const std::string& path, const std::vector<std::string>& videos,
               const std::string& name = "latin") {
    Task task;
    for (const std::string& video : videos) task.addVideo(video, false);
    task.setReference(0);
    task.method = TaskMethod::Dsis;
    task.setName(name);
    task.setTestCount(1);
    const Result<void> written = TaskFile::write(path, task);
    ASSERT_TRUE(written) << written.error();
}

class PathBytesTest : public testing::EditorWindowTest {
protected:
    void clickRow(int row) {
        auto* list = find<TaskFileList>(tn::fileList);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    ScratchFolder folder{"path-bytes"};
};

TEST_F(PathBytesTest, ADroppedVideoGoesIntoTheTaskFileByteForByte) {
    const std::string latin = clipCopy(folder, kVideoName);
    const std::string plain = clipCopy(folder, "plain.avi");
    ASSERT_TRUE(drop(find<TaskFileList>(tn::fileList)->viewport(), {latin, plain}));
    ASSERT_TRUE(waitFor([&] { return window->task().videoCount() == 2; }));
    EXPECT_EQ(window->task().pathAt(0), latin);
    EXPECT_EQ(find<QLabel>(tn::widthValue)->text(), "96");  // its properties were read
    EXPECT_TRUE(messages.seen.empty());

    find<QLineEdit>(tn::taskNameEdit)->setText("latin");
    window->setSelectedAsReference();
    chooser.saves.push_back(folder.file("latin.tsk"));
    ASSERT_TRUE(window->saveTask());
    Task back;
    ASSERT_TRUE(TaskFile::read(folder.file("latin.tsk"), back));
    EXPECT_EQ(back.pathAt(0), latin);
    EXPECT_EQ(back.pathAt(1), plain);

    const testing::ProgramRun check =
        testing::runProgram(testing::quoted(QUOVIS_PLAYER_EXE) + " --check " +
                            testing::quoted(folder.file("latin.tsk")));
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
}

// However the task file comes in, the window reads that very file, and
// "Count results" counts it.
TEST_F(PathBytesTest, ATaskFileSoNamedOpensAndIsCounted) {
    const std::string task = folder.file(kTaskName);
    writeTask(task, {clipCopy(folder, "a.avi"), clipCopy(folder, "b.avi")});
    std::unique_ptr<TaskManagerApp> app;
    struct Way {
        const char* what;
        std::function<TaskManagerWindow&()> open;
    };
    const Way ways[] = {
        {"Open Task",
         [&]() -> TaskManagerWindow& {
             chooser.opens.push_back(task);
             window->openTask();
             return *window;
         }},
        {"command line",
         [&]() -> TaskManagerWindow& {
             std::string program = "ruxtaskmanager";
             std::string argument = task;
             char* argv[] = {program.data(), argument.data(), nullptr};
             app = std::make_unique<TaskManagerApp>(taskPathArgument(2, argv), parts());
             app->start();
             return app->window();
         }},
        {"dropped on the window",
         [&]() -> TaskManagerWindow& {
             EXPECT_TRUE(drop(window.get(), {task}));
             return *window;
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        makeWindow();
        messages.clear();
        counted.clear();
        TaskManagerWindow& opened = way.open();
        ASSERT_TRUE(waitFor([&] { return opened.task().name() == "latin"; }));
        EXPECT_TRUE(messages.seen.empty());
        EXPECT_EQ(opened.rememberedPaths().currentTaskFileAsIs(), task);
        opened.countResults();
        EXPECT_EQ(counted, std::vector<std::string>{task});
    }
}

// An entry so named is found by its bytes: its properties, the reference,
// its removal.
TEST_F(PathBytesTest, AnEntrySoNamedCanBeUsedLikeAnyOther) {
    const std::string plain = clipCopy(folder, "plain.avi");
    const std::string latin = clipCopy(folder, kVideoName, testing::Clip::RawOddWidth);
    writeTask(folder.file("entries.tsk"), {plain, latin}, "entries");
    chooser.opens.push_back(folder.file("entries.tsk"));
    ASSERT_TRUE(window->openTask());
    ASSERT_EQ(window->task().pathAt(1), latin);

    clickRow(1);
    EXPECT_EQ(find<QLabel>(tn::widthValue)->text(), "35");
    EXPECT_EQ(find<QLabel>(tn::heightValue)->text(), "21");
    window->setSelectedAsReference();
    EXPECT_TRUE(window->task().isReferenceAt(1));
    EXPECT_FALSE(window->task().isReferenceAt(0));
    window->removeSelectedFile();
    ASSERT_EQ(window->task().videoCount(), 1);
    EXPECT_EQ(window->task().pathAt(0), plain);
    EXPECT_TRUE(messages.seen.empty());
}

// ---- the window's own file dialogs ------------------------------------------

// The list of a file dialog: the item view that shows the folder.
QAbstractItemView* entryList(QWidget* dialog) {
    for (auto* view : dialog->findChildren<QAbstractItemView*>()) {
        if (view->isVisible() && view->model()) return view;
    }
    return nullptr;
}

// The rows the list shows, by their text.
QStringList shownNames(QAbstractItemView* view) {
    QStringList names;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    return names;
}

// Waits until the dialog's list shows `name`; false when it never does.
bool waitForName(QWidget* dialog, const QString& name) {
    return QTest::qWaitFor(
        [&] {
            QAbstractItemView* view = entryList(dialog);
            return view && shownNames(view).contains(name);
        },
        5000);
}

// Selects the rows of the names (adding to the selection) as clicks do.
void selectNames(QWidget* dialog, const QStringList& names) {
    QAbstractItemView* view = entryList(dialog);
    ASSERT_NE(view, nullptr);
    const QStringList shown = shownNames(view);
    bool first = true;
    for (const QString& name : names) {
        const int row = shown.indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
        QTest::mouseClick(view->viewport(), Qt::LeftButton,
                          first ? Qt::NoModifier : Qt::ControlModifier,
                          view->visualRect(index).center());
        first = false;
    }
}

void press(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QPushButton* button = box->button(which);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
}

// Closes a dialog a failed check left up.
void cancel(QWidget* dialog) {
    static_cast<QDialog*>(dialog)->reject();
}

TEST(FileDialogs, TheAddDialogListsNamesThatAreNotUtf8AndAnswersWithTheirBytes) {
    ScratchFolder folder("add-dialog");
    const std::string latin = clipCopy(folder, kVideoName);
    const std::string plain = clipCopy(folder, "plain.avi");
    std::ofstream(folder.file("notes.txt")) << "not a video";
    std::filesystem::create_directory(folder.file("sub\xe9"));
    const std::string inner = clipCopy(folder, "sub\xe9/inner.avi");
    const QString latinShown = pathToQString(kVideoName);
    const QString subShown = pathToQString("sub\xe9");

    QtFileChooser chooser;
    QStringList shown;
    testing::whenModal(
        [&](QWidget* dialog) {
            ASSERT_TRUE(waitForName(dialog, QStringLiteral("plain.avi")));
            ASSERT_TRUE(waitForName(dialog, latinShown))
                << "listed: " << shownNames(entryList(dialog)).join(", ").toStdString();
            shown = shownNames(entryList(dialog));
            selectNames(dialog, {latinShown, QStringLiteral("plain.avi")});
            press(dialog, QDialogButtonBox::Open);
        },
        cancel);
    EXPECT_EQ(chooser.chooseVideos(nullptr, folder.path().string()),
              (std::vector<std::string>{latin, plain}));
    EXPECT_TRUE(shown.contains(subShown));
    EXPECT_FALSE(shown.contains(QStringLiteral("notes.txt")));

    // Into a folder so named, by a double click.
    testing::whenModal(
        [&](QWidget* dialog) {
            ASSERT_TRUE(waitForName(dialog, subShown));
            QAbstractItemView* view = entryList(dialog);
            const int row = shownNames(view).indexOf(subShown);
            const QRect place = view->visualRect(view->model()->index(row, 0, view->rootIndex()));
            // A double click: its first click, then the second.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, place.center());
            ASSERT_TRUE(waitForName(dialog, QStringLiteral("inner.avi")));
            selectNames(dialog, {QStringLiteral("inner.avi")});
            press(dialog, QDialogButtonBox::Open);
        },
        cancel);
    EXPECT_EQ(chooser.chooseVideos(nullptr, folder.path().string()),
              std::vector<std::string>{inner});
}

TEST(FileDialogs, TaskDialogsOpenAndSaveOverATaskFileSoNamed) {
    ScratchFolder folder("task-dialogs");
    const std::string task = folder.file(kTaskName);
    std::ofstream(task) << "a task";
    const QString taskShown = pathToQString(kTaskName);

    QtFileChooser chooser;
    testing::whenModal(
        [&](QWidget* dialog) {
            ASSERT_TRUE(waitForName(dialog, taskShown));
            selectNames(dialog, {taskShown});
            press(dialog, QDialogButtonBox::Open);
        },
        cancel);
    EXPECT_EQ(chooser.chooseTaskToOpen(nullptr, folder.path().string()), task);

    // Saved again under the name it was opened with, after the question
    // whether to replace it.
    QString asked;
    testing::whenModal(
        [&](QWidget* dialog) {
            ASSERT_TRUE(waitForName(dialog, taskShown));
            testing::whenModal([&](QWidget* question) {
                asked = static_cast<QMessageBox*>(question)->text();
                static_cast<QMessageBox*>(question)->button(QMessageBox::Yes)->click();
            });
            press(dialog, QDialogButtonBox::Save);
        },
        cancel);
    EXPECT_EQ(chooser.chooseTaskToSave(nullptr, folder.path().string(), task), task);
    EXPECT_TRUE(asked.contains(taskShown)) << asked.toStdString();
}

// A typed name without a dot gets ".tsk"; a typed folder's name opens that
// folder; a name already there is replaced only after Yes.
TEST(FileDialogs, TheSaveDialogTakesTypedNames) {
    ScratchFolder folder("save-dialog");
    std::filesystem::create_directory(folder.file("studies"));
    std::ofstream(folder.file("studies/old.tsk")) << "a task";
    const auto typeAndSave = [](QWidget* dialog, const QString& name) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        press(dialog, QDialogButtonBox::Save);
    };
    QtFileChooser chooser;
    testing::whenModal(
        [&](QWidget* dialog) {
            typeAndSave(dialog, QStringLiteral("studies"));
            ASSERT_TRUE(waitForName(dialog, QStringLiteral("old.tsk")));
            typeAndSave(dialog, QStringLiteral("new"));
        },
        cancel);
    EXPECT_EQ(chooser.chooseTaskToSave(nullptr, folder.path().string(), "proposed"),
              folder.file("studies/new.tsk"));

    std::vector<QMessageBox::StandardButton> answers = {QMessageBox::No, QMessageBox::Yes};
    int asked = 0;
    testing::whenModal(
        [&](QWidget* dialog) {
            for (QMessageBox::StandardButton answer : answers) {
                testing::whenModal([&asked, answer](QWidget* question) {
                    ++asked;
                    static_cast<QMessageBox*>(question)->button(answer)->click();
                });
                typeAndSave(dialog, QStringLiteral("old"));
                EXPECT_EQ(dialog->isVisible(), answer == QMessageBox::No);
            }
        },
        cancel);
    EXPECT_EQ(chooser.chooseTaskToSave(nullptr, folder.file("studies"), "proposed"),
              folder.file("studies/old.tsk"));
    EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace quovis
