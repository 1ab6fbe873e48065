// The Help menu: F1 hands the help document beside the program to the
// desktop or says that it is missing; the about box; the web addresses.

#include <gtest/gtest.h>

#include <algorithm>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <vector>

#include "taskmanager/app/HelpAbout.h"
#include "tests/support/QtWaiting.h"
#include "tests/support/ScratchFolder.h"

namespace quovis {
namespace {

using quovis::testing::ScratchFolder;
using quovis::testing::whenModal;

// Stands in for the desktop: every URL the program hands over lands here.
class DesktopCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

const char* const kSchemes[] = {"file", "http", "https", "mailto"};

void writeFile(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
}

class HelpAboutTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop_, "open");
    }
    void TearDown() override {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        setHelpProgramFolderForTesting({});
    }

    // Runs F1 and returns the text of the message it showed, empty when it
    // showed none. A message box is read and closed from inside its loop.
    QString pressF1() {
        QString message;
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
    DesktopCatcher desktop_;
};

TEST_F(HelpAboutTest, HelpDocumentBesideTheProgramGoesToTheDesktop) {
    const QString document = folder("bin/help/quovis-help.html");
    writeFile(document);
    writeFile(folder("share/doc/quovis/help/quovis-help.html"));
    setHelpProgramFolderForTesting(folder("bin"));

    EXPECT_EQ(helpDocumentPath(), document);
    EXPECT_EQ(pressF1(), QString());
    ASSERT_EQ(desktop_.urls.size(), 1u);
    EXPECT_EQ(desktop_.urls[0], QUrl::fromLocalFile(document));
    EXPECT_TRUE(desktop_.urls[0].isLocalFile());
}

TEST_F(HelpAboutTest, InstalledHelpDocumentIsFoundInTheShareFolder) {
    const QString document = folder("share/doc/quovis/help/quovis-help.html");
    writeFile(document);
    QDir().mkpath(folder("bin"));
    setHelpProgramFolderForTesting(folder("bin"));

    EXPECT_EQ(helpDocumentPath(), document);  // clean, no ".." left in it
    EXPECT_EQ(pressF1(), QString());
    ASSERT_EQ(desktop_.urls.size(), 1u);
    EXPECT_EQ(desktop_.urls[0], QUrl::fromLocalFile(document));
}

TEST_F(HelpAboutTest, MissingHelpDocumentIsReported) {
    QDir().mkpath(folder("bin"));
    // A folder of the document's name is not the document.
    QDir().mkpath(folder("bin/help/quovis-help.html"));
    setHelpProgramFolderForTesting(folder("bin"));

    EXPECT_EQ(helpDocumentPath(), QString());
    EXPECT_EQ(pressF1(), QStringLiteral("Help file not found!"));
    EXPECT_TRUE(desktop_.urls.empty());
}

TEST_F(HelpAboutTest, AboutBoxShowsItsTextsAndOpensTheHomepageWithoutClosing) {
    bool stayedOpen = false;
    whenModal(
        [&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("KEV Quovis ver. 1.0 - About"));
            std::vector<QString> texts;
            for (const QLabel* label : dialog->findChildren<QLabel*>()) texts.push_back(label->text());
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
    openHomepage();
    openMethodsInfo();
    sendFeedback();
    const std::vector<QUrl> expected = {
        QUrl(QStringLiteral(QUOVIS_HOMEPAGE_URL)),
        QUrl(QStringLiteral(QUOVIS_METHODS_URL)),
        QUrl(QStringLiteral("mailto:" QUOVIS_FEEDBACK_ADDRESS)),
    };
    EXPECT_EQ(desktop_.urls, expected);
    ASSERT_EQ(desktop_.urls.size(), 3u);
    EXPECT_EQ(desktop_.urls[2].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(desktop_.urls[2].path(), QStringLiteral(QUOVIS_FEEDBACK_ADDRESS));
}

}  // namespace
}  // namespace quovis

#include "HelpAboutTest.moc"
