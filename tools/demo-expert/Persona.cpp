#include "tools/demo-expert/Persona.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace quovis::demo {

namespace {

int rounded(double value, int low, int high) {
    return std::clamp(int(std::lround(value)), low, high);
}

}  // namespace

Result<double> Qualities::of(const std::string& path) const {
    if (auto it = byName_.find(path); it != byName_.end()) return it->second;
    const std::string name = std::filesystem::path(path).filename().string();
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    return failure("no quality given for the video " + path);
}

Judge::Judge(Persona persona, Qualities qualities)
    : persona_(std::move(persona)), qualities_(std::move(qualities)), generator_(persona_.seed) {}

void Judge::beginViewing(int step, int viewing, int moment) {
    std::seed_seq seeds{persona_.seed, static_cast<uint32_t>(step), static_cast<uint32_t>(viewing),
                        static_cast<uint32_t>(moment)};
    generator_.seed(seeds);
}

double Judge::view(const std::string& path) {
    if (chance(persona_.erratic))
        return std::uniform_real_distribution<double>(0.0, 100.0)(generator_);
    const double quality = qualities_.of(path).value_or(50.0);
    const double noise = persona_.noise > 0
                             ? std::normal_distribution<double>(0.0, persona_.noise)(generator_)
                             : 0.0;
    return std::clamp(quality + persona_.bias + noise, 0.0, 100.0);
}

bool Judge::chance(double p) {
    if (p <= 0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator_) < p;
}

int Judge::scacjPosition(double left, double right) {
    // One step of the scale for every 15 points between the two.
    return rounded(3.0 + (left - right) / 15.0, 0, 6);
}

int Judge::dsisGrade(double reference, double impaired) {
    // One grade down for every 15 points lost against the reference; a
    // video that looked at least as good is imperceptibly impaired.
    return rounded(5.0 - std::max(0.0, reference - impaired) / 15.0, 1, 5);
}

int Judge::dscqsGrade(double impression) {
    return rounded(1.0 + 4.0 * impression / 100.0, 1, 5);
}

int Judge::samviqMark(double impression) {
    return rounded(impression, 0, 100);
}

int Judge::acrGrade(RatingScale scale, double impression) {
    const GradeRange range = gradeRange(scale);
    return rounded(range.lowest + (range.highest - range.lowest) * impression / 100.0, range.lowest,
                   range.highest);
}

double Judge::voteChance(double against, double other) {
    // Now and then a vote against a video as good as the other; more often
    // the further it falls behind, up to one vote in eight frames.
    const double behind = std::clamp((other - against) / 60.0, 0.0, 1.0);
    return 0.003 + 0.12 * behind;
}

}  // namespace quovis::demo
