#pragma once
// The swap-frame step of saving a KEVCQE task: the frame-size check, the
// dialog where the organiser types the frames, and the scene-change auto fill
// that proposes them.

class QWidget;

namespace quovis {

class Task;

// Run by the save for KEVCQE tasks after the options are copied into the
// task. True when the save may go on; false when it must stop (different
// frame sizes, or the organiser cancelled).
bool runSwapFrameStep(QWidget* owner, Task& task);

}  // namespace quovis
