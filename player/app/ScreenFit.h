#pragma once
// What the player's window leaves for the videos on a screen, for --check:
// the real main window laid out (never shown) at the screen's size, so that
// its menu bar, control panel and caption strip take the rows they take in
// the booth. Sizes are in device pixels, as the layout counts them.
//
// Makes and ends an application object of its own: for a command-line use,
// before any other Qt object exists.

#include <optional>

#include "player/control/VideoLayout.h"

namespace quovis {

struct ScreenFit {
    Size screen;
    bool given = false;  // named on the command line rather than measured
    Size area;           // the video area above the control panel
    int32_t captionHeight = 0;
};

// given: a screen of that size, laid out on Qt's offscreen platform (no
// display needed). Without: this display's main screen, less what the
// desktop keeps for itself (panels, docks); none when there is no display,
// or Qt's offscreen platform stands in for one.
std::optional<ScreenFit> fitOnScreen(std::optional<Size> given);

}  // namespace quovis
