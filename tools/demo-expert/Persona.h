#pragma once
// A made-up expert: how good each video really is, how this expert sees it
// at one viewing, and how an impression becomes an answer on each method's
// scale. Every draw comes from one generator seeded by the persona, so the
// same expert over the same task answers the same way every time; the
// generator starts afresh at every viewing of a step.
//
// Quality is on 0..100, the higher the better. An impression is the video's
// quality plus the expert's bias plus noise drawn anew at every viewing; an
// erratic expert now and then leaves a viewing with a random impression
// instead.

#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "common/RatingScale.h"
#include "common/Result.h"

namespace quovis::demo {

struct Persona {
    std::string name;
    uint32_t seed = 1;
    double noise = 6.0;    // standard deviation of an impression, in quality points
    double bias = 0.0;     // added to every impression: a lenient (+) or strict (-) expert
    double erratic = 0.0;  // the chance that a viewing leaves a random impression
    double rewatch = 0.0;  // the chance of asking to watch a test once more before marking it
};

// The true quality of each video, by its path or its file name.
class Qualities {
public:
    void set(const std::string& video, double quality) { byName_[video] = quality; }
    // The quality of a video: by its whole path, else by its file name.
    Result<double> of(const std::string& path) const;

private:
    std::map<std::string, double> byName_;
};

class Judge {
public:
    Judge(Persona persona, Qualities qualities);

    const Persona& persona() const { return persona_; }
    const Qualities& qualities() const { return qualities_; }

    // Starts the draws of one viewing of a step afresh: what the expert makes
    // of it depends on the persona, the step and how often this run has
    // shown it, never on the answers given before (a resumed run answers
    // as an uninterrupted one).
    // A moment of the viewing (a frame on screen, a mark dialog) starts
    // its draws afresh as well, so that a frame passed by unseen in one run
    // changes nothing the expert does at the others.
    void beginViewing(int step, int viewing, int moment = 0);
    // One viewing of a video; its quality must be known.
    double view(const std::string& path);
    // True with the given chance.
    bool chance(double p);

    // SCACJ: the trackbar position 0..6 (3 "The same", 6 the left much
    // better) for impressions of the left and the right video.
    static int scacjPosition(double left, double right);
    // DSIS: the grade 1..5 (5 imperceptible) of an impaired video seen after
    // its reference.
    static int dsisGrade(double reference, double impaired);
    // DSCQS: the grade 1..5 (5 excellent) of one sequence.
    static int dscqsGrade(double impression);
    // SAMVIQ: the mark 0..100.
    static int samviqMark(double impression);
    // ACR and ACR-HR: the grade on the task's scale, the impression's 0..100
    // laid linearly over the scale's range (five grades 1 + 4 q / 100, the
    // continuous scale q itself).
    static int acrGrade(RatingScale scale, double impression);
    // KEVCQE: the chance of a vote against a video on one frame, while the
    // video beside it leaves the impression `other`.
    static double voteChance(double against, double other);

private:
    Persona persona_;
    Qualities qualities_;
    std::mt19937 generator_;
};

}  // namespace quovis::demo
