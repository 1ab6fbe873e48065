#pragma once
// The task manager's message boxes: the program's title as the caption
// unless another is given, an OK button, the text cut to 1023 characters;
// and the editor's questions (taskmanager/editor/EditorQuestions.h) shown
// as these boxes and the swap-frame dialog.

#include <QMessageBox>
#include <QString>

#include "taskmanager/editor/EditorQuestions.h"

class QWidget;

namespace quovis {

// The caption of the editor's messages, as a QString.
QString taskManagerTitle();

// A modal message box over `owner`; returns when the organiser has closed it.
void showEditorMessage(QWidget* owner, const QString& text, const QString& caption = {},
                       QMessageBox::Icon icon = QMessageBox::Information);

// A question with the given buttons; returns the button that was pressed
// (the escape button when the box is closed by its frame).
QMessageBox::StandardButton askEditorQuestion(QWidget* owner, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton escapeButton,
                                              const QString& caption = {},
                                              QMessageBox::Icon icon = QMessageBox::Warning);

// A message's text as the editor shows it.
QString editorNoticeText(const EditorNotice& notice);

// The editor's questions as modal boxes and dialogs over `owner`.
class QtEditorQuestions : public EditorQuestions {
public:
    explicit QtEditorQuestions(QWidget* owner) : owner_(owner) {}

    void tell(const EditorNotice& notice) override;
    bool confirm(EditorConfirmation question) override;
    UnsavedChoice askUnsavedChanges(UnsavedChanges when) override;
    bool runSwapFrameStep(Task& task) override;

private:
    QWidget* owner_;
};

}  // namespace quovis
