#pragma once
// The scene-change analysis behind the swap frames' auto fill: every frame of
// a video is decoded once, consecutive frames are compared by their byte
// sums, the steps whose difference stands out from its neighbours and from
// the running level of differences are scene changes, and the swap frames are
// chosen among them (taskmanager/swap/SwapSelection.h).
//
// Step i compares frame i with frame i + 1 (frames counted from 0):
//   A(i)  the absolute difference of the two frames' byte sums;
//   B(i)  the running level before step i: the mean of up to five earlier
//         C values (0 at step 0);
//   C(i)  A(i), or (A(i) + B(i)) / 2 where A(i) is more than twice B(i) once
//         five earlier values exist, so a jump only half enters the level.
// Step i (2 <= i <= N - 4) is a scene change when
//   P(i) = A(i) - A(i-1) - A(i+1) - |A(i-1) - A(i-2)| - |A(i+1) - A(i+2)|
// is positive and at least B(i). The frame proposed for it is i + 1, the
// first frame of the new scene. All sums are 64-bit: a 4K frame's byte sum
// passes 2^31.
//
// A frame that cannot be decoded is skipped and counted, never compared:
// the step into it has no difference (A = 0), and the step out of it compares
// the next decoded frame with the last decoded one, so a cut that falls on
// the missing frame is still found at the step out of it. Steps before the
// first decoded frame have no difference either.
//
// Threads: analyseScenes runs on one worker thread; PauseGate is shared with
// the thread that may pause or stop it, and the callbacks are called on the
// worker thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/Result.h"

namespace quovis {

// Decoded frames of one video, in order from its first frame.
class SceneFrameSource {
public:
    virtual ~SceneFrameSource() = default;
    virtual int32_t frameCount() const = 0;
    // Bytes of one decoded picture; every picture has the same size.
    virtual int64_t pictureBytes() const = 0;
    // Decodes the next frame into `picture` (pictureBytes() bytes). False when
    // that frame cannot be decoded; the next call gives the frame after it.
    virtual bool readNext(uint8_t* picture) = 0;
};

// Opens a video for the analysis; the failure names why it cannot be read.
using SceneFrameSourceFactory =
    std::function<Result<std::unique_ptr<SceneFrameSource>>(const std::string& path)>;

// Where the worker may be paused between frames and told to stop. The worker
// passes the gate once per frame; while another thread holds it, the worker
// waits at its next pass; after stop, every pass fails at once.
class PauseGate {
public:
    // Worker: waits while the gate is held and the analysis may go on; false
    // once stopped.
    bool pass();
    void hold();
    void release();
    // Ends the analysis at the worker's next pass, held or not.
    void stop();
    bool keepRunning() const;
    // Returns once the worker is waiting at the held gate (for tests, which
    // need to know the worker has arrived).
    void awaitWaitingWorker();

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;           // guarded by mutex_
    bool keepRunning_ = true;     // guarded by mutex_
    bool workerWaiting_ = false;  // guarded by mutex_
};

// The running level of differences, step by step.
class SceneDifferences {
public:
    // Appends A(i) of the next step and works out B(i) and C(i).
    void addStep(int64_t difference);
    const std::vector<int64_t>& differences() const { return differences_; }  // A
    const std::vector<int64_t>& levels() const { return levels_; }            // B

private:
    std::vector<int64_t> differences_;
    std::vector<int64_t> levels_;
    int64_t recent_[5] = {};  // the last C values, newest at recentAt_ - 1
    int recentAt_ = 0;
    int j_ = 0;  // how many earlier C values the level is made from
};

// The frames that open a new scene (step i proposes frame i + 1), ascending.
std::vector<int32_t> sceneChangeFrames(const std::vector<int64_t>& differences,
                                       const std::vector<int64_t>& levels);

struct SceneAnalysisSettings {
    int32_t frameCount = 0;  // the video's length as the task holds it: the end for the selection
    int32_t minSwapDistance = 0;
    int32_t maxSwaps = 0;
};

struct SceneAnalysisOutcome {
    bool stopped = false;             // the gate was stopped: nothing was chosen
    std::vector<int32_t> swapFrames;  // in the order of selection
    std::vector<int32_t> sceneChanges;
    std::vector<int64_t> differences;  // A(i) of every step
    int32_t skippedFrames = 0;         // frames that could not be decoded
};

// Called with the position 0..99 whenever it changes.
using SceneProgress = std::function<void(int32_t percent)>;

// Decodes every frame of the source once, finds the scene changes and
// chooses the swap frames among them.
SceneAnalysisOutcome analyseScenes(SceneFrameSource& source, const SceneAnalysisSettings& settings,
                                   PauseGate& gate, const SceneProgress& progress = {});

// The sum of n bytes, 64-bit.
uint64_t byteSum(const uint8_t* bytes, std::size_t n);

}  // namespace quovis
