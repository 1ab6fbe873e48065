// The help window: it shows the document it is given and stays inside it.
// Links to a place in the document move there; links that lead elsewhere (a
// web page, a mail, another file) are not followed and hand nothing to the
// desktop; Escape closes the window and F1 shows the same one again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QObject>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "desktop/HelpDocument.h"
#include "desktop/HelpWindow.h"
#include "tests/support/DesktopCatcher.h"
#include "tests/support/QtWaiting.h"
#include "tests/support/ScratchFolder.h"

// Failed checks show addresses as text.
inline void PrintTo(const QUrl& url, std::ostream* os) {
    *os << url.toString().toStdString();
}

namespace quovis {
namespace {

using testing::ScratchFolder;

// A document with one link of each kind at its top and the place the first
// one leads to far below, and another local file beside it.
constexpr const char* kLinks[] = {"#far-below", "http://example.org/", "mailto:lab@example.org",
                                  "other.html"};

void writeDocument(const ScratchFolder& folder) {
    std::string html = "<html><head><title>Links</title></head><body><p>";
    for (const char* link : kLinks)
        html += std::string("<a href=\"") + link + "\">" + link + "</a> ";
    html += "</p>";
    for (int i = 0; i < 400; ++i) html += "<p>line " + std::to_string(i) + "</p>";
    html += "<h2 id=\"far-below\">Far below</h2><p>the end</p></body></html>";
    std::ofstream(folder.file("bin/help/quovis-help.html")) << html;
    std::ofstream(folder.file("bin/help/other.html"))
        << "<html><head><title>Other</title></head><body>other</body></html>";
}

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.file("bin/help"));
        writeDocument(folder_);
        setHelpProgramFolderForTesting(QString::fromStdString(folder_.file("bin")));
        owner_.show();
    }
    void TearDown() override {
        setHelpProgramFolderForTesting({});
        // Nothing is ever handed to the desktop.
        EXPECT_TRUE(desktop_.urls.empty());
    }

    HelpWindow* help() const {
        return owner_.findChild<HelpWindow*>(QString::fromLatin1(kHelpWindowName));
    }

    // Tabs to the nth link of the document and presses Return on it, as an
    // expert without a mouse would.
    void activateLink(int n) {
        HelpBrowser& browser = help()->browser();
        browser.verticalScrollBar()->setValue(0);
        QTextCursor start = browser.textCursor();
        start.movePosition(QTextCursor::Start);
        browser.setTextCursor(start);
        for (int i = 0; i <= n; ++i) QTest::keyClick(&browser, Qt::Key_Tab);
        ASSERT_EQ(browser.textCursor().charFormat().anchorHref(), QString::fromLatin1(kLinks[n]));
        QTest::keyClick(&browser, Qt::Key_Return);
    }

    ScratchFolder folder_{"help-window"};
    testing::DesktopCatcher desktop_;
    QWidget owner_;
};

TEST_F(HelpWindowTest, LinksInsideTheDocumentMoveAndOthersAreNotFollowed) {
    ASSERT_TRUE(showHelpWindow(&owner_));
    ASSERT_NE(help(), nullptr);
    HelpBrowser& browser = help()->browser();
    EXPECT_EQ(help()->windowTitle(), QStringLiteral("Links"));
    const QUrl document = browser.source();

    activateLink(0);
    EXPECT_GT(browser.verticalScrollBar()->value(), 0) << "the place far below is shown";
    EXPECT_EQ(browser.source(), document);

    for (int n = 1; n < static_cast<int>(std::size(kLinks)); ++n) {
        SCOPED_TRACE(kLinks[n]);
        activateLink(n);
        QCoreApplication::processEvents();
        EXPECT_EQ(browser.source(), document);
        EXPECT_EQ(browser.documentTitle(), QStringLiteral("Links"));
    }
}

TEST_F(HelpWindowTest, EscapeClosesTheWindowAndF1ShowsTheSameOneAgain) {
    ASSERT_TRUE(showHelpWindow(&owner_));
    HelpWindow* first = help();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // Big enough to read, not bigger than the screen.
    const QRect screen = first->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(first->geometry()));
    EXPECT_GE(first->width(), screen.width() / 3);
    EXPECT_GE(first->height(), screen.height() / 2);

    QTest::keyClick(&first->browser(), Qt::Key_Escape);
    EXPECT_FALSE(first->isVisible());
    ASSERT_TRUE(showHelpWindow(&owner_));
    EXPECT_EQ(help(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(owner_.findChildren<HelpWindow*>().size(), 1);
}

TEST_F(HelpWindowTest, NoDocumentNoWindow) {
    setHelpProgramFolderForTesting(QString::fromStdString(folder_.file("elsewhere")));
    EXPECT_FALSE(showHelpWindow(&owner_));
    EXPECT_EQ(help(), nullptr);
}

}  // namespace
}  // namespace quovis
