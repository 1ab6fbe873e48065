/*
 * Finds the scene changes in a video and picks swap frames among them, with a gate that another
 * thread uses to pause or stop the work. analyseScenes reads each frame once into one reused
 * picture and reduces it to a byte sum. The difference between consecutive sums is fed to
 * SceneDifferences, which keeps the running level. After the last step, sceneChangeFrames tests
 * each step against its neighbours and its level, and selectSwapFrames picks from the result
 * between frame 0 and the task's length.
 */
#include "taskmanager/swap/SceneAnalysis.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "taskmanager/swap/SwapSelection.h"

namespace quovis {

bool PauseGate::pass() {
    std::unique_lock lock(mutex_);
    if (held_ && keepRunning_) {
        // Setting this flag wakes awaitWaitingWorker. The predicate lets either a release or a
        // stop end the wait.
        workerWaiting_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_ || !keepRunning_; });
        workerWaiting_ = false;
    }
    return keepRunning_;
}

void PauseGate::hold() {
    std::lock_guard lock(mutex_);
    // The worker is not woken here; it sees the hold at its next pass.
    held_ = true;
}

void PauseGate::release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
}

void PauseGate::stop() {
    std::lock_guard lock(mutex_);
    keepRunning_ = false;
    changed_.notify_all();
}

bool PauseGate::keepRunning() const {
    std::lock_guard lock(mutex_);
    return keepRunning_;
}

void PauseGate::awaitWaitingWorker() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return workerWaiting_; });
}

void SceneDifferences::addStep(int64_t difference) {
    int64_t level = 0;
    // The first step has no earlier value, so its level is 0, but its value still enters the ring
    // as the first C value.
    if (j_ == 0) {
        j_ = 1;
    } else {
        int64_t sum = 0;
        // Adding 5 before the modulo keeps the index from going negative when looking back past
        // slot 0.
        for (int k = 1; k <= j_; ++k) sum += recent_[(recentAt_ - k + 5) % 5];
        level = sum / j_;
        if (j_ < 5) ++j_;
    }
    const int64_t damped =
        difference > 2 * level && j_ == 5 ? (difference + level) / 2 : difference;
    recent_[recentAt_] = damped;
    recentAt_ = (recentAt_ + 1) % 5;
    differences_.push_back(difference);
    levels_.push_back(level);
}

std::vector<int32_t> sceneChangeFrames(const std::vector<int64_t>& a,
                                       const std::vector<int64_t>& b) {
    std::vector<int32_t> frames;
    const int64_t steps = int64_t(std::min(a.size(), b.size()));
    // Steps 2 .. N - 4 of N frames, which have two steps on either side.
    for (int64_t i = 2; i + 2 < steps; ++i) {
        const int64_t p = a[i] - a[i - 1] - a[i + 1] - std::llabs(a[i - 1] - a[i - 2]) -
                          std::llabs(a[i + 1] - a[i + 2]);
        // Example: A = 10, 10, 100, 10, 10 gives P(2) = 100 - 10 - 10 - 0 - 0 = 80, so frame 3 is
        // a scene change when B(2) is at most 80.
        if (p > 0 && p >= b[i]) frames.push_back(int32_t(i + 1));
    }
    return frames;
}

uint64_t byteSum(const uint8_t* bytes, std::size_t n) {
    uint64_t total = 0;
#if defined(__SSE2__)
    // The sum of absolute differences from zero adds 8 bytes into each 64-bit
    // half at once: one pass at memory speed.
    const __m128i zero = _mm_setzero_si128();
    __m128i sums[4] = {zero, zero, zero, zero};
    // Only whole 64-byte blocks are handled here; the fewer than 64 bytes left over go through the
    // loop below.
    for (; n >= 64; n -= 64, bytes += 64)
        for (int k = 0; k < 4; ++k) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
            sums[k] = _mm_add_epi64(sums[k], _mm_sad_epu8(block, zero));
        }
    const __m128i all =
        _mm_add_epi64(_mm_add_epi64(sums[0], sums[1]), _mm_add_epi64(sums[2], sums[3]));
    uint64_t halves[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(halves), all);
    total = halves[0] + halves[1];
#endif
    // 32-bit partial sums for the rest; 2^24 bytes of 255 still fit in one.
    constexpr std::size_t kBlock = std::size_t(1) << 24;
    while (n > 0) {
        const std::size_t count = std::min(n, kBlock);
        uint32_t partial = 0;
        for (std::size_t k = 0; k < count; ++k) partial += bytes[k];
        total += partial;
        bytes += count;
        n -= count;
    }
    return total;
}

SceneAnalysisOutcome analyseScenes(SceneFrameSource& source, const SceneAnalysisSettings& settings,
                                   PauseGate& gate, const SceneProgress& progress) {
    SceneAnalysisOutcome outcome;
    const int32_t n = source.frameCount();
    if (n <= 0) return outcome;
    // One picture is enough: a frame is compared by its byte sum alone.
    std::vector<uint8_t> picture(std::size_t(source.pictureBytes()));
    const std::size_t size = picture.size();

    // The first frame is read before the loop, so n frames give n - 1 steps, each reading one more
    // frame.
    bool havePrevious = source.readNext(picture.data());
    if (!havePrevious) ++outcome.skippedFrames;
    int64_t previousSum = havePrevious ? int64_t(byteSum(picture.data(), size)) : 0;

    SceneDifferences steps;
    int32_t shown = -1;
    for (int32_t i = 0; i + 1 < n; ++i) {
        // This is worked in 64 bits so that i * 100 cannot overflow. Example: i = 5 of n = 250
        // gives 2.
        const int32_t percent = int32_t(int64_t(i) * 100 / n);
        if (percent != shown && progress) progress(percent);
        shown = percent;
        if (!gate.pass()) {
            outcome.stopped = true;
            break;
        }
        int64_t difference = 0;
        if (source.readNext(picture.data())) {
            const int64_t sum = int64_t(byteSum(picture.data(), size));
            if (havePrevious) difference = std::llabs(sum - previousSum);
            previousSum = sum;
            havePrevious = true;
        } else {
            ++outcome.skippedFrames;
        }
        steps.addStep(difference);
    }
    outcome.differences = steps.differences();
    // A stopped run keeps the differences found so far but proposes no scene changes or swap
    // frames.
    if (outcome.stopped) return outcome;

    outcome.sceneChanges = sceneChangeFrames(steps.differences(), steps.levels());
    selectSwapFrames(outcome.swapFrames, outcome.sceneChanges, 0, settings.frameCount,
                     settings.minSwapDistance, settings.maxSwaps);
    return outcome;
}

}  // namespace quovis
