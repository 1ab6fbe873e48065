#pragma once
// Gives a new widget its object name (from TaskManagerObjectNames.h) where
// it is made: the windows and dialogs build their controls through it.

#include <QString>

namespace quovis {

template <class Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace quovis
