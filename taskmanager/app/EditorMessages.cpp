#include "taskmanager/app/EditorMessages.h"

#include <QWidget>

#include "taskmanager/results/CountResults.h"

namespace quovis {

namespace {

constexpr int kMessageLimit = 1023;

QMessageBox* makeBox(QWidget* owner, const QString& text, const QString& caption,
                     QMessageBox::Icon icon) {
    auto* box = new QMessageBox(icon, caption.isEmpty() ? taskManagerTitle() : caption,
                                text.left(kMessageLimit), QMessageBox::NoButton, owner);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setObjectName(QStringLiteral("editorMessage"));
    return box;
}

}  // namespace

QString taskManagerTitle() {
    return QString::fromUtf8(kTaskManagerTitle);
}

void showEditorMessage(QWidget* owner, const QString& text, const QString& caption,
                       QMessageBox::Icon icon) {
    QMessageBox* box = makeBox(owner, text, caption, icon);
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
    delete box;
}

QMessageBox::StandardButton askEditorQuestion(QWidget* owner, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton escapeButton,
                                              const QString& caption, QMessageBox::Icon icon) {
    QMessageBox* box = makeBox(owner, text, caption, icon);
    box->setStandardButtons(buttons);
    box->setEscapeButton(escapeButton);
    const int answer = box->exec();
    delete box;
    return static_cast<QMessageBox::StandardButton>(answer);
}

}  // namespace quovis
