/*
 * Filters every key event of the application: each press and its shortcut check are mapped to a
 * physical key, asked of the KeyRepeat tracker once, and swallowed when the tracker calls them a
 * repeat, unless a text-editing widget receives them. Releases and loss of activation go to the
 * tracker and clear the remembered answer, so the next delivery of a press is judged afresh.
 */
#include "player/app/KeyRepeatGuard.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quovis {

namespace {

// Bit 32 keeps scan codes and Qt key codes apart: scan code 30 becomes 0x10000001E, while key code
// 30 stays 30.
std::uint64_t physicalKey(const QKeyEvent* event) {
    // The scan code names the key whatever the modifiers make of its text;
    // synthetic events have none.
    if (event->nativeScanCode() != 0) return (std::uint64_t(1) << 32) | event->nativeScanCode();
    return std::uint64_t(unsigned(event->key()));
}

bool editsText(const QObject* receiver) {
    return qobject_cast<const QLineEdit*>(receiver) || qobject_cast<const QTextEdit*>(receiver) ||
           qobject_cast<const QPlainTextEdit*>(receiver) ||
           qobject_cast<const QAbstractSpinBox*>(receiver);
}

}  // namespace

KeyRepeatGuard::KeyRepeatGuard(QObject* parent) : QObject(parent) {
    // Needs a live QCoreApplication, and the filter sees the events of every object in it.
    QCoreApplication::instance()->installEventFilter(this);
}

KeyRepeatGuard::~KeyRepeatGuard() {
    // The application may already be gone when the guard is destroyed.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool KeyRepeatGuard::isRepeat(const QKeyEvent* event) {
    const std::uint64_t key = physicalKey(event);
    const std::uint64_t timestamp = event->timestamp();
    // A press seen again, as the same event or as the press after its shortcut check with the same
    // key and time stamp, reuses the answer instead of being counted by the tracker twice.
    if (haveAnswered_ && answered_.key == key && answered_.timestamp == timestamp &&
        (answered_.event == event ||
         (answered_.type == QEvent::ShortcutOverride && event->type() == QEvent::KeyPress))) {
        answered_.event = event;
        answered_.type = event->type();
        return answered_.repeat;
    }
    const bool repeat = repeat_.press(key, timestamp, event->isAutoRepeat());
    answered_ = {event, event->type(), key, timestamp, repeat};
    haveAnswered_ = true;
    return repeat;
}

bool KeyRepeatGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // isRepeat is asked before editsText, so presses into text fields are still recorded
            // by the tracker; only their swallowing is skipped.
            if (!isRepeat(key) || editsText(watched)) break;
            // Accepting the shortcut check keeps a shortcut from firing; the
            // press that follows is swallowed here too.
            key->accept();
            return true;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            repeat_.release(physicalKey(key), key->timestamp());
            haveAnswered_ = false;
            break;
        }
        case QEvent::ApplicationDeactivate:
            repeat_.forgetKeys();
            haveAnswered_ = false;
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quovis
