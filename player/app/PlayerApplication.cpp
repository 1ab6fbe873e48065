/*
 * Wraps QApplication so each event delivery catches exceptions, writes them to standard error,
 * then calls the installed handler.
 */
#include "player/app/PlayerApplication.h"

#include <cstdio>
#include <exception>

#include "desktop/DialogFit.h"

namespace quovis {

PlayerApplication::PlayerApplication(int& argc, char** argv) : QApplication(argc, argv) {
    fitDialogsToTheirTitles(*this);
}

bool PlayerApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ruxplayer: unhandled exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "ruxplayer: unhandled exception\n");
    }
    if (handler_) handler_();
    // False tells Qt the event was not handled.
    return false;
}

}  // namespace quovis
