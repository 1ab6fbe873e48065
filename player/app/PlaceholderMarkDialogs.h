#pragma once
// Mark dialogs until the real ones exist: every question is answered at
// once with the position the dialog would open at (SAMVIQ: the next
// sequence without a mark, then finish). KEVCQE asks nothing, so
// its runs are complete with these.

#include "player/methods/MarkDialogs.h"

namespace quovis {

class PlaceholderMarkDialogs : public MarkDialogs {
public:
    ScacjMarkAnswer askScacj(const ScacjMarkRequest& request) override;
    DsisMarkAnswer askDsis(const DsisMarkRequest& request) override;
    DscqsMarkAnswer askDscqs(const DscqsMarkRequest& request) override;
    void askSamviq(SamviqMarkModel& model) override;
};

}  // namespace quovis
