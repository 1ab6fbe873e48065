#pragma once
// What the editor-window tests drive the window with: a scripted file
// chooser, a recorder that answers the editor's message boxes as they come
// up, settings kept in a scratch folder, copies of a test clip, and a
// fixture with a shown window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <deque>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/QtText.h"
#include "taskmanager/app/FileChoosers.h"
#include "taskmanager/app/TaskManagerObjectNames.h"
#include "taskmanager/app/TaskManagerWindow.h"
#include "tests/support/QtWaiting.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestClips.h"

// Failed checks show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace quovis::testing {

// One scripted answer of a file dialog, as the file system spells the
// paths. A QString stands for the bytes the window makes of a typed name;
// a std::string is the bytes themselves (not necessarily UTF-8).
struct ChosenPath {
    std::string path;
    ChosenPath() = default;
    ChosenPath(const QString& typed) : path(pathFromQString(typed)) {}
    ChosenPath(std::string bytes) : path(std::move(bytes)) {}
    ChosenPath(const char* bytes) : path(bytes) {}
};
struct ChosenPaths {
    std::vector<std::string> paths;
    ChosenPaths() = default;
    ChosenPaths(const QStringList& typed) {
        for (const QString& path : typed) paths.push_back(pathFromQString(path));
    }
    ChosenPaths(std::vector<std::string> bytes) : paths(std::move(bytes)) {}
};

// Answers the window's file dialogs from queues and records what it was asked.
class ScriptedChooser : public FileChooser {
public:
    struct Call {
        QString dialog;  // "videos", "save" or "open"
        QString startFolder;
        QString proposedFile;
    };

    std::deque<ChosenPaths> videos;
    std::deque<ChosenPath> saves;
    std::deque<ChosenPath> opens;
    std::vector<Call> calls;

    std::vector<std::string> chooseVideos(QWidget*, const std::string& startFolder) override {
        calls.push_back({QStringLiteral("videos"), pathToQString(startFolder), {}});
        return take(videos).paths;
    }
    std::string chooseTaskToSave(QWidget*, const std::string& startFolder,
                                 const std::string& proposedFile) override {
        calls.push_back(
            {QStringLiteral("save"), pathToQString(startFolder), pathToQString(proposedFile)});
        return take(saves).path;
    }
    std::string chooseTaskToOpen(QWidget*, const std::string& startFolder) override {
        calls.push_back({QStringLiteral("open"), pathToQString(startFolder), {}});
        return take(opens).path;
    }

private:
    // An unscripted dialog is cancelled.
    template <class T>
    static T take(std::deque<T>& queue) {
        if (queue.empty()) return T();
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

// Every editor message box that comes up while one lives is recorded and
// answered from inside its own loop: a box with one button gets it pressed;
// a question gets the next scripted answer (an unscripted question fails
// the test and is answered with its escape button).
class MessageRecorder : public QObject {
public:
    struct Seen {
        QString caption;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };

    MessageRecorder() { qApp->installEventFilter(this); }
    ~MessageRecorder() override { qApp->removeEventFilter(this); }

    std::deque<QMessageBox::StandardButton> answers;
    std::vector<Seen> seen;

    QStringList texts() const {
        QStringList out;
        for (const Seen& s : seen) out << s.text;
        return out;
    }
    void clear() { seen.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || event->type() != QEvent::Show ||
            box->objectName() != QStringLiteral("editorMessage"))
            return false;
        seen.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        QMetaObject::invokeMethod(
            box, [this, box] { answer(box); }, Qt::QueuedConnection);
        return false;
    }

private:
    void answer(QMessageBox* box) {
        QAbstractButton* button = nullptr;
        if (box->buttons().size() == 1) {
            button = box->buttons().front();
        } else if (!answers.empty()) {
            button = box->button(answers.front());
            answers.pop_front();
            EXPECT_NE(button, nullptr) << "no such button: " << box->text().toStdString();
        } else {
            ADD_FAILURE() << "unexpected question: " << box->text().toStdString();
        }
        if (!button) button = box->escapeButton();
        if (button) button->click();
    }
};

// The settings go to a folder of this test program's own, emptied for every
// test (a first run), never to the organiser's.
inline void useScratchSettings() {
    static ScratchFolder folder("taskmanager-settings");
    const QString path = QString::fromStdString(folder.path().string());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    QSettings settings;
    settings.clear();
    settings.sync();
    ASSERT_TRUE(settings.fileName().startsWith(path)) << settings.fileName().toStdString();
}

// Copies of the MPEG-4 test clip (96x64, 25 fps, 30 frames) under the given
// names in the folder; returns their paths.
inline QStringList clipCopies(const ScratchFolder& folder, const std::vector<std::string>& names,
                              Clip clip = Clip::Mpeg4) {
    QStringList paths;
    const std::string source = clipPath(clip);
    for (const std::string& name : names) {
        const std::string target = folder.file(name);
        std::filesystem::copy_file(source, target,
                                   std::filesystem::copy_options::overwrite_existing);
        paths << QString::fromStdString(target);
    }
    return paths;
}

// A copy of a test clip under a name given as bytes; returns its path.
inline std::string clipCopy(const ScratchFolder& folder, const std::string& name,
                            Clip clip = Clip::Mpeg4) {
    const std::string target = folder.file(name);
    std::filesystem::copy_file(clipPath(clip), target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
}

// Paths of videos that do not exist: added all the same, without properties.
inline QStringList missingVideos(int count, const QString& folder = QStringLiteral("/nowhere/")) {
    QStringList paths;
    for (int i = 1; i <= count; ++i)
        paths << folder + QStringLiteral("clip%1.avi").arg(i, 2, 10, QLatin1Char('0'));
    return paths;
}

// A dialog's control by its object name; a missing one fails the test.
template <class T>
T* child(QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Ends a dialog with one of its buttons (OK, Cancel).
inline void finish(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    dialog->findChild<QDialogButtonBox*>()->button(which)->click();
}

// A shown editor window with a scripted chooser, its count command recorded.
class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests close windows with no event loop of the application's running.
        QApplication::setQuitOnLastWindowClosed(false);
        useScratchSettings();
        makeWindow();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    TaskManagerParts parts() {
        TaskManagerParts parts;
        parts.chooser = &chooser;
        parts.countResults = [this](QWidget*, const std::string& taskPath, AveragingChoice&) {
            counted.push_back(taskPath);
        };
        return parts;
    }

    // A new window in place of the one before, shown.
    void makeWindow() {
        window = std::make_unique<TaskManagerWindow>(parts());
        window->show();
    }

    void TearDown() override {
        // Closing the window at the end asks nothing more of the test.
        window.reset();
    }

    template <class T>
    T* find(const char* name) const {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Selects a method in the method box by its text.
    void chooseMethod(const char* text) {
        auto* box = find<QComboBox>(taskManagerNames::methodBox);
        const int index = box->findText(QString::fromLatin1(text));
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
    }

    // Adds the files as if the organiser chose them in "Add file".
    void add(const QStringList& paths) {
        chooser.videos.push_back(paths);
        window->addFiles();
    }

    // Saves through the scripted save dialog; returns whether it wrote.
    bool saveAs(const std::string& path) {
        chooser.saves.push_back(QString::fromStdString(path));
        return window->saveTask();
    }
    // Opens through the scripted open dialog; returns whether it opened.
    bool open(const std::string& path) {
        chooser.opens.push_back(QString::fromStdString(path));
        return window->openTask();
    }

    ScriptedChooser chooser;
    MessageRecorder messages;
    std::vector<std::string> counted;
    std::unique_ptr<TaskManagerWindow> window;
};

}  // namespace quovis::testing
