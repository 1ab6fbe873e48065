#pragma once
// The help document shown in a window of the program itself, so that F1
// never starts another program (with no web browser installed the desktop's
// fallback was a terminal over the player). One window per owner, made on the
// first F1 and raised by the next ones; it lives on the user-interface thread
// and dies with its owner.

#include <QTextBrowser>
#include <QUrl>
#include <QVariant>
#include <QWidget>

namespace quovis {

// The objectName of the help window, for tests that look for it.
inline constexpr char kHelpWindowName[] = "helpWindow";
// The objectName of the browser inside it.
inline constexpr char kHelpBrowserName[] = "helpBrowser";

// A browser that stays inside the help document: it loads local files only
// (the document and the pictures beside it) and follows no link itself.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void followLink(const QUrl& link);
};

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The window for the document at `path` (a local file that exists).
    HelpWindow(const QString& path, QWidget* owner);
    HelpBrowser& browser() { return *browser_; }
    // Shows the document at `path`, its title as the window's.
    void showDocument(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HelpBrowser* browser_ = nullptr;
};

// F1: shows the help document in the owner's help window (a window of its
// own when owner is null), and gives it the keyboard; false when there is no
// document to show.
bool showHelpWindow(QWidget* owner);

}  // namespace quovis
