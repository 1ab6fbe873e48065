// Known answers for the task-file scrambling: every task file ever written
// must stay readable, so the bytes a text scrambles to are fixed for good.
// The other tests scramble and descramble with the same code, which any
// change of the key stream would pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TaskFile.h"
#include "common/TaskScrambler.h"

namespace quovis {
namespace {

TEST(TaskScrambler, TextsScrambleToTheirKnownBytes) {
    const std::string text =
        "99\n0\n0\n1\n1\n1\n1\n0\n0\n100,250,\ndemo\n3\n5\nvideo 1.avi\nvideo 2.avi\nvideo 3.avi\n";
    // Scrambled text and the final 0x00 byte, as a task file holds them.
    const std::vector<uint8_t> file = {
        0x05, 0xbd, 0x32, 0xec, 0xd0, 0xd0, 0x64, 0xfd, 0xfc, 0xff, 0x12, 0x03, 0x04, 0xa9, 0x40,
        0xb2, 0x84, 0xf8, 0x86, 0x9b, 0x60, 0xb2, 0x18, 0x14, 0x4d, 0xf8, 0x0c, 0xa2, 0x1e, 0xd5,
        0xdb, 0xdd, 0x58, 0xe1, 0xfe, 0x7d, 0xda, 0xfe, 0x4b, 0x0c, 0x8d, 0x89, 0x34, 0xff, 0xdc,
        0x81, 0x22, 0xbd, 0x9e, 0x50, 0x2d, 0x3a, 0x8b, 0x63, 0xbe, 0x22, 0x96, 0xfb, 0x16, 0xc5,
        0x1a, 0xb8, 0xdf, 0xa4, 0x57, 0x15, 0xe6, 0xfb, 0xb6, 0xb7, 0x94, 0xc7, 0x3c, 0x00};
    EXPECT_EQ(TaskFile::scrambleText(text), file);
    EXPECT_EQ(TaskFile::descrambleBytes(file).substr(0, text.size()), text);
}

TEST(TaskScrambler, TheKeyStreamFarIntoALongFileIsKnown) {
    // Key bytes 4990 to 4999: zeros scramble to the key itself. Far enough in
    // that a generator step which went wrong for some states would show.
    std::vector<uint8_t> keys(5000, 0);
    TaskScrambler::apply(keys.data(), keys.size());
    const std::vector<uint8_t> expected = {0xf6, 0x8e, 0x7e, 0xb6, 0x18,
                                           0xb2, 0x54, 0x62, 0x0e, 0x52};
    EXPECT_EQ(std::vector<uint8_t>(keys.end() - 10, keys.end()), expected);
}

}  // namespace
}  // namespace quovis
