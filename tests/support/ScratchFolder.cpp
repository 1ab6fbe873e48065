#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <atomic>
#include <random>

#include "common/AtomicFile.h"

namespace fs = std::filesystem;

namespace quovis::testing {

ScratchFolder::ScratchFolder(std::string_view tag) {
    // Test programs run side by side under ctest -j: the random part keeps
    // processes apart, the counter keeps the folders of one process apart.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("quovis-" + std::string(tag) + "-" + std::to_string(std::random_device{}()) + "-" +
             std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string ScratchFolder::file(std::string_view name) const {
    return (path_ / name).string();
}

std::string readFile(const fs::path& path) {
    return readWholeFile(path.string()).value_or(std::string());
}

std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace quovis::testing
