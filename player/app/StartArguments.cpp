/*
 * Turns the player's start-up arguments into a queue of task files and a screening flag.
 * splitCommandLine turns one text into arguments, and classifyArguments sorts each one. checkQueue
 * then accepts the queue only if every path has the task suffix.
 */
#include "player/app/StartArguments.h"

#include <algorithm>

#include "common/TaskFile.h"

namespace quovis {

std::vector<std::string> splitCommandLine(std::string_view text) {
    std::vector<std::string> arguments;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        std::size_t begin = pos;
        std::size_t end = pos;
        if (pos < text.size() && text[pos] == '"') {
            begin = pos + 1;
            end = text.find('"', begin);
            if (end == std::string_view::npos) break;  // unclosed: dropped
        } else {
            end = std::min(text.find_first_of(" \"", pos), text.size());
        }
        // For example, a "b c" d gives a, b c and d.
        if (end == begin) break;  // "" or nothing but spaces left
        arguments.emplace_back(text.substr(begin, end - begin));
        // Skips the closing quote or the space that ended the argument.
        pos = end + 1;
    }
    return arguments;
}

StartArguments classifyArguments(std::span<const std::string> arguments) {
    StartArguments start;
    for (const std::string& argument : arguments) {
        if (argument.size() >= 2 && argument[0] == '-' && argument[1] == 'c')
            start.screeningRequested = true;
        else
            start.queue.push_back(argument);
    }
    return start;
}

bool checkQueue(std::vector<std::string>& queue) {
    // An empty queue passes, since all_of holds over no elements.
    if (std::all_of(queue.begin(), queue.end(),
                    [](const std::string& path) { return hasTaskSuffix(path); }))
        return true;
    queue.clear();
    return false;
}

}  // namespace quovis
