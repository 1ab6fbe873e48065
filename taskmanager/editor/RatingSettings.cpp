/*
 * Moves the rating settings between a task and the editable copy, clamps a grade range into a
 * scale, and lists the videos that may be named as a hidden reference. ratingSettingsOf and
 * applyRatingSettings read and write the same fields. Comparing a fresh copy with the edited one
 * therefore tells whether OK changed anything.
 */
#include "taskmanager/editor/RatingSettings.h"

#include <algorithm>

namespace quovis {

RatingSettings ratingSettingsOf(const Task& task) {
    RatingSettings settings;
    settings.scale = task.ratingScale;
    settings.repeatLimit = task.repeatLimit;
    settings.knownHitPercent = task.knownHitPercent;
    for (int i = 0; i < task.videoCount(); ++i) {
        const TaskVideo& video = task.video(i);
        settings.videos.push_back({video.sourcePath, video.shownTwice, video.knownAnswer});
    }
    return settings;
}

bool applyRatingSettings(Task& task, const RatingSettings& settings) {
    // The comparison runs before anything is written. A settings copy with more entries than the
    // task has videos counts as changed, even though its extra entries are dropped below.
    const bool changed = ratingSettingsOf(task) != settings;
    task.ratingScale = settings.scale;
    task.repeatLimit = settings.repeatLimit;
    task.knownHitPercent = settings.knownHitPercent;
    const int n = std::min(task.videoCount(), int(settings.videos.size()));
    for (int i = 0; i < n; ++i) {
        const VideoRating& rating = settings.videos[std::size_t(i)];
        TaskVideo& video = task.mutableVideo(i);
        video.sourcePath = rating.sourcePath;
        video.shownTwice = rating.shownTwice;
        video.knownAnswer = rating.knownAnswer;
    }
    return changed;
}

GradeRange clampedToScale(GradeRange range, RatingScale scale) {
    const GradeRange grades = gradeRange(scale);
    // Each end is clamped separately, so the order of lowest and highest in the given range is
    // kept as it was.
    return {std::clamp(range.lowest, grades.lowest, grades.highest),
            std::clamp(range.highest, grades.lowest, grades.highest)};
}

std::vector<int> referenceChoices(const Task& task, const RatingSettings& settings, int index) {
    const int n = std::min(task.videoCount(), int(settings.videos.size()));
    const std::optional<std::string> path = task.pathAt(index);
    std::vector<int> choices;
    // An index with no path has no choices.
    if (!path) return choices;
    for (int i = 0; i < n; ++i) {
        // If any video names this one as its source, this video is a reference itself and may name
        // none.
        if (settings.videos[std::size_t(i)].sourcePath == path) return {};
    }
    for (int i = 0; i < n; ++i) {
        // The video itself and every video that already has a reference are left out.
        if (i != index && !settings.videos[std::size_t(i)].sourcePath) choices.push_back(i);
    }
    return choices;
}

}  // namespace quovis
