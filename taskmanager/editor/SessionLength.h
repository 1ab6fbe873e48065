#pragma once
// How long a session of a task is expected to last: the tests' playing time
// (each video's duration from its frames and rate), as often as the method
// shows it per test (a rating task's viewings each with the time to grade),
// plus the grey intervals, the training clips and the
// breaks the session settings add. An estimate: which pairs the tests show
// is drawn when the session starts, so each test counts the mean of the
// pairs it may show.

#include <optional>
#include <vector>

#include "common/SessionFile.h"
#include "common/Task.h"

namespace quovis {

struct SessionLength {
    double seconds = 0;        // the expected length, of what is known
    int breaks = 0;            // the breaks within it
    int unknownVideos = 0;     // task videos whose duration is unknown (counted as 0)
    int unknownTraining = 0;   // training clips whose duration is unknown (counted as 0)
    bool overLimit = false;    // longer than the session limit

    bool complete() const { return unknownVideos == 0 && unknownTraining == 0; }
};

// The time an expert is expected to take to grade a video of a rating
// task, after it ends (ITU-T P.910 allows ten seconds or less).
inline constexpr double kRatingGradeSeconds = 10.0;

// A video's duration in seconds; none when its properties are unknown or
// give no positive rate.
std::optional<double> videoSeconds(const TaskVideo& video);

// The expected length of a session of task with settings. trainingSeconds
// holds the duration of each of the settings' training clips, in order (none
// for a clip whose duration is unknown).
SessionLength expectedSessionLength(const Task& task, const SessionSettings& settings,
                                    const std::vector<std::optional<double>>& trainingSeconds);

}  // namespace quovis
