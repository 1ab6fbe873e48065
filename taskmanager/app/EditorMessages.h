#pragma once
// The task manager's message boxes: the program's title as the caption
// unless another is given, an OK button, the text cut to 1023 characters.

#include <QMessageBox>
#include <QString>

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

}  // namespace quovis
