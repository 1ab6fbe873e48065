#pragma once
// The task record shared by the task manager and the player.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/RatingScale.h"

namespace quovis {

// The numbers are what a task file stores; common/MethodFacts.h says what
// each method is.
enum class TaskMethod : int32_t {
    Kevcqe = 0,
    Scacj = 1,
    Dsis = 2,
    DscqsI = 3,
    Samviq = 4,
    DscqsII = 5,
    Acr = 6,
    AcrHr = 7,
};

enum class TaskCoverage : int32_t {
    AllPairs = 0,
    ReferenceToAll = 1,
};

constexpr int kMaxTaskVideos = 20;
// A name or path read by the task manager keeps at most this many characters;
// the player keeps up to kPlayerTextLimit.
constexpr std::size_t kTaskManagerTextLimit = 319;
constexpr std::size_t kPlayerTextLimit = 619;

// What the task manager learns about a video when it opens it.
struct VideoProperties {
    int32_t width = 0;
    int32_t height = 0;
    int32_t rate = 0;
    int32_t scale = 1;
    int32_t frameCount = 0;
    char fourcc[5] = {'n', 'o', 'n', 'e', '\0'};  // each byte masked to 7 bits
};

// Reads a video's properties when a path is assigned to a task entry. The task
// manager implements it over its frame reader; the player assigns paths
// without reading anything (no reader).
class VideoPropertiesReader {
public:
    virtual ~VideoPropertiesReader() = default;
    // Returns false when the video cannot be opened.
    virtual bool read(const std::string& path, VideoProperties& out) = 0;
};

struct TaskVideo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t rate = 0;  // -1 when the video cannot be opened
    int32_t scale = 1;
    int32_t frameCount = 0;
    bool isReference = false;
    bool propertiesKnown = false;
    char fourcc[5] = {'n', 'o', 'n', 'e', '\0'};
    std::optional<std::string> path;

    // The rating methods only. sourcePath: the video (by its path in the
    // task) this processed video was made from, ACR-HR's hidden reference;
    // none for a source or in a plain ACR task. shownTwice: the video is
    // shown once more, never right after its first showing. knownAnswer:
    // the grades that count as right for a known-answer video.
    std::optional<std::string> sourcePath;
    bool shownTwice = false;
    std::optional<GradeRange> knownAnswer;

    // Fields as for a cleared entry; propertiesKnown is left unchanged.
    void clear();
    double framesPerSecond() const { return scale != 0 ? double(rate) / double(scale) : 0.0; }
};

class Task {
public:
    // reader may be null: paths are then assigned without reading properties.
    explicit Task(VideoPropertiesReader* reader = nullptr);

    void clear();
    bool addVideo(const std::optional<std::string>& path, bool makeReference);
    bool removeVideo(const std::string& path);
    bool setReference(int index);
    int indexOf(const std::string& path) const;
    std::optional<std::string> pathAt(int index) const;
    bool isReferenceAt(int index) const;
    bool hasReference() const;

    int32_t videoCount() const { return videoCount_; }
    int32_t testCount() const { return testCount_; }
    const std::string& name() const { return name_; }
    bool setTestCount(int32_t n);
    // Keeps at most `limit` characters, up to the first NUL.
    void setName(const std::string& text, std::size_t limit = kTaskManagerTextLimit);

    const TaskVideo& video(int index) const { return videos_.at(static_cast<std::size_t>(index)); }
    // For the rating settings, which leave the path and properties alone.
    TaskVideo& mutableVideo(int index) { return videos_.at(static_cast<std::size_t>(index)); }
    const std::array<TaskVideo, kMaxTaskVideos>& videos() const { return videos_; }

    // Stores the path in entry `index` and, with a reader, reads the video's
    // properties; a video that cannot be opened gets the "cannot be opened"
    // figures and loses its reference flag.
    void assignVideo(int index, const std::string& path, bool isReference);
    void setVideoCount(int32_t n) { videoCount_ = n; }
    void setPropertiesReader(VideoPropertiesReader* reader) { reader_ = reader; }

    std::vector<int32_t> swapFrames;
    std::string filePath;
    bool averageFramerate = true;
    bool rewindAllowed = true;
    bool pauseAllowed = true;
    int32_t repetitions = 0;
    bool swapFramesEnabled = false;
    int32_t minSwapDistance = 0;
    int32_t maxSwaps = 0;
    TaskMethod method = TaskMethod::Kevcqe;
    TaskCoverage coverage = TaskCoverage::AllPairs;

    // The rating methods only: the scale the expert grades on, and the
    // reliability thresholds counting applies (0 = not applied): the
    // largest mean difference between the two grades of the videos shown
    // twice, and the least share of known-answer viewings graded right.
    RatingScale ratingScale = RatingScale::Five;
    double repeatLimit = 0.0;
    int32_t knownHitPercent = 0;

private:
    std::array<TaskVideo, kMaxTaskVideos> videos_{};
    std::string name_;
    int32_t videoCount_ = 0;
    int32_t testCount_ = 0;
    VideoPropertiesReader* reader_ = nullptr;
};

}  // namespace quovis
