#pragma once
// What the full-screen layout tests share, offscreen and on a real X server:
// a 1080p clip, a task player on the real windows over it, and comparing a
// picture read back with the frame a video source draws.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "player/app/MainWindow.h"
#include "player/app/QtPlayerView.h"
#include "player/control/TaskPlayer.h"
#include "player/methods/Random.h"
#include "player/video/AviVideoSource.h"
#include "tests/player/app/AppTestSupport.h"
#include "tests/player/methods/ScriptedMarkDialogs.h"
#include "tests/support/ScratchFolder.h"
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

// A method as the full-screen cases play it: the task's lines before its
// name, and what should show above the pictures.
struct FullHdMethod {
    const char* name;
    std::vector<std::string> head;
    bool votes;
    int captions;  // caption strips that show
};

inline void PrintTo(const FullHdMethod& m, std::ostream* os) {
    *os << m.name;
}

inline const FullHdMethod kFullHdKevcqe{
    "Kevcqe", {"99", "0", "0", "1", "1", "1", "0", "3", "10"}, true, 0};
inline const FullHdMethod kFullHdDsis{"Dsis", {"99", "2", "1", "1", "1", "1"}, false, 1};
inline const FullHdMethod kFullHdDscqsTypeII{
    "DscqsTypeII", {"99", "5", "1", "1", "0", "1", "1"}, false, 2};

// A task of the method with the 1080p clip as both videos, one test; its path.
inline std::string writeFullHdTask(const ScratchFolder& folder, const FullHdMethod& m) {
    const std::string clip = fullHdClip();
    const std::string task = folder.file("full.tsk");
    std::vector<std::string> lines = m.head;
    for (const char* line : {"full", "2", "1"}) lines.push_back(line);
    lines.push_back(clip);
    lines.push_back(clip);
    writeTaskLines(task, lines);
    return task;
}

// The real main window and view with a task player on the task, scripted
// questions and marks and a manual clock; the window is not shown yet.
struct FullHdPlayer {
    explicit FullHdPlayer(const std::string& task)
        : queue(std::deque<std::string>{task}), player(parts()) {}

    // Plays, and with votes flashes both strips to their first tick (full
    // red; the next frame shows too).
    void playAndFlash(const FullHdMethod& m) {
        ASSERT_TRUE(player.play());
        if (!m.votes) return;
        player.vote(Side::Left);
        player.vote(Side::Right);
        clock.runUntil(clock.now() + std::chrono::milliseconds(40));
        ASSERT_EQ(player.state(), PlayerState::Playing);
    }

    MainWindow window;
    QtPlayerView view{window};
    ScriptedQuestions questions;
    ManualClock clock;
    ScriptedMarkDialogs marks;
    TaskQueue queue;
    SeededRandom random{1};
    TaskPlayer player;

private:
    TaskPlayerParts parts() {
        TaskPlayerParts p{view, questions, clock, marks, queue};
        p.random = &random;
        return p;
    }
};

}  // namespace quovis::testing
