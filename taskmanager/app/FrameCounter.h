#pragma once
// Counts the frames the selected video's file really holds, for the
// properties panel, off the window's thread: decoding a video to its end
// takes a while, and a header that lies is only found that way.
//
// One count runs at a time and the newest request wins: asking for another
// video cancels the running count, which stops at its next frame. Counts are
// kept per file (and forgotten when the file changes), so a video selected
// again shows its figure at once.
//
// Threads: every member is used on the window's thread, which owns worker_
// and the counts; the worker thread touches only its own copy of the path
// and the cancel flag it shares with this object, and hands its result over
// by a queued call, which is dropped when this object is gone first.
//
// The count runs on a std::thread this object owns and joins, the one form
// of long work in the task manager's window layer (see AutoFillWorker.h).

#include <QObject>
#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "media/FrameCount.h"

namespace quovis {

class FrameCounter : public QObject {
    Q_OBJECT

public:
    explicit FrameCounter(QObject* parent = nullptr);
    ~FrameCounter() override;

    // The count of the file at path, when it was counted and has not changed
    // since.
    std::optional<media::FrameCounts> known(const std::string& path) const;
    // Starts counting the file at path unless its count is known or running.
    void count(const std::string& path);

signals:
    // A count has ended: with figures (known() has them), failed or cancelled.
    void countEnded(const QByteArray& path, bool counted);  // the path's bytes

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        bool operator==(const Stamp&) const = default;
    };
    struct Known {
        Stamp stamp;
        media::FrameCounts counts;
    };
    static std::optional<Stamp> stampOf(const std::string& path);
    void stopWorker();
    void finished(const std::string& path, std::optional<Stamp> stamp,
                  std::optional<media::FrameCounts> counts);

    // Window thread only.
    std::map<std::string, Known> known_;
    std::string running_;  // the path being counted; empty when none
    std::thread worker_;

    // Shared with the worker thread (atomic).
    std::shared_ptr<std::atomic<bool>> cancel_;
};

}  // namespace quovis
