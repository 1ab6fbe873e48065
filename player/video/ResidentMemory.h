#pragma once
// Keeping memory resident: pages locked here are never paged out or handed to
// the system's reclaim while they stay locked, so reading them costs no
// stall. Locking is best effort: the system may limit how much a user locks
// (RLIMIT_MEMLOCK, `ulimit -l`; the process working set on Windows).

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quovis {

// Locks [data, data + bytes) in memory; false when the system refuses.
bool lockResident(const void* data, std::size_t bytes);
// Undoes lockResident for the same range.
void unlockResident(const void* data, std::size_t bytes);
// How many bytes this process may lock, or nothing when there is no limit or
// it is not known.
std::optional<int64_t> residentLockLimit();

}  // namespace quovis
