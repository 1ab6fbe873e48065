#include <QApplication>
#include <cstdio>

#include "taskmanager/TaskManagerCli.h"
#include "taskmanager/app/ResultsChart.h"
#include "taskmanager/results/CountResults.h"
#include "taskmanager/results/PlaybackCheck.h"
#include "taskmanager/probe/AviPropertiesReader.h"

namespace quovis::cli {

namespace {

const char* kCountUsage =
    "Usage: ruxtaskmanager --count TASK.tsk [--simple] [--kev] [--itu] [--plot]\n"
    "  --plot  also chart the averaged marks, and the subject models that fit\n"
    "          the method, as \"average mark.png\" and \"average mark.svg\"\n"
    "          beside the report\n";

// Qt's notes about its surroundings (a missing runtime folder, fonts) would
// mix with the command's own messages; only its errors are passed on.
void qtErrorsOnly(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) qt_message_output(type, context, text);
}

// The charts are drawn by Qt's widgets, which need an application object but
// no display: without a platform named, the offscreen one draws them.
int writeCharts(const CountSummary& summary) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(qtErrorsOnly);
    int argc = 1;
    char name[] = "ruxtaskmanager";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    const Result<ChartFiles> saved = saveChartFiles(summary);
    if (!saved) {
        std::fprintf(stderr, "The chart could not be saved: %s\n", saved.error().c_str());
        return 1;
    }
    std::printf("Charts were saved to \"%s\" and \"%s\"\n", saved->pngPath.c_str(),
                saved->svgPath.c_str());
    return 0;
}

}  // namespace

// Counts a task's results without any window and prints the message the
// editor would show: the success message on standard output, any other on
// standard error. With --plot the charts follow the report. Exit 0 when the
// report (and the charts asked for) were written, 1 otherwise.
int countResults(const Args& args) {
    AveragingChoice choice;
    bool plot = false;
    std::string taskPath;
    bool haveTask = false;
    for (const std::string& arg : args) {
        if (arg == "--simple") {
            choice.simpleAveraging = true;
        } else if (arg == "--kev") {
            choice.kevAveraging = true;
        } else if (arg == "--itu") {
            choice.ituAveraging = true;
        } else if (arg == "--plot") {
            plot = true;
        } else if (!haveTask && !(arg.size() > 2 && arg.compare(0, 2, "--") == 0)) {
            taskPath = arg;
            haveTask = true;
        } else {
            std::fprintf(stderr, "ruxtaskmanager: unexpected argument '%s'\n%s", arg.c_str(),
                         kCountUsage);
            return 1;
        }
    }
    if (!haveTask) {
        std::fputs(kCountUsage, stderr);
        return 1;
    }
    if (!choice.any()) {
        std::fputs("Choose at least one averaging method!\n", stderr);
        return 1;
    }
    // The videos' lengths place the KEVCQE clicks in their bins.
    AviPropertiesReader videos;
    const CountOutcome outcome = countTaskResults(taskPath, choice, &videos);
    std::FILE* out = outcome.reportWritten ? stdout : stderr;
    std::fprintf(out, "%s\n", outcome.message.c_str());
    if (!outcome.cause.empty()) std::fprintf(stderr, "%s\n", outcome.cause.c_str());
    if (!outcome.reportWritten) return 1;
    if (outcome.summary && outcome.summary->playbackShortSequences > 0)
        std::printf("%s\n",
                    playbackShortWarning(outcome.summary->playbackShortSequences).c_str());
    if (outcome.summary && !outcome.summary->playbackCheckError.empty())
        std::fprintf(stderr, "%s\n", outcome.summary->playbackCheckError.c_str());
    return plot && outcome.summary ? writeCharts(*outcome.summary) : 0;
}

}  // namespace quovis::cli
