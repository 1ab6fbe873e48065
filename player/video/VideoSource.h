#pragma once
// One playable video bound to one window. The player reads the fields
// directly; all operations run on the user-interface thread.

#include <cstdint>
#include <memory>
#include <string>

#include "player/video/FrameSink.h"

namespace quovis {

class VideoSource {
public:
    virtual ~VideoSource() = default;

    virtual bool open(const std::string& path, FrameSink* window) = 0;
    // Centres a frame larger than the window (cropping it equally on both
    // sides); a smaller one sits at the top-left corner.
    virtual bool setPlacement(int32_t windowWidth, int32_t windowHeight);
    // Offsets count frames from firstFrame.
    virtual bool start(int32_t offset) = 0;
    virtual bool seekAndShow(int32_t offset, bool draw) = 0;
    virtual bool nextFrame(bool draw) = 0;
    virtual bool redraw();
    virtual void stop() = 0;
    virtual bool close() = 0;
    // A description of the decoder, for the result file.
    virtual std::string describe() const;

    int32_t firstFrame = 0;  // sample number of the stream's first frame
    int32_t endFrame = 0;    // firstFrame + frameCount
    int32_t frameCount = 0;
    int32_t position = 0;  // sample number of the next frame nextFrame decodes
    int32_t width = 0;
    int32_t height = 0;
    int32_t rateScale = 1;  // frames per second = rate / rateScale
    int32_t rate = 0;
    int32_t drawX = 0;
    int32_t drawY = 0;
    FrameSink* window = nullptr;  // not owned; may be null: frames are then decoded only
};

// An AviVideoSource opened on path, or null when it cannot be opened.
std::unique_ptr<VideoSource> createVideoSource(const std::string& path, FrameSink* window);

}  // namespace quovis
