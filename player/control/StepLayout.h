#pragma once
// How a step of a method asks for its videos: the layout request the player
// makes when the step begins to play, and --check makes for the same method
// on a screen it is told about. One place, so the check foresees what the
// player does.

#include "player/control/VideoLayout.h"
#include "player/methods/MethodRunner.h"

namespace quovis {

// The step shows a caption above its videos (one that is not empty), for
// any of the windows that can be visible during it.
bool stepShowsCaption(const MethodRunner& runner, int step);

// The request for the step's videos (second: 0 x 0 for a one-video method)
// in the area; captionHeight is the height of a caption strip.
LayoutRequest stepLayoutRequest(const MethodRunner& runner, int step, Size area,
                                int32_t captionHeight, Size first, Size second);

}  // namespace quovis
