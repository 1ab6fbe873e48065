#pragma once
// One playable video bound to one window. The player reads the stream's
// figures and the position through the accessors; only the source's own
// operations change them. All operations run on the user-interface thread.

#include <cstdint>
#include <memory>
#include <string>

#include "common/Result.h"
#include "player/video/FrameSink.h"

namespace quovis {

class VideoSource {
public:
    virtual ~VideoSource() = default;

    // Fails with the reason in words ("no decoder for its format", ...).
    virtual Result<void> open(const std::string& path, FrameSink* window) = 0;
    // Centres a frame larger than the window (cropping it equally on both
    // sides); a smaller one sits at the top-left corner.
    virtual bool setPlacement(int32_t windowWidth, int32_t windowHeight);
    // Offsets count frames from firstFrame.
    virtual bool start(int32_t offset) = 0;
    virtual bool seekAndShow(int32_t offset, bool draw) = 0;
    // Shows the frame at position and moves position on: the frame
    // prepareNext decoded ahead, or else one decoded now.
    virtual bool nextFrame(bool draw) = 0;
    // Decodes the frame at position ahead of its nextFrame, so that showing
    // it costs only the paint. The frame on screen stays as it is (a redraw
    // still shows it) and position does not move. False at the end of the
    // stream and when the frame cannot be decoded; the next nextFrame then
    // fails without decoding it again, and a later prepareNext tries it
    // anew. After a nextFrame without drawing, redraw before preparing the
    // next frame: the window may still hold the picture that is decoded into.
    // A source that does not decode ahead decodes in nextFrame instead.
    virtual bool prepareNext();
    virtual bool redraw();
    virtual void stop() = 0;
    virtual bool close() = 0;
    // A description of the decoder, for the result file.
    virtual std::string describe() const;

    // The stream's figures, as open found them; they stay after close.
    int32_t firstFrame() const { return firstFrame_; }  // sample number of the stream's first frame
    int32_t endFrame() const { return endFrame_; }      // firstFrame + frameCount
    int32_t frameCount() const { return frameCount_; }
    // The frames the file's header claims; 0 when it names none. More than
    // frameCount when the file lost frames (it was cut short): the sequence
    // then ends early.
    int32_t declaredFrameCount() const { return declaredFrameCount_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t rateScale() const { return rateScale_; }  // frames per second = rate / rateScale
    int32_t rate() const { return rate_; }
    // Sample number of the next frame nextFrame shows: one past the frame on
    // screen, whether or not that next frame is decoded ahead.
    int32_t position() const { return position_; }
    // Where the frame's top-left corner goes in the window (setPlacement).
    int32_t drawX() const { return drawX_; }
    int32_t drawY() const { return drawY_; }
    // Given at open, forgotten at close; not owned; may be null: frames are
    // then decoded only.
    FrameSink* window() const { return window_; }

protected:
    struct StreamFigures {
        int32_t firstFrame = 0;
        int32_t endFrame = 0;
        int32_t frameCount = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t rateScale = 1;
        int32_t rate = 0;
        int32_t declaredFrameCount = 0;
    };
    // Open's bookkeeping: the stream's figures, the window, and the position
    // at the stream's first frame.
    void setOpened(const StreamFigures& figures, FrameSink* window);
    void setPosition(int32_t position) { position_ = position; }
    void setDrawOrigin(int32_t x, int32_t y) {
        drawX_ = x;
        drawY_ = y;
    }
    void forgetWindow() { window_ = nullptr; }

private:
    int32_t firstFrame_ = 0;
    int32_t endFrame_ = 0;
    int32_t frameCount_ = 0;
    int32_t declaredFrameCount_ = 0;
    int32_t position_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t rateScale_ = 1;
    int32_t rate_ = 0;
    int32_t drawX_ = 0;
    int32_t drawY_ = 0;
    FrameSink* window_ = nullptr;
};

// An AviVideoSource opened on path, making the windows' 32-bit pictures, or
// the reason it cannot be opened.
Result<std::unique_ptr<VideoSource>> createVideoSource(const std::string& path,
                                                       FrameSink* window);

}  // namespace quovis
