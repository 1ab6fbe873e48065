#pragma once
// The frame reader as the scene-change analysis's frame source.

#include <memory>
#include <string>

#include "common/Result.h"
#include "taskmanager/swap/SceneAnalysis.h"

namespace quovis {

// Opens the video's first stream for the analysis; the failure says why it
// cannot be read.
Result<std::unique_ptr<SceneFrameSource>> openAviSceneSource(const std::string& path);

}  // namespace quovis
