#include "taskmanager/swap/AviSceneSource.h"

#include <cstdint>

#include "taskmanager/swap/AviFrameReader.h"

namespace quovis {

namespace {

class AviSceneSource : public SceneFrameSource {
public:
    int32_t open(const std::string& path) { return reader_.open(path); }
    const std::string& failure() const { return reader_.failure(); }

    int32_t frameCount() const override { return reader_.frameCount(); }
    int64_t pictureBytes() const override { return reader_.pictureBytes(); }

    bool readNext(uint8_t* picture) override {
        reader_.setOutputBuffer(picture, int32_t(reader_.pictureBytes()));
        // After a frame that could not be decoded the reader stays on it; the
        // frame after it is then read by its number.
        const bool inStep = reader_.position() == reader_.firstFrame() + next_;
        const uint8_t* frame = inStep ? reader_.readNextFrame() : reader_.readFrame(next_);
        ++next_;
        return frame != nullptr;
    }

private:
    AviFrameReader reader_;
    int32_t next_ = 0;  // the frame the next readNext gives, counted from the first
};

}  // namespace

Result<std::unique_ptr<SceneFrameSource>> openAviSceneSource(const std::string& path) {
    auto source = std::make_unique<AviSceneSource>();
    if (source->open(path) != FrameReaderOk) return failure(source->failure());
    // The reader takes the picture's size as 32 bits.
    if (source->pictureBytes() > INT32_MAX) return failure("its frames are too large");
    return std::unique_ptr<SceneFrameSource>(std::move(source));
}

}  // namespace quovis
