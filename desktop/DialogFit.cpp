#include "desktop/DialogFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QObject>
#include <algorithm>

namespace quovis {

namespace {

// The frame, the icon, three buttons and their padding take about this many
// title-font heights beside the title (openbox's default theme about nine).
constexpr int kTitleBarExtraHeights = 10;

constexpr char kFitterName[] = "quovisDialogFitter";

// A break of no width: the text reads the same, and may wrap there.
constexpr QChar kBreak(0x200B);

// A message box wraps its text at words only, so a word wider than the box
// can ever be (a path with no break in it) ran past its edge. Such words are
// given a break of no width between their letters.
void breakOverlongWords(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || label->width() <= 0 || label->minimumSizeHint().width() <= label->width()) return;
    const QString text = box.text();
    if (box.textFormat() == Qt::RichText ||
        (box.textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return;
    const QFontMetrics metrics = label->fontMetrics();
    QString broken;
    broken.reserve(text.size() * 2);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace()) ++end;
        const QString word = text.mid(start, end - start);
        if (metrics.horizontalAdvance(word) > label->width()) {
            for (qsizetype i = 0; i < word.size(); ++i) {
                broken += word.at(i);
                // Never between the halves of a surrogate pair.
                if (i + 1 < word.size() && !word.at(i).isHighSurrogate()) broken += kBreak;
            }
        } else {
            broken += word;
        }
        while (end < text.size() && text.at(end).isSpace()) broken += text.at(end++);
        start = end;
    }
    // Sized afresh by the box itself, as it is showing.
    box.setText(broken);
}

// Watches the application's events for dialogs being shown.
class DialogFitter : public QObject {
public:
    explicit DialogFitter(QObject* parent) : QObject(parent) {
        setObjectName(QString::fromLatin1(kFitterName));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every event of the program passes here; only two kinds matter.
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::LayoutRequest) return false;
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            // A message box fixes its own size, narrow, while it handles
            // being shown and every later request to lay it out: it handles
            // those first here and is widened after.
            const bool shown = type == QEvent::Show && !event->spontaneous();
            if (!shown && !(type == QEvent::LayoutRequest && box->isVisible())) return false;
            static_cast<QObject*>(box)->event(event);
            if (shown) breakOverlongWords(*box);
            const int before = box->width();
            fitToTitle(*box);
            // Still centred where the box placed itself.
            box->move(box->x() - (box->width() - before) / 2, box->y());
            return true;
        }
        if (type != QEvent::Show || event->spontaneous()) return false;
        if (auto* dialog = qobject_cast<QDialog*>(watched)) fitToTitle(*dialog);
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
