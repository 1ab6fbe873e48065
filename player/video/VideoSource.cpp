/*
 * Holds the stream figures, position, window and draw origin that every source shares, with
 * defaults for the operations a source need not override, and the factory for the live source.
 */
#include "player/video/VideoSource.h"

#include "player/video/AviVideoSource.h"

namespace quovis {

void VideoSource::setOpened(const StreamFigures& figures, FrameSink* window) {
    firstFrame_ = figures.firstFrame;
    endFrame_ = figures.endFrame;
    frameCount_ = figures.frameCount;
    declaredFrameCount_ = figures.declaredFrameCount;
    width_ = figures.width;
    height_ = figures.height;
    rateScale_ = figures.rateScale;
    rate_ = figures.rate;
    // A freshly opened source stands at its first frame.
    position_ = figures.firstFrame;
    window_ = window;
}

bool VideoSource::setPlacement(int32_t w, int32_t h) {
    // Half the excess, negative, crops both sides equally: a 1920-wide frame in a 1280-wide window
    // draws at x = -320.
    setDrawOrigin(width_ > w ? (w - width_) / 2 : 0, height_ > h ? (h - height_) / 2 : 0);
    return true;
}

bool VideoSource::prepareNext() {
    // For sources that decode in nextFrame: true while position lies inside the stream.
    return position_ >= firstFrame_ && position_ < endFrame_;
}

bool VideoSource::redraw() {
    return true;
}

std::string VideoSource::describe() const {
    return "unknown";
}

Result<std::unique_ptr<VideoSource>> createVideoSource(const std::string& path,
                                                       FrameSink* window) {
    auto source = std::make_unique<AviVideoSource>();
    if (Result<void> opened = source->open(path, window); !opened) {
        source->close();
        return failure(opened.error());
    }
    return source;
}

}  // namespace quovis
