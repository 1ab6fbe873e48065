// TaskManagerWindow, the session settings of the task being edited: the
// Session dialog, and the expected session length beside the test count.

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "taskmanager/app/SessionDialog.h"
#include "taskmanager/app/TaskManagerTexts.h"
#include "taskmanager/app/TaskManagerWindow.h"
#include "taskmanager/editor/SaveOpenRules.h"
#include "taskmanager/editor/SessionLength.h"

namespace quovis {

namespace {

namespace texts = taskManagerTexts;
using texts::text;

// The colour of a session length above its limit.
constexpr QRgb kWarningColour = qRgb(200, 40, 0);

int roundedMinutes(double seconds) {
    // The length is rounded to the nearest minute, with at least one minute shown. For example, 29
    // s gives 1, 90 s gives 2 and 150 s gives 3.
    return std::max(1, int(std::lround(seconds / 60)));
}

}  // namespace

void TaskManagerWindow::editSession() {
    SessionDialog dialog(session_.settings(), *chooser_, paths_.lastVideoFolder(nameForPaths()),
                         this);
    if (dialog.exec() != QDialog::Accepted) return;
    // A false change() ends the edit without marking the task edited or updating the length.
    if (!session_.change(dialog.settings())) return;
    markEdited();
    showSessionLength();
}

std::optional<double> TaskManagerWindow::trainingSeconds(const std::string& clip) {
    const std::string path = trainingPathFor(task_.filePath, clip);
    // The cache is keyed by the resolved path, and unreadable clips are stored as nullopt. Each
    // clip is therefore read at most once.
    if (const auto known = trainingSeconds_.find(path); known != trainingSeconds_.end())
        return known->second;
    VideoProperties properties;
    std::optional<double> seconds;
    if (propertiesReader_.read(path, properties)) {
        // A temporary TaskVideo carries only the timing fields, so that videoSeconds can work out
        // the clip's length.
        TaskVideo video;
        video.rate = properties.rate;
        video.scale = properties.scale;
        video.frameCount = properties.frameCount;
        video.propertiesKnown = true;
        seconds = videoSeconds(video);
    }
    trainingSeconds_.emplace(path, seconds);
    return seconds;
}

void TaskManagerWindow::showSessionLength() {
    if (!sessionLengthLabel_) return;
    // The length of the task as the controls hold it: the slider's tests
    // and the repetitions typed so far.
    Task shown = task_;
    // A copy is measured, so the slider and the typed repetitions never change task_ itself.
    shown.setTestCount(testCountSlider_->value());
    if (const std::optional<uint64_t> repetitions = repetitionsOf(
            repetitionsEdit_->text().trimmed().toStdString()))
        shown.repetitions = int32_t(std::min<uint64_t>(*repetitions, INT32_MAX));
    // With fewer than two videos or no tests, both the label and its tip are cleared.
    if (shown.videoCount() < 2 || shown.testCount() < 1) {
        sessionLengthLabel_->clear();
        sessionLengthLabel_->setToolTip({});
        return;
    }
    const SessionSettings& settings = session_.settings();
    std::vector<std::optional<double>> training;
    // The list has one entry per training clip, in the settings' order, with nullopt where a
    // clip's length is unknown.
    for (const std::string& clip : settings.training) training.push_back(trainingSeconds(clip));
    const SessionLength length = expectedSessionLength(shown, settings, training);

    const int minutes = roundedMinutes(length.seconds);
    sessionLengthLabel_->setText(
        text(length.complete() ? texts::sessionLength : texts::sessionLengthAtLeast).arg(minutes));
    QString tip = length.overLimit ? text(texts::sessionOverLimitTip)
                                         .arg(minutes)
                                         .arg(settings.sessionLimitMinutes)
                                   : text(texts::sessionLengthTip);
    const int unknown = length.unknownVideos + length.unknownTraining;
    // Unknown videos and unknown training clips are counted together in the tip.
    if (unknown > 0) tip += QLatin1Char('\n') + text(texts::unknownLengthTip).arg(unknown);
    sessionLengthLabel_->setToolTip(tip);
    // The parent's palette is taken afresh each time, so the warning colour goes away once the
    // length is back within the limit.
    QPalette palette = sessionLengthLabel_->parentWidget()->palette();
    if (length.overLimit) palette.setColor(QPalette::WindowText, QColor(kWarningColour));
    sessionLengthLabel_->setPalette(palette);
}

}  // namespace quovis
