#include "taskmanager/editor/SessionLength.h"

#include <algorithm>
#include <cmath>

#include "common/MethodFacts.h"

namespace quovis {

std::optional<double> videoSeconds(const TaskVideo& video) {
    if (!video.propertiesKnown || video.rate <= 0 || video.scale <= 0 || video.frameCount <= 0)
        return std::nullopt;
    return double(video.frameCount) / video.framesPerSecond();
}

namespace {

// What one test of a pair shows: its playing time and how many sequences
// (each after a grey interval) it plays.
struct TestTime {
    double seconds = 0;
    int sequences = 0;
};

TestTime pairTime(TaskMethod method, int repetitions, double first, double second) {
    switch (method) {
        case TaskMethod::Dsis:  // the reference, then the impaired video
            return {first + second, 2};
        case TaskMethod::DscqsI:  // both on one clock, watched `repetitions` times
        case TaskMethod::DscqsII:
            return {repetitions * std::max(first, second), repetitions};
        case TaskMethod::Kevcqe:  // side by side, once
        case TaskMethod::Scacj:
        case TaskMethod::Samviq:
        case TaskMethod::Acr:  // one video a test (counted apart, per viewing)
        case TaskMethod::AcrHr:
            break;
    }
    return {std::max(first, second), 1};
}

}  // namespace

SessionLength expectedSessionLength(const Task& task, const SessionSettings& settings,
                                    const std::vector<std::optional<double>>& trainingSeconds) {
    SessionLength length;
    const int n = task.videoCount();
    std::vector<double> seconds(std::size_t(std::max(n, 0)), 0.0);
    int reference = -1;
    for (int i = 0; i < n; ++i) {
        const TaskVideo& video = task.video(i);
        if (const std::optional<double> known = videoSeconds(video))
            seconds[std::size_t(i)] = *known;
        else
            ++length.unknownVideos;
        if (video.isReference && reference < 0) reference = i;
    }
    const MethodFacts& facts = methodFacts(task.method);
    const bool referenceToAll =
        facts.coverageOf(task.coverage) == TaskCoverage::ReferenceToAll;
    if (reference < 0) reference = 0;
    const double interval = settings.greyIntervalSeconds;

    double testing = 0;
    if (facts.usesRatingScale) {
        // Each viewing: a grey interval, the video, then the grade.
        for (int i = 0; i < n; ++i) {
            const int viewings = task.video(i).shownTwice ? 2 : 1;
            testing += viewings * (seconds[std::size_t(i)] + interval + kRatingGradeSeconds);
        }
    } else if (task.method == TaskMethod::Samviq) {
        // The named reference, then every video as a lettered sequence.
        if (n > 0) {
            testing = seconds[std::size_t(reference)] + interval;
            for (const double s : seconds) testing += s + interval;
        }
    } else if (n >= 2 && task.testCount() > 0) {
        const int repetitions = facts.usesRepetitions ? std::max(task.repetitions, 1) : 1;
        double sum = 0;
        int pairs = 0;
        const auto add = [&](int a, int b) {
            const TestTime t =
                pairTime(task.method, repetitions, seconds[std::size_t(a)], seconds[std::size_t(b)]);
            sum += t.seconds + t.sequences * interval;
            ++pairs;
        };
        for (int i = 0; i < n; ++i) {
            if (referenceToAll) {
                if (i != reference) add(reference, i);
            } else {
                for (int j = i + 1; j < n; ++j) add(i, j);
            }
        }
        testing = task.testCount() * (sum / pairs);
    }

    double training = 0;
    for (std::size_t i = 0; i < settings.training.size(); ++i) {
        const std::optional<double> known =
            i < trainingSeconds.size() ? trainingSeconds[i] : std::nullopt;
        if (known)
            training += *known;
        else
            ++length.unknownTraining;
        training += interval;
    }

    length.seconds = testing + training;
    if (settings.breakAfterMinutes && length.seconds > 0) {
        // A break at the first step after each stretch of playing, none
        // after the last step.
        const double stretch = *settings.breakAfterMinutes * 60;
        length.breaks = std::max(0, int(std::ceil(length.seconds / stretch)) - 1);
        length.seconds += length.breaks * settings.breakLengthMinutes * 60;
    }
    length.overLimit = length.seconds > settings.sessionLimitMinutes * 60;
    return length;
}

}  // namespace quovis
