#pragma once
// Dialogs and message boxes at least as wide as their titles. A window
// manager draws the title in its own bar, with the window's icon and its
// buttons beside it, and cuts the title short ("Give your... method)") when
// the window is narrower; Qt's own sizing looks at the contents only (a
// message box at a small font and margin of its own). Both programs install
// the fitting once on their application; it then applies to every dialog
// they show, on the user-interface thread.

#include <QString>

class QCoreApplication;
class QWidget;

namespace quovis {

// The width a window needs for the window manager to show `title` whole:
// the title in the bold application font (title bars use a bold face of
// about that size) plus room for the frame, the window's icon and three
// buttons.
int titleBarWidth(const QString& title);

// Widens `window` to titleBarWidth of its title when it is narrower, as its
// minimum width; a window of fixed size (a message box) keeps a fixed size,
// with the height its layout needs at the new width. A window wide enough
// is left as it is.
void fitToTitle(QWidget& window);

// Fits every dialog the application shows, as it is shown. Calling it again
// changes nothing.
void fitDialogsToTheirTitles(QCoreApplication& application);

}  // namespace quovis
