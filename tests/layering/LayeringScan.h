#pragma once
// The layering rule the cores keep: no core folder includes a Qt header or a
// header of either program's Qt shell (player/app, taskmanager/app). The
// scanner reads source text, so it needs nothing built.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quovis::layering {

// The folders below the programs' windows, relative to the source root.
inline const std::vector<std::string> kCoreFolders{
    "common",           "media",
    "player/methods",   "player/video",
    "player/control",   "taskmanager/results",
    "taskmanager/swap", "taskmanager/probe", "taskmanager/editor",
};

// Reads source text line by line, as the preprocessor sees it apart from
// macros: comments are skipped, including a block comment over several
// lines, and "#  include" with any blanks counts.
class IncludeScanner {
public:
    // The header a line includes when the core may not include it (the
    // name as written between the brackets or quotes), nothing otherwise.
    std::optional<std::string> refusedInclude(std::string_view line);

private:
    bool inBlockComment_ = false;
};

// A Qt header: <QString>, <QtCore/QString>, <QtGlobal>; "QuovisThing.h" and
// <queue> are not.
bool isQtHeader(std::string_view name);
// A header of a program's Qt shell: player/app/... or taskmanager/app/...
bool isAppHeader(std::string_view name);

struct Breach {
    std::string file;  // relative to the source root
    int line = 0;
    std::string header;
};

// Every refused include in the .h and .cpp files under the core folders of
// the source root. A core folder that is missing or holds no source is a
// breach too (header empty), so that a moved folder does not pass unseen.
std::vector<Breach> scanCores(const std::filesystem::path& sourceRoot,
                              const std::vector<std::string>& folders = kCoreFolders);

}  // namespace quovis::layering
