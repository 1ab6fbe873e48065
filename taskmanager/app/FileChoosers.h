#pragma once
// The task manager's file dialogs behind one interface: the window asks, the
// Qt implementation answers with a dialog, tests answer with a script. Paths
// go both ways as the file system spells them (bytes, not necessarily
// UTF-8); every path comes back absolute, in the platform's native
// separators; an empty answer means the organiser cancelled.

#include <string>
#include <vector>

class QWidget;

namespace quovis {

class FileChooser {
public:
    virtual ~FileChooser() = default;

    // "Open Media File...": one or more existing .avi or .avs files, starting
    // in startFolder.
    virtual std::vector<std::string> chooseVideos(QWidget* owner,
                                                  const std::string& startFolder) = 0;
    // "Save Task...": starting in startFolder with proposedFile filled in;
    // asks before overwriting an existing file.
    virtual std::string chooseTaskToSave(QWidget* owner, const std::string& startFolder,
                                         const std::string& proposedFile) = 0;
    // "Open Task...": one existing file, starting in startFolder.
    virtual std::string chooseTaskToOpen(QWidget* owner, const std::string& startFolder) = 0;
};

class QtFileChooser : public FileChooser {
public:
    std::vector<std::string> chooseVideos(QWidget* owner, const std::string& startFolder) override;
    std::string chooseTaskToSave(QWidget* owner, const std::string& startFolder,
                                 const std::string& proposedFile) override;
    std::string chooseTaskToOpen(QWidget* owner, const std::string& startFolder) override;
};

}  // namespace quovis
