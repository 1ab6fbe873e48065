// The task manager's window: the frame count of the properties panel, where
// a video's header says another count than its file holds.

#include <QLabel>

#include "desktop/QtText.h"
#include "taskmanager/app/FrameCounter.h"
#include "taskmanager/app/TaskManagerWindow.h"

namespace quovis {

namespace {

// "60 (header: 30)": what the file holds, and what its header claims.
QString framesText(const media::FrameCounts& counts) {
    return QStringLiteral("%1 (header: %2)").arg(counts.decodable).arg(counts.declared);
}

}  // namespace

void TaskManagerWindow::showFrameCount(const std::string& path) {
    propertiesPath_ = path;
    if (const std::optional<media::FrameCounts> counts = frameCounter_->known(path)) {
        if (counts->headerWrong()) framesValue_->setText(framesText(*counts));
        return;
    }
    frameCounter_->count(path);
}

void TaskManagerWindow::frameCountEnded(const QByteArray& path, bool counted) {
    // The panel may show another video by now, or nothing.
    if (!counted || propertiesPath_.empty() || path.toStdString() != propertiesPath_) return;
    if (framesValue_->text().isEmpty()) return;
    showFrameCount(propertiesPath_);
}

}  // namespace quovis
