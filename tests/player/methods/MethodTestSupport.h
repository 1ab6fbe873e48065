#pragma once
// Helpers shared by the method tests: draws given by the test, task files
// written from plain text lines, a scratch folder, and the fixed footer.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "common/TaskFile.h"
#include "player/methods/Random.h"
#include "player/methods/ResultFile.h"

namespace quovis::testing {

// Returns the given draws in order; running out fails the test.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
    int next() override {
        if (next_ >= draws_.size()) {
            ADD_FAILURE() << "more draws than scripted";
            return 0;
        }
        return draws_[next_++];
    }
    bool allUsed() const { return next_ == draws_.size(); }

private:
    std::vector<int> draws_;
    std::size_t next_ = 0;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("quovis-methods-" + std::to_string(std::random_device{}()) + "-" +
                 std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The plain lines of a task file, each ending in a line feed.
inline std::string taskText(std::initializer_list<std::string> lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// Writes the text as a scrambled task file.
inline void writeTaskFile(const std::string& path, const std::string& text) {
    const std::vector<uint8_t> bytes = TaskFile::scrambleText(text);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// 9:05 on 3 February 2006, a 1920 by 1080 screen, no screening.
inline ResultFooter fixedFooter() {
    ResultFooter f;
    f.screenWidth = 1920;
    f.screenHeight = 1080;
    f.time = LocalTime{9, 5, 3, 2, 2006};
    return f;
}

}  // namespace quovis::testing
