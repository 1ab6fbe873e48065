/*
 * Decides how a sequence plays by timing live decoding, reading the machine's free memory and
 * weighing the decoded sequence against three quarters of it. measureLiveSpeed decodes a short run
 * of frames from every source and rewinds them; SystemMemory gives the free bytes; planPlayback
 * turns speed, size and free memory into a PlaybackPlan, which memoryText and tooLargeMessage put
 * into words when the sequence does not fit.
 */
#include "player/control/PreDecodePlan.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "player/methods/StringTable.h"
#include "player/methods/TableText.h"

namespace quovis {

// MemAvailable is given in KiB. The first such line with a figure that parses wins; otherwise
// sysconf's free physical pages times the page size are used, and 0 when neither gives a positive
// figure.
int64_t SystemMemory::availableBytes() const {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (line.rfind("MemAvailable:", 0) != 0) continue;
        std::istringstream fields(line.substr(13));
        int64_t kib = 0;
        if (fields >> kib) return kib * 1024;
    }
#if defined(_SC_AVPHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) return int64_t(pages) * int64_t(pageSize);
#endif
    return 0;
}

PlaybackPlan planPlayback(double liveSpeed, int64_t neededBytes, double sequenceSeconds,
                          int64_t availableBytes) {
    PlaybackPlan plan;
    plan.liveSpeed = liveSpeed;
    plan.neededBytes = neededBytes;
    plan.availableBytes = availableBytes;
    plan.budgetBytes = memoryBudgetOf(availableBytes);
    plan.sequenceSeconds = sequenceSeconds;
    // With 8 GB needed, a 3 GB budget and a 10 s sequence, 3/8 of it fits, 3.75 s; the min keeps
    // the share at most the whole sequence, and a zero size counts as fitting whole.
    plan.secondsThatFit =
        neededBytes > 0 ? std::min(1.0, double(plan.budgetBytes) / double(neededBytes)) *
                              sequenceSeconds
                        : sequenceSeconds;
    if (liveSpeed >= kLiveSpeedMargin) {
        plan.source = PlaybackSource::Live;
    } else if (neededBytes <= plan.budgetBytes) {
        plan.source = PlaybackSource::Memory;
    } else {
        plan.source = PlaybackSource::LiveTooLarge;
    }
    return plan;
}

std::string memoryText(int64_t bytes) {
    char text[32];
    if (bytes >= 1000'000'000)
        std::snprintf(text, sizeof text, "%.1f GB", double(bytes) / 1e9);
    else
        std::snprintf(text, sizeof text, "%.0f MB", double(bytes) / 1e6);
    return text;
}

std::string tooLargeMessage(const PlaybackPlan& plan) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", plan.secondsThatFit);
    const std::string needed = memoryText(plan.neededBytes);
    const std::string available = memoryText(plan.availableBytes);
    const std::string budget = memoryText(plan.budgetBytes);
    return tableFormat(IdPreDecodeTooLarge, needed.c_str(), available.c_str(), budget.c_str(),
                       static_cast<const char*>(seconds));
}

double measureLiveSpeed(std::span<VideoSource* const> sources, double framesPerSecond) {
    if (sources.empty() || framesPerSecond <= 0) return 0.0;
    // At 25 fps half a second is 12 frames, at 10 fps the floor of 10 applies, and no source's
    // frame count is passed; a source with no frames makes it 0 and the result 0.
    int32_t frames = std::max<int32_t>(10, int32_t(framesPerSecond / 2));
    for (const VideoSource* source : sources) frames = std::min(frames, source->frameCount());
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    int32_t ticks = 0;
    for (; ticks < frames; ++ticks) {
        bool all = true;
        // nextFrame is called before the &&, so every source decodes each tick even after one
        // fails and all stay on the same frame; a tick counts only when all succeed.
        for (VideoSource* source : sources) all = source->nextFrame(false) && all;
        if (!all) break;
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    for (VideoSource* source : sources) {
        source->stop();
        source->start(0);
    }
    if (ticks == 0) return 0.0;
    // A machine that decoded them all in no measurable time keeps up.
    if (elapsed <= 0) return kLiveSpeedMargin * 1000;
    // 20 ticks in 0.5 s at 25 fps give 40 / 25, 1.6 times real time.
    return ticks / elapsed / framesPerSecond;
}

}  // namespace quovis
