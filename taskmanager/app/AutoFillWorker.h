#pragma once
// The auto fill's worker thread: opens the video, runs the scene-change
// analysis and reports to the dialog by signals, which the dialog receives
// queued on its own thread.
//
// Threads: start, hold, release and stopAndWait are called on the dialog's
// thread, which owns thread_ and gate_; the worker thread touches only its
// own copies of the job and the gate it shares with the dialog, and emits the
// signals.

#include <QMetaType>
#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <thread>

#include "taskmanager/swap/SceneAnalysis.h"

namespace quovis {

struct AutoFillResult {
    bool opened = false;
    std::string failure;  // why the video could not be opened
    SceneAnalysisOutcome analysis;
};

class AutoFillWorker : public QObject {
    Q_OBJECT
public:
    AutoFillWorker(SceneFrameSourceFactory openSource, QObject* parent);
    ~AutoFillWorker() override;

    // Starts the analysis of the video at `path`; one at a time.
    void start(const std::string& path, const SceneAnalysisSettings& settings);
    // Holds the worker at its next frame until release.
    void hold();
    void release();
    // Ends the analysis at the worker's next frame and waits until the worker
    // thread has ended. Nothing happens when none runs.
    void stopAndWait();
    // Waits for a worker that has reported finished to end.
    void join();

signals:
    void progressed(int percent);
    void opened(const QString& path);
    void finished(const quovis::AutoFillResult& result);

private:
    SceneFrameSourceFactory openSource_;
    std::shared_ptr<PauseGate> gate_;
    std::thread thread_;
};

}  // namespace quovis

Q_DECLARE_METATYPE(quovis::AutoFillResult)
