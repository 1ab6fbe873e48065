#pragma once
// What the playback control needs of the player's windows. The Qt shell
// implements it over its widgets; tests record what they are told. Every
// call comes from the user-interface thread.

#include <optional>

#include "player/control/ControlState.h"
#include "player/control/SessionScreen.h"
#include "player/control/VideoLayout.h"
#include "player/video/FrameSink.h"

namespace quovis {

// Levels of the vote flash: 5 is full red, 1 the darkest red shown, 0 hides
// the strip. The strip is filled with red flashRed(level), no green, no blue.
constexpr int kFlashLevels = 5;
constexpr int flashRed(int level) {
    return level * 255 / kFlashLevels;
}

class PlayerView {
public:
    virtual ~PlayerView() = default;

    // The control panel and the menu; blank cells leave their control alone.
    virtual void setControls(const ControlState& controls) = 0;
    // Hint panel, instruction panel, caption strips.
    virtual void setPanels(const PanelState& panels) = 0;

    // The area the videos may use: the main window's client area above the
    // control panel. Rectangles handed back are relative to its top-left.
    virtual Size videoArea() const = 0;
    // The screen's size in pixels, for the result file.
    virtual Size screenSize() const = 0;
    // The height of a caption strip in pixels, for the room the layout keeps
    // above the videos.
    virtual int32_t captionHeight() const = 0;
    // Where source `video` (0 first, 1 second) draws. Never null while the
    // view lives. A sink takes each picture it is handed without painting it;
    // presentFrames puts it on screen.
    virtual FrameSink* videoSink(int video) = 0;
    // Puts the pictures the sinks took since the last present on screen, all
    // in one paint: the two videos of a pair change at the same instant. The
    // playback calls it once the sources of a tick, a seek or a redraw have
    // handed over their pictures, and before any of them decodes ahead.
    virtual void presentFrames() = 0;
    // Moves and shows or hides the two video windows; places the flash
    // strips (hidden until a flash shows them).
    virtual void showVideoWindows(const VideoWindows& windows) = 0;
    // Shows the strip above that side filled at level, or hides it (0).
    virtual void setFlash(Side side, int level) = 0;
    // The wait cursor while sources open or seek.
    virtual void setWaitCursor(bool on) = 0;
    // The colour around the videos and in the gaps: a grey in % of white, or
    // the window's own colour (none).
    virtual void setSurround(std::optional<int> /*greyPercent*/) {}
    // Puts a session screen in front of the whole window, or takes it away
    // (Kind::None).
    virtual void showSessionScreen(const SessionScreen& /*screen*/) {}
};

}  // namespace quovis
