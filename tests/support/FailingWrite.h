#pragma once
// Write failures no file system makes on demand, for tests: a full disk, a
// close that fails, a rename that is refused.

#include "common/AtomicFile.h"

namespace quovis::testing {

// While it lives, every atomic write fails at `step` with errno `error`.
class FailingWriteStep {
public:
    FailingWriteStep(AtomicWriteStep step, int error) {
        setAtomicWriteHookForTesting(
            [step, error](AtomicWriteStep taken) { return taken == step ? error : 0; });
    }
    ~FailingWriteStep() { setAtomicWriteHookForTesting({}); }
    FailingWriteStep(const FailingWriteStep&) = delete;
    FailingWriteStep& operator=(const FailingWriteStep&) = delete;
};

}  // namespace quovis::testing
