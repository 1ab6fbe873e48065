// Plays one task as one made-up expert through the real player, headless
// unless a Qt platform is named, and prints where the player saved the
// expert's result file. Used by scripts/demo to run a whole assessment.

#include <QString>
#include <QtGlobal>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "player/app/PlayerApplication.h"
#include "tools/demo-expert/Persona.h"
#include "tools/demo-expert/ScriptedExpert.h"

namespace {

// Printed to stdout for --help, and to stderr after each usage error.
const char* kUsage =
    "Usage: quovis_demo_expert TASK.tsk --name NAME --quality VIDEO=Q ... [OPTION ...]\n"
    "Plays a task in the player as a made-up expert and saves the expert's results.\n"
    "\n"
    "  --name NAME        the expert's name (the result file's name)\n"
    "  --quality VIDEO=Q  the true quality 0..100 of a video of the task, named by\n"
    "                     its path or its file name; every video needs one\n"
    "  --seed N           seeds the expert's impressions and the order of tests (1)\n"
    "  --noise SD         how much an impression strays from the truth (6)\n"
    "  --bias B           added to every impression: lenient above 0, strict below (0)\n"
    "  --erratic P        the chance that a viewing leaves a random impression (0)\n"
    "  --rewatch P        the chance of watching a test once more before marking it (0)\n"
    "  --on-conflict overwrite|new-name\n"
    "                     a result file of the name exists: overwrite it, or take the\n"
    "                     name with \" 2\", \" 3\" ... added (overwrite)\n"
    "  --journal resume|start-again\n"
    "                     the answer to an interrupted session of the task (resume)\n"
    "  --kill-after K     the process kills itself (SIGKILL) right after its K-th\n"
    "                     answered step, as if the machine died (never)\n";

// Parses the whole text as a double with std::from_chars. Empty text, trailing characters or a
// value outside double's range give nullopt, so "6x" is rejected instead of being read as 6.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Qt's remarks about running without a window system say nothing about the
// run; everything else goes where Qt would have put it.
QtMessageHandler qtHandler = nullptr;

// Drops only warnings that begin with these two prefixes. Every other message, of any type, goes
// to the handler that was installed before, or to stderr in Qt's format when there was none.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        (message.startsWith(QLatin1String("This plugin does not support")) ||
         message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))))
        return;
    if (qtHandler)
        qtHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Exit status 2 marks a bad command line. It is distinct from 1, a failed run, and 0, success.
int usageError(const std::string& why) {
    std::fprintf(stderr, "quovis_demo_expert: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quovis::demo;
    Persona persona;
    ExpertOptions options;
    Qualities qualities;
    std::string taskPath;
    bool anyQuality = false;
    // Arguments are read left to right. A bare argument is the task path, and each --option takes
    // the next argument as its value, even when that value starts with "--".
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!arg.starts_with("--")) {
            // A second bare argument is an error; it does not replace the first.
            if (!taskPath.empty()) return usageError("one task only");
            taskPath = arg;
            continue;
        }
        // An option given as the last argument has nothing to take as its value.
        if (i + 1 == argc) return usageError(std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        if (arg == "--name") {
            persona.name = value;
        } else if (arg == "--quality") {
            // Splits at the last '=', so a video name that contains '=' keeps all but the final
            // one: "a=b.mp4=75" names "a=b.mp4" with quality 75. A value without '=' is rejected.
            const std::size_t at = value.rfind('=');
            const auto quality =
                at == std::string_view::npos ? std::nullopt : number(value.substr(at + 1));
            if (!quality || *quality < 0 || *quality > 100)
                return usageError("--quality takes VIDEO=Q with Q from 0 to 100");
            qualities.set(std::string(value.substr(0, at)), *quality);
            anyQuality = true;
        } else if (arg == "--on-conflict" && (value == "overwrite" || value == "new-name")) {
            options.newNameOnConflict = value == "new-name";
        } else if (arg == "--journal" && (value == "resume" || value == "start-again")) {
            options.onJournal = value == "resume" ? quovis::ResumeChoice::Resume
                                                  : quovis::ResumeChoice::StartAgain;
        } else {
            // An unknown option whose value is a number passes this check and is reported by the
            // final else.
            const auto figure = number(value);
            if (!figure) return usageError(std::string(arg) + " takes a number");
            // The range test comes before the cast, so the cast only sees values a uint32_t can
            // hold. 7 is accepted, 7.5 fails the round-trip comparison, and -1 and 4294967296 fail
            // the range test.
            if (arg == "--seed" && *figure >= 0 && *figure <= 4294967295.0 &&
                *figure == double(uint32_t(*figure)))
                persona.seed = uint32_t(*figure);
            else if (arg == "--noise" && *figure >= 0)
                persona.noise = *figure;
            else if (arg == "--bias")
                persona.bias = *figure;
            else if (arg == "--erratic" && *figure >= 0 && *figure <= 1)
                persona.erratic = *figure;
            else if (arg == "--rewatch" && *figure >= 0 && *figure <= 1)
                persona.rewatch = *figure;
            else if (arg == "--kill-after" && *figure >= 1 && *figure <= 1e6 &&
                     *figure == double(int(*figure)))
                options.killAfter = int(*figure);
            else
                return usageError("unknown option or value out of range: " + std::string(arg) +
                                  " " + std::string(value));
        }
    }
    // These are checked after the loop, so options may come before or after the task path.
    if (taskPath.empty()) return usageError("no task file");
    if (persona.name.empty()) return usageError("no --name");
    if (!anyQuality) return usageError("no --quality");

    // Headless unless the caller asked for a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the application is constructed, so messages from then on pass through
    // quietHandler. The previous handler is kept so that quietHandler can pass other messages on.
    qtHandler = qInstallMessageHandler(quietHandler);
    // Qt is given only the program name, so the expert's options, already parsed, never reach Qt's
    // own argument handling.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    quovis::PlayerApplication application(qtArgc, qtArgv);
    Judge judge(persona, qualities);
    ScriptedExpert expert(judge, taskPath, options);
    // Returns only when the task has been played to its end or the run has failed.
    const quovis::Result<std::string> saved = expert.run();
    if (!saved) {
        std::fprintf(stderr, "quovis_demo_expert: %s: %s\n", persona.name.c_str(),
                     saved.error().c_str());
        return 1;
    }
    // The only line written to stdout is the result path, so a caller can capture it. Failures go
    // to stderr with exit status 1.
    std::printf("%s\n", saved->c_str());
    return 0;
}
