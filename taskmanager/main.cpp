/*
 * Entry point of the task manager. With no argument, or with a single argument that is not an
 * option, it opens the window through runTaskManager with the whole command line. Any other
 * command line is passed to runCommandLine, together with the program's name, its version line,
 * the help text and the table that pairs each option with its handler.
 */
#include <string_view>

#include "common/CommandLine.h"
#include "taskmanager/TaskManagerCli.h"
#include "taskmanager/app/TaskManagerApp.h"

namespace {

// Help text handed to runCommandLine. Besides the options, it describes the extra lines of ACR and
// ACR-HR tasks and the "key = value" session-settings lines that --make takes after a task.
const char* kUsage =
    "Usage: ruxtaskmanager [TASK.tsk]\n"
    "       ruxtaskmanager OPTION ...\n"
    "Quovis task manager: builds assessment tasks and counts their results.\n"
    "\n"
    "Without an option the task manager's window opens, on the task file when\n"
    "one is given. The window needs a display; without one the task manager\n"
    "says so and exits 2.\n"
    "\n"
    "  --dump TASK.tsk          print the task's text lines, then its session\n"
    "                           settings (if any), and whether both programs can\n"
    "                           read it\n"
    "  --make TASK.tsk          read a task's text lines from standard input and\n"
    "                           write them as a task file; any lines after the\n"
    "                           task's last line (the last video path, or the\n"
    "                           last rating line) are session settings, written\n"
    "                           beside the task as TASK.session (see below)\n"
    "  --count TASK.tsk [--simple] [--kev] [--itu] [--plot]\n"
    "                           count the experts' results into \"average mark.csv\"\n"
    "                           (--plot: also chart them, with the subject models\n"
    "                           that fit, as \"average mark.png\", \".svg\")\n"
    "  --models TASK.tsk [--model p913|mle|pairs]...\n"
    "                           fit the subject models to the results --count\n"
    "                           accepts: print one JSON object per model and line,\n"
    "                           and write them to \"subject models.json\" beside the\n"
    "                           report. p913 (bias removal) and mle (maximum\n"
    "                           likelihood: bias and inconsistency per expert) fit\n"
    "                           the methods with one mark per expert and video,\n"
    "                           pairs (Bradley-Terry, Thurstone) fits SCACJ; scores\n"
    "                           are on the experts' own scale. Without --model every\n"
    "                           model that fits the task's method\n"
    "  --probe FILE...          show each video's properties\n"
    "  --help                   show this help\n"
    "  --version                show the version\n"
    "\n"
    "ACR (method 6) and ACR-HR (7) tasks have three more lines after the rewind\n"
    "line: the rating scale (5, 9 or 11 grades, 0 for the continuous 0..100),\n"
    "the repeat limit (a decimal number of grades, 0 = off) and the least share\n"
    "of known answers graded right (0 to 100 %, 0 = off). After the video paths\n"
    "each video has a line REFERENCE,TWICE,LOWEST,HIGHEST: the number of its\n"
    "hidden reference counted from 1 (0: none; ACR-HR only), 1 when it is shown\n"
    "twice, and the grades its known answer accepts (-1,-1: none).\n"
    "\n"
    "Session settings are \"key = value\" lines; blank lines and lines starting\n"
    "with # are ignored:\n"
    "  training = PATH          a training clip, played before the tests (one\n"
    "                           line per clip, in order; relative to the task)\n"
    "  grey = N %               the surround, N % of white (0 to 100)\n"
    "  grey interval = N s      full-screen grey before each sequence\n"
    "  break after = N min      a break at the first step after N minutes\n"
    "  break length = N min     the break's countdown (default 5)\n"
    "  break minimum = N min    the expert may go on after this (default 1)\n"
    "  session limit = N min    the task manager warns above this (default 30)\n"
    "Times take s, second(s), min or minute(s). An unknown key, a key given\n"
    "twice or a bad value is refused, naming its line; nothing is written.\n";

// Option name and handler pairs. --help and --version are not in this table, but such arguments
// still reach runCommandLine because isOption accepts them.
const quovis::Command kCommands[] = {
    {"--dump", quovis::cli::dumpTask},
    {"--make", quovis::cli::makeTask},
    {"--count", quovis::cli::countResults},
    {"--models", quovis::cli::fitModels},
    {"--probe", quovis::cli::probeVideos},
};

// Options start with "--" (and "-h" asks for help); nothing, or one task
// file, is the window's command line.
bool isOption(std::string_view argument) {
    // "-h" counts as an option so that "ruxtaskmanager -h" is not taken as a task file to open.
    // Any other argument with a single leading dash, such as "-x", is treated as a file name.
    return argument.starts_with("--") || argument == "-h";
}

}  // namespace

int main(int argc, char** argv) {
    // Examples: argc 1, or "ruxtaskmanager a.tsk" (argc 2, not an option), opens the window.
    // "ruxtaskmanager --help" (argc 2, an option) and "ruxtaskmanager --dump a.tsk" (argc 3) go to
    // the command line. Two plain file names (argc 3) also go to the command line, not to the
    // window.
    if (argc < 2 || (argc == 2 && !isOption(argv[1]))) return quovis::runTaskManager(argc, argv);
    // The name, version line, help text and command table are bundled into one value for the
    // command-line runner.
    const quovis::CommandLineProgram program{"ruxtaskmanager", "ruxtaskmanager (Quovis) 1.0",
                                             kUsage, kCommands};
    return quovis::runCommandLine(program, argc, argv);
}
