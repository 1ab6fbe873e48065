#pragma once
// The auto fill dialog: asks for the maximum number of swaps and their
// minimum distance, analyses the task's first video for scene changes on a
// worker thread and stores the chosen frames as the task's swap frames.
//
// It ends with 1 when the analysis stored its result (or the video could not
// be opened: the list is then empty) and with 0 when it was cancelled or
// closed before an analysis. One analysis runs at a time; cancelling and
// closing wait for the worker, which the dialog owns, so no worker outlives
// the dialog.
//
// Threads: every field is the dialog's thread's; the worker reaches the
// dialog only by queued signals.

#include <QDialog>
#include <optional>

#include "taskmanager/app/AutoFillWorker.h"
#include "taskmanager/swap/AviSceneSource.h"
#include "taskmanager/swap/SceneAnalysis.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quovis {

class Task;

class AutoFillDialog : public QDialog {
    Q_OBJECT
public:
    AutoFillDialog(QWidget* parent, Task& task,
                   SceneFrameSourceFactory openSource = openAviSceneSource);
    ~AutoFillDialog() override;

    bool processing() const { return processing_; }

public slots:
    // "Cancel", Escape and the window's close box.
    void reject() override;

private:
    void process();
    void showAnalysing(bool analysing);
    void showProgress(int percent);
    void showPath(const QString& path);
    void analysisFinished(const AutoFillResult& result);
    void store(const AutoFillResult& result);

    Task& task_;
    AutoFillWorker* worker_;  // a child, stopped and joined before the dialog goes
    bool processing_ = false;
    bool asking_ = false;  // the cancel question is open
    // A result that came in while the cancel question was open.
    std::optional<AutoFillResult> pending_;

    QGroupBox* options_ = nullptr;
    QLabel* maxSwapsLabel_ = nullptr;
    QLineEdit* maxSwapsEdit_ = nullptr;
    QLabel* minDistanceLabel_ = nullptr;
    QLineEdit* minDistanceEdit_ = nullptr;
    QLabel* analysisText_ = nullptr;
    QLabel* analysingLabel_ = nullptr;
    QLabel* pathLabel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* processButton_ = nullptr;
};

}  // namespace quovis
