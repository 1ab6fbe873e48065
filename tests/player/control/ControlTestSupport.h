#pragma once
// What the playback-control tests drive a task player with, besides the
// scripted questions and the hand-run clock every player test shares: a view
// that records what it is told, and video sources that play figures the test
// gives them (decode failures and slow frames on demand, decoding ahead as the
// player's sources do), each over an empty file so that the player's probe of
// the file finds it.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "player/control/PlayerView.h"
#include "player/control/TaskPlayer.h"
#include "tests/player/methods/MethodTestSupport.h"
#include "tests/player/methods/ScriptedMarkDialogs.h"
#include "tests/support/PlayerFakes.h"
#include "tests/support/ScratchFolder.h"

namespace quovis::testing {

using namespace std::chrono_literals;

class RecordingSink : public FrameSink {
public:
    bool drawFrame(const Picture&, int32_t, int32_t) override {
        ++draws;
        return true;
    }
    bool redrawLast(int32_t, int32_t) override {
        ++redraws;
        return true;
    }
    int draws = 0;
    int redraws = 0;
};

class RecordingView : public PlayerView {
public:
    void setControls(const ControlState& row) override { rows.push_back(row); }
    void setPanels(const PanelState& p) override { panels.push_back(p); }
    Size videoArea() const override { return area; }
    Size screenSize() const override { return Size{1920, 1080}; }
    int32_t captionHeight() const override { return 38; }
    FrameSink* videoSink(int video) override { return &sinks[video]; }
    void showVideoWindows(const VideoWindows& w) override { windows.push_back(w); }
    void setFlash(Side side, int level) override { flashes.push_back({side, level}); }
    void setWaitCursor(bool) override {}
    void setSurround(std::optional<int> grey) override { surrounds.push_back(grey); }
    void showSessionScreen(const SessionScreen& screen) override { screens.push_back(screen); }
    // Records the pictures each sink took since the previous present.
    void presentFrames() override {
        presents.push_back({sinks[0].draws + sinks[0].redraws - presented[0],
                            sinks[1].draws + sinks[1].redraws - presented[1]});
        for (int video = 0; video < 2; ++video)
            presented[video] = sinks[video].draws + sinks[video].redraws;
    }
    // Pictures taken by the sinks and not presented yet.
    int unpresented(int video) const {
        return sinks[video].draws + sinks[video].redraws - presented[video];
    }

    Size area{1280, 900};
    RecordingSink sinks[2];
    // Per present, the pictures the first and the second sink took.
    std::vector<std::array<int, 2>> presents;
    int presented[2] = {0, 0};
    std::vector<ControlState> rows;
    std::vector<PanelState> panels;
    std::vector<VideoWindows> windows;
    std::vector<std::pair<Side, int>> flashes;
    std::vector<std::optional<int>> surrounds;
    std::vector<SessionScreen> screens;
};

// The figures and behaviour of one fake video.
struct FakeClip {
    int32_t frames = 50;
    int32_t declared = 0;  // what its header says; 0: nothing
    int32_t rate = 25;
    int32_t scale = 1;
    int32_t width = 96;
    int32_t height = 64;
    std::set<int32_t> undecodable;  // frames whose decoding fails
    bool failStart = false;
    bool failSeek = false;
    std::function<void(int32_t frame)> onDecode;  // called before each decode
    std::function<void(int32_t frame)> onShow;    // called as each frame is shown
    // Whether the source decodes ahead when asked, like the player's sources;
    // without, it decodes only when a frame is shown.
    bool decodesAhead = true;
};

// What happened to the sources opened on one path; outlives the sources.
struct FakeRecord {
    std::vector<int32_t> decoded;  // frames decoded, in order (ahead or when shown)
    std::vector<int32_t> shown;    // frames shown, in order
    int opens = 0;
    int stops = 0;
    int closes = 0;
    int redraws = 0;
    int seeks = 0;
};

class FakeVideoSource : public VideoSource {
public:
    FakeVideoSource(const FakeClip& clip, FakeRecord& record) : clip_(clip), record_(record) {}

    Result<void> open(const std::string&, FrameSink* window) override {
        ++record_.opens;
        StreamFigures f;
        f.firstFrame = 0;
        f.frameCount = clip_.frames;
        f.declaredFrameCount = clip_.declared;
        f.endFrame = clip_.frames;
        f.width = clip_.width;
        f.height = clip_.height;
        f.rate = clip_.rate;
        f.rateScale = clip_.scale;
        setOpened(f, window);
        return {};
    }
    bool start(int32_t offset) override {
        prepared_ = prepareFailed_ = false;
        setPosition(firstFrame() + offset);
        return !clip_.failStart && position() <= endFrame();
    }
    bool seekAndShow(int32_t offset, bool draw) override {
        ++record_.seeks;
        if (clip_.failSeek) return false;
        prepared_ = prepareFailed_ = false;
        setPosition(firstFrame() + offset);
        return nextFrame(draw);
    }
    bool prepareNext() override {
        if (!clip_.decodesAhead) return VideoSource::prepareNext();
        if (prepared_) return true;
        if (position() >= endFrame()) return false;
        prepared_ = decode();
        prepareFailed_ = !prepared_;
        return prepared_;
    }
    bool nextFrame(bool draw) override {
        if (position() >= endFrame()) return false;
        if (!prepared_) {
            if (prepareFailed_) {
                prepareFailed_ = false;
                return false;
            }
            if (!decode()) return false;
        }
        prepared_ = false;
        record_.shown.push_back(position());
        if (clip_.onShow) clip_.onShow(position());
        setPosition(position() + 1);
        if (draw && window()) window()->drawFrame(Picture{}, drawX(), drawY());
        return true;
    }
    bool redraw() override {
        ++record_.redraws;
        return true;
    }
    void stop() override { ++record_.stops; }
    bool close() override {
        ++record_.closes;
        return true;
    }
    std::string describe() const override { return "fake decoder"; }

private:
    bool decode() {
        if (clip_.onDecode) clip_.onDecode(position());
        if (clip_.undecodable.count(position())) return false;
        record_.decoded.push_back(position());
        return true;
    }

    FakeClip clip_;
    FakeRecord& record_;
    bool prepared_ = false;       // the frame at position is decoded
    bool prepareFailed_ = false;  // it could not be decoded ahead
};

// Task files with KEVCQE (or other) lines, fake videos over empty files, and
// the task player built over the fakes.
class PlayerHarness {
public:
    // A confirmation the test does not script is answered OK.
    PlayerHarness() { questions.confirmAnswer = true; }

    // An empty file named `name` in the scratch folder, played as `clip`.
    std::string video(const std::string& name, FakeClip clip = {}) {
        const std::string path = folder.file(name);
        std::ofstream(path).put('\0');
        clips[path] = std::move(clip);
        return path;
    }

    // A KEVCQE task over the videos, all pairs.
    struct KevcqeOptions {
        int tests = 1;
        bool commonClock = true;
        bool pause = true;
        bool rewind = true;
        std::vector<int> swapFrames;
        std::string name = "task";
    };
    std::string kevcqeTask(const std::vector<std::string>& videos, const KevcqeOptions& o) {
        std::string swaps;
        for (int f : o.swapFrames) swaps += std::to_string(f) + ",";
        std::vector<std::string> lines{"99",
                                       "0",
                                       "0",
                                       o.commonClock ? "1" : "0",
                                       o.pause ? "1" : "0",
                                       o.rewind ? "1" : "0",
                                       o.swapFrames.empty() ? "0" : "1",
                                       "3",
                                       "10"};
        if (!o.swapFrames.empty()) lines.push_back(swaps);
        lines.push_back(o.name);
        lines.push_back(std::to_string(videos.size()));
        lines.push_back(std::to_string(o.tests));
        for (const auto& v : videos) lines.push_back(v);
        return writeLines(o.name + ".tsk", lines);
    }

    // A DSIS task of one test: the reference alone, then the impaired video
    // alone.
    std::string dsisTask(const std::string& reference, const std::string& impaired) {
        return writeLines("dsis.tsk",
                          {"99", "2", "1", "1", "1", "1", "dsis", "2", "1", reference, impaired});
    }

    // A task file of the given plain lines.
    std::string writeLines(const std::string& fileName, const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) text += line + "\n";
        const std::string path = folder.file(fileName);
        writeTaskFile(path, text);
        return path;
    }

    VideoSourceFactory factory() {
        return [this](const std::string& path,
                      FrameSink* window) -> Result<std::unique_ptr<VideoSource>> {
            auto clip = clips.find(path);
            if (clip == clips.end()) return failure("no clip of that name");
            auto source = std::make_unique<FakeVideoSource>(clip->second, records[path]);
            if (Result<void> opened = source->open(path, window); !opened)
                return failure(opened.error());
            return source;
        };
    }

    // Builds the player with the queue as it stands; the expert's name is
    // entered when given.
    TaskPlayer& start(std::optional<std::string> expert = "expert") {
        player = std::make_unique<TaskPlayer>(
            TaskPlayerParts{view, questions, clock, marks, queue, factory(), &random,
                            [] { return LocalTime{9, 5, 3, 2, 2006}; }, preDecode});
        if (expert) {
            questions.names.push_back(*expert);
            EXPECT_EQ(player->enterName(), NameEntry::Accepted);
        }
        return *player;
    }

    // Playing from memory, as the player is built with it; by default off.
    PreDecodeParts preDecode;

    // Plays until the sequence on screen has ended (or nothing is pending).
    void playToEnd() {
        clock.runWhile([this] { return player->state() == PlayerState::Playing; });
    }

    ScratchFolder folder{"control"};
    RecordingView view;
    ScriptedQuestions questions;
    ManualClock clock;
    ScriptedMarkDialogs marks;
    TaskQueue queue;
    SeededRandom random{1};
    std::map<std::string, FakeClip> clips;
    std::map<std::string, FakeRecord> records;
    std::unique_ptr<TaskPlayer> player;
};

}  // namespace quovis::testing
