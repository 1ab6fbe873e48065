#pragma once
// A window for tests: keeps every picture drawn and counts redraws.

#include <vector>

#include "player/video/FrameSink.h"

namespace quovis::testing {

class CaptureSink : public FrameSink {
public:
    bool drawFrame(const Picture& p, int32_t x, int32_t y) override {
        std::vector<uint8_t> bytes;
        for (int32_t row = 0; row < p.height; ++row) {
            const uint8_t* line = p.pixels + std::size_t(row) * std::size_t(p.stride);
            bytes.insert(bytes.end(), line, line + std::size_t(p.width) * 3);
        }
        pictures.push_back(std::move(bytes));
        lastX = x;
        lastY = y;
        return true;
    }
    bool redrawLast(int32_t x, int32_t y) override {
        ++redraws;
        lastX = x;
        lastY = y;
        return true;
    }
    std::vector<std::vector<uint8_t>> pictures;
    int redraws = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
};

}  // namespace quovis::testing
