#include "taskmanager/app/FrameCounter.h"

#include <QMetaObject>
#include <system_error>

#include "desktop/QtText.h"

namespace quovis {

FrameCounter::FrameCounter(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("frameCounter"));
}

FrameCounter::~FrameCounter() {
    stopWorker();
}

std::optional<FrameCounter::Stamp> FrameCounter::stampOf(const std::string& path) {
    std::error_code error;
    Stamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    stamp.time = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return stamp;
}

std::optional<media::FrameCounts> FrameCounter::known(const std::string& path) const {
    const auto found = known_.find(path);
    if (found == known_.end() || stampOf(path) != found->second.stamp) return std::nullopt;
    return found->second.counts;
}

void FrameCounter::stopWorker() {
    if (cancel_) cancel_->store(true);
    // The worker stops at its next frame: a short wait.
    if (worker_.joinable()) worker_.join();
    cancel_.reset();
    running_.clear();
}

void FrameCounter::count(const std::string& path) {
    if (path == running_ || known(path)) return;
    const std::string cancelled = running_;
    stopWorker();
    if (!cancelled.empty()) emit countEnded(QByteArray::fromStdString(cancelled), false);
    const std::optional<Stamp> stamp = stampOf(path);
    if (!stamp) return;  // no file to count
    running_ = path;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    try {
        worker_ = std::thread([this, path, stamp, cancel = cancel_] {
            const Result<media::FrameCounts> counted = media::countFrames(path, cancel.get());
            std::optional<media::FrameCounts> counts;
            if (counted) counts = *counted;
            if (cancel->load()) return;  // the window has moved on; it said so itself
            // Queued to the window's thread. The counter outlives this thread
            // (its destructor waits for it), and a call still queued when the
            // counter goes is dropped with it.
            QMetaObject::invokeMethod(
                this, [this, path, stamp, counts] { finished(path, stamp, counts); },
                Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {  // no thread to be had: no count
        running_.clear();
        cancel_.reset();
    }
}

void FrameCounter::finished(const std::string& path, std::optional<Stamp> stamp,
                            std::optional<media::FrameCounts> counts) {
    if (path != running_) return;
    if (worker_.joinable()) worker_.join();
    cancel_.reset();
    running_.clear();
    if (counts && stamp) known_[path] = Known{*stamp, *counts};
    emit countEnded(QByteArray::fromStdString(path), counts.has_value());
}

}  // namespace quovis
