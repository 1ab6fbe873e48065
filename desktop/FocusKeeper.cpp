#include "desktop/FocusKeeper.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

namespace quovis {

FocusKeeper::FocusKeeper(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {
    QCoreApplication::instance()->installEventFilter(this);
}

FocusKeeper::~FocusKeeper() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType() ||
        settlePending_)
        return QObject::eventFilter(watched, event);
    const auto* window = static_cast<const QWidget*>(watched);
    const Qt::WindowType kind = window->windowType();
    // A window of its own that shows takes the keyboard by itself where it
    // wants it (the help window); only the main window and modal dialogs are
    // given it. Any window that goes away hands it back.
    const bool counts = window->isWindow() && (kind == Qt::Window || kind == Qt::Dialog) &&
                        (type == QEvent::Hide || window == mainWindow_ || window->isModal());
    if (counts) {
        // After the show or hide is complete, and once for a burst of them.
        settlePending_ = true;
        QMetaObject::invokeMethod(this, &FocusKeeper::settle, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FocusKeeper::settle() {
    settlePending_ = false;
    QWidget* target = QApplication::activeModalWidget();
    if (!target) target = mainWindow_;
    // A menu or tooltip owns the keyboard while it is up; the window under
    // it must not take it away.
    if (!target || !target->isVisible() || QApplication::activePopupWidget()) return;
    if (QApplication::activeWindow() == target) return;
    target->raise();
    target->activateWindow();
}

}  // namespace quovis
