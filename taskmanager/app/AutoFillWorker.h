#pragma once
// The auto fill's worker thread: opens the video, runs the scene-change
// analysis and reports to the dialog by signals, which the dialog receives
// queued on its own thread.
//
// Threads: start, hold, release and stopAndWait are called on the dialog's
// thread, which owns thread_ and gate_; the worker thread touches only its
// own copies of the job and the gate it shares with the dialog, and emits the
// signals.
//
// Long work in the task manager's window layer has this one form (here, in
// FrameCounter and in the averaging dialog's count): a std::thread that the
// object starting it owns and joins before it goes, running Qt-free core
// code on its own copies and reporting to the window's thread by queued
// signals or queued calls. std::thread rather than QThread: the work is core
// code that knows no Qt, and an owner that joins explicitly lets no thread
// outlive it.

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
    // Dialog's thread only; the worker runs on copies of these.
    SceneFrameSourceFactory openSource_;
    std::thread thread_;

    // Shared with the worker thread; the gate guards itself.
    std::shared_ptr<PauseGate> gate_;
};

}  // namespace quovis

Q_DECLARE_METATYPE(quovis::AutoFillResult)
