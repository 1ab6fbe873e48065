#pragma once
// Whether a sequence plays live or from memory: a machine whose live decoding
// keeps up with the clock with a margin plays live; a slower one decodes the
// whole sequence into memory first, when it fits into the memory budget, and
// otherwise plays live after saying what would have fitted.

#include <cstdint>
#include <span>
#include <string>

#include "player/video/VideoSource.h"

namespace quovis {

// Live decoding must be this many times faster than the clock.
constexpr double kLiveSpeedMargin = 1.2;

// How much memory is free for frames decoded ahead. Tests give any figure.
class MemoryBudget {
public:
    virtual ~MemoryBudget() = default;
    // The bytes that can be taken without making the system swap.
    virtual int64_t availableBytes() const = 0;
};

// The machine's memory: MemAvailable of /proc/meminfo, or, where there is
// none, the free physical pages.
class SystemMemory : public MemoryBudget {
public:
    int64_t availableBytes() const override;
};

// The share of the available memory frames may take: three quarters, the
// rest kept for the system and the program.
constexpr int64_t memoryBudgetOf(int64_t availableBytes) {
    return availableBytes > 0 ? availableBytes / 4 * 3 : 0;
}

enum class PlaybackSource {
    Live,          // live decoding keeps up
    Memory,        // too slow live; decoded into memory first
    LiveTooLarge,  // too slow live, and the sequence does not fit into memory
};

struct PlaybackPlan {
    PlaybackSource source = PlaybackSource::Live;
    double liveSpeed = 0.0;       // times real time
    int64_t neededBytes = 0;      // the decoded sequence
    int64_t availableBytes = 0;   // free memory
    int64_t budgetBytes = 0;      // the part of it frames may take
    double sequenceSeconds = 0.0;
    double secondsThatFit = 0.0;  // of the sequence, within the budget
};

PlaybackPlan planPlayback(double liveSpeed, int64_t neededBytes, double sequenceSeconds,
                          int64_t availableBytes);

// "3.7 GB", "850 MB": a memory size for people.
std::string memoryText(int64_t bytes);
// The message a sequence too large for memory is refused with (IdPreDecodeTooLarge).
std::string tooLargeMessage(const PlaybackPlan& plan);

// Times the live decoding of the sources' first frames (up to half a second
// of them, at least 10), all sources one frame each per tick as a pair plays,
// against framesPerSecond; the sources are started again at their first
// frame afterwards. Times real time; 0 when nothing could be decoded. Uses
// the machine's monotonic clock: it measures this machine.
double measureLiveSpeed(std::span<VideoSource* const> sources, double framesPerSecond);

}  // namespace quovis
