/*
 * Carries out the task player's view calls on the main window's widgets. Positions from the player
 * are in device pixels and are divided by the video area's device pixel ratio to become widget
 * coordinates, while sizes reported back are multiplied by it. windows_ and panels_ keep the last
 * video layout and panel state, so captions can be placed again when either changes or the area is
 * resized. Empty optional fields in ControlState leave their control as it is, and frames for both
 * windows reach the screen through one repaint of the video area.
 */
#include "player/app/QtPlayerView.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QToolButton>
#include <cmath>

#include "player/app/ControlPanel.h"
#include "player/app/MainWindow.h"
#include "player/app/Panels.h"
#include "player/app/SessionScreenWidget.h"
#include "player/app/TableTextQt.h"
#include "player/app/VideoWindow.h"

namespace quovis {
namespace {

// An empty optional leaves the control's state as it is.
template <class Control>
void setEnabled(Control* control, const std::optional<bool>& on) {
    if (on) control->setEnabled(*on);
}

// An empty optional keeps the label's current text.
void setText(QLabel* label, const std::optional<std::string>& text) {
    if (text) label->setText(toQString(*text));
}

// adjustSize first, so the size is the widget's size hint. Integer halves: area 1000 wide and
// panel 301 wide gives x = 349. A panel larger than the area gets a negative position.
void centre(QWidget* widget, const QSize& area) {
    widget->adjustSize();
    widget->move((area.width() - widget->width()) / 2, (area.height() - widget->height()) / 2);
}

// Rounds to the nearest pixel, half away from zero: 101 logical at ratio 1.5 is 151.5, giving 152.
int toPixels(int logical, qreal ratio) {
    return int(std::lround(logical * ratio));
}

}  // namespace

QtPlayerView::QtPlayerView(MainWindow& window) : window_(window) {}

QtPlayerView::~QtPlayerView() {
    // A wait cursor still set is restored, so the application's override-cursor stack is left as
    // it was found.
    if (waitCursor_) QApplication::restoreOverrideCursor();
}

void QtPlayerView::setControls(const ControlState& c) {
    setEnabled(window_.openTaskAction(), c.openTaskEnabled);
    setEnabled(window_.restartTaskAction(), c.taskMenuEnabled);
    setEnabled(window_.quitTaskAction(), c.taskMenuEnabled);
    ControlPanel& panel = *window_.controlPanel();
    setEnabled(panel.backButton(), c.backEnabled);
    setEnabled(panel.playButton(), c.playEnabled);
    setEnabled(panel.pauseButton(), c.pauseEnabled);
    setEnabled(panel.restartSequenceButton(), c.restartSequenceEnabled);
    setEnabled(panel.restartTaskButton(), c.restartTaskEnabled);
    setEnabled(panel.hotKeysGroup(), c.hotKeysEnabled);
    if (c.voteLabelsEnabled) panel.setVoteLabelsEnabled(*c.voteLabelsEnabled);
    if (c.playPauseLabelsEnabled) panel.setPlayPauseLabelsEnabled(*c.playPauseLabelsEnabled);
    if (c.rewindLabelsEnabled) panel.setRewindLabelsEnabled(*c.rewindLabelsEnabled);
    if (c.progress) panel.progressBar()->setValue(*c.progress);
    if (c.progressText) {
        // "40 %" holds none of the bar's placeholders (%p, %v, %m).
        panel.progressBar()->setFormat(toQString(*c.progressText));
        // An empty progress text hides the bar's text altogether.
        panel.progressBar()->setTextVisible(!c.progressText->empty());
    }
    setText(panel.statusText(), c.status);
    setText(panel.expertText(), c.expertName);
    setText(panel.taskNameText(), c.taskName);
    setText(panel.testNumberText(), c.testNumber);
}

// The grey fills the central widget and the video area; the panels over it
// keep the window's own colour, filled so that the grey does not show
// through them.
void QtPlayerView::setSurround(std::optional<int> greyPercent) {
    QWidget* panels[] = {window_.controlPanel(), window_.hintPanel(), window_.instructionPanel(),
                         window_.caption(0), window_.caption(1)};
    for (QWidget* surround : {window_.centralWidget(), window_.videoArea()}) {
        // Without a grey, each widget gets a default palette and stops filling its background.
        QPalette palette;
        if (greyPercent) {
            palette = surround->palette();
            palette.setColor(QPalette::Window, greyColour(*greyPercent));
        }
        surround->setPalette(palette);
        surround->setAutoFillBackground(greyPercent.has_value());
    }
    for (QWidget* panel : panels) {
        QPalette palette;
        if (greyPercent) {
            palette = panel->palette();
            // Panels take the main window's own Window colour, so the grey stays outside them.
            palette.setColor(QPalette::Window, window_.palette().color(QPalette::Window));
        }
        panel->setPalette(palette);
        panel->setAutoFillBackground(greyPercent.has_value());
    }
}

void QtPlayerView::showSessionScreen(const SessionScreen& screen) {
    window_.sessionScreen()->showScreen(screen);
}

void QtPlayerView::setPanels(const PanelState& panels) {
    // Kept for placeCaptions, which reads captionPerWindow. The instruction panel is refilled only
    // when shown, so a hidden one keeps its old text.
    panels_ = panels;
    window_.hintPanel()->setVisible(panels.hintShown);
    InstructionPanel& instructions = *window_.instructionPanel();
    if (panels.instructionsShown)
        instructions.fill(toQString(panels.sequenceText), toQString(panels.taskName),
                          toQString(panels.testCount), toQString(panels.instructions));
    instructions.setVisible(panels.instructionsShown);
    // Captions are set even when hidden, so showing a strip later shows current text.
    window_.caption(0)->setCaption(toQString(panels.leftCaption));
    window_.caption(1)->setCaption(toQString(panels.rightCaption));
    window_.caption(0)->setVisible(panels.leftCaptionShown);
    window_.caption(1)->setVisible(panels.rightCaptionShown);
    placePanels();
}

void QtPlayerView::placePanels() {
    const QSize area = window_.videoArea()->size();
    centre(window_.hintPanel(), area);
    centre(window_.instructionPanel(), area);
    placeCaptions();
}

// Above the highest video window that shows, not above the area's top; one
// strip centred, two each centred on its half.
void QtPlayerView::placeCaptions() {
    const qreal ratio = window_.videoArea()->devicePixelRatioF();
    const int width = window_.videoArea()->width();
    const bool two = panels_.captionPerWindow;
    // A second window of zero width counts as a single source.
    const int sourceCount = windows_.window[1].width() > 0 ? 2 : 1;
    for (int side = 0; side < 2; ++side) {
        CaptionStrip* strip = window_.caption(side);
        strip->adjustSize();
        // captionStripTop works in device pixels, so the strip height goes in multiplied by the
        // ratio and the top comes back divided by it.
        const int top =
            int(captionStripTop(windows_, sourceCount, toPixels(strip->height(), ratio)) / ratio);
        // With two strips, a 1200-wide area puts the centres at 300 and 900; a 200-wide strip then
        // moves to x 200 and 800.
        const int centreX = two ? (side == 0 ? width / 4 : 3 * width / 4) : width / 2;
        strip->move(centreX - strip->width() / 2, top);
        strip->raise();
    }
}

Size QtPlayerView::videoArea() const {
    const QWidget* area = window_.videoArea();
    // Device pixels: an area of 960 by 540 at ratio 2 reports 1920 by 1080.
    const qreal ratio = area->devicePixelRatioF();
    return Size{toPixels(area->width(), ratio), toPixels(area->height(), ratio)};
}

Size QtPlayerView::screenSize() const {
    const QScreen* screen = window_.screen();
    // Without a screen the size is Size{}. Otherwise the screen's own ratio is used, not the video
    // area's.
    if (!screen) return Size{};
    const qreal ratio = screen->devicePixelRatio();
    return Size{toPixels(screen->size().width(), ratio), toPixels(screen->size().height(), ratio)};
}

// One line of the large font whatever the caption says: the strips keep
// their height.
int32_t QtPlayerView::captionHeight() const {
    const CaptionStrip* strip = window_.caption(0);
    // sizeHint, not the current height, so the answer does not depend on the strip having been
    // laid out yet.
    return toPixels(strip->sizeHint().height(), window_.videoArea()->devicePixelRatioF());
}

FrameSink* QtPlayerView::videoSink(int video) {
    // Any value other than 1 maps to window 0.
    return window_.videoWindow(video == 1 ? 1 : 0);
}

QRect QtPlayerView::toWidget(const Rect& r) const {
    const qreal ratio = window_.videoArea()->devicePixelRatioF();
    // Each edge is rounded on its own and the width taken from the difference, so adjacent
    // rectangles meet without gaps. At ratio 1.5, left 100 becomes 67 and right 400 becomes 267,
    // giving width 200.
    const int left = int(std::lround(r.left / ratio));
    const int top = int(std::lround(r.top / ratio));
    return QRect(left, top, int(std::lround(r.right / ratio)) - left,
                 int(std::lround(r.bottom / ratio)) - top);
}

void QtPlayerView::showVideoWindows(const VideoWindows& windows) {
    windows_ = windows;
    for (int video = 0; video < 2; ++video) {
        VideoWindow* window = window_.videoWindow(video);
        // A hidden window keeps its previous geometry.
        if (!windows.shown[video]) {
            window->hide();
            continue;
        }
        window->setGeometry(toWidget(windows.window[video]));
        window->show();
    }
    for (int side = 0; side < 2; ++side) {
        VoteFlashStrip* strip = window_.flashStrip(side);
        // Each new layout hides the flash strips; setFlash shows them again.
        strip->hide();
        strip->setGeometry(toWidget(windows.strip[side].placement));
        strip->setFill(toWidget(windows.strip[side].fill));
    }
    placeCaptions();
}

// One rectangle over the windows that took a picture, repainted at once on
// their common parent: the repaint manager paints the windows marked dirty and
// the rest of the rectangle in one pass and flushes it to the screen as one
// rectangle, so both sides of a pair change at the same instant. (A repaint of
// the parent alone leaves out its opaque children: each window is marked
// dirty itself first.)
void QtPlayerView::presentFrames() {
    QRect changed;
    for (int video = 0; video < 2; ++video) {
        VideoWindow* window = window_.videoWindow(video);
        // Windows whose takePresent() is false are left out of the repaint rectangle.
        if (!window->takePresent()) continue;
        window->update();
        changed |= window->geometry();
    }
    // With no window to present, nothing is repainted.
    if (!changed.isEmpty()) window_.videoArea()->repaint(changed);
}

void QtPlayerView::setFlash(Side side, int level) {
    VoteFlashStrip* strip = window_.flashStrip(side == Side::Right ? 1 : 0);
    // Level 0 or below hides the strip. A positive level sets its red from flashRed(level), and
    // raise() keeps the strip above the video windows.
    if (level <= 0) {
        strip->hide();
        return;
    }
    strip->setColour(QColor(flashRed(level), 0, 0));
    strip->show();
    strip->raise();
}

void QtPlayerView::setWaitCursor(bool on) {
    // The flag pairs every set with exactly one restore, so repeated calls with the same value do
    // nothing.
    if (on == waitCursor_) return;
    waitCursor_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace quovis
