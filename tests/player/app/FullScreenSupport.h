#pragma once
// What the full-screen layout tests share, offscreen and on a real X server:
// a 1080p clip, and comparing a picture read back with the frame a video
// source draws.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstring>
#include <string>

#include "player/video/AviVideoSource.h"
#include "tests/support/TestClips.h"

namespace quovis::testing {

inline std::string fullHdClip() {
    const std::string path = testing::clipFolderFile("pattern-1920x1080.avi");
    EXPECT_TRUE(testing::makeWithFfmpeg(
        "-f lavfi -i testsrc=size=1920x1080:rate=25 -frames:v 3 -c:v mpeg4 -q:v 20", path));
    return path;
}

// The rectangle of a child widget in the main window's picture.
inline QRect inWindow(const QWidget* widget, const QWidget* window) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Pixels of the window's picture inside r that differ from the source's
// picture drawn at its origin.
inline int differingPixels(const QImage& shot, const QRect& r, const AviVideoSource& source) {
    const Picture p = source.picture();
    int differ = 0;
    for (int y = 0; y < r.height(); ++y) {
        const uint8_t* row = p.pixels + std::size_t(y - source.drawY()) * std::size_t(p.stride);
        for (int x = 0; x < r.width(); ++x) {
            uint32_t word;
            std::memcpy(&word, row + std::size_t(x - source.drawX()) * 4, 4);
            if (shot.pixel(r.left() + x, r.top() + y) != (word | 0xFF000000u)) ++differ;
        }
    }
    return differ;
}

}  // namespace quovis::testing
