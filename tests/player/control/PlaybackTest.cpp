// Playing a step: sources that cannot be played, seeks that fail, frames that
// cannot be decoded, swap frames and the votes against the video on screen,
// repainting, and the restart rules.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <set>

#include "player/control/EventTimeMap.h"
#include "player/methods/StringTable.h"
#include "tests/player/control/ControlTestSupport.h"

namespace quovis {
namespace {

using testing::FakeClip;
using testing::PlayerHarness;
using namespace std::chrono_literals;

// A KEVCQE pair in a harness; a and b name the first and second video as the
// plan plays them in the first test.
class Pair : public ::testing::Test {
protected:
    TaskPlayer& load(FakeClip first, FakeClip second, PlayerHarness::KevcqeOptions options = {}) {
        const std::string x = h.video("x.avi", first);
        const std::string y = h.video("y.avi", second);
        h.queue.push(h.kevcqeTask({x, y}, options));
        TaskPlayer& player = h.start();
        a = *player.runner()->pairVideoPath(0, 0);
        b = *player.runner()->pairVideoPath(0, 1);
        h.questions.asked.clear();
        return player;
    }
    PlayerHarness h;
    std::string a, b;
};

TEST_F(Pair, MissingSecondVideoAtPlayKeepsTheTaskAndItsAnswers) {
    FakeClip clip;
    clip.frames = 4;
    const std::string x = h.video("x.avi", clip);
    const std::string y = h.video("y.avi", clip);
    const std::string z = h.video("z.avi", clip);
    PlayerHarness::KevcqeOptions options;
    options.tests = 2;
    h.queue.push(h.kevcqeTask({x, y, z}, options));
    TaskPlayer& player = h.start();
    // The first test played with a vote.
    ASSERT_TRUE(player.play());
    h.clock.runUntil(50ms);
    player.vote(Side::Left);
    h.playToEnd();
    ASSERT_EQ(player.step(), 1);
    // The second test's right-hand video has gone.
    const std::string first = *player.runner()->pairVideoPath(1, 0);
    const std::string missing = *player.runner()->pairVideoPath(1, 1);
    std::filesystem::remove(missing);
    const int firstStops = h.records[first].stops;
    const int firstCloses = h.records[first].closes;

    const PlayerResult<> played = player.togglePlay();
    ASSERT_FALSE(played);
    EXPECT_EQ(played.error().id, IdSecondVideoMissing);
    EXPECT_EQ(played.error().cause, "No such file or directory");
    EXPECT_EQ(errorMessage(played.error()),
              "AVI file does not exist, or no permissions to open this file.\n"
              "Error while reading file " +
                  missing);
    // The first source was started: it is stopped and closed again.
    EXPECT_EQ(h.records[first].stops, firstStops + 1);
    EXPECT_EQ(h.records[first].closes, firstCloses + 1);
    EXPECT_EQ(player.source(0), nullptr);
    EXPECT_EQ(player.state(), PlayerState::Ready);
    EXPECT_EQ(player.step(), 1);
    ASSERT_TRUE(player.hasTask());
    EXPECT_EQ(player.runner()->plan().getMark(0, 0), 1);
    EXPECT_EQ(player.runner()->plan().results()[0].frames[0], std::vector<int>{2});
    // Once the file is back the same step plays.
    h.video(missing.substr(missing.rfind('/') + 1), clip);
    EXPECT_TRUE(player.play());
    EXPECT_EQ(player.state(), PlayerState::Playing);
}

TEST_F(Pair, StreamsNoClockCanPaceAreRefusedAsUnopenable) {
    auto clipWith = [](int32_t frames, int32_t rate, int32_t scale) {
        FakeClip clip;
        clip.frames = frames;
        clip.rate = rate;
        clip.scale = scale;
        return clip;
    };
    struct Case {
        const char* what;
        FakeClip clip;
    } cases[] = {
        {"no frames", clipWith(0, 25, 1)},
        {"rate 0", clipWith(50, 0, 1)},
        {"scale 0", clipWith(50, 25, 0)},
    };
    for (const Case& c : cases) {
        PlayerHarness h2;
        const std::string good = h2.video("good.avi");
        const std::string bad = h2.video("bad.avi", c.clip);
        h2.queue.push(h2.kevcqeTask({good, bad}, {}));
        TaskPlayer& player = h2.start();
        const int side = *player.runner()->pairVideoPath(0, 0) == bad ? 0 : 1;
        const PlayerResult<> played = player.play();
        ASSERT_FALSE(played) << c.what;
        EXPECT_EQ(played.error().id, side == 0 ? IdOpenFirstVideoFailed : IdOpenSecondVideoFailed)
            << c.what;
        EXPECT_EQ(played.error().path, bad) << c.what;
        EXPECT_EQ(h2.records[bad].closes, 1) << c.what;
        EXPECT_EQ(player.state(), PlayerState::Ready) << c.what;
    }
}

TEST_F(Pair, FailedSeekBackIsLikeAFailedPlay) {
    FakeClip bad;
    bad.frames = 200;
    bad.failSeek = true;
    FakeClip good;
    good.frames = 200;
    TaskPlayer& player = load(good, bad);
    const std::string failing = h.clips[a].failSeek ? a : b;
    ASSERT_TRUE(player.play());
    h.clock.runUntil(1s);
    player.vote(Side::Right);
    const PlayerResult<> sought = player.back();
    ASSERT_FALSE(sought);
    const int code = failing == a ? IdPlayFirstVideoFailed : IdPlaySecondVideoFailed;
    EXPECT_EQ(sought.error().id, code);
    EXPECT_NE(errorMessage(sought.error()).find(failing), std::string::npos);
    EXPECT_EQ(player.state(), PlayerState::Ready);
    EXPECT_EQ(player.source(0), nullptr);
    EXPECT_FALSE(h.clock.pending(TimerId::CommonFrame));
    EXPECT_EQ(player.runner()->plan().getMark(0, 1), 1);
}

TEST_F(Pair, BackGoesThreeSecondsOnEachVideosOwnRate) {
    FakeClip slow;
    slow.frames = 500;
    FakeClip fast = slow;
    fast.rate = 30;
    PlayerHarness::KevcqeOptions options;
    options.commonClock = false;
    TaskPlayer& player = load(slow, fast, options);
    ASSERT_TRUE(player.play());
    h.clock.runUntil(4s);
    player.pause();
    ASSERT_TRUE(player.back());
    const bool aSlow = h.clips[a].rate == 25;
    // 101 - 75 and 121 - 90: the frame at the target is shown.
    EXPECT_EQ(h.records[a].shown.back(), aSlow ? 26 : 31);
    EXPECT_EQ(h.records[b].shown.back(), aSlow ? 31 : 26);
    EXPECT_EQ(player.state(), PlayerState::Paused);
}

TEST_F(Pair, UndecodableFrameOnTheCommonClockKeepsThePairTogether) {
    FakeClip broken;
    broken.frames = 10;
    broken.undecodable = {4};
    FakeClip clip;
    clip.frames = 10;
    TaskPlayer& player = load(broken, clip);
    const std::string bad = h.clips[a].undecodable.empty() ? b : a;
    const std::string good = bad == a ? b : a;
    ASSERT_TRUE(player.play());
    h.clock.runUntil(200ms);  // ticks of frames 0..5
    EXPECT_EQ(player.source(0)->position(), player.source(1)->position());
    EXPECT_EQ(player.source(0)->position(), 6);
    EXPECT_EQ(h.records[bad].shown, (std::vector<int32_t>{0, 1, 2, 3, 5}));
    EXPECT_EQ(h.records[good].shown, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(player.playbackLog().records().size(), 1u);
    EXPECT_EQ(player.playbackLog().records()[0].undecodableFrames, 1);
    EXPECT_EQ(player.playbackLog().records()[0].framesShown, 6);
    h.playToEnd();
    EXPECT_EQ(h.records[bad].shown.back(), 9);
    EXPECT_EQ(h.records[good].shown.back(), 9);
}

// Both sides of a pair change in one present: every tick of the common clock
// hands the view both new pictures and presents them together, never one side
// alone, and no source decodes into a picture its window took but has not
// presented yet. A side that holds a frame it cannot decode is the only way
// the two differ, and the log counts it.
struct PresentCase {
    const char* name;
    std::set<int32_t> undecodableInSecond;
    int heldTicks;  // presents in which only the first side changed
    const char* logged;  // the line's end after nine of the ten ticks
};

void PrintTo(const PresentCase& c, std::ostream* os) {
    *os << c.name;
}

class PresentsTogether : public Pair, public ::testing::WithParamInterface<PresentCase> {};

TEST_P(PresentsTogether, EveryTickOfThePairIsOnePresentOfBothSides) {
    const PresentCase& c = GetParam();
    std::map<std::string, int> videoOf;  // path -> the video it plays as
    int decodesOverUnpresented = 0;
    auto clipAt = [&](const std::string& name, std::set<int32_t> undecodable) {
        FakeClip clip;
        clip.frames = 10;
        clip.undecodable = std::move(undecodable);
        clip.onDecode = [&, name](int32_t) {
            const std::string path = h.folder.file(name);
            if (h.view.unpresented(videoOf.at(path)) != 0) ++decodesOverUnpresented;
        };
        return clip;
    };
    load(clipAt("x.avi", {}), clipAt("y.avi", {}));
    // The second video as the plan plays it gets the broken frames.
    h.clips[b].undecodable = c.undecodableInSecond;
    videoOf[a] = 0;
    videoOf[b] = 1;
    ASSERT_TRUE(h.player->play());
    // Frames 0 to 8 shown; the log's record is the player's until the end.
    h.clock.runUntil(h.clock.now() + 330ms);
    const std::string line = formatSequenceRecord(h.player->playbackLog().records().at(0));
    EXPECT_TRUE(line.ends_with(c.logged)) << line;
    h.playToEnd();

    int both = 0, firstAlone = 0, other = 0;
    for (const auto& taken : h.view.presents) {
        if (taken == std::array<int, 2>{1, 1})
            ++both;
        else if (taken == std::array<int, 2>{1, 0})
            ++firstAlone;
        else
            ++other;
    }
    // Ten ticks, the first at open.
    EXPECT_EQ(both + firstAlone, 10);
    EXPECT_EQ(firstAlone, c.heldTicks);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(h.view.unpresented(0), 0);
    EXPECT_EQ(h.view.unpresented(1), 0);
    EXPECT_EQ(decodesOverUnpresented, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PresentsTogether,
    ::testing::Values(
        PresentCase{"EveryFrameDecodes", {}, 0,
                    "; votes none; shown short 0; pair offset max 0 frames 0.0 ms, 0.0 % of "
                    "frames"},
        // The second side holds frame 3 at frame 4's tick, and frame 6 over
        // the ticks of 7 and 8: two frames behind at the worst.
        PresentCase{"SecondSideHolds", {4, 7, 8}, 3,
                    "; votes none; shown short 0; pair offset max 2 frames 80.0 ms, 33.3 % of "
                    "frames"}),
    [](const auto& info) { return std::string(info.param.name); });

// Videos on clocks of their own present each tick of each on its own, and
// their line has no pair offset.
TEST_F(Pair, OwnClocksPresentEachVideosTickAlone) {
    FakeClip clip;
    clip.frames = 10;
    PlayerHarness::KevcqeOptions options;
    options.commonClock = false;
    TaskPlayer& player = load(clip, clip, options);
    ASSERT_TRUE(player.play());
    h.clock.runUntil(h.clock.now() + 330ms);
    const std::string line = formatSequenceRecord(player.playbackLog().records().at(0));
    EXPECT_EQ(line.find("pair offset"), std::string::npos) << line;
    h.playToEnd();
    int oneSide = 0;
    for (const auto& taken : h.view.presents) oneSide += taken[0] + taken[1] == 1 ? 1 : 0;
    // Both first frames at open, then each tick alone until the first video
    // ends the sequence.
    EXPECT_EQ(h.view.presents.front(), (std::array<int, 2>{1, 1}));
    EXPECT_EQ(oneSide, int(h.view.presents.size()) - 1);
    EXPECT_EQ(h.view.unpresented(0), 0);
    EXPECT_EQ(h.view.unpresented(1), 0);
}

// On its own clock a video holds its last picture at a frame it cannot
// decode, trying it once a period (decoded ahead, never again at the tick),
// while the other video plays on.
TEST_F(Pair, UndecodableFrameOnItsOwnClockHoldsThePictureAndIsTriedOncePerPeriod) {
    int attempts = 0;
    FakeClip broken;
    broken.frames = 100;
    broken.undecodable = {4};
    broken.onDecode = [&attempts](int32_t frame) { attempts += frame == 4 ? 1 : 0; };
    FakeClip clip;
    clip.frames = 100;
    PlayerHarness::KevcqeOptions options;
    options.commonClock = false;
    TaskPlayer& player = load(broken, clip, options);
    const std::string bad = h.clips[a].undecodable.empty() ? b : a;
    const std::string good = bad == a ? b : a;
    ASSERT_TRUE(player.play());
    h.clock.runUntil(1s);
    EXPECT_EQ(player.state(), PlayerState::Playing);
    EXPECT_EQ(h.records[bad].shown, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(h.records[good].shown.size(), 26u);
    // Once when frame 3 was shown (120 ms), then after each failed tick from
    // 160 ms to 1 s.
    EXPECT_EQ(attempts, 1 + 22);
}

TEST_F(Pair, SwapFrameExchangesSidesAndVotesFollowTheVideoOnScreen) {
    FakeClip clip;
    clip.frames = 20;
    PlayerHarness::KevcqeOptions options;
    options.swapFrames = {5, 12};
    TaskPlayer& player = load(clip, clip, options);
    ASSERT_TRUE(player.play());
    const Rect leftHalf = player.videoWindows().window[0];
    const Rect rightHalf = player.videoWindows().window[1];

    h.clock.runUntil(130ms);  // frames 0..3 on screen: 4 shown
    EXPECT_FALSE(player.swapped());
    player.vote(Side::Left);  // the first video, at frame 4

    h.clock.runUntil(160ms);  // frame 4 shown
    EXPECT_FALSE(player.swapped());
    h.clock.runUntil(200ms);  // frame 5, the swap frame, is on screen
    EXPECT_TRUE(player.swapped());
    EXPECT_EQ(player.videoWindows().window[0], rightHalf);
    EXPECT_EQ(player.videoWindows().window[1], leftHalf);
    EXPECT_EQ(h.view.windows.back().window[0], rightHalf);
    player.vote(Side::Left);   // the second video now stands on the left
    player.vote(Side::Right);  // and the first on the right

    h.clock.runUntil(480ms);  // frame 12 on screen: back to the start
    EXPECT_FALSE(player.swapped());
    player.vote(Side::Right);  // the second video again

    const TestResult& r = player.runner()->plan().results()[0];
    EXPECT_EQ(r.frames[0], (std::vector<int>{4, 6}));
    EXPECT_EQ(r.frames[1], (std::vector<int>{6, 13}));
    const auto& votes = player.playbackLog().records()[0].votes;
    ASSERT_EQ(votes.size(), 4u);
    EXPECT_EQ(votes[1].key, Side::Left);
    EXPECT_EQ(votes[1].video, 1);
}

TEST_F(Pair, BackRecomputesTheSides) {
    FakeClip clip;
    clip.frames = 500;
    PlayerHarness::KevcqeOptions options;
    options.swapFrames = {5};
    TaskPlayer& player = load(clip, clip, options);
    ASSERT_TRUE(player.play());
    h.clock.runUntil(2s);
    ASSERT_TRUE(player.swapped());
    ASSERT_TRUE(player.back());  // 51 - 75: back to frame 0
    EXPECT_FALSE(player.swapped());
    EXPECT_EQ(h.view.windows.back().window[0].right, 640);  // left of the centre line
}

TEST_F(Pair, RestartSequenceObeysRewindAllowedFromItsShortcutToo) {
    FakeClip clip;
    clip.frames = 100;
    PlayerHarness::KevcqeOptions options;
    options.rewind = false;
    TaskPlayer& player = load(clip, clip, options);
    ASSERT_TRUE(player.play());
    h.clock.runUntil(200ms);
    player.vote(Side::Left);
    player.restartSequence();
    player.back();
    EXPECT_EQ(player.state(), PlayerState::Playing);
    EXPECT_TRUE(h.questions.asked.empty());
    EXPECT_EQ(player.runner()->plan().getMark(0, 0), 1);
    EXPECT_EQ(h.records[a].seeks, 0);
}

TEST_F(Pair, VoteFlashFadesOverFiveTicksAndRestartsOnANewVote) {
    FakeClip clip;
    clip.frames = 100;
    TaskPlayer& player = load(clip, clip);
    ASSERT_TRUE(player.play());
    h.clock.runUntil(100ms);
    player.vote(Side::Left);
    h.clock.runUntil(200ms);
    player.vote(Side::Left);  // 100 ms later: full red again
    h.clock.runUntil(500ms);
    std::vector<int> levels;
    for (const auto& [side, level] : h.view.flashes) {
        EXPECT_EQ(side, Side::Left);
        levels.push_back(level);
    }
    EXPECT_EQ(levels, (std::vector<int>{5, 4, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(flashRed(5), 255);
    EXPECT_EQ(flashRed(1), 51);
}

// A key handled late votes for the frame that was on screen when it was
// pressed, by the key's own time stamp; without one, or with one the record
// of what was presented does not reach (too old, or still to come), for the
// frame on screen now, as a key without a stamp always did. The vote is
// logged and flashed at once either way.
TEST_F(Pair, VoteCountsTheFrameOnScreenAtTheKeysOwnTime) {
    FakeClip clip;
    clip.frames = 100;
    TaskPlayer& player = load(clip, clip);
    ASSERT_TRUE(player.play());
    // The window system's clock in milliseconds since its own epoch; a first
    // key handled at once gives the offset.
    EventTimeMap eventTimes;
    const auto stamp = [](ClockTime at) {
        return uint64_t(7'000'000) + uint64_t(std::chrono::floor<std::chrono::milliseconds>(at).count());
    };
    h.clock.runUntil(500ms);
    eventTimes.map(stamp(500ms), 500ms);
    // Frame n of the 25 per second shows from n x 40 ms; at 2 s 51 frames
    // have been shown.
    h.clock.runUntil(2s);
    const ClockTime now = h.clock.now();
    struct Case {
        const char* name;
        std::optional<ClockTime> pressedAt;
        int frame;
    };
    const Case cases[] = {
        {"stamped three periods ago", eventTimes.map(stamp(now - 120ms), now), 48},
        {"between two frames", now - 130ms, 47},
        {"no stamp", std::nullopt, 51},
        {"before the record", now - 1500ms, 51},
        {"still to come", now + 40ms, 51},
    };
    ASSERT_EQ(cases[0].pressedAt, now - 120ms);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t flashes = h.view.flashes.size();
        player.vote(Side::Left, c.pressedAt);
        const auto& votes = player.playbackLog().records().back().votes;
        ASSERT_FALSE(votes.empty());
        EXPECT_EQ(votes.back().frame, c.frame);
        EXPECT_EQ(votes.back().video, 0);
        EXPECT_EQ(h.clock.dueOf(TimerId::LeftFlash), now + 40ms);
        EXPECT_EQ(h.view.flashes.size(), flashes);  // the flash shows on its timer
    }
    h.clock.runUntil(now + 40ms);
    ASSERT_FALSE(h.view.flashes.empty());
    EXPECT_EQ(h.view.flashes.back(), std::make_pair(Side::Left, 5));
}

TEST(OneVideo, RepaintRedrawsOnlyTheSourceThatExists) {
    PlayerHarness h;
    const std::string ref = h.video("ref.avi");
    const std::string imp = h.video("imp.avi");
    // DSIS: the reference alone, then the impaired video alone.
    h.queue.push(h.dsisTask(ref, imp));
    TaskPlayer& player = h.start();
    ASSERT_EQ(player.runner()->sourceCount(), 1);
    player.repaint();  // Ready: nothing to draw
    ASSERT_TRUE(player.play());
    EXPECT_EQ(player.source(1), nullptr);
    player.repaint();
    EXPECT_EQ(h.records[ref].redraws, 1);
    EXPECT_EQ(player.videoWindows().shown[0], true);
    EXPECT_EQ(player.videoWindows().shown[1], false);
}

// A file cut short holds fewer frames than its header claims: the sequence
// ends when the first video runs out, and the log says which and how early.
TEST_F(Pair, AVideoShorterThanItsHeaderIsMarkedInTheLog) {
    FakeClip whole;
    whole.frames = 30;
    whole.declared = 30;
    FakeClip cut;
    cut.frames = 16;
    cut.declared = 30;
    PlayerHarness::KevcqeOptions options;
    options.tests = 2;
    TaskPlayer& player = load(whole, cut, options);
    const int shortVideo = *player.runner()->pairVideoPath(0, 0) == h.folder.file("y.avi") ? 0 : 1;
    ASSERT_TRUE(player.play());
    h.playToEnd();
    ASSERT_EQ(player.state(), PlayerState::Ready);
    const auto& log = player.playbackLog().records();
    ASSERT_EQ(log.size(), 1u);
    ASSERT_EQ(log[0].shortVideos.size(), 1u);
    EXPECT_EQ(log[0].shortVideos[0].video, shortVideo);
    EXPECT_EQ(log[0].shortVideos[0].shown, 16);
    EXPECT_EQ(log[0].shortVideos[0].declared, 30);
    // A sequence restarted before the end is not short, nor one whose
    // videos hold what their headers say.
    ASSERT_TRUE(player.play());
    player.restartSequence();
    EXPECT_TRUE(player.playbackLog().records().back().shortVideos.empty());
}

// A 1080p test on a 1920x1080 screen fills the area above the panel: what
// shows above the videos gets its room there, on screen, and covers no
// picture; a caption strip with nothing to say stays hidden.
TEST(FullHeight, StripsAndCaptionsGetRoomAboveThePictures) {
    struct Case {
        const char* method;
        std::vector<std::string> head;  // the task's lines before its name
        int32_t room;                   // the flash strips, or the caption strip
        bool leftCaption;
        bool rightCaption;
    } cases[] = {
        {"kevcqe", {"99", "0", "0", "1", "1", "1", "0", "3", "10"}, 51, false, false},
        {"dsis", {"99", "2", "1", "1", "1", "1"}, 38, true, false},
        {"dscqs2", {"99", "5", "1", "1", "0", "1", "1"}, 38, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        PlayerHarness h;
        h.view.area = Size{1920, 950};
        FakeClip clip;
        clip.width = 1920;
        clip.height = 1080;
        const std::string ref = h.video("ref.avi", clip);
        const std::string imp = h.video("imp.avi", clip);
        std::vector<std::string> lines = c.head;
        for (const char* line : {c.method, "2", "1"}) lines.push_back(line);
        lines.push_back(ref);
        lines.push_back(imp);
        h.queue.push(h.writeLines(std::string(c.method) + ".tsk", lines));
        TaskPlayer& player = h.start();
        ASSERT_TRUE(player.play());
        const PanelState& panels = h.view.panels.back();
        EXPECT_EQ(panels.leftCaptionShown, c.leftCaption);
        EXPECT_EQ(panels.rightCaptionShown, c.rightCaption);
        if (c.leftCaption) {
            EXPECT_NE(panels.leftCaption, "");
        }
        if (c.rightCaption) {
            EXPECT_NE(panels.rightCaption, "");
        }
        const VideoWindows& w = h.view.windows.back();
        const int count = player.runner()->sourceCount();
        for (int i = 0; i < count; ++i) {
            if (!w.shown[i]) continue;
            EXPECT_EQ(w.window[i].top, c.room) << i;
            EXPECT_EQ(w.window[i].bottom, 950) << i;
        }
        if (player.runner()->votingEnabled()) {
            for (int side = 0; side < count; ++side) EXPECT_GE(w.strip[side].placement.top, 0);
        }
    }
}

// The sequence playback on its own, as the bench drives it: a pair plays to
// its end, which is reported once, after the sources are closed and the
// sequence's record is complete; a pair that cannot be opened leaves nothing
// open and no record.
TEST(SequencePlayback, ReportsItsEndOnceWithEverythingClosed) {
    PlayerHarness h;
    FakeClip clip;
    clip.frames = 6;
    const std::string x = h.video("x.avi", clip);
    const std::string y = h.video("y.avi", clip);
    auto runner = createMethodRunner(h.kevcqeTask({x, y}, {}), h.marks, h.random);
    ASSERT_TRUE(runner) << runner.error();
    PlaybackLog log;
    int ends = 0;
    SequencePlayback* playing = nullptr;
    SequencePlayback playback(SequencePlaybackParts{h.view, h.clock, log, h.factory(), {}, [&] {
                                                        ++ends;
                                                        EXPECT_FALSE(playing->isOpen());
                                                        EXPECT_FALSE(log.inSequence());
                                                    }});
    playing = &playback;
    h.clock.setHandler([&](TimerId id) { playback.onTimer(id); });
    ASSERT_TRUE(playback.open(**runner, 0));
    EXPECT_TRUE(playback.windows().shown[0] && playback.windows().shown[1]);
    h.clock.runUntil(std::chrono::seconds(2));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(h.clock.pending(TimerId::CommonFrame));
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].framesShown, 6);
    EXPECT_EQ(log.records()[0].end, SequenceEnd::Finished);
    EXPECT_FALSE(h.view.windows.back().shown[0] || h.view.windows.back().shown[1]);
    for (const std::string& path : {x, y}) {
        EXPECT_EQ(h.records[path].closes, 1) << path;
        EXPECT_EQ(h.records[path].shown.size(), 6u) << path;
    }

    std::filesystem::remove(y);
    const PlayerResult<> failed = playback.open(**runner, 0);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().path, y);
    EXPECT_FALSE(playback.isOpen());
    EXPECT_EQ(log.records().size(), 1u);
    EXPECT_FALSE(h.clock.pending(TimerId::CommonFrame));
}

}  // namespace
}  // namespace quovis
