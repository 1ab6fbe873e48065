#pragma once
// The playback control's questions and clock as the player's tests drive
// them, with no dialog and no timer: questions answered from a script (every
// question recorded) and a clock that moves only when the test moves it.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "player/control/PlayerClock.h"
#include "player/control/PlayerQuestions.h"

namespace quovis::testing {

// Answers from queues and records each question with its id and text. An
// unscripted question fails the test: confirmations answer Cancel (or
// confirmAnswer when it is set, without failing), the name dialog Exit, the
// choosers nothing, the names conflict Overwrite and a failed save Discard.
class ScriptedQuestions : public PlayerQuestions {
public:
    struct Asked {
        std::string kind;  // "confirm", "message", "name", "conflict", "save failed", ...
        int id = 0;
        std::string text;
    };

    bool confirm(int id, const std::string& text) override {
        asked.push_back({"confirm", id, text});
        if (confirms.empty() && confirmAnswer) return *confirmAnswer;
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
    ResumeChoice askResume(const std::string& text, const std::string& resumeButton) override {
        asked.push_back({"resume", 0, text + "|" + resumeButton});
        return take(resumes, ResumeChoice::StartAgain, "resume");
    }
    SaveFailedChoice askSaveFailed(const std::string& text) override {
        asked.push_back({"save failed", 0, text});
        return take(saveFailed, SaveFailedChoice::Discard, "save failed");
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

    // What every confirmation answers once its queue is empty; none makes an
    // unscripted confirmation fail the test.
    std::optional<bool> confirmAnswer;
    std::deque<bool> confirms;
    std::deque<std::optional<std::string>> names;
    std::deque<NamesConflictChoice> conflicts;
    std::deque<ResumeChoice> resumes;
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

// Time stands still until the test fires a timer or spends time. Timers fire
// in the order of their due times; firing one moves the time to its due time
// (never back).
class ManualClock : public PlayerClock {
public:
    ClockTime now() const override { return now_; }
    void callAt(TimerId id, ClockTime due) override { due_[index(id)] = due; }
    void cancel(TimerId id) override { due_[index(id)].reset(); }
    void setHandler(Handler handler) override { handler_ = std::move(handler); }

    // Lets time pass without firing anything (a slow decode).
    void spend(ClockTime d) { now_ += d; }
    bool pending(TimerId id) const { return due_[index(id)].has_value(); }
    std::optional<ClockTime> dueOf(TimerId id) const { return due_[index(id)]; }

    // Fires the earliest timer due at or before `until`; false when none is.
    bool fireNext(ClockTime until = ClockTime::max()) {
        int best = -1;
        for (int i = 0; i < kTimerCount; ++i) {
            if (due_[i] && *due_[i] <= until && (best < 0 || *due_[i] < *due_[best])) best = i;
        }
        if (best < 0) return false;
        now_ = std::max(now_, *due_[best]);
        due_[best].reset();
        if (handler_) handler_(static_cast<TimerId>(best));
        return true;
    }
    // Fires everything due up to `until`, then stands at `until`.
    void runUntil(ClockTime until) {
        while (fireNext(until)) {
        }
        now_ = std::max(now_, until);
    }
    // Fires timers in order while the condition holds; true when it stopped
    // holding, false when the timers ran out first. A run that never ends (a
    // clock that keeps retrying) fails the test instead of hanging it.
    template <class Condition>
    bool runWhile(Condition condition, long limit = 10'000'000) {
        long fired = 0;
        while (condition()) {
            if (!fireNext()) return false;
            if (++fired == limit) {
                ADD_FAILURE() << "the clock was still running after " << limit << " timers";
                return false;
            }
        }
        return true;
    }
    // Fires timers in order until the condition holds; false when the timers
    // ran out first.
    template <class Condition>
    bool fireUntil(Condition condition) {
        return runWhile([&] { return !condition(); });
    }

private:
    static int index(TimerId id) { return static_cast<int>(id); }

    ClockTime now_{0};
    std::optional<ClockTime> due_[kTimerCount];
    Handler handler_;
};

}  // namespace quovis::testing
