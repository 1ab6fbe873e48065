// --dump and --make: a task file's text lines, and its session settings,
// without any window.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "common/AtomicFile.h"
#include "common/LineCursor.h"
#include "common/SessionFile.h"
#include "common/TaskFile.h"
#include "taskmanager/TaskManagerCli.h"

namespace quovis::cli {

namespace {

bool takeTaskPath(const Args& args, const char* option, std::string& path) {
    if (args.size() != 1) {
        std::fprintf(stderr, "ruxtaskmanager: %s needs exactly one task file\n", option);
        return false;
    }
    path = args[0];
    if (!hasTaskSuffix(path)) {
        std::fprintf(stderr, "%s\n", notTaskFileText(path).c_str());
        return false;
    }
    return true;
}

std::string verdict(const Result<void>& read) {
    return read ? "accepted" : "refused (" + read.error() + ")";
}

// The session lines --make reads after a task's lines: the text after the
// task's last line, with a blank line in place of each of the task's lines,
// so that the session reader names a line by its number in the whole input.
std::string sessionLinesAfter(std::string_view text, const Task& task) {
    int taskLines = 0;
    for (const char c : TaskFile::composeText(task)) taskLines += c == '\n';
    LineCursor lines(text, LineEnd::BareLineFeed);
    std::size_t consumed = 0;
    for (int i = 0; i < taskLines; ++i) {
        const std::optional<TextLine> line = lines.next();
        if (!line) return {};
        consumed = std::size_t(line->content.data() - text.data()) + line->content.size() +
                   (line->hasBreak ? 1 : 0);
    }
    return std::string(std::size_t(taskLines), '\n') + std::string(text.substr(consumed));
}

}  // namespace

int dumpTask(const Args& args) {
    std::string path;
    if (!takeTaskPath(args, "--dump", path)) return 1;
    const Result<std::vector<uint8_t>> read = TaskFile::readFileBytes(path);
    if (!read) {
        // A file that cannot be opened keeps its short message; anything
        // else that is refused says why.
        const bool unopened = read.error() == "the file " + std::string(kCannotBeOpened);
        std::fprintf(stderr, "ruxtaskmanager: cannot open \"%s\"%s%s\n", path.c_str(),
                     unopened ? "" : ": ", unopened ? "" : read.error().c_str());
        return 1;
    }
    const std::vector<uint8_t>& bytes = *read;
    std::string text = TaskFile::descrambleBytes(bytes);
    if (!bytes.empty() && bytes.back() == 0) text.pop_back();

    Task managerView;
    Task playerView;
    const Result<void> manager =
        TaskFile::readBytes(bytes, managerView, TaskReadRules::TaskManager);
    const Result<void> player = TaskFile::readBytes(bytes, playerView, TaskReadRules::Player);

    // The session settings follow the task's lines in the form --make reads;
    // a task without them is dumped as before.
    const Result<SessionSettings> session = readSessionFor(path);
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (!text.empty() && text.back() != '\n') std::fputc('\n', stdout);
    if (session) {
        const std::string lines = formatSession(*session);
        std::fwrite(lines.data(), 1, lines.size(), stdout);
    }
    std::printf("task manager: %s; player: %s%s\n", verdict(manager).c_str(),
                verdict(player).c_str(),
                session ? "" : ("; session: refused (" + session.error() + ")").c_str());
    return manager && session ? 0 : 1;
}

int makeTask(const Args& args) {
    std::string path;
    if (!takeTaskPath(args, "--make", path)) return 1;
    const std::string text((std::istreambuf_iterator<char>(std::cin)),
                           std::istreambuf_iterator<char>());
    Task task;
    const Result<void> check = TaskFile::readText(text, task, TaskReadRules::TaskManager);
    if (!check) {
        std::fprintf(stderr, "ruxtaskmanager: task refused, nothing written: %s\n",
                     check.error().c_str());
        return 1;
    }
    const Result<SessionSettings> session = parseSession(sessionLinesAfter(text, task));
    if (!session) {
        std::fprintf(stderr, "ruxtaskmanager: session settings refused, nothing written: %s\n",
                     session.error().c_str());
        return 1;
    }
    if (const Result<void> written = TaskFile::write(path, task); !written) {
        std::fprintf(stderr, "Failed to save task!\n%s\n", written.error().c_str());
        return 1;
    }
    // Written (or, for none, removed) after the task, as the window saves.
    if (const Result<void> written = writeSessionFor(path, *session); !written) {
        std::fprintf(stderr, "Failed to save task!\n%s\n", written.error().c_str());
        return 1;
    }
    std::fprintf(stderr, "Task successfully saved!\n");
    return 0;
}

}  // namespace quovis::cli
