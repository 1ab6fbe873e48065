// The player's windows on their own: controls found by their names with the
// texts they show, buttons that never take the focus, keys and clicks turned
// into commands (auto-repeat ignored), and pictures drawn 1:1 in device
// pixels.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <memory>
#include <vector>

#include "desktop/HelpDocument.h"
#include "player/app/ControlPanel.h"
#include "player/app/MainWindow.h"
#include "player/app/ObjectNames.h"
#include "player/app/VideoWindow.h"
#include "tests/player/app/AppTestSupport.h"
#include "tests/support/DesktopCatcher.h"
#include "tests/support/ScratchFolder.h"

namespace quovis {
namespace {

namespace on = objectNames;

// Each test shows the window and waits until it is active, because key clicks have to reach the
// active window.
class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    template <class T>
    T* find(const char* name) {
        T* found = window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    MainWindow window;
};

TEST_F(Windows, EveryControlIsFoundByItsNameWithItsText) {
    EXPECT_EQ(window.objectName(), on::mainWindow);
    EXPECT_EQ(window.windowTitle(), "KEV Quovis tool ver. 1.0 - player");

    struct Named {
        const char* name;
        const char* text;
    };
    // The texts are compared exactly, including the tab before the shortcut text and the space
    // before the first tab.
    const Named actions[] = {{on::openTaskAction, "Open Task \tCtrl-O"},
                             {on::restartTaskAction, "Restart Task\tCtrl-T"},
                             {on::quitTaskAction, "Quit Task"},
                             {on::exitAction, "Exit"}};
    for (const Named& a : actions) {
        if (auto* action = find<QAction>(a.name)) {
            EXPECT_EQ(action->text(), a.text) << a.name;
        }
    }
    // The shortcuts are checked on their own, including the sequence restart action, whose text is
    // not listed above.
    EXPECT_EQ(find<QAction>(on::openTaskAction)->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(find<QAction>(on::restartTaskAction)->shortcut(), QKeySequence("Ctrl+T"));
    EXPECT_EQ(find<QAction>(on::restartSequenceAction)->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_EQ(find<QMenu>(on::fileMenu)->title(), "File");

    const Named tooltips[] = {{on::backButton, "3 seconds back [Backspace]"},
                              {on::playButton, "Play [space]"},
                              {on::pauseButton, "Pause [space]"},
                              {on::restartSequenceButton, "Restart sequence [Ctrl-R]"},
                              {on::restartTaskButton, "Restart task [Ctrl-T]"}};
    for (const Named& b : tooltips) {
        auto* button = find<QToolButton>(b.name);
        if (!button) continue;
        EXPECT_EQ(button->toolTip(), b.text);
        // Every panel button also carries an icon.
        EXPECT_FALSE(button->icon().isNull()) << b.name;
    }

    const Named labels[] = {{on::voteLeftLabel, "Vote against left frame:"},
                            {on::voteLeftKey, "left arrow"},
                            {on::voteRightLabel, "Vote against right frame:"},
                            {on::voteRightKey, "right arrow"},
                            {on::playPauseLabel, "Play/Pause:"},
                            {on::playPauseKey, "space, mouse L"},
                            {on::backLabel, "3 seconds back:"},
                            {on::backKey, "backspace"},
                            {on::restartSequenceLabel, "Restart sequence:"},
                            {on::restartSequenceKey, "Ctrl + R"},
                            {on::hintText,
                             "Go to File->Open Task to open next task. \nTask can "
                             "contain one or more tests.\n"},
                            {on::instructionsTitle, "Instructions"}};
    for (const Named& l : labels) {
        if (auto* label = find<QLabel>(l.name)) {
            EXPECT_EQ(label->text(), l.text) << l.name;
        }
    }
    EXPECT_EQ(find<QGroupBox>(on::hotKeysGroup)->title(), "Hot keys");

    auto* progress = find<QProgressBar>(on::progressBar);
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 10000);

    // These controls only need to exist under their names.
    for (const char* name :
         {on::controlPanel, on::statusText, on::expertText, on::taskNameText, on::testNumberText,
          on::hintPanel, on::instructionPanel, on::sequenceText, on::sequenceCountText,
          on::instructionTaskNameText, on::instructionsText, on::leftCaption, on::rightCaption,
          on::leftFlash, on::rightFlash, on::firstVideoWindow, on::secondVideoWindow})
        find<QWidget>(name);
    // The two video windows are found under the main window and carry their own titles.
    EXPECT_EQ(find<QWidget>(on::firstVideoWindow)->windowTitle(), "Window left");
    EXPECT_EQ(find<QWidget>(on::secondVideoWindow)->windowTitle(), "Window right");
}

TEST_F(Windows, KeysBecomeCommandsAndAutoRepeatIsIgnored) {
    QSignalSpy toggles(&window, &MainWindow::togglePlayRequested);
    QSignalSpy votes(&window, &MainWindow::voteRequested);
    QSignalSpy backs(&window, &MainWindow::backRequested);
    QSignalSpy switches(&window, &MainWindow::switchRequested);
    QSignalSpy restarts(&window, &MainWindow::restartSequenceRequested);

    QTest::keyClick(&window, Qt::Key_Space);
    QTest::keyClick(&window, Qt::Key_Left);
    QTest::keyClick(&window, Qt::Key_Right);
    QTest::keyClick(&window, Qt::Key_Backspace);
    // Tab becomes a switch command, not a focus move.
    QTest::keyClick(&window, Qt::Key_Tab);
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(toggles.count(), 1);
    ASSERT_EQ(votes.count(), 2);
    // The vote's argument is 0 for the left arrow and 1 for the right arrow.
    EXPECT_EQ(votes[0][0].toInt(), 0);
    EXPECT_EQ(votes[1][0].toInt(), 1);
    EXPECT_EQ(backs.count(), 1);
    EXPECT_EQ(switches.count(), 1) << "Tab switches the videos, it never moves the focus";
    EXPECT_EQ(restarts.count(), 1);

    // A key held down repeats: only its first press counts.
    for (Qt::Key key :
         {Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_Backspace, Qt::Key_Tab}) {
        // The last constructor argument marks the press as auto-repeated.
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        // sendEvent delivers each press directly and synchronously, so the counts can be checked
        // right after the loop.
        QApplication::sendEvent(&window, &repeat);
    }
    EXPECT_EQ(toggles.count(), 1);
    EXPECT_EQ(votes.count(), 2);
    EXPECT_EQ(backs.count(), 1);
    EXPECT_EQ(switches.count(), 1);
}

TEST_F(Windows, F1ShowsTheHelpInAWindowOfThePlayerOrSaysItIsMissing) {
    testing::DesktopCatcher desktop;
    // Acts as a scope guard: a null shared_ptr with a deleter still runs the deleter, so the help
    // folder is reset even when an ASSERT ends the test early.
    const std::shared_ptr<void> restore(nullptr, [](void*) { setHelpProgramFolderForTesting({}); });
    testing::ScratchFolder folder("player-help");
    // Points the help lookup at a folder with no document in it.
    setHelpProgramFolderForTesting(QString::fromStdString(folder.file("bin")));

    // No document: a message, no window.
    QString message;
    // The handler keeps the box's text and accepts the box, so the F1 handling can go on.
    testing::whenModal([&message](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        message = box->text();
        box->accept();
    });
    QTest::keyClick(&window, Qt::Key_F1);
    // Waits until the handler has recorded the text before comparing it.
    EXPECT_TRUE(testing::waitFor([&] { return !message.isEmpty(); }));
    EXPECT_EQ(message, QStringLiteral("Help file not found!"));
    // When no document is found, no help window is created.
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("helpWindow")), nullptr);

    // The shipped document, as the build puts it beside the program.
    setHelpProgramFolderForTesting(QStringLiteral(QUOVIS_SOURCE_DIR "/docs"));
    // The message box took the activation with it; keys go to the active window.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    // The help window is looked up under the main window by its object name, yet it is a top-level
    // window of its own.
    auto* help = window.findChild<QWidget*>(QStringLiteral("helpWindow"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isWindow());
    EXPECT_TRUE(testing::waitFor([help] { return help->isVisible(); }));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("KEV Quovis tool 1.0 - help"));
    auto* browser = help->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    // The picture the document refers to must be loadable through the browser's document.
    const QVariant picture = browser->document()->resource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("pictures/player.png")));
    EXPECT_FALSE(testing::pictureOf(picture).isNull());

    // Escape closes it; the next F1 shows the same window again.
    QTest::keyClick(browser, Qt::Key_Escape);
    // Escape pressed in the browser hides the help window without destroying it.
    EXPECT_FALSE(help->isVisible());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_TRUE(help->isVisible());
    // The second F1 reuses the same help window, so exactly one exists.
    EXPECT_EQ(window.findChildren<QWidget*>(QStringLiteral("helpWindow")).size(), 1);
    help->close();
    // The player never starts another program.
    EXPECT_TRUE(desktop.urls.empty());
}

TEST_F(Windows, PanelButtonsNeverTakeTheFocusSoSpaceStillPlays) {
    QSignalSpy toggles(&window, &MainWindow::togglePlayRequested);
    QSignalSpy plays(&window, &MainWindow::playRequested);
    const char* buttons[] = {on::backButton, on::playButton, on::pauseButton,
                             on::restartSequenceButton, on::restartTaskButton};
    for (const char* name : buttons) {
        auto* button = find<QToolButton>(name);
        // Every panel button refuses the focus.
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
    }
    QTest::mouseClick(find<QToolButton>(on::playButton), Qt::LeftButton);
    // The click on Play emits playRequested.
    EXPECT_EQ(plays.count(), 1);
    QWidget* focus = QApplication::focusWidget();
    // After the click, the focus is on the window itself or on nothing.
    EXPECT_TRUE(focus == nullptr || focus == &window)
        << "focus went to " << focus->objectName().toStdString();

    // The key goes where the application sends it, as a real key press would.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    // Space reaches the focus widget and toggles play once.
    QTest::keyClick(target, Qt::Key_Space);
    EXPECT_EQ(toggles.count(), 1);
    // The play count stays at 1 because Space never presses the button clicked last.
    EXPECT_EQ(plays.count(), 1) << "Space never presses the button clicked last";
}

TEST_F(Windows, LeftClicksOnTheWindowAndTheVideosToggleButNotOnThePanel) {
    QSignalSpy toggles(&window, &MainWindow::togglePlayRequested);
    QWidget* area = find<QWidget>(on::videoArea);
    // A left click in the video area toggles play.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(toggles.count(), 1);

    auto* video = find<VideoWindow>(on::firstVideoWindow);
    // Given a size and shown so that the click lands on the video window itself.
    video->setGeometry(10, 10, 40, 30);
    video->show();
    QTest::mouseClick(video, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(toggles.count(), 2);
    // A right click does not toggle.
    QTest::mouseClick(video, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(toggles.count(), 2);

    // A click on a panel control does not toggle.
    QTest::mouseClick(find<QWidget>(on::statusText), Qt::LeftButton);
    EXPECT_EQ(toggles.count(), 2);
}

// A picture with a different colour in every pixel.
std::vector<uint32_t> pattern(int width, int height) {
    // Width and height are multiplied as size_t, not int.
    std::vector<uint32_t> words(std::size_t(width) * std::size_t(height));
    // Red is x*7 mod 256, green is y*11 mod 256 and blue is (x+y) mod 256, always opaque. For
    // example, x=3 and y=2 give 0xff151605.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            words[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                0xff000000u | uint32_t(x * 7 % 256) << 16 | uint32_t(y * 11 % 256) << 8 |
                uint32_t((x + y) % 256);
    return words;
}

// Run also with QT_SCALE_FACTOR=2 (its own test entry): on a high-density
// screen the picture still covers exactly its own number of device pixels.
TEST(VideoWindowTest, DrawsThePictureOnePixelToOneDevicePixelCroppedAtItsOrigin) {
    QWidget parent;
    parent.resize(200, 200);
    VideoWindow window(on::firstVideoWindow, "Window left", &parent);
    parent.show();
    // At ratio 2, the 64 by 48 device pixels below are a 32 by 24 window in logical units.
    const qreal ratio = parent.devicePixelRatioF();
    const int width = 64, height = 48;  // device pixels
    window.setGeometry(0, 0, int(width / ratio), int(height / ratio));
    window.show();
    // The source is 72 pixels wide, 8 more than the window.
    const std::vector<uint32_t> words = pattern(width + 8, height);
    // Each 72-pixel row takes 288 bytes at 4 bytes per pixel.
    Picture picture{reinterpret_cast<const uint8_t*>(words.data()), width + 8, height,
                    (width + 8) * 4, PixelFormat::Rgb32};
    // Wider than the window: the source centres it, 4 pixels cut on each side.
    ASSERT_TRUE(window.drawFrame(picture, -4, 0));
    // One successful draw counts as one frame.
    EXPECT_EQ(window.framesDrawn(), 1);

    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The grab is sized in device pixels, so it must match the source's 64 by 48 at any ratio.
    ASSERT_EQ(shown.size(), QSize(width, height)) << "ratio " << ratio;
    int wrong = 0;
    // The offset of -4 shifts the picture left, so shown column x must equal source column x+4 in
    // every row.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (shown.pixel(x, y) != words[std::size_t(y) * std::size_t(width + 8) + x + 4])
                ++wrong;
    EXPECT_EQ(wrong, 0) << "ratio " << ratio;

    // Hidden, it lets go of the source's pixels and shows nothing of them.
    window.hide();
    // Once hidden, the window no longer holds a picture.
    EXPECT_FALSE(window.hasPicture());
    // A 24-bit picture is drawn as well.
    const std::vector<uint8_t> rgb(std::size_t(width) * height * 3, 0x80);
    window.show();
    // A 24-bit picture has rows of width*3 bytes, 192 here.
    ASSERT_TRUE(
        window.drawFrame(Picture{rgb.data(), width, height, width * 3, PixelFormat::Rgb24}, 0, 0));
    // Every byte is 0x80, so the centre pixel is that grey in each channel.
    EXPECT_EQ(window.grab().toImage().pixel(width / 2, height / 2), qRgb(0x80, 0x80, 0x80));
}

}  // namespace
}  // namespace quovis
