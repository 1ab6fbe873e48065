#pragma once
// What each assessment method is, in one table: how its tests play, what it
// reads from a task, how the task file, the result file, the report and the
// editor name and describe it. The task reader and writer, the result
// reader, the report, the player's runners and --check all read it here
// instead of spelling a method out themselves.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "common/Task.h"

namespace quovis {

// The values the player writes as one answer on a test line: KEVCQE vote
// counts, the SCACJ comparison position and its complement, the five grades
// of DSIS and DSCQS, the SAMVIQ slider. Both values of a pair line share the
// scale; a value outside it was never written by the player.
struct MarkScale {
    int32_t lowest;
    int32_t highest;

    constexpr bool holds(int32_t value) const { return value >= lowest && value <= highest; }
};

struct MethodFacts {
    TaskMethod method;
    // The name in the task manager's method box and in its comparisons
    // ("DSCQS I").
    std::string_view name;
    // The name on a result file's "task type" line ("DSCQS type I").
    std::string_view resultName;

    // A test plays two videos at once (one of them may be hidden) and its
    // result line names both; otherwise a test line names one video.
    bool playsPairs;
    // Every test compares the reference with another video: the coverage is
    // always ReferenceToAll whatever a task says, the reference comes first
    // in the task file, and the result file names it in its header.
    bool againstReference;
    // Two videos always advance on one clock; otherwise the task's average
    // framerate flag decides (and the result file carries that flag).
    bool alwaysCommonClock;
    // The task says how often a pair is watched before it is marked.
    bool usesRepetitions;
    // The task carries the swap-frame settings and list.
    bool usesSwapFrames;
    // The expert votes during playback, and the result lines list the voted
    // frames behind the counts.
    bool votesDuringPlayback;
    // The number of tests is the number of videos, whatever the task's test
    // count says.
    bool testCountIsVideoCount;
    // The task chooses the scale its one grade per test is given on (see
    // common/RatingScale.h), may show videos twice and hold known-answer
    // videos, and sets the reliability thresholds counting applies; the
    // number of tests is every video once and those shown twice once more.
    bool usesRatingScale;
    // The task names the hidden reference of each processed video, and
    // counting adds the differential scores against them.
    bool hiddenReferences;
    // What the player writes as one answer on a test line.
    MarkScale scale;
    // The result file's column header line.
    std::string_view resultColumns;

    // The three lines that open the average-mark report.
    std::string_view reportMethodLine;
    std::string_view reportMethodDescription;
    std::string_view reportMarkDescription;
    // The text the task manager shows when the method is chosen.
    std::string_view editorDescription;

    // The coverage a task of this method plays with.
    constexpr TaskCoverage coverageOf(TaskCoverage asked) const {
        if (againstReference) return TaskCoverage::ReferenceToAll;
        // A rated video is compared with none: the file's coverage stays 0.
        return usesRatingScale ? TaskCoverage::AllPairs : asked;
    }
    // Whether two videos share one clock, given the task's flag.
    constexpr bool commonClock(bool averageFramerate) const {
        return alwaysCommonClock || averageFramerate;
    }
};

constexpr int kMethodCount = 8;

namespace methodFactsDetail {

constexpr std::string_view kPairColumns = "video 1, video 2, mark of video 1, mark of video 2";
constexpr std::string_view kSingleColumns = "video, mark";

}  // namespace methodFactsDetail

// Indexed by TaskMethod's value, the task file's numbering.
inline constexpr std::array<MethodFacts, kMethodCount> kMethodFacts{{
    {
        .method = TaskMethod::Kevcqe,
        .name = "KEVCQE",
        .resultName = "KEVCQE",
        .playsPairs = true,
        .againstReference = false,
        .alwaysCommonClock = false,
        .usesRepetitions = false,
        .usesSwapFrames = true,
        .votesDuringPlayback = true,
        .testCountIsVideoCount = false,
        .usesRatingScale = false,
        .hiddenReferences = false,
        .scale = {0, std::numeric_limits<int32_t>::max()},
        .resultColumns = "video 1, video 2, clicked on video 1, clicked on video 2",
        .reportMethodLine = "Task method, Continuous quality evaluation (KEVCQE)\n",
        .reportMethodDescription =
            "Method description, Two videos are shown simultaneously. During playback expert "
            "should click on video he or she dislikes at the moment.\n",
        .reportMarkDescription =
            "Mark description, Mark belongs from 0 to 10, the higher the better. In pair of "
            "sequences if expert clicked on first one c1 times and on second c2 times, first "
            "sequence gets mark (10.0 * c2/(c1+c2)) and second gets (10.0 * c1(c1+c2)) or both "
            "get 5.0 if no clicks were made.\n\n",
        .editorDescription =
            "Continuous quality evaluation (KEVCQE).\nTwo videos are shown simultaneously.\n"
            "During playback expert should click on video he or she dislikes at the moment.",
    },
    {
        .method = TaskMethod::Scacj,
        .name = "SCACJ",
        .resultName = "SCACJ",
        .playsPairs = true,
        .againstReference = false,
        .alwaysCommonClock = false,
        .usesRepetitions = false,
        .usesSwapFrames = false,
        .votesDuringPlayback = false,
        .testCountIsVideoCount = false,
        .usesRatingScale = false,
        .hiddenReferences = false,
        .scale = {0, 6},
        .resultColumns = methodFactsDetail::kPairColumns,
        .reportMethodLine = "Task method, Quality evaluation using categorical scale (SCACJ)\n",
        .reportMethodDescription =
            "Method description, Two videos are shown simultaneously and after playback expert "
            "is asked to choose which is better.\n",
        .reportMarkDescription =
            "Mark description, Mark belongs from 0 to 10, the higher the better. In pair of "
            "sequences if first one got mark m1 and second got mark m2 their sum is always 6 "
            "(because there are 6 points on comparative scale). These scores are scaled to the "
            "range 0..10.\n\n",
        .editorDescription =
            "Quality evaluation using categorical scale (SCACJ, from ITU-R).\nTwo videos are "
            "shown simultaneously, after playback expert is asked about his opinion.",
    },
    {
        .method = TaskMethod::Dsis,
        .name = "DSIS",
        .resultName = "DSIS",
        .playsPairs = false,
        .againstReference = true,
        .alwaysCommonClock = true,
        .usesRepetitions = false,
        .usesSwapFrames = false,
        .votesDuringPlayback = false,
        .testCountIsVideoCount = false,
        .usesRatingScale = false,
        .hiddenReferences = false,
        .scale = {1, 5},
        .resultColumns = methodFactsDetail::kSingleColumns,
        .reportMethodLine = "Task method, Double Stimulus Impairment Scale (DSIS)\n",
        .reportMethodDescription =
            "Method description, Videos are shown consequently in pairs: first video is the "
            "reference (expert is informed about it) and second video is an impairmed.\n",
        .reportMarkDescription =
            "Mark description, In this protocol reference is not evaluated. Original mark "
            "belongs from 1 to 5 and is scaled to the range 0..10, the higher the better.\n\n",
        .editorDescription =
            "Double Stimulus Impairment Scale\n(DSIS, from ITU-R).\nVideos are shown "
            "consequently in pairs: first video is the reference (expert is informed about it), "
            "second video is an impaired.",
    },
    {
        .method = TaskMethod::DscqsI,
        .name = "DSCQS I",
        .resultName = "DSCQS type I",
        .playsPairs = true,
        .againstReference = true,
        .alwaysCommonClock = true,
        .usesRepetitions = true,
        .usesSwapFrames = false,
        .votesDuringPlayback = false,
        .testCountIsVideoCount = false,
        .usesRatingScale = false,
        .hiddenReferences = false,
        .scale = {1, 5},
        .resultColumns = methodFactsDetail::kPairColumns,
        .reportMethodLine =
            "Task method, Double Stimulus Continuous Quality Scale (DSCQS) Type I\n",
        .reportMethodDescription =
            "Method description, In one playback window expert is free to swith between two "
            "videos. One of videos is the reference one but expert is not informed about it.\n",
        .reportMarkDescription =
            "Mark description, In this protocol each film pair contains hidden reference and "
            "original mark belogs from 1 to 5. Resulting mark for a sequence is 5.0 + (seq_mark "
            "- another_seq_mark)*1.25, the higher the better,.\n\n",
        .editorDescription =
            "Double Stimulus Continuous Quality Scale (DSCQS, from ITU-R).\nType I. In one "
            "playback window expert is free to swith between two videos. One of videos is the "
            "reference one, but an expert is not informed about it.",
    },
    {
        .method = TaskMethod::Samviq,
        .name = "SAMVIQ",
        .resultName = "SAMVIQ",
        .playsPairs = false,
        .againstReference = true,
        .alwaysCommonClock = true,
        .usesRepetitions = false,
        .usesSwapFrames = false,
        .votesDuringPlayback = false,
        .testCountIsVideoCount = true,
        .usesRatingScale = false,
        .hiddenReferences = false,
        .scale = {0, 100},
        .resultColumns = methodFactsDetail::kSingleColumns,
        .reportMethodLine =
            "Task method, Subjective Assessment Method for Video Quality evaluation (SAMVIQ)\n",
        .reportMethodDescription =
            "Method desription, Expert is able to play any sequence from the test set and give "
            "it mark plus he is able to play reference video.\n",
        .reportMarkDescription =
            "Mark description, Original mark of each sequence is in 0..100 and is scaled to "
            "0..10, the higher the better\n\n",
        .editorDescription =
            "Subjective Assessment Method for Video Quality evaluation\n(SAMVIQ, from EBU).\n"
            "Expert is able to play any sequence from the test set and give it mark, plus he is "
            "able to play reference video.",
    },
    {
        .method = TaskMethod::DscqsII,
        .name = "DSCQS II",
        .resultName = "DSCQS type II",
        .playsPairs = true,
        .againstReference = true,
        .alwaysCommonClock = true,
        .usesRepetitions = true,
        .usesSwapFrames = false,
        .votesDuringPlayback = false,
        .testCountIsVideoCount = false,
        .usesRatingScale = false,
        .hiddenReferences = false,
        .scale = {1, 5},
        .resultColumns = methodFactsDetail::kPairColumns,
        .reportMethodLine =
            "Task method, Double Stimulus Continuous Quality Scale (DSCQS) Type II\n",
        .reportMethodDescription =
            "Method description, Files are played simultaneously a given amount of times, one "
            "is the reference one, but an expert is not informed about it.\n",
        .reportMarkDescription =
            "Mark description, In this protocol mark each pair of sequences contains hidden "
            "reference and original mark belogs from 1 to 5. Resulting mark for a sequence  is "
            "5.0 + (seq_mark - another_seq_mark)*1.25, the higher the better.\n\n",
        .editorDescription =
            "Double Stimulus Continuous Quality Scale (DSCQS, from ITU-R).\nType II. Videos are "
            "played consequently a given amount of times, one is the reference one, but an "
            "expert is not informed about it.",
    },
    {
        .method = TaskMethod::Acr,
        .name = "ACR",
        .resultName = "ACR",
        .playsPairs = false,
        .againstReference = false,
        .alwaysCommonClock = true,
        .usesRepetitions = false,
        .usesSwapFrames = false,
        .votesDuringPlayback = false,
        .testCountIsVideoCount = false,
        .usesRatingScale = true,
        .hiddenReferences = false,
        // The widest of the rating scales; the task's own scale narrows it.
        .scale = {0, 100},
        .resultColumns = methodFactsDetail::kSingleColumns,
        .reportMethodLine = "Task method, Absolute Category Rating (ACR)\n",
        .reportMethodDescription =
            "Method description, Videos are shown one at a time in random order, and after "
            "each one expert grades its quality on an absolute scale.\n",
        .reportMarkDescription =
            "Mark description, Original grade belongs to the task's rating scale and is scaled "
            "to the range 0..10, the higher the better.\n\n",
        .editorDescription =
            "Absolute Category Rating (ACR, from ITU-T).\nVideos are shown one at a time, "
            "after each one expert grades its quality on an absolute scale.",
    },
    {
        .method = TaskMethod::AcrHr,
        .name = "ACR-HR",
        .resultName = "ACR-HR",
        .playsPairs = false,
        .againstReference = false,
        .alwaysCommonClock = true,
        .usesRepetitions = false,
        .usesSwapFrames = false,
        .votesDuringPlayback = false,
        .testCountIsVideoCount = false,
        .usesRatingScale = true,
        .hiddenReferences = true,
        .scale = {0, 100},
        .resultColumns = methodFactsDetail::kSingleColumns,
        .reportMethodLine = "Task method, Absolute Category Rating with hidden reference (ACR-HR)\n",
        .reportMethodDescription =
            "Method description, Videos are shown one at a time in random order, and after "
            "each one expert grades its quality on an absolute scale. The reference of each "
            "processed video is shown among them, but an expert is not informed about it.\n",
        .reportMarkDescription =
            "Mark description, Original grade belongs to the task's rating scale and is scaled "
            "to the range 0..10, the higher the better. Differential scores of the processed "
            "videos against their hidden references follow in the DMOS section.\n\n",
        .editorDescription =
            "Absolute Category Rating with Hidden Reference\n(ACR-HR, from ITU-T).\nAs ACR; "
            "the reference of each processed video is shown among the tests, but an expert is "
            "not informed about it.",
    },
}};

// The table is indexed by the task file's method numbers.
static_assert([] {
    for (int i = 0; i < kMethodCount; ++i) {
        if (static_cast<int>(kMethodFacts[static_cast<std::size_t>(i)].method) != i) return false;
    }
    return true;
}());

// The order of the task manager's method box.
inline constexpr std::array<TaskMethod, kMethodCount> kMethodBoxOrder{
    TaskMethod::Dsis,  TaskMethod::DscqsI, TaskMethod::DscqsII,
    TaskMethod::Scacj, TaskMethod::Samviq, TaskMethod::Kevcqe,
    TaskMethod::Acr,   TaskMethod::AcrHr,
};

// A method number as a task file stores it, when it names a method.
constexpr std::optional<TaskMethod> methodFromNumber(int32_t value) {
    if (value < 0 || value >= kMethodCount) return std::nullopt;
    return static_cast<TaskMethod>(value);
}

// The facts of a method. A value outside the enumeration (only a cast can
// make one) is a programming error; it gets KEVCQE's entry.
constexpr const MethodFacts& methodFacts(TaskMethod method) {
    const auto index = static_cast<int32_t>(method);
    return kMethodFacts[index >= 0 && index < kMethodCount ? static_cast<std::size_t>(index) : 0];
}

// The method whose result-file name is exactly text.
constexpr std::optional<TaskMethod> methodWithResultName(std::string_view text) {
    for (const MethodFacts& facts : kMethodFacts) {
        if (facts.resultName == text) return facts.method;
    }
    return std::nullopt;
}

}  // namespace quovis
