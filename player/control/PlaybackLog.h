#pragma once
// How each sequence really played, for the organiser: one line per sequence
// in "<expert>.playback.log" beside the result file. Lines are kept in memory
// until the results are saved (only then is the expert's name final).
//
// A line reads, for example:
//   step 1; videos a.avi | b.avi; frames 250; late 0; worst late 3.2 ms;
//   interval p50 40.0 ms p99 40.4 ms; undecodable 0; ended finished;
//   votes left 120 (video 1), right 200 (video 2)
// (on one line). A sequence that ended because a video held fewer frames
// than its header claims says so after "ended":
//   ...; ended finished; ended early: video 2 showed 47 of 100 frames in its
//   header; votes none Frames counts the ticks that showed or held a frame of the
// first video; a late frame was painted more than half a period after its
// due time; intervals are between the paints of consecutive frames of the
// first video; each vote gives the key's side, the frame on screen of the
// video voted against, and that video as the result file numbers it.
//
// After those fields come how well the sequence played:
//   ...; votes none; shown short 0
// or, when playback fell short,
//   ...; votes none; shown short 2; playback short (late 5 + shown short 2 >
//   2 % of 250 frames)
// A frame shown short stayed on screen less than half a period (to the
// paint of the next frame). Neither count judges the frame shown when the
// sequence opens nor the first frame painted after play or a seek (see
// clockRestarted): those come as soon as they can. The clock's start from a
// late frame (FrameClock::reanchorIfLate) excludes nothing: the late frame
// was judged against its own due time, and the next one is due a full
// period after it, so a video that decodes too slowly for real time has
// every frame judged. Playback fell short when the late and short-shown
// frames so judged are more than kFellShortPercent % of the frames.
//
// A pair on the common clock adds, after "shown short", how far apart the
// two sides' frames were on screen: the most frames and the time they stand
// for (frames times the period), and the share of ticks where the sides
// differed:
//   ...; shown short 0; pair offset max 0 frames 0.0 ms, 0.0 % of frames
// Both sides change in one paint, so they differ only while one side holds a
// frame it could not decode. The mark of a short playback comes next, and a
// sequence decoded into memory before it played ends in "; from memory".
// A training sequence (played before the scored tests, its answers kept
// nowhere) ends in "; training".

#include <cstdint>
#include <string>
#include <vector>

#include "common/Result.h"
#include "player/control/PlayerClock.h"
#include "player/control/VideoLayout.h"

namespace quovis {

enum class SequenceEnd {
    Finished,   // the video reached its end
    Restarted,  // restart of the sequence or of the task
    Failed,     // a seek failed and the sources were closed
};

struct LoggedVote {
    Side key = Side::Left;
    int video = 0;  // 0 first, 1 second (written as 1 and 2)
    int frame = 0;  // frames of that video shown at the key press
};

// A video that ran out before the frames its header claims: the file was
// cut short, and the sequence ended early.
struct ShortVideo {
    int video = 0;         // 0 first, 1 second (written as 1 and 2)
    int64_t shown = 0;     // frames of it shown
    int32_t declared = 0;  // frames its header claims
};

struct SequenceRecord {
    int step = 0;
    std::vector<std::string> videos;  // one or two paths
    int64_t framesShown = 0;
    int64_t lateFrames = 0;
    int64_t undecodableFrames = 0;
    ClockTime worstLateness{0};
    std::vector<ClockTime> intervals;
    std::vector<LoggedVote> votes;
    SequenceEnd end = SequenceEnd::Finished;
    std::vector<ShortVideo> shortVideos;
    // Judged frames only (not the one shown at open or after a start).
    int64_t judgedLateFrames = 0;
    int64_t shortShownFrames = 0;
    // A pair on the common clock: its ticks presented, those where the sides
    // showed different frames, and the most frames (and time) apart.
    int64_t pairTicks = 0;
    int64_t pairTicksApart = 0;
    int64_t pairWorstFramesApart = 0;
    ClockTime pairWorstApart{0};
    bool fromMemory = false;  // decoded into memory before it played
    bool memoryLocked = true; // ... and the system let it lock every frame there
    bool training = false;    // played before the scored tests
};

// Playback fell short when more than this share (in %) of a sequence's frames
// were judged late or shown short.
inline constexpr int kFellShortPercent = 2;
bool playbackFellShort(const SequenceRecord& record);

class PlaybackLog {
public:
    // A new sequence begins; an unfinished one before it is closed as
    // restarted.
    void beginSequence(int step, std::vector<std::string> videos);
    bool inSequence() const { return open_; }
    // A frame of the first video was painted at `painted`, due at `due`.
    void framePainted(ClockTime due, ClockTime painted, ClockTime period);
    // A tick whose frame could not be decoded: the last picture stays.
    void frameHeld();
    // The clock starts again after a pause, a seek or a switch: the next
    // paint starts a new interval instead of measuring the stop.
    void clockRestarted() {
        painted_ = false;
        judgeNext_ = false;
    }
    void vote(const LoggedVote& vote);
    // Before the end of a sequence: this video ended before its header's
    // frames.
    void endedShort(const ShortVideo& video);
    void endSequence(SequenceEnd end);
    // A tick of a pair on the common clock was presented with the two sides'
    // frames `framesApart` apart, at `period` a frame.
    void pairPresented(int64_t framesApart, ClockTime period);
    // The sequence begun plays from memory: its line ends in "; from memory".
    void playedFromMemory(bool locked = true);
    // Sequences begun from now on are training sequences (or not).
    void setTraining(bool training) { training_ = training; }

    const std::vector<SequenceRecord>& records() const { return records_; }
    // Every record as its line, each ending in a line feed.
    std::string text() const;
    // Forgets every record (the runner is gone, nothing will be saved).
    void clear();
    // Writes text() to "<expert>.playback.log" in folder, whole or not at
    // all; the records stay.
    Result<void> writeInto(const std::string& folder, const std::string& expertName) const;

private:
    std::vector<SequenceRecord> records_;
    bool open_ = false;
    bool painted_ = false;
    ClockTime lastPaint_{0};
    // Whether the next paint is judged late or not, and whether the last one
    // was (its time on screen is judged only then).
    bool judgeNext_ = false;
    bool lastJudged_ = false;
    bool training_ = false;
};

// One record's line, without its line end.
std::string formatSequenceRecord(const SequenceRecord& record);

// The file name of the log beside a result file.
std::string playbackLogName(const std::string& expertName);

}  // namespace quovis
