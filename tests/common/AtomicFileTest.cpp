#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "common/AtomicFile.h"

namespace fs = std::filesystem;

namespace quovis {
namespace {

TEST(AtomicFile, ReplacesWholeOrLeavesTheOldFile) {
    const fs::path dir =
        fs::temp_directory_path() / ("quovis-atomic-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const std::string target = (dir / "out.csv").string();
    ASSERT_TRUE(writeFileAtomically(target, "first"));
    ASSERT_TRUE(writeFileAtomically(target, std::string("sec\0ond", 7)));
    std::string bytes;
    ASSERT_TRUE(readWholeFile(target, bytes));
    EXPECT_EQ(bytes, std::string("sec\0ond", 7));

    // A folder standing where the file should go cannot be replaced.
    fs::create_directories(dir / "taken.csv");
    std::string error;
    EXPECT_FALSE(writeFileAtomically((dir / "taken.csv").string(), "x", &error));
    EXPECT_NE(error.find("taken.csv"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir / "taken.csv"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2)
        << "no temporary file is left behind";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quovis
