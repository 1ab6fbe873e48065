#pragma once
// The states of the playback control and the queue of task files named on
// the command line.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace quovis {

enum class PlayerState : int {
    NoTask = 0,         // no task loaded: the hint panel shows
    Ready = 1,          // a task is loaded; the next sequence can be started
    Playing = 2,        // the clocks run
    Paused = 3,         // sources open, clocks stopped
    GivingResults = 4,  // the sequence has ended: mark dialog or saving
};

// The task files still to be played, front first. The program fills it at
// start-up; the task player takes its front when a task is finished and
// empties it when the expert quits a task. User-interface thread only.
class TaskQueue {
public:
    TaskQueue() = default;
    explicit TaskQueue(std::deque<std::string> paths) : paths_(std::move(paths)) {}

    void push(std::string path) { paths_.push_back(std::move(path)); }
    // The front path, removed; none when the queue is empty.
    std::optional<std::string> takeFront();
    void clear() { paths_.clear(); }
    bool empty() const { return paths_.empty(); }
    std::size_t size() const { return paths_.size(); }
    const std::deque<std::string>& paths() const { return paths_; }

private:
    std::deque<std::string> paths_;
};

}  // namespace quovis
