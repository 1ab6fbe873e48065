// TaskManagerWindow, the rating settings of an ACR or ACR-HR task: the
// Rating dialog, and the summary of the settings under the method.

#include <QLabel>

#include "common/MethodFacts.h"
#include "taskmanager/app/RatingDialog.h"
#include "taskmanager/app/TaskManagerTexts.h"
#include "taskmanager/app/TaskManagerWindow.h"
#include "taskmanager/editor/RatingSettings.h"

namespace quovis {

namespace {

namespace texts = taskManagerTexts;
using texts::text;

}  // namespace

void TaskManagerWindow::editRating() {
    if (!methodFacts(task_.method).usesRatingScale) return;
    RatingDialog dialog(task_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!applyRatingSettings(task_, dialog.settings())) return;
    markEdited();
    // The videos shown twice change the number of tests.
    updateEnabling(task_.videoCount());
}

void TaskManagerWindow::showRatingSummary() {
    const MethodFacts& facts = methodFacts(task_.method);
    if (!facts.usesRatingScale) {
        ratingSummaryLabel_->clear();
        return;
    }
    int twice = 0;
    int known = 0;
    int processed = 0;
    for (int i = 0; i < task_.videoCount(); ++i) {
        const TaskVideo& video = task_.video(i);
        twice += video.shownTwice ? 1 : 0;
        known += video.knownAnswer ? 1 : 0;
        processed += video.sourcePath ? 1 : 0;
    }
    const std::string_view scale = ratingScaleName(task_.ratingScale);
    QString summary = text(texts::ratingSummary)
                          .arg(QString::fromUtf8(scale.data(), qsizetype(scale.size())))
                          .arg(twice)
                          .arg(known);
    if (facts.hiddenReferences) summary += text(texts::ratingSummaryProcessed).arg(processed);
    ratingSummaryLabel_->setText(summary);
}

}  // namespace quovis
