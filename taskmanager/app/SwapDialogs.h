#pragma once
// The swap-frame step of saving a KEVCQE task: the frame-size check, the
// dialog where the organiser types the frames, and the scene-change auto fill
// that proposes them (taskmanager/app/AutoFillDialog.h).

#include <QDialog>

#include "taskmanager/swap/AviSceneSource.h"
#include "taskmanager/swap/SceneAnalysis.h"

class QPlainTextEdit;
class QWidget;

namespace quovis {

class Task;

// Run by the save for KEVCQE tasks after the options are copied into the
// task. True when the save may go on; false when it must stop (different
// frame sizes, or the organiser cancelled).
bool runSwapFrameStep(QWidget* owner, Task& task);

// The list of swap frames as the organiser types it. "Next >>" stores a list
// that reads without fault as the task's swap frames and ends the dialog
// accepted; "Cancel" and the close box end it rejected, leaving the task's
// list as it is at that moment.
class SwapListDialog : public QDialog {
    Q_OBJECT
public:
    SwapListDialog(QWidget* parent, Task& task,
                   SceneFrameSourceFactory openSource = openAviSceneSource);

private:
    void next();
    void autoFill();
    void showList();

    Task& task_;
    SceneFrameSourceFactory openSource_;
    QPlainTextEdit* edit_ = nullptr;
};

}  // namespace quovis
