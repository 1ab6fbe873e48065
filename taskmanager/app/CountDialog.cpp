#include "taskmanager/app/CountDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <system_error>
#include <utility>

#include "common/Task.h"
#include "desktop/QtText.h"
#include "taskmanager/app/EditorMessages.h"
#include "taskmanager/app/ResultsView.h"
#include "taskmanager/probe/AviPropertiesReader.h"

namespace quovis {

namespace {

// The caption of a count's message.
QString countCaption(CountEnd end) {
    switch (end) {
        case CountEnd::NoValidResults:
            return QStringLiteral("Failed!");
        case CountEnd::ReportWritten:
            return QStringLiteral("Succeeded!");
        default:
            return taskManagerTitle();
    }
}

// Whether the averaging dialog closes after the count's message: a report
// was written, or there was nothing to count. Otherwise it stays, so that
// other methods may be chosen or it be cancelled.
bool countClosesDialog(CountEnd end) {
    return end == CountEnd::ReportWritten || end == CountEnd::NoResults;
}

QCheckBox* averagingBox(const char* objectName, const char* text, bool checked) {
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setObjectName(QString::fromUtf8(objectName));
    box->setChecked(checked);
    return box;
}

}  // namespace

AveragingDialog::AveragingDialog(QWidget* window, std::string taskPath, AveragingChoice& choice)
    : QDialog(window), window_(window), taskPath_(std::move(taskPath)), choice_(choice) {
    setObjectName(QStringLiteral("averagingDialog"));
    setWindowTitle(QStringLiteral("Choose averaging method"));

    simpleBox_ = averagingBox("simpleAveraging", "Simple averaging", choice_.simpleAveraging);
    kevBox_ = averagingBox(
        "kevAveraging", "KEV averaging (each expert gets mark based on consistensy of his results)",
        choice_.kevAveraging);
    ituBox_ =
        averagingBox("ituAveraging",
                     "ITU-R averaging (experts whose results differ from average can be discarded)",
                     choice_.ituAveraging);
    auto* about = new QLabel(
        QStringLiteral("Choose any combination of averaging methods. Marks from each method "
                       "will be added to file with results."));
    about->setWordWrap(true);
    auto* help = new QLabel(QStringLiteral("(see for more details in Help)"));

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("countProgress"));
    progress_->setFormat(QStringLiteral("%v of %m result files read"));
    progress_->hide();

    okButton_ = new QPushButton(QStringLiteral("OK"));
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"));
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    connect(okButton_, &QPushButton::clicked, this, &AveragingDialog::ok);
    connect(cancelButton_, &QPushButton::clicked, this, &AveragingDialog::cancel);

    // The counting thread emits, this thread receives: always queued, so the
    // dialog is only ever touched on its own thread.
    connect(&relay_, &CountRelay::progressed, this, &AveragingDialog::showProgress,
            Qt::QueuedConnection);
    connect(&relay_, &CountRelay::finished, this, &AveragingDialog::countFinished,
            Qt::QueuedConnection);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addWidget(simpleBox_);
    layout->addWidget(kevBox_);
    layout->addWidget(ituBox_);
    layout->addWidget(help);
    layout->addWidget(progress_);
    layout->addLayout(buttons);
}

AveragingDialog::~AveragingDialog() {
    // The dialog cannot be closed while it counts; this only guards an
    // owner that is torn down regardless.
    if (worker_.joinable()) worker_.join();
}

void AveragingDialog::reject() {
    if (counting()) return;
    QDialog::reject();
}

void AveragingDialog::closeEvent(QCloseEvent* event) {
    if (counting()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void AveragingDialog::storeBoxes() {
    choice_.simpleAveraging = simpleBox_->isChecked();
    choice_.kevAveraging = kevBox_->isChecked();
    choice_.ituAveraging = ituBox_->isChecked();
}

void AveragingDialog::ok() {
    storeBoxes();
    if (!choice_.any()) {
        showEditorMessage(this, QStringLiteral("Choose at least one averaging method!"), {},
                          QMessageBox::Warning);
        return;
    }
    startCount();
}

void AveragingDialog::cancel() {
    storeBoxes();
    QDialog::reject();
}

void AveragingDialog::setBusy(bool busy) {
    for (QWidget* w : {static_cast<QWidget*>(simpleBox_), static_cast<QWidget*>(kevBox_),
                       static_cast<QWidget*>(ituBox_), static_cast<QWidget*>(okButton_),
                       static_cast<QWidget*>(cancelButton_)}) {
        w->setEnabled(!busy);
    }
    if (busy) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

void AveragingDialog::startCount() {
    setBusy(true);
    progress_->hide();
    // The thread works on copies; it reaches the dialog only through the
    // relay's signals.
    CountRelay* relay = &relay_;
    try {
        worker_ = std::thread([relay, path = taskPath_, choice = choice_] {
            // The videos' lengths place the KEVCQE clicks in their bins.
            AviPropertiesReader videos;
            const CountOutcome outcome = countTaskResults(
                path, choice, &videos, [relay](int32_t filesRead, int32_t filesFound) {
                    emit relay->progressed(filesRead, filesFound);
                });
            emit relay->finished(outcome);
        });
    } catch (const std::system_error&) {  // no thread to be had: nothing counted
        setBusy(false);
    }
}

void AveragingDialog::showProgress(int filesRead, int filesFound) {
    if (filesFound < kManyResultFiles) return;
    progress_->setMaximum(filesFound);
    progress_->setValue(filesRead);
    progress_->show();
}

void AveragingDialog::countFinished(const CountOutcome& outcome) {
    // The thread has emitted its last signal; it ends right after.
    worker_.join();
    setBusy(false);

    QString text = toQString(outcome.message);
    // The message is the one the user knows; why the report could not be
    // written goes on the line below it.
    if (!outcome.cause.empty()) text += QLatin1Char('\n') + toQString(outcome.cause);
    const QString caption = countCaption(outcome.end);
    if (outcome.reportWritten) {
        reported_ = outcome;
        showEditorMessage(nullptr, text, caption);
        accept();
    } else if (countClosesDialog(outcome.end)) {
        // Nothing to count: said over the editor window, as the task is its.
        showEditorMessage(window_, text, caption, QMessageBox::Warning);
        accept();
    } else {
        showEditorMessage(nullptr, text, caption, QMessageBox::Warning);
    }
}

void countResultsFromWindow(QWidget* window, const std::string& taskPath, AveragingChoice& choice) {
    Task task;
    if (const Result<void> read = readTaskForCount(taskPath, task); !read) {
        showEditorMessage(window, toQString(read.error()), {}, QMessageBox::Warning);
        return;
    }
    AveragingDialog dialog(window, taskPath, choice);
    dialog.exec();
    if (!dialog.reported() || !dialog.reported()->summary) return;
    const CountSummary& summary = *dialog.reported()->summary;
    const QMessageBox::StandardButton answer = askEditorQuestion(
        window,
        QStringLiteral("Show the results of the task \"%1\"?").arg(toQString(summary.taskName)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No, {}, QMessageBox::Question);
    if (answer != QMessageBox::Yes) return;
    ResultsView view(summary, window);
    view.exec();
}

}  // namespace quovis
