/*
 * Keeps a task's videos in a fixed array of kMaxTaskVideos entries, of which the first videoCount_
 * are in use and the rest are kept cleared. Paths enter through assignVideo, which reads
 * properties when a reader is set; addVideo refuses duplicate paths, and addVideo and setReference
 * clear every other reference flag before setting one.
 */
#include "common/Task.h"

#include <algorithm>
#include <cstring>

namespace quovis {

void TaskVideo::clear() {
    width = 0;
    height = 0;
    rate = 0;
    scale = 1;
    frameCount = 0;
    isReference = false;
    std::memcpy(fourcc, "none", 5);
    path.reset();
    sourcePath.reset();
    shownTwice = false;
    knownAnswer.reset();
}

Task::Task(VideoPropertiesReader* reader) : reader_(reader) {}

void Task::clear() {
    // All entries are cleared, not only those in use; the method, coverage, flags and rating
    // fields keep their values.
    for (auto& v : videos_) v.clear();
    videoCount_ = 0;
    testCount_ = 0;
    name_.clear();
    filePath.clear();
}

void Task::assignVideo(int index, const std::string& path, bool isReference) {
    // at() throws std::out_of_range for an index outside the array.
    TaskVideo& v = videos_.at(static_cast<std::size_t>(index));
    v.path = path;
    v.isReference = isReference;
    // Without a reader only the path and reference flag change; the entry's properties stay as
    // they were.
    if (!reader_) return;
    VideoProperties props;
    if (reader_->read(path, props)) {
        v.width = props.width;
        v.height = props.height;
        v.rate = props.rate;
        v.scale = props.scale;
        v.frameCount = props.frameCount;
        std::memcpy(v.fourcc, props.fourcc, 4);
        v.fourcc[4] = '\0';
        v.propertiesKnown = true;
    } else {
        // A video that cannot be opened stays in the list but is never the reference.
        v.width = 0;
        v.height = 0;
        v.rate = -1;
        v.scale = 1;
        v.frameCount = 0;
        std::memcpy(v.fourcc, "none", 5);
        v.propertiesKnown = false;
        v.isReference = false;
    }
}

bool Task::addVideo(const std::optional<std::string>& path, bool makeReference) {
    // Refuses a missing path, a full list and a path already present; nothing changes then.
    if (!path || videoCount_ >= kMaxTaskVideos || indexOf(*path) >= 0) return false;
    if (makeReference) {
        // Other flags are cleared first; if the new video then cannot be opened, assignVideo drops
        // its flag too and the task has no reference.
        for (int i = 0; i < videoCount_; ++i) videos_[i].isReference = false;
    }
    assignVideo(videoCount_, *path, makeReference);
    ++videoCount_;
    return true;
}

bool Task::removeVideo(const std::string& path) {
    const int index = indexOf(path);
    if (videoCount_ <= 0 || index < 0) return false;
    // The path may be the removed entry's own, which the move overwrites.
    const std::string removed = path;
    // Shifts the entries after index down by one, then clears the freed last slot: removing index
    // 0 of three moves entries 1 and 2 to 0 and 1 and clears 2.
    std::move(videos_.begin() + index + 1, videos_.begin() + videoCount_, videos_.begin() + index);
    videos_[videoCount_ - 1].clear();
    --videoCount_;
    // A processed video loses its source with it.
    for (int i = 0; i < videoCount_; ++i) {
        if (videos_[i].sourcePath == removed) videos_[i].sourcePath.reset();
    }
    return true;
}

bool Task::setReference(int index) {
    if (index < 0 || index >= videoCount_) return false;
    for (int i = 0; i < videoCount_; ++i) videos_[i].isReference = false;
    videos_[index].isReference = true;
    return true;
}

int Task::indexOf(const std::string& path) const {
    for (int i = 0; i < videoCount_; ++i) {
        if (videos_[i].path && *videos_[i].path == path) return i;
    }
    return -1;
}

std::optional<std::string> Task::pathAt(int index) const {
    if (index < 0 || index >= videoCount_) return std::nullopt;
    return videos_[index].path;
}

bool Task::isReferenceAt(int index) const {
    if (index < 0 || index >= videoCount_) return false;
    return videos_[index].isReference;
}

bool Task::hasReference() const {
    for (int i = 0; i < videoCount_; ++i) {
        if (videos_[i].isReference) return true;
    }
    return false;
}

bool Task::setTestCount(int32_t n) {
    if (n < 0) return false;
    testCount_ = n;
    return true;
}

void Task::setName(const std::string& text, std::size_t limit) {
    // limit counts the string's chars; a text shorter than limit is kept whole.
    name_ = text.substr(0, std::min(text.size(), limit));
    // Like copying into a fixed text field, the name ends at the first NUL.
    name_ = name_.c_str();
}

}  // namespace quovis
