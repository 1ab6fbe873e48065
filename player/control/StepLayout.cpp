/*
 * Builds the layout request for a step's videos from the runner's facts: one or two sources, which
 * windows show at start, adjacency, and flash strips when voting is on. The caption strip is
 * reserved only when some combination of visible windows has a non-empty caption.
 */
#include "player/control/StepLayout.h"

namespace quovis {

bool stepShowsCaption(const MethodRunner& runner, int step) {
    // Which windows show changes with switching, and with it the caption.
    for (const auto& [left, right] : {std::pair{true, false}, {false, true}, {true, true}}) {
        const std::optional<std::string> caption = runner.caption(step, left, right);
        if (caption && !caption->empty()) return true;
    }
    return false;
}

LayoutRequest stepLayoutRequest(const MethodRunner& runner, int step, Size area,
                                int32_t captionHeight, Size first, Size second) {
    LayoutRequest request;
    request.area = area;
    request.video[0] = first;
    request.video[1] = second;
    // Any source count above one asks for two video slots.
    request.sourceCount = runner.sourceCount() > 1 ? 2 : 1;
    request.visibleAtStart = runner.visibleAtStart();
    request.adjacent = runner.adjacentLayout();
    request.flashStrips = runner.votingEnabled();
    // Without a caption, no height is reserved for it.
    request.captionHeight = stepShowsCaption(runner, step) ? captionHeight : 0;
    return request;
}

}  // namespace quovis
