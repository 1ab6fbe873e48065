#include "taskmanager/editor/EditorRules.h"

namespace quovis {

EditorEnabling editorEnablingFor(int, TaskMethod, TaskCoverage, bool) { return {}; }
TestCountRange testCountRange(int, TaskCoverage) { return {}; }
std::optional<char> refusedNameCharacter(const std::string&) { return std::nullopt; }
bool isVideoPath(const std::string&) { return false; }
std::optional<std::string> videoPathProblem(const std::string&) { return std::nullopt; }

}  // namespace quovis
