// --dump and --make: a task file's text lines without any window.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "common/AtomicFile.h"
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

    std::fwrite(text.data(), 1, text.size(), stdout);
    if (!text.empty() && text.back() != '\n') std::fputc('\n', stdout);
    std::printf("task manager: %s; player: %s\n", verdict(manager).c_str(),
                verdict(player).c_str());
    return manager ? 0 : 1;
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
    if (const Result<void> written = TaskFile::write(path, task); !written) {
        std::fprintf(stderr, "Failed to save task!\n%s\n", written.error().c_str());
        return 1;
    }
    std::fprintf(stderr, "Task successfully saved!\n");
    return 0;
}

}  // namespace quovis::cli
