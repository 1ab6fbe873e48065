// A file manager's part in the drop test, in a process of its own so that the
// drop crosses the X server: a small window, titled so that the test finds
// it, whose press starts a drag of the paths given on the command line. The
// paths are bytes, not necessarily UTF-8, and go into the text/uri-list each
// percent-encoded as a file manager sends them. Exits 0 once a target has
// taken the drop and finished with it, 1 when the drag was cancelled.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QByteArray uriList) : uriList_(std::move(uriList)) {
        setWindowTitle(QStringLiteral("quovis drag source"));
        setGeometry(1600, 80, 240, 160);
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/uri-list"), uriList_);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        // The drag goes when the target says it has finished with the data
        // (it fetches it from this process after the drop), not before.
        connect(drag, &QObject::destroyed, this, [this] { QApplication::exit(dropped_ ? 0 : 1); });
        dropped_ = drag->exec(Qt::CopyAction) != Qt::IgnoreAction;
    }

private:
    QByteArray uriList_;
    bool dropped_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QByteArray uriList;
    for (int i = 1; i < argc; ++i)
        uriList += "file://" + QByteArray(argv[i]).toPercentEncoding("/") + "\r\n";
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    DragSource source(uriList);
    source.show();
    return QApplication::exec();
}
