/*
 * Routes file, web and mail addresses to this object's open slot while it lives, and turns a
 * browser's resource into an image.
 */
#include "tests/support/DesktopCatcher.h"

#include <QDesktopServices>
#include <QPixmap>

namespace quovis::testing {

namespace {
constexpr const char* kSchemes[] = {"file", "http", "https", "mailto"};
}

DesktopCatcher::DesktopCatcher() {
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

DesktopCatcher::~DesktopCatcher() {
    // Unsetting each scheme hands addresses back to the desktop once the catcher is gone.
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

QImage pictureOf(const QVariant& resource) {
    if (resource.typeId() == QMetaType::QPixmap) return resource.value<QPixmap>().toImage();
    if (resource.typeId() == QMetaType::QImage) return resource.value<QImage>();
    // Anything else is taken as a file's encoded bytes; bytes that do not decode give a null
    // image.
    return QImage::fromData(resource.toByteArray());
}

}  // namespace quovis::testing
