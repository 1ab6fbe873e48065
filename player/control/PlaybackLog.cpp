/*
 * Records, for each played sequence, how its frames reached the screen, and writes the records out
 * one text line each. beginSequence opens a record; the frame, vote, pair and memory calls add to
 * the open record and do nothing when none is open; endSequence closes it. Lateness, paint
 * intervals and pair offsets are computed from the ClockTime values the caller passes, and
 * isLatePaint decides which frames are late. text and writeInto format every record, open or
 * closed, with formatSequenceRecord.
 */
#include "player/control/PlaybackLog.h"

#include <algorithm>
#include <cstdio>

#include "common/AtomicFile.h"
#include "player/control/FrameClock.h"

namespace quovis {

namespace {

// Divides the nanosecond count by 1e6; for example, 16683333 prints as "16.7 ms".
std::string milliseconds(ClockTime t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", static_cast<double>(t.count()) / 1e6);
    return text;
}

// The value below which a share p of the sorted intervals lie (nearest rank).
ClockTime percentile(std::vector<ClockTime> values, double p) {
    if (values.empty()) return ClockTime{0};
    std::sort(values.begin(), values.end());
    // Nearest rank: p times n rounded up, then clamped to 1..n. With 10 intervals, p 0.99 gives
    // rank 10 (the largest) and p 0.50 gives rank 5. The vector is a copy, so sorting leaves the
    // record's order as it was.
    std::size_t rank = static_cast<std::size_t>(p * static_cast<double>(values.size()) + 0.999999);
    rank = std::clamp<std::size_t>(rank, 1, values.size());
    return values[rank - 1];
}

const char* endName(SequenceEnd end) {
    switch (end) {
        case SequenceEnd::Finished:
            return "finished";
        case SequenceEnd::Restarted:
            return "restarted";
        case SequenceEnd::Failed:
            return "failed";
    }
    return "finished";
}

// "; pair offset max F frames T ms, S % of frames" for a pair on the common
// clock; nothing for other sequences.
std::string pairOffsetField(const SequenceRecord& r) {
    // A record with no pair ticks prints nothing, which also keeps the share from dividing by
    // zero.
    if (r.pairTicks == 0) return {};
    char share[32];
    std::snprintf(share, sizeof share, "%.1f %%",
                  100.0 * static_cast<double>(r.pairTicksApart) / static_cast<double>(r.pairTicks));
    return "; pair offset max " + std::to_string(r.pairWorstFramesApart) + " frames " +
           milliseconds(r.pairWorstApart) + ", " + share + " of frames";
}

}  // namespace

void PlaybackLog::beginSequence(int step, std::vector<std::string> videos) {
    // A sequence still open is closed as restarted before the new record is appended.
    if (open_) endSequence(SequenceEnd::Restarted);
    SequenceRecord record;
    record.step = step;
    record.videos = std::move(videos);
    record.training = training_;
    records_.push_back(std::move(record));
    open_ = true;
    // The new sequence's first paint then adds no interval measured from the previous sequence and
    // is not judged late.
    painted_ = false;
    judgeNext_ = false;
}

// Every paint counts as shown and can raise the worst lateness. With a 40 ms period, a paint 21 ms
// after its due time is late. The first paint of a sequence is never judged, and an interval
// shorter than half a period counts as shown short only when the earlier paint was judged. So the
// interval between the first two paints never counts.
void PlaybackLog::framePainted(ClockTime due, ClockTime painted, ClockTime period) {
    if (!open_) return;
    SequenceRecord& r = records_.back();
    ++r.framesShown;
    const ClockTime lateness = painted - due;
    if (lateness > r.worstLateness) r.worstLateness = lateness;
    const bool late = isLatePaint(due, painted, period);
    if (late) ++r.lateFrames;
    if (late && judgeNext_) ++r.judgedLateFrames;
    if (painted_) {
        r.intervals.push_back(painted - lastPaint_);
        if (lastJudged_ && (painted - lastPaint_) * 2 < period) ++r.shortShownFrames;
    }
    lastPaint_ = painted;
    painted_ = true;
    lastJudged_ = judgeNext_;
    judgeNext_ = true;
}

// A held frame counts as shown and undecodable but leaves lastPaint_ alone, so the next paint's
// interval also spans the held frame.
void PlaybackLog::frameHeld() {
    if (!open_) return;
    ++records_.back().framesShown;
    ++records_.back().undecodableFrames;
}

void PlaybackLog::vote(const LoggedVote& vote) {
    if (!open_) return;
    records_.back().votes.push_back(vote);
}

void PlaybackLog::endedShort(const ShortVideo& video) {
    if (!open_) return;
    records_.back().shortVideos.push_back(video);
}

// Every tick of a pair counts. Ticks with the videos one frame or more apart add to the apart
// count, and the worst distance is kept with its time; for example, 2 frames at a 40 ms period
// gives 80 ms.
void PlaybackLog::pairPresented(int64_t framesApart, ClockTime period) {
    if (!open_) return;
    SequenceRecord& r = records_.back();
    ++r.pairTicks;
    if (framesApart <= 0) return;
    ++r.pairTicksApart;
    if (framesApart > r.pairWorstFramesApart) {
        r.pairWorstFramesApart = framesApart;
        r.pairWorstApart = period * framesApart;
    }
}

void PlaybackLog::endSequence(SequenceEnd end) {
    if (!open_) return;
    records_.back().end = end;
    open_ = false;
}

void PlaybackLog::playedFromMemory(bool locked) {
    if (!open_) return;
    records_.back().fromMemory = true;
    records_.back().memoryLocked = locked;
}

std::string PlaybackLog::text() const {
    std::string out;
    for (const SequenceRecord& r : records_) out += formatSequenceRecord(r) + "\n";
    return out;
}

// Drops all records and closes an open one without giving it an end; training is reset too.
void PlaybackLog::clear() {
    records_.clear();
    open_ = false;
    training_ = false;
    painted_ = false;
}

Result<void> PlaybackLog::writeInto(const std::string& folder,
                                    const std::string& expertName) const {
    std::string path = folder;
    // Adds a slash only when the folder lacks one; for example, folder "logs" and expert "e1" give
    // "logs/e1.playback.log".
    if (!path.empty() && path.back() != '/') path += '/';
    path += playbackLogName(expertName);
    return writeFileAtomically(path, text());
}

std::string formatSequenceRecord(const SequenceRecord& r) {
    // Steps, videos and vote video numbers print one-based. The pair, playback-short, memory and
    // training fields appear only when they apply.
    std::string line = "step " + std::to_string(r.step + 1) + "; videos ";
    for (std::size_t i = 0; i < r.videos.size(); ++i) {
        if (i > 0) line += " | ";
        line += r.videos[i];
    }
    line += "; frames " + std::to_string(r.framesShown);
    line += "; late " + std::to_string(r.lateFrames);
    line += "; worst late " + milliseconds(r.worstLateness);
    line += "; interval p50 " + milliseconds(percentile(r.intervals, 0.50));
    line += " p99 " + milliseconds(percentile(r.intervals, 0.99));
    line += "; undecodable " + std::to_string(r.undecodableFrames);
    line += std::string("; ended ") + endName(r.end);
    for (const ShortVideo& v : r.shortVideos) {
        line += "; ended early: video " + std::to_string(v.video + 1) + " showed " +
                std::to_string(v.shown) + " of " + std::to_string(v.declared) +
                " frames in its header";
    }
    line += "; votes";
    if (r.votes.empty()) line += " none";
    for (std::size_t i = 0; i < r.votes.size(); ++i) {
        const LoggedVote& v = r.votes[i];
        line += i == 0 ? " " : ", ";
        // Any side other than Side::Left prints as right.
        line += v.key == Side::Left ? "left " : "right ";
        line += std::to_string(v.frame) + " (video " + std::to_string(v.video + 1) + ")";
    }
    line += "; shown short " + std::to_string(r.shortShownFrames);
    line += pairOffsetField(r);
    if (playbackFellShort(r)) {
        line += "; playback short (";
        if (r.judgedLateFrames > 0) line += "late " + std::to_string(r.judgedLateFrames);
        if (r.judgedLateFrames > 0 && r.shortShownFrames > 0) line += " + ";
        if (r.shortShownFrames > 0) line += "shown short " + std::to_string(r.shortShownFrames);
        line += " > " + std::to_string(kFellShortPercent) + " % of " +
                std::to_string(r.framesShown) + " frames)";
    }
    if (r.fromMemory) line += r.memoryLocked ? "; from memory" : "; from memory, not locked";
    if (r.training) line += "; training";
    return line;
}

bool playbackFellShort(const SequenceRecord& r) {
    // Both sides are scaled by 100 instead of dividing, so a record with no frames shown is never
    // short.
    const int64_t impaired = r.judgedLateFrames + r.shortShownFrames;
    return impaired * 100 > r.framesShown * kFellShortPercent;
}

std::string playbackLogName(const std::string& expertName) {
    return expertName + ".playback.log";
}

}  // namespace quovis
