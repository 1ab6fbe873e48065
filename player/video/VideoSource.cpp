#include "VideoSource.h"

#include <cstring>

#include "AviVideoSource.h"

namespace quovis {

bool VideoSource::SetPlacement(int32_t, int32_t) {
    return true;
}

bool VideoSource::Redraw() {
    return true;
}

void VideoSource::Describe(char* buffer, std::size_t size) {
    copyText("unknown", buffer, size);
}

void copyText(const std::string& text, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return;
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

std::unique_ptr<VideoSource> CreateVideoSource(const std::string& path, FrameSink* window) {
    auto source = std::make_unique<AviVideoSource>();
    if (!source->Open(path, window)) {
        source->Close();
        return nullptr;
    }
    return source;
}

}  // namespace quovis
