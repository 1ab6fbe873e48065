/*
 * Runs the auto fill dialog on the dialog's thread. The two digit fields are seeded from the task,
 * and Process checks them against the first video's frame count, writes them back and hands the
 * job to the worker. The worker's queued signals then drive the progress bar, the path label and
 * the final store. processing_ marks a running analysis and gates every signal handler, so reports
 * from a stopped run are dropped. While the cancel question is open, asking_ is set and a finished
 * result is parked in pending_. Yes stops the worker and clears the result; No releases the worker
 * and stores any parked result.
 */
#include "taskmanager/app/AutoFillDialog.h"

#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "common/Task.h"
#include "desktop/QtText.h"
#include "taskmanager/app/EditorMessages.h"
#include "taskmanager/app/SwapTexts.h"

namespace quovis {

namespace texts = swapTexts;
namespace names = swapNames;

namespace {

// Nine digits at most: every value the edit takes fits the task file's int32.
QLineEdit* digitsEdit(QWidget* parent, const char* name, int32_t value) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
    // A negative stored value shows as 0, which process then refuses like an empty field.
    edit->setText(QString::number(std::max(value, 0)));
    return edit;
}

// An empty edit reads as 0.
int32_t digitsValue(const QLineEdit* edit) {
    return int32_t(edit->text().toUInt());
}

QLabel* label(QWidget* parent, const char* text, const char* name) {
    auto* shown = new QLabel(QString::fromUtf8(text), parent);
    shown->setObjectName(QString::fromLatin1(name));
    return shown;
}

}  // namespace

AutoFillDialog::AutoFillDialog(QWidget* parent, Task& task, SceneFrameSourceFactory openSource)
    : QDialog(parent), task_(task), worker_(new AutoFillWorker(std::move(openSource), this)) {
    setObjectName(QString::fromLatin1(names::autoFillDialog));
    setWindowTitle(QString::fromUtf8(texts::autoFillCaption));

    options_ = new QGroupBox(QString::fromUtf8(texts::optionsGroup), this);
    options_->setObjectName(QString::fromLatin1(names::optionsGroup));
    maxSwapsLabel_ = label(options_, texts::maxSwaps, names::maxSwapsLabel);
    maxSwapsEdit_ = digitsEdit(options_, names::maxSwapsEdit, task_.maxSwaps);
    minDistanceLabel_ = label(options_, texts::minDistance, names::minDistanceLabel);
    minDistanceEdit_ = digitsEdit(options_, names::minDistanceEdit, task_.minSwapDistance);
    maxSwapsLabel_->setBuddy(maxSwapsEdit_);
    minDistanceLabel_->setBuddy(minDistanceEdit_);
    auto* fields = new QFormLayout(options_);
    fields->addRow(maxSwapsLabel_, maxSwapsEdit_);
    fields->addRow(minDistanceLabel_, minDistanceEdit_);

    analysisText_ = label(this, texts::analysisText, names::analysisText);
    analysisText_->setWordWrap(true);
    analysingLabel_ = label(this, texts::analysingLabel, names::analysingLabel);
    pathLabel_ = label(this, "", names::analysedPath);
    // Plain text, so a path with characters such as '<' is shown as it is and not read as rich
    // text.
    pathLabel_->setTextFormat(Qt::PlainText);
    pathLabel_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QString::fromLatin1(names::analysisProgress));
    progress_->setRange(0, 100);
    progress_->setValue(0);

    processButton_ = new QPushButton(QString::fromUtf8(texts::process), this);
    processButton_->setObjectName(QString::fromLatin1(names::processButton));
    processButton_->setDefault(true);
    auto* cancelButton = new QPushButton(QString::fromUtf8(texts::cancel), this);
    cancelButton->setObjectName(QString::fromLatin1(names::cancelButton));
    cancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(processButton_);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options_);
    layout->addWidget(analysisText_);
    layout->addWidget(analysingLabel_);
    layout->addWidget(pathLabel_);
    layout->addWidget(progress_);
    layout->addLayout(buttons);
    // Starts idle: the analysis widgets are disabled and the option fields enabled.
    showAnalysing(false);

    connect(processButton_, &QPushButton::clicked, this, &AutoFillDialog::process);
    connect(cancelButton, &QPushButton::clicked, this, &AutoFillDialog::reject);
    connect(worker_, &AutoFillWorker::progressed, this, &AutoFillDialog::showProgress,
            Qt::QueuedConnection);
    connect(worker_, &AutoFillWorker::opened, this, &AutoFillDialog::showPath,
            Qt::QueuedConnection);
    connect(worker_, &AutoFillWorker::finished, this, &AutoFillDialog::analysisFinished,
            Qt::QueuedConnection);
}

AutoFillDialog::~AutoFillDialog() {
    // No worker outlives the dialog, whatever ended it.
    worker_->stopAndWait();
}

void AutoFillDialog::process() {
    // Process is disabled while an analysis runs; this also stops a second start reaching the
    // worker by any other route.
    if (processing_) return;
    const int32_t maxSwaps = digitsValue(maxSwapsEdit_);
    const int32_t distance = digitsValue(minDistanceEdit_);
    // An empty field reads as 0, so either field left blank or set to 0 stops here, before the
    // task is touched.
    if (maxSwaps == 0 || distance == 0) {
        showEditorMessage(this, QString::fromUtf8(texts::fieldsRequired));
        return;
    }
    // Only the first video is analysed. With no video, frameCount is 0 and the check below refuses
    // any distance of 1 or more, so first is never null by the time of the start call.
    const TaskVideo* first = task_.videoCount() > 0 ? &task_.video(0) : nullptr;
    const int32_t frameCount = first ? first->frameCount : 0;
    // The distance must leave room on both sides: with 100 frames, distance 50 gives 100 >= 100
    // and is refused, while 49 gives 98 and passes. A refusal also empties the swap list.
    if (2 * int64_t(distance) >= frameCount) {
        task_.swapFrames.clear();
        showEditorMessage(this, QString::fromUtf8(texts::distanceTooBig));
        return;
    }
    // The settings and the emptied list are written before the analysis, so they stay in the task
    // even if the analysis is later cancelled.
    task_.swapFramesEnabled = true;
    task_.minSwapDistance = distance;
    task_.maxSwaps = maxSwaps;
    task_.swapFrames.clear();

    processing_ = true;
    showAnalysing(true);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    // A video with no path hands the worker an empty string.
    worker_->start(first->path.value_or(std::string()),
                   SceneAnalysisSettings{frameCount, distance, maxSwaps});
}

void AutoFillDialog::showAnalysing(bool analysing) {
    for (QWidget* shown :
         std::initializer_list<QWidget*>{analysisText_, analysingLabel_, progress_})
        shown->setEnabled(analysing);
    // One analysis at a time: its fields and Process wait until it ends.
    for (QWidget* field :
         std::initializer_list<QWidget*>{maxSwapsLabel_, minDistanceLabel_, options_, maxSwapsEdit_,
                                         minDistanceEdit_, processButton_})
        field->setEnabled(!analysing);
}

void AutoFillDialog::showProgress(int percent) {
    if (processing_) progress_->setValue(percent);
}

void AutoFillDialog::showPath(const QString& path) {
    if (processing_) pathLabel_->setText(path);
}

void AutoFillDialog::analysisFinished(const AutoFillResult& result) {
    // A cancelled analysis may still report; its result is not wanted.
    if (!processing_) return;
    // finished is the worker's last emit, so this join returns once the thread has run out.
    worker_->join();
    // The cancel question is still open, so the result waits in pending_. reject stores it if the
    // answer is No.
    if (asking_) {
        pending_ = result;
        return;
    }
    store(result);
}

void AutoFillDialog::store(const AutoFillResult& result) {
    processing_ = false;
    // store is only reached after process found a first video, so video(0) exists.
    const std::string path = task_.video(0).path.value_or(std::string());
    // An unopened video leaves the list empty but still ends the dialog with 1.
    if (!result.opened) {
        task_.swapFrames.clear();
        showEditorMessage(this,
                          QString::fromUtf8(texts::unopenedVideo)
                              .arg(pathToQString(path), QString::fromStdString(result.failure)));
        done(1);
        return;
    }
    task_.swapFrames = result.analysis.swapFrames;
    if (result.analysis.skippedFrames > 0)
        showEditorMessage(this, QString::fromUtf8(texts::skippedFrames)
                                    .arg(result.analysis.skippedFrames)
                                    .arg(pathToQString(path)));
    done(1);
}

// With no analysis running, Cancel, Escape and the close box simply close the dialog, which ends
// with 0.
void AutoFillDialog::reject() {
    if (!processing_) {
        QDialog::reject();
        return;
    }
    // A second Escape while the question is open is ignored.
    if (asking_) return;
    asking_ = true;
    // The worker pauses at its next frame while the user decides, so the analysis makes no
    // progress behind the question.
    worker_->hold();
    const QMessageBox::StandardButton answer =
        askEditorQuestion(this, QString::fromUtf8(texts::cancelQuestion),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    asking_ = false;
    // Yes waits for the worker before clearing state, so no later report can refill the list. The
    // dialog is ended before the message, so the message is owned by the parent.
    if (answer == QMessageBox::Yes) {
        worker_->stopAndWait();
        processing_ = false;
        pending_.reset();
        task_.swapFrames.clear();
        done(0);
        showEditorMessage(parentWidget(), QString::fromUtf8(texts::cancelled), {},
                          QMessageBox::Critical);
        return;
    }
    // No resumes the analysis. A result that arrived during the question is stored now, which ends
    // the dialog with 1.
    worker_->release();
    if (pending_) {
        const AutoFillResult result = std::move(*pending_);
        pending_.reset();
        store(result);
    }
}

}  // namespace quovis
