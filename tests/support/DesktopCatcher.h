#pragma once
// Stands in for the desktop in window tests: while one lives, every address
// a program hands to the desktop (a file, a web page, a mail) is recorded
// here instead of starting another program. And the pictures a help browser
// holds, as images.

#include <QImage>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <vector>

namespace quovis::testing {

class DesktopCatcher : public QObject {
    Q_OBJECT

public:
    DesktopCatcher();
    ~DesktopCatcher() override;

    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

// A picture of a document as its browser holds it: the file's bytes until it
// is drawn, a pixmap after.
QImage pictureOf(const QVariant& resource);

}  // namespace quovis::testing
