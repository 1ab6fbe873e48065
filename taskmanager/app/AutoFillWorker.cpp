/*
 * Runs each analysis on its own std::thread. The thread gets copies of the path, the settings and
 * the factory, plus a shared pointer to a fresh PauseGate, and emits through this object. hold,
 * release and stopAndWait act on that gate, and join waits for the thread.
 */
#include "taskmanager/app/AutoFillWorker.h"

#include <QFile>

#include "desktop/QtText.h"
#include "taskmanager/app/SwapTexts.h"

namespace quovis {

AutoFillWorker::AutoFillWorker(SceneFrameSourceFactory openSource, QObject* parent)
    : QObject(parent), openSource_(std::move(openSource)) {
    setObjectName(QString::fromLatin1(swapNames::autoFillWorker));
    // Registering AutoFillResult lets it be carried by queued connections.
    qRegisterMetaType<AutoFillResult>();
}

AutoFillWorker::~AutoFillWorker() {
    stopAndWait();
}

void AutoFillWorker::start(const std::string& path, const SceneAnalysisSettings& settings) {
    // A joinable std::thread must not be overwritten, so any earlier run is stopped and joined
    // first.
    stopAndWait();
    gate_ = std::make_shared<PauseGate>();
    thread_ = std::thread([this, gate = gate_, path, settings, openSource = openSource_] {
        AutoFillResult result;
        auto source = openSource(path);
        if (!source) {
            result.failure = source.error();
            emit finished(result);
            return;
        }
        result.opened = true;
        emit opened(pathToQString(path));
        result.analysis = analyseScenes(**source, settings, *gate,
                                        [this](int32_t percent) { emit progressed(percent); });
        source->reset();  // the video is closed before the dialog hears the end
        emit finished(result);
    });
}

void AutoFillWorker::hold() {
    if (gate_) gate_->hold();
}

void AutoFillWorker::release() {
    if (gate_) gate_->release();
}

void AutoFillWorker::stopAndWait() {
    if (gate_) gate_->stop();
    join();
}

void AutoFillWorker::join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace quovis
