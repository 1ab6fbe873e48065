// The playback check read from the players' logs: which lines are marked
// short, what is taken from them, and the check file's text.

#include <gtest/gtest.h>

#include "taskmanager/results/PlaybackCheck.h"

namespace quovis {
namespace {

// A log line's fields up to the votes, separated by "; ". The cases append the "shown short" and
// "playback short (…)" fields after it.
const char kHead[] =
    "step 3; videos a b.avi | c.avi; frames 250; late 6; worst late 180.2 ms; interval p50 "
    "40.0 ms p99 160.1 ms; undecodable 0; ended finished; votes left 12 (video 1), right 80 "
    "(video 2)";

TEST(PlaybackCheck, OnlyMarkedLinesCountAndUnknownFieldsAreIgnored) {
    struct Case {
        const char* name;
        std::string line;
        bool marked;
        std::string reason;
    };
    const std::string head = kHead;
    // Only a "playback short" field closed by ")" marks a line, and its reason is the text between
    // the parentheses. A trailing "\r" is dropped, and fields after the mark are ignored.
    const Case cases[] = {
        {"played well", head + "; shown short 0", false, ""},
        {"a log from before the judgement", head, false, ""},
        {"late frames", head + "; shown short 0; playback short (late 6 > 2 % of 250 frames)",
         true, "late 6 > 2 % of 250 frames"},
        {"late and short-shown frames, fields after",
         head + "; shown short 2; playback short (late 5 + shown short 2 > 2 % of 250 frames); "
                "pair offset 1.2 ms; from memory yes",
         true, "late 5 + shown short 2 > 2 % of 250 frames"},
        {"line end of another system",
         head + "; shown short 0; playback short (late 6 > 2 % of 250 frames)\r", true,
         "late 6 > 2 % of 250 frames"},
        {"no closing parenthesis", head + "; playback short (late 6", false, ""},
        {"not a log line", "playback short", false, ""},
        {"empty", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each line is given its "\n" so the parser sees a whole line, even in the empty case.
        const std::vector<ShortPlayback> found = shortPlaybacksIn(c.line + "\n");
        ASSERT_EQ(found.size(), c.marked ? 1u : 0u);
        if (!c.marked) continue;
        EXPECT_EQ(found[0].step, "3");
        // The videos field is taken whole, spaces and "|" included.
        EXPECT_EQ(found[0].videos, "a b.avi | c.avi");
        EXPECT_EQ(found[0].reason, c.reason);
    }
}

TEST(PlaybackCheck, FileListsTheSequencesPerExpert) {
    const std::string log =
        "step 1; videos a.avi; frames 10; shown short 0\n"
        "step 2; videos b.avi; frames 100; playback short (late 3 > 2 % of 100 frames)\n"
        "step 4; videos c.avi; frames 100; playback short (shown short 5 > 2 % of 100 frames)";
    const std::vector<ExpertPlaybackCheck> experts{
        {"anna", shortPlaybacksIn(log)}, {"bob", {}}, {"cleo", shortPlaybacksIn(log)}};
    // The count sums the sequences of all experts: 2 + 0 + 2 = 4. An expert with none, like bob,
    // is left out. Each other expert's name heads two-space indented lines of step, videos and
    // reason, with a blank line before each expert. Step 1 has no "playback short" field, so it is
    // not listed.
    EXPECT_EQ(composePlaybackCheck(experts),
              "Playback fell short in 4 sequences, as the experts' playback logs mark them.\n"
              "\n"
              "anna\n"
              "  step 2; videos b.avi; late 3 > 2 % of 100 frames\n"
              "  step 4; videos c.avi; shown short 5 > 2 % of 100 frames\n"
              "\n"
              "cleo\n"
              "  step 2; videos b.avi; late 3 > 2 % of 100 frames\n"
              "  step 4; videos c.avi; shown short 5 > 2 % of 100 frames\n");
    // With no sequence to list, the file's text is empty.
    EXPECT_EQ(composePlaybackCheck({{"bob", {}}}), "");
    // One sequence takes the singular.
    EXPECT_EQ(playbackShortWarning(1), "Playback fell short in 1 sequence: see playback check.txt");
    EXPECT_EQ(playbackShortWarning(4), "Playback fell short in 4 sequences: see playback check.txt");
}

}  // namespace
}  // namespace quovis
