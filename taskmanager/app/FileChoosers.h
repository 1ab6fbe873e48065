#pragma once
// The task manager's file dialogs behind one interface: the window asks, the
// Qt implementation answers with QFileDialog, tests answer with a script.
// Every path comes back absolute, in the platform's native separators; an
// empty answer means the organiser cancelled.

#include <QString>
#include <QStringList>

class QWidget;

namespace quovis {

class FileChooser {
public:
    virtual ~FileChooser() = default;

    // "Open Media File...": one or more existing .avi or .avs files, starting
    // in startFolder.
    virtual QStringList chooseVideos(QWidget* owner, const QString& startFolder) = 0;
    // "Save Task...": starting in startFolder with proposedFile filled in;
    // asks before overwriting an existing file.
    virtual QString chooseTaskToSave(QWidget* owner, const QString& startFolder,
                                     const QString& proposedFile) = 0;
    // "Open Task...": one existing file, starting in startFolder.
    virtual QString chooseTaskToOpen(QWidget* owner, const QString& startFolder) = 0;
};

class QtFileChooser : public FileChooser {
public:
    QStringList chooseVideos(QWidget* owner, const QString& startFolder) override;
    QString chooseTaskToSave(QWidget* owner, const QString& startFolder,
                             const QString& proposedFile) override;
    QString chooseTaskToOpen(QWidget* owner, const QString& startFolder) override;
};

}  // namespace quovis
