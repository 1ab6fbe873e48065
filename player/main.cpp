/*
 * Entry point of the player program, which chooses between the player window and the option
 * commands. A first argument that is not an option, or no argument at all, hands the whole command
 * line to runPlayer. Otherwise runCommandLine handles the option with the usage text and the
 * command table.
 */
#include <string_view>

#include "common/CommandLine.h"
#include "player/PlayerCli.h"
#include "player/app/PlayerApp.h"

namespace {

const char* kUsage =
    "Usage: ruxplayer [-c] [TASK.tsk ...]\n"
    "       ruxplayer OPTION ...\n"
    "Quovis player: runs an assessment task with an expert.\n"
    "\n"
    "Without an option the player's window opens and plays the task files in\n"
    "order, after the expert has entered a name; -c asks for the colour-vision\n"
    "screening first. Without a task file the Open Task dialog comes up.\n"
    "The window needs a display; without one the player says so and exits 2.\n"
    "\n"
    "  --check TASK.tsk [--screen WxH]\n"
    "                     open and decode every video of the task and tell\n"
    "                     whether this machine plays it in real time; count\n"
    "                     each video's frames to the end of its file and name\n"
    "                     those that hold more or fewer than their header says;\n"
    "                     and say which videos the window crops, by how many\n"
    "                     pixels on each side and what share of the picture\n"
    "                     shows, on this display's screen or on a screen of\n"
    "                     W x H pixels (without a display and without --screen\n"
    "                     the screen is unknown and nothing is said of cropping;\n"
    "                     a window manager's title bar, where the booth has one,\n"
    "                     takes its height more)\n"
    "  --help             show this help\n"
    "  --version          show the version\n";

// The commands runCommandLine can dispatch; --help and --version are not in this table.
const quovis::Command kCommands[] = {
    {"--check", quovis::cli::checkTask},
};

// Options start with "--" (and "-h" asks for help); anything else, or
// nothing, is the application's command line.
bool isOption(std::string_view argument) {
    // A lone "-c" is not an option here, so it goes to the player window.
    return argument.starts_with("--") || argument == "-h";
}

}  // namespace

int main(int argc, char** argv) {
    // Only argv[1] decides: "TASK.tsk --check" still opens the window.
    if (argc < 2 || !isOption(argv[1])) return quovis::runPlayer(argc, argv);
    // The program's name, its version line, the usage text and its commands.
    const quovis::CommandLineProgram program{"ruxplayer", "ruxplayer (Quovis) 1.0", kUsage,
                                             kCommands};
    return quovis::runCommandLine(program, argc, argv);
}
