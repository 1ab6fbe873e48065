#pragma once
// What the window shows of a session around the tests, besides the usual
// controls: the surround colour, and the full-window screens that stand in
// front of everything else between sequences (the grey interval and the
// break).

#include <optional>
#include <string>

namespace quovis {

// The 8-bit sRGB value of a grey level given in % of white, rounded.
constexpr int greyLevelOf(int percent) {
    const int p = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    return (255 * p + 50) / 100;
}

struct SessionScreen {
    enum class Kind {
        None,   // the usual window: panels, videos, controls
        Grey,   // the grey interval before a sequence
        Break,  // the break between two steps
    };
    Kind kind = Kind::None;
    // The screen's grey in % of white; none: the window's own colour.
    std::optional<int> greyPercent;
    // Grey: what is announced on it, over the left and the right half (the
    // left alone is centred).
    std::string leftText;
    std::string rightText;
    // Break: the time left ("4:59") and whether the expert may go on now.
    std::string countdown;
    bool continueEnabled = false;

    bool operator==(const SessionScreen&) const = default;
};

}  // namespace quovis
