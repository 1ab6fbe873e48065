#include "player/app/PlaceholderMarkDialogs.h"

#include "player/methods/SamviqMarkModel.h"

namespace quovis {

ScacjMarkAnswer PlaceholderMarkDialogs::askScacj(const ScacjMarkRequest& request) {
    return ScacjMarkAnswer{MarkAction::Ok, request.position};
}

DsisMarkAnswer PlaceholderMarkDialogs::askDsis(const DsisMarkRequest& request) {
    return DsisMarkAnswer{MarkAction::Ok, request.position};
}

DscqsMarkAnswer PlaceholderMarkDialogs::askDscqs(const DscqsMarkRequest& request) {
    return DscqsMarkAnswer{MarkAction::Ok, request.positionA, request.positionB};
}

// Marks what was just watched and goes on to the first sequence without a
// mark, until every sequence has one.
void PlaceholderMarkDialogs::askSamviq(SamviqMarkModel& model) {
    if (model.finishTask()) return;
    for (int k = 1; k < model.cellCount(); ++k) {
        if (!model.isMarked(k) && k != model.justWatched()) {
            model.selectCell(k);
            break;
        }
    }
    if (model.finishTask()) return;
    model.watchVideo();
}

}  // namespace quovis
