/*
 * Runs each source's decodeAll in turn on one thread, sharing with them a cancel flag and a frame
 * counter. The owner polls percent and finished, and joins through finish or cancel.
 */
#include "player/video/PreDecoder.h"

#include <algorithm>

namespace quovis {

PreDecoder::PreDecoder(std::vector<PreDecodedSource*> sources) : sources_(std::move(sources)) {
    // Summed before the thread starts, so run never races with it: sources of 250 and 750 frames
    // give 1000.
    for (const PreDecodedSource* source : sources_) totalFrames_ += source->frameCount();
    thread_ = std::thread([this] { run(); });
}

PreDecoder::~PreDecoder() {
    cancel();
}

void PreDecoder::run() {
    bool ok = true;
    for (PreDecodedSource* source : sources_) {
        ok = source->decodeAll(cancel_, framesDone_);
        if (!ok) break;
    }
    // Stops at the first failing source; succeeded_ is stored before finished_ is released, so
    // whoever sees finished also sees it.
    succeeded_.store(ok && !cancel_.load(), std::memory_order_relaxed);
    finished_.store(true, std::memory_order_release);
}

int PreDecoder::percent() const {
    if (finished()) return 100;
    if (totalFrames_ <= 0) return 0;
    const int64_t done = framesDone_.load(std::memory_order_relaxed);
    // 100 is kept for the end: the last frame decoded is not yet the join.
    return int(std::min<int64_t>(99, done * 100 / totalFrames_));
}

bool PreDecoder::finish() {
    if (thread_.joinable()) thread_.join();
    return succeeded_.load(std::memory_order_relaxed);
}

void PreDecoder::cancel() {
    cancel_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
}

}  // namespace quovis
