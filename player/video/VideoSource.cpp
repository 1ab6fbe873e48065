#include "player/video/VideoSource.h"

#include <cstring>

#include "player/video/AviVideoSource.h"

namespace quovis {

bool VideoSource::setPlacement(int32_t, int32_t) {
    return true;
}

bool VideoSource::redraw() {
    return true;
}

void VideoSource::describe(char* buffer, std::size_t size) {
    copyText("unknown", buffer, size);
}

void copyText(const std::string& text, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return;
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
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
