#include "desktop/DialogFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QObject>
#include <algorithm>

namespace quovis {

namespace {

// The frame, the icon and three buttons of a title bar take about this many
// title-font heights beside the title.
constexpr int kTitleBarExtraHeights = 6;

constexpr char kFitterName[] = "quovisDialogFitter";

// Watches the application's events for dialogs being shown.
class DialogFitter : public QObject {
public:
    explicit DialogFitter(QObject* parent) : QObject(parent) {
        setObjectName(QString::fromLatin1(kFitterName));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || event->spontaneous()) return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog) return false;
        if (qobject_cast<QMessageBox*>(dialog)) {
            // A message box fixes its own size while it handles being shown,
            // so it handles it first here and is widened after.
            static_cast<QObject*>(dialog)->event(event);
            const int before = dialog->width();
            fitToTitle(*dialog);
            // Still centred where the box placed itself.
            dialog->move(dialog->x() - (dialog->width() - before) / 2, dialog->y());
            return true;
        }
        fitToTitle(*dialog);
        return false;
    }
};

}  // namespace

int titleBarWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + kTitleBarExtraHeights * metrics.height();
}

void fitToTitle(QWidget& window) {
    const int needed = titleBarWidth(window.windowTitle());
    // A window wide enough as it is keeps its own sizing.
    if (window.width() >= needed) return;
    QLayout* layout = window.layout();
    if (window.minimumWidth() == window.maximumWidth()) {
        const int height = layout && layout->hasHeightForWidth()
                               ? layout->totalHeightForWidth(needed)
                               : window.height();
        window.setFixedSize(needed, height);
        return;
    }
    const int contents = layout ? layout->totalMinimumSize().width() : 0;
    window.setMinimumWidth(std::max({needed, contents, window.minimumWidth()}));
}

void fitDialogsToTheirTitles(QCoreApplication& application) {
    if (application.findChild<QObject*>(QString::fromLatin1(kFitterName),
                                        Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new DialogFitter(&application));
}

}  // namespace quovis
