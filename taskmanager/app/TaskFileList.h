#pragma once
// The list of the task's videos in the editor window: one full path per
// entry in the task's order, the reference drawn in the reference colour
// while the task uses a reference, the selected entry in a light highlight
// that leaves the reference colour readable. It tells selection changes the
// organiser made apart from those the window makes, and hands local files
// dropped on it to the window.

#include <QColor>
#include <QListWidget>
#include <string>
#include <vector>

namespace quovis {

class Task;

class TaskFileList : public QListWidget {
    Q_OBJECT

public:
    explicit TaskFileList(QWidget* parent = nullptr);

    static QColor referenceColour() { return {243, 108, 127}; }

    // Empties the list and adds every video of the task, then selects the
    // row that was selected, or the first one when none was or it is gone.
    void rebuild(const Task& task);
    // The selected row, -1 when none.
    int selectedRow() const;
    // The video path of a row as the task holds it (the text shown is only
    // its display form); empty for a row that does not exist.
    std::string pathAt(int row) const;
    // Selects a row without telling it as the organiser's change.
    void selectRow(int row);
    // Whether the row's text is drawn in the reference colour.
    bool drawnAsReference(int row) const;

signals:
    // The organiser changed the selection (clicks, keys).
    void userSelectionChanged();
    // Local files were dropped on the list, in the order of the drop.
    void filesDropped(const std::vector<std::string>& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int programmaticChanges_ = 0;  // > 0 while the window changes the list itself
};

// The local files among a drag's URLs, as the file system spells them;
// anything that is not a local file is left out.
std::vector<std::string> localFilesOf(const class QMimeData* data);

}  // namespace quovis
