// The rating settings as the editor changes them in one go: which videos a
// video may name as its hidden reference, and applying settings to a task.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "taskmanager/editor/RatingSettings.h"

namespace quovis {
namespace {

// Videos v0.avi, ...; video i names sources[i] (-1: none) as its reference.
Task taskWithSources(const std::vector<int>& sources) {
    Task task;
    task.method = TaskMethod::AcrHr;
    for (std::size_t i = 0; i < sources.size(); ++i)
        task.addVideo("v" + std::to_string(i) + ".avi", false);
    // All videos are added before any source is set, because a video may name a later index and
    // pathAt needs that video to exist already.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // A source is stored as the other video's path, not as its index.
        if (sources[i] >= 0) task.mutableVideo(int(i)).sourcePath = task.pathAt(sources[i]);
    }
    return task;
}

TEST(RatingSettings, AReferenceIsAnotherVideoThatIsNotProcessed) {
    struct Case {
        const char* what;
        std::vector<int> sources;
        int index;
        std::vector<int> choices;
    };
    // The rows show the rule. A video is never its own choice, and a video that already has a
    // source is never offered. A video's own current source is still offered. A video that another
    // video uses as its source gets no choices, and an index out of range gets none.
    const Case cases[] = {
        {"nothing chosen: every other video", {-1, -1, -1}, 1, {0, 2}},
        {"a processed video is no choice", {-1, 0, -1, -1}, 3, {0, 2}},
        {"a processed video may change to another source", {-1, 0, -1}, 1, {0, 2}},
        {"a source of another video names none", {-1, 0, -1}, 0, {}},
        {"a video alone has none", {-1}, 0, {}},
        {"no such video", {-1, -1}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Task task = taskWithSources(c.sources);
        EXPECT_EQ(referenceChoices(task, ratingSettingsOf(task), c.index), c.choices);
    }
}

TEST(RatingSettings, ApplyingSaysWhetherAnythingChanged) {
    Task task = taskWithSources({-1, 0, -1});
    RatingSettings settings = ratingSettingsOf(task);
    // Settings read straight from the task change nothing, so applying them gives false.
    EXPECT_FALSE(applyRatingSettings(task, settings));

    settings.scale = RatingScale::Eleven;
    settings.repeatLimit = 1.5;
    settings.knownHitPercent = 80;
    settings.videos[1].sourcePath.reset();
    settings.videos[2].sourcePath = "v0.avi";
    settings.videos[2].shownTwice = true;
    settings.videos[0].knownAnswer = GradeRange{8, 10};
    // Scale, limits, a removed source, a new source, a shown-twice flag and a known answer all
    // change at once.
    EXPECT_TRUE(applyRatingSettings(task, settings));
    EXPECT_EQ(ratingSettingsOf(task), settings);
    EXPECT_EQ(task.ratingScale, RatingScale::Eleven);
    EXPECT_FALSE(task.video(1).sourcePath.has_value());
    EXPECT_EQ(task.video(2).sourcePath, "v0.avi");
    // The paths stay as they were.
    EXPECT_EQ(task.pathAt(2), "v2.avi");
    // Applying the same settings a second time finds nothing to change.
    EXPECT_FALSE(applyRatingSettings(task, settings));

    // Each change alone counts.
    RatingSettings twice = settings;
    twice.videos[0].shownTwice = true;
    // A single flag on one video is enough for a true result.
    EXPECT_TRUE(applyRatingSettings(task, twice));
}

TEST(RatingSettings, ARangeIsMovedIntoTheScale) {
    struct Case {
        GradeRange range;
        RatingScale scale;
        GradeRange moved;
    };
    // Each bound is clamped into the scale's grades on its own. On Five, 6..9 becomes 5..5 and
    // 0..3 becomes 1..3. On Eleven, 60..100 becomes 10..10. Continuous leaves 1..5 as it is.
    const Case cases[] = {
        {{6, 9}, RatingScale::Five, {5, 5}},
        {{0, 3}, RatingScale::Five, {1, 3}},
        {{2, 4}, RatingScale::Nine, {2, 4}},
        {{60, 100}, RatingScale::Eleven, {10, 10}},
        {{1, 5}, RatingScale::Continuous, {1, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clampedToScale(c.range, c.scale), c.moved)
            << c.range.lowest << ".." << c.range.highest << " on " << ratingScaleName(c.scale);
    }
}

}  // namespace
}  // namespace quovis
