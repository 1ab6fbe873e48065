#pragma once
// The string table's texts as Qt strings; the conversions between the
// cores' texts and Qt are the desktop library's.

#include <QString>

#include "desktop/QtText.h"
#include "player/methods/TableText.h"

namespace quovis {

inline QString qtTableText(int id) {
    return toQString(tableText(id));
}

}  // namespace quovis
