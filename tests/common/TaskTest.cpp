/*
 * Checks the Task record against a fake properties reader: the defaults of a new record, adding
 * and removing videos, the single reference flag, clearing and the checked setters. Tests that
 * pass a FakeProperties to the constructor see the fields filled from its map on each assignment.
 * A failed read leaves a recognisable state that differs from the one produced when there is no
 * reader at all.
 */
#include <gtest/gtest.h>

#include <map>

#include "common/Task.h"

namespace quovis {
namespace {

// Answers only for paths put into `known`, so a test decides which videos open and which fail.
class FakeProperties : public VideoPropertiesReader {
public:
    bool read(const std::string& path, VideoProperties& out) override {
        auto it = known.find(path);
        if (it == known.end()) return false;
        out = it->second;
        return true;
    }
    std::map<std::string, VideoProperties> known;
};

VideoProperties props(int w, int h, int rate, int scale, int frames, const char* fourcc) {
    VideoProperties p;
    p.width = w;
    p.height = h;
    p.rate = rate;
    p.scale = scale;
    p.frameCount = frames;
    // Going through "%s" copies the code without treating it as a format, and cuts it to the
    // buffer with a terminating zero.
    std::snprintf(p.fourcc, sizeof p.fourcc, "%s", fourcc);
    return p;
}

TEST(Task, NewRecordHasTheDocumentedDefaults) {
    Task t;
    EXPECT_EQ(t.videoCount(), 0);
    EXPECT_EQ(t.testCount(), 0);
    EXPECT_TRUE(t.averageFramerate);
    EXPECT_TRUE(t.rewindAllowed);
    EXPECT_TRUE(t.pauseAllowed);
    EXPECT_EQ(t.repetitions, 0);
    EXPECT_EQ(t.method, TaskMethod::Kevcqe);
    EXPECT_EQ(t.coverage, TaskCoverage::AllPairs);
    EXPECT_STREQ(t.video(19).fourcc, "none");
    EXPECT_EQ(t.video(0).scale, 1);
    EXPECT_FALSE(t.video(0).path);
}

// Twenty videos fill the list: the loop adds indices 2 to kMaxTaskVideos - 1 after the two named
// ones, and the test expects that total to be 20.
TEST(Task, AddVideoRefusesDuplicatesAndTheTwentyFirst) {
    Task t;
    EXPECT_FALSE(t.addVideo(std::nullopt, false));
    EXPECT_TRUE(t.addVideo("a.avi", false));
    EXPECT_FALSE(t.addVideo("a.avi", true));
    // Paths are compared case-sensitively, so "A.avi" counts as new beside "a.avi".
    EXPECT_TRUE(t.addVideo("A.avi", false)) << "letter case makes a different path";
    for (int i = 2; i < kMaxTaskVideos; ++i)
        EXPECT_TRUE(t.addVideo(std::to_string(i) + ".avi", false));
    EXPECT_EQ(t.videoCount(), 20);
    EXPECT_FALSE(t.addVideo("extra.avi", false));
    EXPECT_EQ(t.indexOf("A.avi"), 1);
    EXPECT_EQ(t.indexOf("missing.avi"), -1);
}

// Adding c.avi as a reference takes the flag from a.avi. setReference accepts only indices from 0
// to videoCount() - 1, so 3 fails with three videos.
TEST(Task, ReferenceFlagMovesAndStaysUnique) {
    Task t;
    t.addVideo("a.avi", true);
    t.addVideo("b.avi", false);
    t.addVideo("c.avi", true);
    EXPECT_FALSE(t.isReferenceAt(0));
    EXPECT_TRUE(t.isReferenceAt(2));
    EXPECT_TRUE(t.setReference(1));
    EXPECT_TRUE(t.isReferenceAt(1));
    EXPECT_FALSE(t.isReferenceAt(2));
    EXPECT_FALSE(t.setReference(3));
    EXPECT_FALSE(t.setReference(-1));
    EXPECT_FALSE(t.isReferenceAt(7));
    EXPECT_TRUE(t.hasReference());
}

// After a removal the later entries shift down one place, and the slot that was last is left with
// no path.
TEST(Task, RemoveVideoKeepsOrderAndClearsTheLastEntry) {
    Task t;
    t.addVideo("a.avi", false);
    t.addVideo("b.avi", true);
    t.addVideo("c.avi", false);
    EXPECT_FALSE(t.removeVideo("zzz.avi"));
    EXPECT_TRUE(t.removeVideo("a.avi"));
    EXPECT_EQ(t.videoCount(), 2);
    EXPECT_EQ(t.pathAt(0), "b.avi");
    EXPECT_TRUE(t.isReferenceAt(0)) << "the flag travels with its path";
    EXPECT_EQ(t.pathAt(1), "c.avi");
    EXPECT_FALSE(t.pathAt(2));
    EXPECT_FALSE(t.video(2).path);
    EXPECT_TRUE(t.removeVideo("b.avi"));
    EXPECT_TRUE(t.removeVideo("c.avi"));
    EXPECT_FALSE(t.removeVideo("c.avi"));
    EXPECT_FALSE(t.hasReference());
}

// clear() resets the list, name, test count and file path, but leaves method and swapFrames as
// they were.
TEST(Task, ClearKeepsMethodOptionsAndSwapFrames) {
    Task t;
    t.addVideo("a.avi", true);
    t.setName("demo");
    t.setTestCount(4);
    t.method = TaskMethod::Samviq;
    t.swapFrames = {5, 6};
    t.filePath = "x.tsk";
    t.clear();
    EXPECT_EQ(t.videoCount(), 0);
    EXPECT_EQ(t.testCount(), 0);
    EXPECT_EQ(t.name(), "");
    EXPECT_EQ(t.filePath, "");
    EXPECT_FALSE(t.video(0).path);
    EXPECT_EQ(t.method, TaskMethod::Samviq);
    EXPECT_EQ(t.swapFrames.size(), 2u);
}

TEST(Task, SettersCheckTheirInput) {
    Task t;
    EXPECT_FALSE(t.setTestCount(-1));
    EXPECT_TRUE(t.setTestCount(0));
    // A 400-character name is cut to 319 characters.
    t.setName(std::string(400, 'x'));
    EXPECT_EQ(t.name().size(), 319u);
}

// bad.avi is missing from the reader's map, so it gets rate -1, scale 1 and fourcc "none". It also
// loses the reference flag it was added with, yet its path stays.
TEST(Task, PropertiesAreReadOnAssignmentAndUnopenableVideosLoseTheReference) {
    FakeProperties reader;
    reader.known["good.avi"] = props(720, 576, 25000, 1000, 250, "XVID");
    Task t(&reader);
    ASSERT_TRUE(t.addVideo("bad.avi", true));
    ASSERT_TRUE(t.addVideo("good.avi", false));
    const TaskVideo& bad = t.video(0);
    EXPECT_EQ(bad.rate, -1);
    EXPECT_EQ(bad.scale, 1);
    EXPECT_EQ(bad.width, 0);
    EXPECT_EQ(bad.frameCount, 0);
    EXPECT_STREQ(bad.fourcc, "none");
    EXPECT_FALSE(bad.propertiesKnown);
    EXPECT_FALSE(bad.isReference);
    EXPECT_EQ(bad.path, "bad.avi") << "the path stays in the list";
    const TaskVideo& good = t.video(1);
    EXPECT_EQ(good.width, 720);
    EXPECT_EQ(good.frameCount, 250);
    EXPECT_STREQ(good.fourcc, "XVID");
    EXPECT_TRUE(good.propertiesKnown);
    // A rate of 25000 over a scale of 1000 gives 25 frames per second.
    EXPECT_DOUBLE_EQ(good.framesPerSecond(), 25.0);
}

TEST(Task, WithoutAReaderPathsAreAssignedAsTheyAre) {
    Task t;
    t.addVideo("x.avi", true);
    EXPECT_TRUE(t.video(0).isReference);
    // With no reader the rate stays 0, not the -1 left by a failed read, and the reference flag is
    // kept.
    EXPECT_EQ(t.video(0).rate, 0);
    EXPECT_FALSE(t.video(0).propertiesKnown);
}

}  // namespace
}  // namespace quovis
