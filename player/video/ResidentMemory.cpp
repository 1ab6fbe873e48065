/*
 * Wraps the system's page-locking calls, VirtualLock on Windows and mlock elsewhere, and reads the
 * RLIMIT_MEMLOCK soft limit where there is one.
 */
#include "player/video/ResidentMemory.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <sys/resource.h>
#endif

namespace quovis {

bool lockResident(const void* data, std::size_t bytes) {
    // A null or empty range counts as locked, so an empty frame does not stop lockFrames.
    if (!data || bytes == 0) return true;
#if defined(_WIN32)
    return VirtualLock(const_cast<void*>(data), bytes) != 0;
#else
    return mlock(data, bytes) == 0;
#endif
}

void unlockResident(const void* data, std::size_t bytes) {
    if (!data || bytes == 0) return;
#if defined(_WIN32)
    VirtualUnlock(const_cast<void*>(data), bytes);
#else
    munlock(data, bytes);
#endif
}

std::optional<int64_t> residentLockLimit() {
#if defined(_WIN32)
    return std::nullopt;
#else
    rlimit limit{};
    // An unlimited limit and a failed query both give nothing.
    if (getrlimit(RLIMIT_MEMLOCK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return int64_t(limit.rlim_cur);
#endif
}

}  // namespace quovis
