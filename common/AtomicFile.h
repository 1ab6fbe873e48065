#pragma once
// Files written whole or not at all: the bytes go to a temporary file in the
// target's folder, which is then renamed over the target.

#include <string>
#include <string_view>

namespace quovis {

// Returns false and leaves any existing target untouched when the bytes
// cannot be written; error (if given) then says why.
bool writeFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

// Reads a whole file as raw bytes. False when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& bytes);

}  // namespace quovis
