#pragma once
// SCACJ: the two videos of a pair play side by side, then the expert compares
// the left picture with the right one on a seven-point scale.

#include "player/methods/MethodRunner.h"

namespace quovis {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct ScacjCircleColours {
    Rgb left;
    Rgb right;
    bool operator==(const ScacjCircleColours&) const = default;
};

// The two circles of the mark dialog for trackbar position 0..6 (positions
// outside are taken as the nearest end): the left circle runs from red at 0
// through yellow at 3 to green at 6, the right one the other way.
ScacjCircleColours scacjCircleColoursAt(int position);

struct CircleBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const CircleBox&) const = default;
};

// Bounding boxes of the 50 by 50 circles in a client area of width by height.
void scacjCircleBoxes(int width, int height, CircleBox& left, CircleBox& right);

class ScacjRunner final : public MethodRunner {
public:
    static constexpr int kMinPosition = 0;
    static constexpr int kMaxPosition = 6;
    static constexpr int kInitialPosition = 3;

    ScacjRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random);

    int finishStep(int step) override;
    std::string instructions(int step) const override;
};

}  // namespace quovis
