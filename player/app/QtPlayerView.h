#pragma once
// The playback control's view over the main window's widgets: it mirrors the
// control and panel states, places the video windows and strips at the
// rectangles the control computes, and shows the vote flash. Rectangles from
// the control are in device pixels (videos are drawn 1:1 in them); widgets
// are placed in Qt's device-independent pixels. User-interface thread only.

#include <QRect>

#include "player/control/PlayerView.h"

namespace quovis {

class MainWindow;

class QtPlayerView : public PlayerView {
public:
    explicit QtPlayerView(MainWindow& window);
    ~QtPlayerView() override;

    void setControls(const ControlState& controls) override;
    void setPanels(const PanelState& panels) override;
    Size videoArea() const override;
    Size screenSize() const override;
    int32_t captionHeight() const override;
    FrameSink* videoSink(int video) override;
    void showVideoWindows(const VideoWindows& windows) override;
    void presentFrames() override;
    void setFlash(Side side, int level) override;
    void setWaitCursor(bool on) override;
    void setSurround(std::optional<int> greyPercent) override;
    void showSessionScreen(const SessionScreen& screen) override;

    // Centres the hint and instruction panels and places the caption strips
    // again (the video area changed size).
    void placePanels();

private:
    QRect toWidget(const Rect& r) const;
    void placeCaptions();

    MainWindow& window_;
    PanelState panels_;
    VideoWindows windows_;
    bool waitCursor_ = false;
};

}  // namespace quovis
