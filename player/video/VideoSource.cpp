#include "player/video/VideoSource.h"

#include "player/video/AviVideoSource.h"

namespace quovis {

bool VideoSource::setPlacement(int32_t, int32_t) {
    return true;
}

bool VideoSource::redraw() {
    return true;
}

std::string VideoSource::describe() const {
    return "unknown";
}

std::unique_ptr<VideoSource> createVideoSource(const std::string& path, FrameSink* window) {
    auto source = std::make_unique<AviVideoSource>();
    if (!source->open(path, window)) {
        source->close();
        return nullptr;
    }
    return source;
}

}  // namespace quovis
