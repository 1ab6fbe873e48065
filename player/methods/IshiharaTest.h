#pragma once
// The colour-vision screening's plates and the expert's answers. The player
// never judges the answers: they go into every result file of the run for
// the organiser. Plain data, so it holds no window.

#include <array>
#include <string_view>
#include <vector>

namespace quovis {

class IshiharaTest {
public:
    // The plates' identifiers in showing order.
    static constexpr std::array<int, 6> plates{172, 170, 173, 171, 174, 175};

    // The plate on show: its place in the showing order (the number of
    // answers so far) and its identifier, -1 once every plate is answered.
    int plateIndex() const { return int(answers_.size()); }
    int currentPlate() const;
    bool finished() const { return answers_.size() >= plates.size(); }

    // The number typed for the plate on show; an empty box, anything but
    // digits, or a number too large for the result file counts as 0.
    void answer(std::string_view typed);
    const std::vector<int>& answers() const { return answers_; }

private:
    std::vector<int> answers_;
};

}  // namespace quovis
