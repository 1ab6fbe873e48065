#pragma once
// "Count results" from the editor window: the checks of the current task
// file, the averaging dialog, the count itself off the window's thread, its
// messages, and the offer to show the results.
//
// The count runs on a std::thread the dialog owns and joins, the one form of
// long work in the task manager's window layer (see AutoFillWorker.h).

#include <QDialog>
#include <optional>
#include <string>
#include <thread>

#include "taskmanager/results/CountResults.h"

class QCheckBox;
class QProgressBar;
class QPushButton;

namespace quovis {

// Counts the results of the task file last saved or opened. `choice` is the
// averaging dialog's memory for the run of the program.
void countResultsFromWindow(QWidget* window, const std::string& taskPath, AveragingChoice& choice);

// From this many expert files on, the averaging dialog shows how far the
// count has got.
constexpr int32_t kManyResultFiles = 20;

// Carries a count's reports from its thread to the dialog. Emitted on the
// counting thread, received on the dialog's by queued connections.
class CountRelay : public QObject {
    Q_OBJECT

signals:
    void progressed(int filesRead, int filesFound);
    void finished(const quovis::CountOutcome& outcome);
};

// "Choose averaging method": the three averaging boxes, checked from the
// choice on opening. OK and Cancel store the boxes into the choice; closing
// by the frame (or Escape) does not. OK counts the task's results on a
// thread of its own, shows the count's message and closes when the count
// says so. While it counts, the dialog takes no input and cannot be closed.
class AveragingDialog : public QDialog {
    Q_OBJECT

public:
    // `window` owns the messages that name the task; `choice` outlives the dialog.
    AveragingDialog(QWidget* window, std::string taskPath, AveragingChoice& choice);
    ~AveragingDialog() override;

    // The outcome of the last count that wrote a report, if any.
    const std::optional<CountOutcome>& reported() const { return reported_; }
    bool counting() const { return worker_.joinable(); }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void storeBoxes();
    void ok();
    void cancel();
    void startCount();
    void showProgress(int filesRead, int filesFound);
    void countFinished(const CountOutcome& outcome);
    void setBusy(bool busy);

    QWidget* window_;
    std::string taskPath_;
    AveragingChoice& choice_;
    QCheckBox* simpleBox_;
    QCheckBox* kevBox_;
    QCheckBox* ituBox_;
    QProgressBar* progress_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    // Shared with the counting thread, which only emits its signals; lives
    // on this dialog's thread.
    CountRelay relay_;

    // Dialog's thread only.
    std::thread worker_;  // the counting thread while a count runs, else none
    std::optional<CountOutcome> reported_;
};

}  // namespace quovis
