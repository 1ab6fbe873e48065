#pragma once

#include <cstddef>
#include <cstdint>

namespace quovis {

// Whole-file keystream: XORs the key bytes onto data in place, starting at
// file position 0. Applying it twice gives back the original bytes.
class TaskScrambler {
public:
    static void apply(uint8_t* data, std::size_t size);
};

}  // namespace quovis
