#pragma once
// Small tasks and result files for the counting tests, built as text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/MethodFacts.h"
#include "common/Task.h"
#include "taskmanager/results/ExpertResult.h"
#include "tests/support/ScratchFolder.h"

namespace quovis::testing {

// The method block that opens the report of a KEVCQE task.
inline const std::string kKevcqeMethodBlock =
    "Task method, Continuous quality evaluation (KEVCQE)\n"
    "Method description, Two videos are shown simultaneously. During playback expert should "
    "click on video he or she dislikes at the moment.\n"
    "Mark description, Mark belongs from 0 to 10, the higher the better. In pair of sequences "
    "if expert clicked on first one c1 times and on second c2 times, first sequence gets mark "
    "(10.0 * c2/(c1+c2)) and second gets (10.0 * c1(c1+c2)) or both get 5.0 if no clicks were "
    "made.\n\n";

// Gives every video the frame count the test set for its path.
class FakePropertiesReader : public VideoPropertiesReader {
public:
    bool read(const std::string& path, VideoProperties& out) override {
        const auto it = frameCounts.find(path);
        if (it == frameCounts.end()) return false;
        out.width = 352;
        out.height = 288;
        out.rate = 25;
        out.scale = 1;
        out.frameCount = it->second;
        return true;
    }
    std::map<std::string, int32_t> frameCounts;
};

struct TaskShape {
    TaskMethod method = TaskMethod::Kevcqe;
    TaskCoverage coverage = TaskCoverage::AllPairs;
    std::vector<std::string> films;
    int32_t testCount = 1;
    int32_t repetitions = 0;
    int32_t averageFramerate = 1;
    int32_t pauseAllowed = 1;
    int32_t rewindAllowed = 1;
    std::string name = "study";
    std::string filePath;
    // The rating methods: the scale, each processed film's hidden reference
    // (processed -> source, by path), the films shown twice, the
    // known-answer films with their ranges, and the reliability thresholds.
    RatingScale ratingScale = RatingScale::Five;
    std::map<std::string, std::string> sources;
    std::vector<std::string> shownTwice;
    std::map<std::string, GradeRange> knownAnswers;
    double repeatLimit = 0.0;
    int32_t knownHitPercent = 0;

    // The tests a rating task plays: every film once, those shown twice once more.
    int32_t viewings() const { return static_cast<int32_t>(films.size() + shownTwice.size()); }
};

// A task of the method over the films, with one repetition where the
// method reads repetitions.
inline TaskShape shapeOf(TaskMethod method, std::vector<std::string> films,
                         const std::string& name, int32_t testCount = 1) {
    TaskShape shape;
    shape.method = method;
    shape.films = std::move(films);
    shape.name = name;
    shape.testCount = testCount;
    shape.repetitions = 1;
    return shape;
}

// A task as the task manager reads it: methods 2 to 5 always work against
// the reference at position 0 with averaged framerate.
inline void buildTask(Task& task, const TaskShape& shape) {
    task.clear();
    task.method = shape.method;
    const MethodFacts& facts = methodFacts(shape.method);
    task.coverage = facts.coverageOf(shape.coverage);
    task.averageFramerate = facts.alwaysCommonClock ? 1 : shape.averageFramerate;
    task.pauseAllowed = shape.pauseAllowed;
    task.rewindAllowed = shape.rewindAllowed;
    task.repetitions = shape.repetitions;
    task.setName(shape.name);
    task.filePath = shape.filePath;
    for (std::size_t i = 0; i < shape.films.size(); ++i) {
        task.assignVideo(static_cast<int>(i), shape.films[i],
                         i == 0 && task.coverage == TaskCoverage::ReferenceToAll);
    }
    task.setVideoCount(static_cast<int32_t>(shape.films.size()));
    task.setTestCount(facts.testCountIsVideoCount ? static_cast<int32_t>(shape.films.size())
                                                  : shape.testCount);
    task.ratingScale = shape.ratingScale;
    task.repeatLimit = shape.repeatLimit;
    task.knownHitPercent = shape.knownHitPercent;
    for (int i = 0; i < task.videoCount(); ++i) {
        TaskVideo& video = task.mutableVideo(i);
        const std::string& path = shape.films[static_cast<std::size_t>(i)];
        if (const auto source = shape.sources.find(path); source != shape.sources.end()) {
            video.sourcePath = source->second;
        }
        video.shownTwice = std::find(shape.shownTwice.begin(), shape.shownTwice.end(), path) !=
                           shape.shownTwice.end();
        if (const auto known = shape.knownAnswers.find(path); known != shape.knownAnswers.end()) {
            video.knownAnswer = known->second;
        }
    }
    if (facts.usesRatingScale) task.setTestCount(shape.viewings());
}

// A result file as the player writes it: CR LF line ends, no line end after
// the last line. Header and test lines are given; the footer is generated.
struct ResultText {
    std::vector<std::string> header;
    std::vector<std::string> tests;
    std::string screen = "Screen resolution, width, 1024, height, 768,";
    std::vector<std::string> decoders;  // whole lines "path,text,"
    std::string time = "time of assessment, 9:5 3/2/2006";
    std::string colour = "color blindess test,none";

    std::string text() const {
        std::string out;
        auto line = [&out](const std::string& s) { out += s + "\r\n"; };
        for (const auto& h : header) line(h);
        for (const auto& t : tests) line(t);
        line("");
        line(screen);
        line("");
        line("file, decompressor info,");
        for (const auto& d : decoders) line(d);
        line("");
        line(time);
        out += colour;
        return out;
    }
};

// The header lines the player writes for a task of this shape.
inline std::vector<std::string> headerFor(const TaskShape& s) {
    const auto n = [](const char* caption, int32_t v) {
        return std::string(caption) + ", " + std::to_string(v);
    };
    const int32_t videos = static_cast<int32_t>(s.films.size());
    const MethodFacts& facts = methodFacts(s.method);
    const int32_t tests = facts.usesRatingScale         ? s.viewings()
                          : facts.testCountIsVideoCount ? videos
                                                        : s.testCount;
    std::vector<std::string> lines = {"task type, " + std::string(facts.resultName)};
    if (facts.usesRepetitions) lines.push_back(n("repetitions", s.repetitions));
    lines.push_back(n("average framerate", facts.alwaysCommonClock ? 1 : s.averageFramerate));
    lines.push_back(n("pause allowed", s.pauseAllowed));
    lines.push_back(n("rewind allowed", s.rewindAllowed));
    lines.push_back(
        n("one to each", facts.coverageOf(s.coverage) == TaskCoverage::ReferenceToAll ? 1 : 0));
    lines.push_back(n("number of tests", tests));
    lines.push_back(n("number of videos", videos));
    if (facts.usesRatingScale) lines.push_back(n("rating scale", int32_t(s.ratingScale)));
    if (facts.againstReference) lines.push_back("reference video, " + s.films.at(0));
    lines.push_back(std::string(facts.resultColumns));
    return lines;
}

inline std::vector<std::string> decodersFor(const TaskShape& s, const std::string& text) {
    std::vector<std::string> out;
    for (const auto& f : s.films) out.push_back(f + "," + text + ",");
    return out;
}

// Accepted records whose film marks are given directly, marks[e][f], named
// e0, e1, ...; the weights, where given, replace the weight 1.0.
inline std::vector<ExpertResult> experts(const std::vector<std::vector<double>>& marks,
                                         const std::vector<double>& weights = {}) {
    std::vector<ExpertResult> out;
    for (std::size_t e = 0; e < marks.size(); ++e) {
        ExpertResult& r = out.emplace_back(static_cast<int32_t>(marks[e].size()));
        r.setExpertName("e" + std::to_string(e));
        r.filmMarks = marks[e];
        if (e < weights.size()) r.weight = weights[e];
    }
    return out;
}

// Ten marks of one film with a kurtosis near 3, so the narrow spread applies:
// the tenth expert, 2.22 s above the mean, is counted in P. kLow is the
// mirror image, counting the tenth expert in Q.
inline const std::vector<double> kHigh = {3, 3, 3, 3, 3, 5, 5, 6, 7, 10};
inline const std::vector<double> kLow = {7, 7, 7, 7, 7, 5, 5, 4, 3, 0};

// Ten experts over twenty films whom the screening rejects one and all: in
// film 2e expert e gives the outlying mark of kHigh and in film 2e + 1 that
// of kLow, the other nine the rest of those marks in order, so every expert
// has P = Q = 1.
inline std::vector<std::vector<double>> everyoneRejectedMarks() {
    std::vector<std::vector<double>> marks(10, std::vector<double>(20));
    for (std::size_t film = 0; film < 20; ++film) {
        const std::vector<double>& pattern = film % 2 == 0 ? kHigh : kLow;
        const std::size_t outlier = film / 2;
        for (std::size_t e = 0, k = 0; e < 10; ++e) {
            marks[e][film] = e == outlier ? pattern.back() : pattern[k++];
        }
    }
    return marks;
}

}  // namespace quovis::testing
