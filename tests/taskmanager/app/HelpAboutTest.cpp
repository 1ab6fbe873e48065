// The Help menu: F1 shows the help document beside the program in a window
// of the program (never handing it to the desktop) or says that it is
// missing; the about box; the web addresses.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "taskmanager/app/HelpAbout.h"
#include "tests/support/DesktopCatcher.h"
#include "tests/support/QtWaiting.h"
#include "tests/support/ScratchFolder.h"
#include "tests/taskmanager/app/WindowTestSupport.h"

namespace quovis {
namespace {

using quovis::testing::ScratchFolder;
using quovis::testing::whenModal;

// Tests the Help menu functions: setHelpProgramFolderForTesting points the document lookup at a
// scratch bin folder where writeFile plants stub pages, and each TearDown clears that folder and
// closes any help window still open. pressF1 queues a zero-delay timer before showHelp, so a
// message box's own event loop fires it, reads the text and accepts the box. A DesktopCatcher
// collects every URL handed to the desktop, so tests can check that none were, or exactly the
// expected ones. helpWindow finds the window by object name, among an owner's children or among
// top-level widgets.
void writeFile(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
}

// The program's help window, when F1 made one.
QWidget* helpWindow(QWidget* owner) {
    // With an owner the window is its child; without one, only top-level widgets are searched.
    if (owner) return owner->findChild<QWidget*>(QStringLiteral("helpWindow"));
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("helpWindow")) return window;
    }
    return nullptr;
}

// The document the help window shows.
QUrl shownDocument(QWidget* owner) {
    QWidget* window = helpWindow(owner);
    auto* browser = window ? window->findChild<QTextBrowser*>() : nullptr;
    // An empty URL unless the window exists, holds a browser and is visible.
    return browser && window->isVisible() ? browser->source() : QUrl();
}

class HelpAboutTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Reset so later tests look up help in the real program folder.
        setHelpProgramFolderForTesting({});
        if (QWidget* help = helpWindow(nullptr)) help->close();
    }

    // Runs F1 and returns the text of the message it showed, empty when it
    // showed none. A message box is read and closed from inside its loop.
    QString pressF1() {
        QString message;
        // Queued before showHelp: a modal box runs its own event loop, which fires the timer while
        // the box is the active modal widget.
        QTimer::singleShot(0, [&message] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            message = box->text();
            EXPECT_EQ(box->windowTitle(), QStringLiteral("KEV Quovis tool 1.0 - task manager"));
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            box->accept();
        });
        showHelp(nullptr);
        // The check above runs now if no message box ran an event loop.
        QCoreApplication::processEvents();
        return message;
    }

    QString folder(const std::string& name) const {
        return QString::fromStdString(scratch_.file(name));
    }

    ScratchFolder scratch_{"help"};
    testing::DesktopCatcher desktop_;
};

TEST_F(HelpAboutTest, HelpDocumentBesideTheProgramIsShownInAWindowOfTheProgram) {
    // Both places hold a document; the one under bin/help must win.
    const QString document = folder("bin/help/quovis-help.html");
    writeFile(document);
    writeFile(folder("share/doc/quovis/help/quovis-help.html"));
    setHelpProgramFolderForTesting(folder("bin"));

    EXPECT_EQ(helpDocumentPath(), document);
    EXPECT_EQ(pressF1(), QString());
    EXPECT_EQ(shownDocument(nullptr), QUrl::fromLocalFile(document));
    EXPECT_TRUE(desktop_.urls.empty());
}

TEST_F(HelpAboutTest, InstalledHelpDocumentIsFoundInTheShareFolder) {
    const QString document = folder("share/doc/quovis/help/quovis-help.html");
    writeFile(document);
    QDir().mkpath(folder("bin"));
    setHelpProgramFolderForTesting(folder("bin"));

    EXPECT_EQ(helpDocumentPath(), document);  // clean, no ".." left in it
    EXPECT_EQ(pressF1(), QString());
    EXPECT_EQ(shownDocument(nullptr), QUrl::fromLocalFile(document));
    EXPECT_TRUE(desktop_.urls.empty());
}

TEST_F(HelpAboutTest, MissingHelpDocumentIsReported) {
    QDir().mkpath(folder("bin"));
    // A folder of the document's name is not the document.
    QDir().mkpath(folder("bin/help/quovis-help.html"));
    setHelpProgramFolderForTesting(folder("bin"));

    EXPECT_EQ(helpDocumentPath(), QString());
    EXPECT_EQ(pressF1(), QStringLiteral("Help file not found!"));
    EXPECT_EQ(shownDocument(nullptr), QUrl());
    EXPECT_TRUE(desktop_.urls.empty());
}

// F1 in the editor's window: the shipped document with its pictures, in a
// window of the task manager, reused by the next F1.
class HelpKeyTest : public testing::EditorWindowTest {
protected:
    void TearDown() override {
        setHelpProgramFolderForTesting({});
        testing::EditorWindowTest::TearDown();
    }
    testing::DesktopCatcher desktop_;
};

TEST_F(HelpKeyTest, F1ShowsTheShippedDocumentWithItsPictures) {
    // The shipped documentation folder, so the real pages and pictures are loaded.
    setHelpProgramFolderForTesting(QStringLiteral(QUOVIS_SOURCE_DIR "/docs"));

    QTest::keyClick(window.get(), Qt::Key_F1);
    QWidget* help = helpWindow(window.get());
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isWindow());
    // Waited for, since the window may only become visible after events are processed.
    EXPECT_TRUE(testing::waitFor([help] { return help->isVisible(); }));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("KEV Quovis tool 1.0 - help"));
    auto* browser = help->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    // Each picture must load as an image resource through its relative link, which resolves only
    // against the document's own folder.
    for (const char* picture : {"pictures/task-manager.png", "pictures/plate-170.jpg"}) {
        const QVariant bytes = browser->document()->resource(QTextDocument::ImageResource,
                                                             QUrl(QString::fromLatin1(picture)));
        EXPECT_FALSE(testing::pictureOf(bytes).isNull()) << picture;
    }

    help->close();
    window->activateWindow();
    // The window must be active again for the next F1 to reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_TRUE(help->isVisible());
    // The second F1 reuses the one help window instead of making another.
    EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("helpWindow")).size(), 1);
    EXPECT_TRUE(desktop_.urls.empty());
    EXPECT_TRUE(messages.seen.empty());
}

TEST_F(HelpAboutTest, AboutBoxShowsItsTextsAndOpensTheHomepageWithoutClosing) {
    bool stayedOpen = false;
    whenModal(
        [&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("KEV Quovis ver. 1.0 - About"));
            std::vector<QString> texts;
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                texts.push_back(label->text());
            EXPECT_NE(std::find(texts.begin(), texts.end(),
                                QStringLiteral("KEV Quovis Tool - task manager")),
                      texts.end());
            EXPECT_NE(std::find(texts.begin(), texts.end(),
                                QStringLiteral("Version:                1.0")),
                      texts.end());
            QPushButton* homepage = nullptr;
            QPushButton* ok = nullptr;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("Go to tool homepage")) homepage = button;
                if (button->text() == QStringLiteral("Ok")) ok = button;
            }
            ASSERT_NE(homepage, nullptr);
            ASSERT_NE(ok, nullptr);
            // The homepage button must hand one URL to the desktop and leave the dialog open; OK
            // then closes it.
            homepage->click();
            stayedOpen = dialog->isVisible();
            ok->click();
        },
        [](QWidget* dialog) { dialog->close(); });
    showAbout(nullptr);

    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(desktop_.urls.size(), 1u);
    EXPECT_EQ(desktop_.urls[0], QUrl(QStringLiteral(QUOVIS_HOMEPAGE_URL)));
}

TEST_F(HelpAboutTest, WebCommandsHandTheirAddressesToTheDesktop) {
    // The three commands run in this order, so the URLs are compared in the same order.
    openHomepage();
    openMethodsInfo();
    sendFeedback();
    const std::vector<QUrl> expected = {
        QUrl(QStringLiteral(QUOVIS_HOMEPAGE_URL)),
        QUrl(QStringLiteral(QUOVIS_METHODS_URL)),
        QUrl(QStringLiteral("mailto:" QUOVIS_FEEDBACK_ADDRESS)),
    };
    EXPECT_EQ(desktop_.urls, expected);
    // Checked before the third URL is read by index.
    ASSERT_EQ(desktop_.urls.size(), 3u);
    EXPECT_EQ(desktop_.urls[2].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(desktop_.urls[2].path(), QStringLiteral(QUOVIS_FEEDBACK_ADDRESS));
}

}  // namespace
}  // namespace quovis
