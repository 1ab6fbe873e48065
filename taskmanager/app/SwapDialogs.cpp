#include "taskmanager/app/SwapDialogs.h"

#include "common/Task.h"

namespace quovis {

bool runSwapFrameStep(QWidget*, Task& task) {
    task.swapFrames.clear();
    return true;
}

}  // namespace quovis
