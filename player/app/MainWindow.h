#pragma once
// The player's main window: the "File" menu, the video area with the panels
// and video windows, and the control panel at the bottom. It is always
// maximised. It turns keys, clicks and menu commands into signals and holds
// no rule of its own; the application connects them to the task player.
//
// Keys: Space (and a left click in the window or a video window) plays or
// pauses, the arrows vote, Backspace goes 3 seconds back, Tab switches the
// visible video. Auto-repeated presses, flagged or not, never reach the
// window in the player (see KeyRepeatGuard); flagged ones are ignored here
// too, so holding a key down never votes or toggles twice.

#include <QMainWindow>
#include <functional>

class QAction;
class QMenu;

namespace quovis {

class ControlPanel;
class HintPanel;
class InstructionPanel;
class CaptionStrip;
class VoteFlashStrip;
class VideoWindow;
class SessionScreenWidget;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    ControlPanel* controlPanel() const { return controlPanel_; }
    // The area above the control panel that holds the panels and videos.
    QWidget* videoArea() const { return videoArea_; }
    HintPanel* hintPanel() const { return hintPanel_; }
    InstructionPanel* instructionPanel() const { return instructionPanel_; }
    CaptionStrip* caption(int side) const { return captions_[side]; }
    VoteFlashStrip* flashStrip(int side) const { return flashStrips_[side]; }
    VideoWindow* videoWindow(int video) const { return videoWindows_[video]; }
    // The grey interval and the break, in front of everything else.
    SessionScreenWidget* sessionScreen() const { return sessionScreen_; }
    QAction* openTaskAction() const { return openTaskAction_; }
    QAction* restartTaskAction() const { return restartTaskAction_; }
    QAction* quitTaskAction() const { return quitTaskAction_; }

    // Maximised on its screen; where no window manager maximises it, it is
    // given the screen's whole available area all the same.
    void showOnWholeScreen();

    // Asked when the window is to close; false keeps it open. Without one the
    // window closes.
    void setCloseGuard(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }

signals:
    void openTaskRequested();
    void restartTaskRequested();
    void quitTaskRequested();
    void togglePlayRequested();  // Space, left click
    void playRequested();        // the play button
    void pauseRequested();
    void backRequested();  // Backspace, the button
    void restartSequenceRequested();
    void switchRequested();        // Tab
    // 0 left arrow, 1 right arrow; the key event's time stamp (milliseconds
    // of the window system's clock, 0 when it gives none).
    void voteRequested(int side, quint64 timestamp);
    // Continue on the break screen.
    void continueRequested();
    // The video area changed size: the panels may need placing again.
    void videoAreaResized();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab never moves the focus: it switches the videos.
    bool focusNextPrevChild(bool next) override;

private:
    void buildMenu();

    ControlPanel* controlPanel_ = nullptr;
    QWidget* videoArea_ = nullptr;
    HintPanel* hintPanel_ = nullptr;
    InstructionPanel* instructionPanel_ = nullptr;
    CaptionStrip* captions_[2] = {};
    VoteFlashStrip* flashStrips_[2] = {};
    VideoWindow* videoWindows_[2] = {};
    SessionScreenWidget* sessionScreen_ = nullptr;
    QAction* openTaskAction_ = nullptr;
    QAction* restartTaskAction_ = nullptr;
    QAction* quitTaskAction_ = nullptr;
    std::function<bool()> mayClose_;
};

}  // namespace quovis
