#include "player/app/ScreenFit.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <cmath>

#include "desktop/DisplayCheck.h"
#include "player/app/MainWindow.h"
#include "player/app/Panels.h"

namespace quovis {

namespace {

// While the application object is made, the platform's complaints about a
// display it cannot reach are no news: the check says it in its own words.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

int32_t toDevice(int logical, qreal ratio) {
    return int32_t(std::lround(logical * ratio));
}

}  // namespace

std::optional<ScreenFit> fitOnScreen(std::optional<Size> given) {
    if (given) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        if (!DisplayCheck::environmentNamesDisplay()) return std::nullopt;
        // The display's own platform when it answers, else Qt's offscreen
        // one rather than an abort.
        QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
        if (platforms.isEmpty())
            platforms = qEnvironmentVariableIsEmpty("DISPLAY") ? "wayland" : "xcb";
        qputenv("QT_QPA_PLATFORM", platforms + ";offscreen");
    }
    const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
    int argc = 1;
    char name[] = "ruxplayer";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    qInstallMessageHandler(previous);

    const QString platform = QGuiApplication::platformName();
    if (!given && (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")))
        return std::nullopt;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    const qreal ratio = screen->devicePixelRatio();
    ScreenFit fit;
    fit.given = given.has_value();
    QSize logical;
    if (given) {
        fit.screen = *given;
        logical =
            QSize(int(std::lround(given->width / ratio)), int(std::lround(given->height / ratio)));
    } else {
        fit.screen =
            Size{toDevice(screen->size().width(), ratio), toDevice(screen->size().height(), ratio)};
        logical = screen->availableGeometry().size();
    }
    MainWindow window;
    window.resize(logical);
    // Laid out as when shown, without showing it: the main window's layout
    // places the menu bar and the central widget, whose own layout then
    // splits it between the video area and the control panel.
    window.layout()->activate();
    window.centralWidget()->layout()->activate();
    const QSize area = window.videoArea()->size();
    fit.area = Size{toDevice(area.width(), ratio), toDevice(area.height(), ratio)};
    fit.captionHeight = toDevice(window.caption(0)->sizeHint().height(), ratio);
    return fit;
}

}  // namespace quovis
