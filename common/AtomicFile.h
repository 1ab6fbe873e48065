#pragma once
// Files written whole or not at all: the bytes go to a temporary file in the
// target's folder, which is then renamed over the target. And whole files
// read back, within a size the caller expects.

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "common/Result.h"

namespace quovis {

// Fails and leaves any existing target untouched when the bytes cannot be
// written; the reason names the target and the cause of the step that failed.
Result<void> writeFileAtomically(const std::string& path, std::string_view bytes);

// What an exclusive write came to when nothing failed.
enum class ExclusiveWrite {
    Written,    // the target holds the bytes
    NameTaken,  // something of the target's name exists; nothing was written
};

// Writes a new file and never replaces one: the bytes go to a temporary file
// beside the target, which then gets the target's name as a second (hard)
// link, refused when the name is taken, also by another machine on a shared
// folder. Where a folder cannot hold hard links the target is created
// exclusively instead and written in place. Fails, naming the target and the
// cause, when the bytes cannot be written; no temporary file stays behind.
Result<ExclusiveWrite> writeFileExclusively(const std::string& path, std::string_view bytes);

// The reason readWholeFile gives for a file it cannot open at all.
inline constexpr std::string_view kCannotBeOpened = "cannot be opened";

// Reads a whole regular file as raw bytes. Anything else (a folder, a FIFO, a
// device) is refused before a byte is read, since reading it might never
// end; so is a file longer than maxBytes. The reason reads after "the file":
// "cannot be opened", "is not a regular file", "is longer than N bytes",
// "cannot be read: <cause>".
Result<std::string> readWholeFile(const std::string& path,
                                  std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The steps of an atomic write, in the order they are taken.
enum class AtomicWriteStep {
    Create,      // the temporary file beside the target
    Write,       // the bytes
    Flush,       // the stream's buffer to the system
    SyncFile,    // the file's contents to the disk
    Close,       // the temporary file
    Rename,      // the temporary file over the target
    SyncFolder,  // the folder, so that the new name survives a power cut
    // Exclusive writes only: the target's name as a second link to the
    // temporary file, and where links fail, creating the target itself.
    Link,
    CreateTarget,
};

// For tests of failures no file system makes on demand (a full disk, a
// failing close): the hook is called before each step, and a non-zero return
// makes that step fail with that errno value. An empty hook restores plain
// writing.
void setAtomicWriteHookForTesting(std::function<int(AtomicWriteStep)> hook);

}  // namespace quovis
