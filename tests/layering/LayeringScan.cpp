/*
 * Finds includes a core may not have: each line is stripped of comments, parsed as an include
 * directive if it is one, and its name tested against the Qt and program-shell rules. A scanner's
 * only state is whether a block comment is still open, so it must see one file's lines in order,
 * and scanCores gives each file a fresh scanner. A folder with no .h or .cpp files is reported as
 * well, so a moved core is not passed over.
 */
#include "tests/layering/LayeringScan.h"

#include <algorithm>
#include <fstream>

namespace quovis::layering {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// The line with its comments taken out; the state carries an open block
// comment to the next line. Quotes are not tracked: an include's name holds
// no comment marks.
std::string withoutComments(std::string_view line, bool& inBlockComment) {
    std::string code;
    std::size_t i = 0;
    while (i < line.size()) {
        if (inBlockComment) {
            const std::size_t end = line.find("*/", i);
            if (end == std::string_view::npos) return code;
            inBlockComment = false;
            i = end + 2;
            code += ' ';
            continue;
        }
        if (line.substr(i, 2) == "//") return code;
        if (line.substr(i, 2) == "/*") {
            inBlockComment = true;
            i += 2;
            continue;
        }
        code += line[i++];
    }
    return code;
}

}  // namespace

bool isQtHeader(std::string_view name) {
    // Qt's class headers are Q and a capital (QString, QApplication); its
    // module folders and the global headers start with Qt (QtCore/QString,
    // QtGlobal).
    if (name.size() < 2 || name[0] != 'Q') return false;
    // "QuovisThing.h" passes: its second letter is neither a capital nor 't'.
    if (isUpper(name[1])) return true;
    return name[1] == 't' && (name.size() == 2 || isUpper(name[2]) || name[2] == '/');
}

bool isAppHeader(std::string_view name) {
    return name.starts_with("player/app/") || name.starts_with("taskmanager/app/");
}

std::optional<std::string> IncludeScanner::refusedInclude(std::string_view line) {
    const std::string code = withoutComments(line, inBlockComment_);
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < code.size() && isBlank(code[i])) ++i;
    };
    skipBlanks();
    if (i >= code.size() || code[i] != '#') return std::nullopt;
    ++i;
    skipBlanks();
    constexpr std::string_view kInclude = "include";
    // Only a prefix is compared: "#include_next" matches here and then fails the bracket check on
    // '_'.
    if (code.compare(i, kInclude.size(), kInclude) != 0) return std::nullopt;
    i += kInclude.size();
    skipBlanks();
    if (i >= code.size() || (code[i] != '<' && code[i] != '"')) return std::nullopt;
    const char close = code[i] == '<' ? '>' : '"';
    const std::size_t end = code.find(close, i + 1);
    if (end == std::string::npos) return std::nullopt;
    const std::string name = code.substr(i + 1, end - i - 1);
    if (isQtHeader(name) || isAppHeader(name)) return name;
    return std::nullopt;
}

std::vector<Breach> scanCores(const std::filesystem::path& sourceRoot,
                              const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    std::vector<Breach> breaches;
    for (const std::string& folder : folders) {
        std::vector<fs::path> files;
        std::error_code error;
        // The error_code overloads end the walk quietly on a missing folder, which then has no
        // files and is reported below.
        for (fs::recursive_directory_iterator it(sourceRoot / folder, error), end;
             !error && it != end; it.increment(error)) {
            const fs::path& path = it->path();
            if (it->is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp"))
                files.push_back(path);
        }
        if (files.empty()) {
            breaches.push_back({folder, 0, ""});
            continue;
        }
        // Sorted so breaches within a folder come out in path order, whatever order the file
        // system lists them in.
        std::sort(files.begin(), files.end());
        for (const fs::path& path : files) {
            std::ifstream in(path);
            IncludeScanner scanner;
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                if (auto header = scanner.refusedInclude(line))
                    breaches.push_back(
                        {fs::relative(path, sourceRoot).generic_string(), number, *header});
            }
        }
    }
    return breaches;
}

}  // namespace quovis::layering
