#pragma once
// Decodes the sources of a sequence into memory on a thread of its own, one
// source after the other, while the user-interface thread polls how far it
// has come.
//
// Threads: the constructor starts the thread, which alone uses the sources
// until it has ended; the owner (the user-interface thread) reads percent()
// and finished() at any time, and takes the sources back after finish() or
// cancel(), which join the thread. The destructor cancels.

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "player/video/MemoryVideoSource.h"

namespace quovis {

class PreDecoder {
public:
    // The sources must stay until the thread has been joined.
    explicit PreDecoder(std::vector<PreDecodedSource*> sources);
    ~PreDecoder();
    PreDecoder(const PreDecoder&) = delete;
    PreDecoder& operator=(const PreDecoder&) = delete;

    // Frames decoded of all the sources', 0 to 100; 100 only once finished.
    int percent() const;
    // The thread has decoded everything or given up; finish() then returns
    // at once.
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    // Joins the thread; true when every source was decoded whole.
    bool finish();
    // Asks the thread to stop and joins it; a source it stopped in holds no
    // frames.
    void cancel();

private:
    void run();

    // Set before the thread starts, read by it.
    std::vector<PreDecodedSource*> sources_;
    int64_t totalFrames_ = 0;
    // Shared with the thread.
    std::atomic<bool> cancel_{false};
    std::atomic<int64_t> framesDone_{0};
    std::atomic<bool> succeeded_{false};
    std::atomic<bool> finished_{false};
    // The owner's.
    std::thread thread_;
};

}  // namespace quovis
