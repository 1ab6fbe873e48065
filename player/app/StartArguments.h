#pragma once
// The player's command line: task files to play in order and the switch that
// asks for the colour-vision screening. Qt-free, so it is tested on its own.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quovis {

// Splits one command line into arguments, for a platform that hands the
// program a single text: arguments are separated by spaces; a double quote
// starts an argument that runs to the next double quote (none following: the
// argument is dropped and splitting stops); an unquoted argument ends at a
// space or a double quote; an empty argument ends the list. There is no
// escape character.
std::vector<std::string> splitCommandLine(std::string_view text);

struct StartArguments {
    std::vector<std::string> queue;   // task files, in command-line order
    bool screeningRequested = false;  // "-c", or any argument starting with it
};

// An argument whose first two characters are "-c" (lower case; the rest is not
// looked at) asks for the screening; every other argument is queued as it
// stands, whatever it looks like.
StartArguments classifyArguments(std::span<const std::string> arguments);

// The start-up check of the queue: false, with the queue emptied, when any
// path does not end in ".tsk" (hasTaskSuffix).
bool checkQueue(std::vector<std::string>& queue);

}  // namespace quovis
