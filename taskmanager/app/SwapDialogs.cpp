/*
 * Runs the swap-frame step of a save and shows the dialog in which the swap frames are typed.
 * runSwapFrameStep asks startSwapFrameStep whether there is a problem or a list is needed, and
 * opens SwapListDialog modally only in the second case. The dialog edits a text form of
 * task_.swapFrames. showList writes the list into the editor, next parses it back into the task,
 * and autoFill lets AutoFillDialog work on the task before the list is shown again.
 */
#include "taskmanager/app/SwapDialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/Task.h"
#include "desktop/QtText.h"
#include "taskmanager/app/AutoFillDialog.h"
#include "taskmanager/app/EditorMessages.h"
#include "taskmanager/app/SwapTexts.h"
#include "taskmanager/editor/SaveOpenRules.h"
#include "taskmanager/swap/SwapList.h"

namespace quovis {

namespace texts = swapTexts;
namespace names = swapNames;

namespace {

QPushButton* button(QWidget* parent, const char* text, const char* name) {
    auto* pushButton = new QPushButton(QString::fromUtf8(text), parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    // Buttons are not auto-default, so focusing one does not make Enter press it; the dialog
    // chooses its one default itself.
    pushButton->setAutoDefault(false);
    return pushButton;
}

}  // namespace

bool runSwapFrameStep(QWidget* owner, Task& task) {
    const SwapFrameStepStart start = startSwapFrameStep(task);
    // A problem is shown and ends the step with false, before any dialog opens.
    if (start.problem) {
        showEditorMessage(owner, editorNoticeText(*start.problem));
        return false;
    }
    // When no list is needed, the save goes on without asking.
    if (!start.listNeeded) return true;
    SwapListDialog dialog(owner, task);
    return dialog.exec() == QDialog::Accepted;
}

SwapListDialog::SwapListDialog(QWidget* parent, Task& task, SceneFrameSourceFactory openSource)
    : QDialog(parent), task_(task), openSource_(std::move(openSource)) {
    setObjectName(QString::fromLatin1(names::swapListDialog));
    setWindowTitle(QString::fromUtf8(texts::swapListCaption));

    auto* group = new QGroupBox(QString::fromUtf8(texts::swapListGroup), this);
    group->setObjectName(QString::fromLatin1(names::swapListGroup));
    auto* hint = new QLabel(QString::fromUtf8(texts::swapListHint), group);
    hint->setObjectName(QString::fromLatin1(names::swapListHint));
    hint->setWordWrap(true);
    edit_ = new QPlainTextEdit(group);
    edit_->setObjectName(QString::fromLatin1(names::swapListEdit));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(hint);
    groupLayout->addWidget(edit_);

    auto* nextButton = button(this, texts::next, names::nextButton);
    // Next is the default button, the one Enter presses.
    nextButton->setDefault(true);
    auto* autoFillButton = button(this, texts::autoFill, names::autoFillButton);
    auto* cancelButton = button(this, texts::cancel, names::cancelButton);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(autoFillButton);
    buttons->addStretch();
    buttons->addWidget(nextButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(nextButton, &QPushButton::clicked, this, &SwapListDialog::next);
    connect(autoFillButton, &QPushButton::clicked, this, &SwapListDialog::autoFill);
    connect(cancelButton, &QPushButton::clicked, this, &SwapListDialog::reject);
    // The editor starts with the task's current list.
    showList();
}

void SwapListDialog::showList() {
    edit_->setPlainText(QString::fromStdString(formatSwapList(task_.swapFrames)));
}

void SwapListDialog::next() {
    // Parsing is bounded by swapFrameLimit for this task; a failure carries its own error text.
    const auto frames = parseSwapList(edit_->toPlainText().toStdString(), swapFrameLimit(task_));
    if (!frames) {
        showEditorMessage(this, QString::fromUtf8(texts::unreadableList) + QLatin1Char('\n') +
                                    QString::fromStdString(frames.error()));
        // On a list that cannot be read, the dialog stays open with the typed text so it can be
        // corrected.
        return;
    }
    // The parsed list replaces the task's list whole.
    task_.swapFrames = *frames;
    accept();
}

void SwapListDialog::autoFill() {
    AutoFillDialog dialog(this, task_, openSource_);
    if (dialog.exec() != QDialog::Accepted) return;
    // After an accepted auto fill, the task's list is sorted with equal frames kept in order and
    // written back to the editor. This replaces anything typed there but not yet stored by Next.
    std::stable_sort(task_.swapFrames.begin(), task_.swapFrames.end());
    showList();
}

}  // namespace quovis
