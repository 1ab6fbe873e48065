#pragma once
// What the player-window tests drive the application with: the modal
// questions answered from a script (every question recorded), a clock that
// moves only when the test moves it, task files written from plain lines, and
// waiting for a state of the event loop.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/TaskFile.h"
#include "player/control/PlayerClock.h"
#include "player/control/PlayerQuestions.h"

namespace quovis::testing {

// Answers from queues and records each question as "<kind> <id>" with its
// text. An unscripted question fails the test: confirmations answer Cancel,
// the name dialog Exit, the choosers nothing, the others the safe choice.
class ScriptedQuestions : public PlayerQuestions {
public:
    struct Asked {
        std::string kind;  // "confirm", "message", "name", "conflict", "save failed", ...
        int id = 0;
        std::string text;
    };

    bool confirm(int id, const std::string& text) override {
        asked.push_back({"confirm", id, text});
        return take(confirms, false, "confirmation");
    }
    void showMessage(int id, const std::string& text) override {
        asked.push_back({"message", id, text});
    }
    std::optional<std::string> askExpertName(const std::string&) override {
        asked.push_back({"name", 0, {}});
        return take(names, std::optional<std::string>(), "name");
    }
    NamesConflictChoice askNamesConflict() override {
        asked.push_back({"conflict", 0, {}});
        return take(conflicts, NamesConflictChoice::Overwrite, "names conflict");
    }
    SaveFailedChoice askSaveFailed(const std::string& text) override {
        asked.push_back({"save failed", 0, text});
        return take(saveFailed, SaveFailedChoice::Retry, "save failed");
    }
    std::optional<std::string> chooseFolder(const std::string&) override {
        asked.push_back({"folder", 0, {}});
        return take(folders, std::optional<std::string>(), "folder");
    }
    std::optional<std::string> chooseTaskFile() override {
        asked.push_back({"task file", 0, {}});
        return take(taskFiles, std::optional<std::string>(), "task file");
    }

    // The questions as "<kind>" or "<kind> <id>" (messages and confirmations).
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const Asked& a : asked)
            out.push_back(a.kind == "message" || a.kind == "confirm"
                              ? a.kind + " " + std::to_string(a.id)
                              : a.kind);
        return out;
    }
    // The text of the last message with that id; empty when none was shown.
    std::string messageText(int id) const {
        for (auto a = asked.rbegin(); a != asked.rend(); ++a)
            if (a->kind == "message" && a->id == id) return a->text;
        return {};
    }

    std::deque<bool> confirms;
    std::deque<std::optional<std::string>> names;
    std::deque<NamesConflictChoice> conflicts;
    std::deque<SaveFailedChoice> saveFailed;
    std::deque<std::optional<std::string>> folders;
    std::deque<std::optional<std::string>> taskFiles;
    std::vector<Asked> asked;

private:
    template <class T>
    static T take(std::deque<T>& queue, T fallback, const char* what) {
        if (queue.empty()) {
            ADD_FAILURE() << "unscripted question: " << what;
            return fallback;
        }
        T answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }
};

// Time stands still until the test fires a timer; firing one moves the time
// to its due time.
class ManualClock : public PlayerClock {
public:
    ClockTime now() const override { return now_; }
    void callAt(TimerId id, ClockTime due) override { due_[int(id)] = due; }
    void cancel(TimerId id) override { due_[int(id)].reset(); }
    void setHandler(Handler handler) override { handler_ = std::move(handler); }

    bool pending(TimerId id) const { return due_[int(id)].has_value(); }
    bool anyPending() const {
        for (const auto& due : due_)
            if (due) return true;
        return false;
    }
    // Fires the earliest pending timer; false when none is pending.
    bool fireNext() {
        int best = -1;
        for (int i = 0; i < kTimerCount; ++i)
            if (due_[i] && (best < 0 || *due_[i] < *due_[best])) best = i;
        if (best < 0) return false;
        now_ = std::max(now_, *due_[best]);
        due_[best].reset();
        if (handler_) handler_(TimerId(best));
        return true;
    }
    // Fires timers in order until the condition holds; false when the timers
    // ran out first.
    template <class Condition>
    bool runUntil(Condition condition) {
        while (!condition())
            if (!fireNext()) return false;
        return true;
    }

private:
    ClockTime now_{0};
    std::optional<ClockTime> due_[kTimerCount];
    Handler handler_;
};

// The plain lines of a task file, scrambled as the editor writes them.
inline void writeTaskLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    const std::vector<uint8_t> bytes = TaskFile::scrambleText(text);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs the event loop until the condition holds (at most a generous while,
// so that a broken test ends); true when it does.
template <class Condition>
bool waitFor(Condition condition) {
    return QTest::qWaitFor(condition, 30000);
}

}  // namespace quovis::testing
