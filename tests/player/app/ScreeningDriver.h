#pragma once
// Answers the colour-vision screening the way an expert does, from inside
// the dialog's own modal loop: as soon as the dialog shows, each answer is
// typed into its box and sent with Enter.

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>

#include "player/app/ObjectNames.h"

namespace quovis::testing {

class ScreeningDriver : public QObject {
public:
    explicit ScreeningDriver(QStringList answers) : answers_(std::move(answers)) {
        qApp->installEventFilter(this);
    }
    ~ScreeningDriver() override { qApp->removeEventFilter(this); }

    bool answered() const { return answered_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && !answered_ &&
            object->objectName() == objectNames::screeningDialog) {
            QPointer<QWidget> dialog = static_cast<QWidget*>(object);
            // Queued: it runs once the dialog's loop is running.
            QMetaObject::invokeMethod(
                this, [this, dialog] { answer(dialog); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void answer(QPointer<QWidget> dialog) {
        if (!dialog || answered_) return;
        answered_ = true;
        auto* edit = dialog->findChild<QLineEdit*>(objectNames::screeningEdit);
        if (!edit) return;
        for (const QString& answer : answers_) {
            QTest::keyClicks(edit, answer);
            QTest::keyClick(edit, Qt::Key_Return);
        }
    }

    QStringList answers_;
    bool answered_ = false;
};

}  // namespace quovis::testing
