/*
 * Decides, without any window, which editor controls are enabled and how many tests a task may
 * have, and whether a task name or a video path is acceptable. The enabling and the range follow
 * only from the number of files, the method's facts and the coverage. The name checks report the
 * first refused character. The path checks combine the suffix test with the path's problems into
 * the EditorNotice that the window tells.
 */
#include "taskmanager/editor/EditorRules.h"

#include "common/MethodFacts.h"
#include "common/TaskName.h"

namespace quovis {

namespace {

bool usesPairChoice(TaskMethod method) {
    return method == TaskMethod::Kevcqe || method == TaskMethod::Scacj;
}

}  // namespace

EditorEnabling editorEnablingFor(int n, TaskMethod method, TaskCoverage coverage,
                                 bool averageFramerateChecked) {
    EditorEnabling enabling;
    // Below two files every flag stays false, the method box included, so the window can offer
    // nothing but adding files.
    if (n < 2) return enabling;
    const MethodFacts& facts = methodFacts(method);
    // SAMVIQ plays every video and a rating task every viewing: the number
    // of tests follows from the videos.
    enabling.testCount = !facts.testCountIsVideoCount && !facts.usesRatingScale;
    enabling.averageFramerate = usesPairChoice(method);
    enabling.rewindAndPause = true;
    enabling.methodBox = true;
    enabling.coverage = usesPairChoice(method);
    enabling.repetitions = method == TaskMethod::DscqsI || method == TaskMethod::DscqsII;
    // Swap frames need both KEVCQE and a ticked average-framerate box, so unticking that box
    // disables them again.
    enabling.swapFrames = method == TaskMethod::Kevcqe && averageFramerateChecked;
    // A rating task has no reference in the list: ACR-HR names each
    // processed video's hidden reference in the rating settings.
    enabling.setReference =
        !facts.usesRatingScale && coverage == TaskCoverage::ReferenceToAll;
    enabling.rating = facts.usesRatingScale;
    return enabling;
}

TestCountRange testCountRange(int n, TaskCoverage coverage) {
    if (n < 2) return {};
    // The fewest tests cover each pair once, or each non-reference video once against the
    // reference. For example, four files give 6..16 for all pairs and 3..13 with a reference.
    const int fewest = coverage == TaskCoverage::AllPairs ? n * (n - 1) / 2 : n - 1;
    return {fewest, fewest + 10};
}

std::optional<char> refusedNameCharacter(const std::string& name) {
    return firstRefusedTaskNameChar(name);
}

std::optional<std::string> refusedNameSymbol(const std::string& utf8Name) {
    // The scan goes byte by byte and the first refused byte wins. For "é" (0xC3 0xA9) the lead
    // byte 0xC3 takes 0xA9 along and both bytes are returned. A refused byte below 0xC0 is
    // returned alone.
    for (std::size_t i = 0; i < utf8Name.size(); ++i) {
        const char c = utf8Name[i];
        if (isAllowedTaskNameChar(c)) continue;
        std::size_t end = i + 1;
        // A lead byte takes its continuation bytes (10xxxxxx) along.
        if (static_cast<unsigned char>(c) >= 0xC0) {
            while (end < utf8Name.size() &&
                   (static_cast<unsigned char>(utf8Name[end]) & 0xC0) == 0x80)
                ++end;
        }
        return utf8Name.substr(i, end - i);
    }
    return std::nullopt;
}

bool isVideoPath(const std::string& path) {
    // The suffix test is case-sensitive, so ".AVI" is refused. A bare ".avi" is four bytes long
    // and passes.
    return path.size() > 3 && (path.ends_with(".avi") || path.ends_with(".avs"));
}

std::optional<std::string> videoPathProblem(const std::string& path) {
    // The limit counts bytes, not characters.
    if (path.size() > kTaskManagerTextLimit)
        return "the path is longer than " + std::to_string(kTaskManagerTextLimit) + " bytes";
    if (path.find(',') != std::string::npos) return "the path contains a comma";
    if (path.find_first_of("\r\n") != std::string::npos) return "the path contains a line break";
    if (path.find('\0') != std::string::npos) return "the path contains a NUL character";
    return std::nullopt;
}

std::optional<EditorNotice> videoPathRefusal(const std::string& path) {
    // The suffix is checked first, so a wrong suffix is reported as NotAvi even when the path also
    // holds a comma or a line break.
    if (!isVideoPath(path)) return EditorNotice{EditorMessage::NotAvi, {path}};
    if (const auto problem = videoPathProblem(path))
        return EditorNotice{EditorMessage::UnusablePath, {path, *problem}};
    return std::nullopt;
}

}  // namespace quovis
