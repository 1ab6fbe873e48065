#include "desktop/HelpWindow.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "desktop/HelpDocument.h"

namespace quovis {

namespace {

// Share of the screen the window opens with, and the widest line of text it
// is worth giving the document (in average characters).
constexpr int kScreenPercentWide = 75;
constexpr int kScreenPercentHigh = 80;
constexpr int kWidestLineInCharacters = 110;

// The help window of a program without an owner window.
QPointer<HelpWindow>& ownerlessWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

QUrl withoutFragment(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment);
}

}  // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QString::fromLatin1(kHelpBrowserName));
    setOpenExternalLinks(false);
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

// Relative names (the pictures) resolve against the document; anything that
// is not a local file stays unloaded.
QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    const QUrl resolved = source().resolved(name);
    if (!resolved.isLocalFile()) return {};
    return QTextBrowser::loadResource(type, resolved);
}

// Only links to a place in the document itself are followed; one that leads
// out of it (another file, a web page, a mail) does nothing.
void HelpBrowser::followLink(const QUrl& link) {
    const QUrl resolved = source().resolved(link);
    if (withoutFragment(resolved) != withoutFragment(source())) return;
    if (resolved.hasFragment()) {
        scrollToAnchor(resolved.fragment());
    } else {
        verticalScrollBar()->setValue(0);
    }
}

HelpWindow::HelpWindow(const QString& path, QWidget* owner)
    : QWidget(owner, Qt::Window), browser_(new HelpBrowser(this)) {
    setObjectName(QString::fromLatin1(kHelpWindowName));
    setAttribute(Qt::WA_DeleteOnClose, false);
    showDocument(path);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);

    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        const int width = std::min(room.width() * kScreenPercentWide / 100,
                                   fontMetrics().averageCharWidth() * kWidestLineInCharacters);
        const int height = room.height() * kScreenPercentHigh / 100;
        setGeometry(
            QRect(0, 0, width, height).translated(room.center() - QPoint(width / 2, height / 2)));
    }
}

// The browser leaves Escape to its window.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::showDocument(const QString& path) {
    browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QFileInfo(path).fileName() : title);
}

bool showHelpWindow(QWidget* owner) {
    const QString path = helpDocumentPath();
    if (path.isEmpty() || !QFileInfo(path).isReadable()) return false;
    HelpWindow* window = owner ? owner->findChild<HelpWindow*>(QString::fromLatin1(kHelpWindowName),
                                                               Qt::FindDirectChildrenOnly)
                               : ownerlessWindow().data();
    if (!window) {
        window = new HelpWindow(path, owner);
        if (!owner) ownerlessWindow() = window;
    } else if (window->browser().source() != QUrl::fromLocalFile(path)) {
        window->showDocument(path);
    }
    window->show();
    window->raise();
    window->activateWindow();
    window->browser().setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace quovis
