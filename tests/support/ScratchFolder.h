#pragma once
// A fresh folder for a test's files, removed with everything in it when the
// test ends, and the one way tests read a file back.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quovis::testing {

// A new, empty folder under the system's temporary folder; the tag goes into
// its name so that a folder left by a crashed test says which test made it.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view tag = "test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a file (or folder) of that name inside the scratch folder.
    std::string file(std::string_view name) const;

private:
    std::filesystem::path path_;
};

// A whole file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// The names of what a folder holds, sorted.
std::vector<std::string> entriesOf(const std::filesystem::path& folder);

}  // namespace quovis::testing
