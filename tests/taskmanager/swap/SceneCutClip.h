#pragma once
// A small clip with scene cuts at known frames, made with the ffmpeg program
// in the test clip folder: three scenes of 30 frames, 96x64, FFV1. Inside a
// scene a sawtooth pattern slides sideways and the picture brightens by one
// step a frame, so consecutive frames always differ a little; at frames 30
// and 60 the brightness jumps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestClips.h"

namespace quovis::testing {

inline const std::vector<int32_t> kSceneCuts = {30, 60};
inline constexpr int32_t kSceneCutClipFrames = 90;

inline std::string sceneCutClip() {
    const std::string path = clipFolderFile("scene-cuts-30-60.avi");
    auto scene = [](int base, const char* label) {
        return "color=black:s=96x64:r=25:d=1.2,format=gray,geq=lum='" + std::to_string(base) +
               "+N+mod(X+3*N\\,32)'[" + label + "];";
    };
    const std::string graph = scene(30, "a") + scene(150, "b") + scene(80, "c") +
                              "[a][b][c]concat=n=3:v=1:a=0,format=yuv420p";
    const bool made = makeWithFfmpeg("-f lavfi -i \"" + graph + "\" -c:v ffv1", path);
    EXPECT_TRUE(made) << "cannot make " << path;
    return made ? path : std::string();
}

}  // namespace quovis::testing
