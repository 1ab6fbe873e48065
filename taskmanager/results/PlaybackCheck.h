#pragma once
// The playback check beside the report: the sequences whose playback fell
// short, read from the counted experts' playback logs ("<expert>.playback.log",
// one line per sequence, written by the player), listed per expert in
// "playback check.txt". The player marks such a line with a field
//   "; playback short (<reason>)"
// after its other fields; a line's "step" and "videos" fields name the
// sequence. Fields this reader does not know are ignored, and so is a log
// that is missing or cannot be read.

#include <cstdint>
#include <string>
#include <vector>

#include "common/Result.h"

namespace quovis {

inline constexpr char kPlaybackCheckName[] = "playback check.txt";

struct ShortPlayback {
    std::string step;    // as the log numbers it (from 1)
    std::string videos;  // "a.avi | b.avi"
    std::string reason;  // "late 5 > 2 % of 250 frames"
};

struct ExpertPlaybackCheck {
    std::string expert;
    std::vector<ShortPlayback> sequences;
};

// The sequences a playback log's text marks short, in its order.
std::vector<ShortPlayback> shortPlaybacksIn(const std::string& logText);

// The warning the results show when sequences fell short:
// "Playback fell short in 3 sequences: see playback check.txt".
std::string playbackShortWarning(int32_t sequences);

// The check file's text; empty when no expert has a sequence.
std::string composePlaybackCheck(const std::vector<ExpertPlaybackCheck>& experts);

struct PlaybackCheckOutcome {
    int32_t sequences = 0;  // marked short over all the experts
    std::string path;       // the check file, written when sequences > 0
};

// Reads the experts' logs in folder and writes the check file (whole or not
// at all) when any sequence fell short; otherwise removes a check file left
// by an earlier count, which no longer says anything of these results.
Result<PlaybackCheckOutcome> writePlaybackCheck(const std::string& folder,
                                                const std::vector<std::string>& experts);

}  // namespace quovis
