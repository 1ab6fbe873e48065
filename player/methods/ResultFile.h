#pragma once
// The expert's result file: what the caller hands in for its footer, the
// check an expert name passes before it names a file, and the composition of
// the file's bytes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quovis {

class MethodRunner;
class TestPlan;

struct LocalTime {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int day = 1;     // 1..31
    int month = 1;   // 1..12
    int year = 1970;
};

// The local time now, for the footer.
LocalTime localTimeNow();

// Everything of the footer that comes from outside the runner. Tests fix it;
// the shell fills it at the moment of writing.
struct ResultFooter {
    int screenWidth = 0;
    int screenHeight = 0;
    LocalTime time;
    // None when no colour-vision screening took place in this program run;
    // otherwise one number per plate in showing order (an empty or
    // non-numeric answer is 0).
    std::optional<std::vector<int>> screeningAnswers;
};

constexpr std::size_t kMaxExpertNameLength = 30;
// Result paths (folder and file) longer than this are refused.
constexpr std::size_t kMaxResultPathLength = 619;

// 1 to 30 characters, never "average mark" in any letter case, and only letters, digits
// and space ! " # $ ' ( ) , - @ _ { } ~. Letters beyond ASCII are accepted as
// well-formed UTF-8 sequences (no control characters). A name that passes can
// never leave the results folder or collide with the report file.
bool isValidExpertName(std::string_view name);

// The whole file as it is written: header (the runner's writeHeader), one line
// per test in plan order, footer. Lines end in CR LF except the last one.
std::string composeResultFile(const MethodRunner& runner, const TestPlan& plan,
                              const ResultFooter& footer);

}  // namespace quovis
