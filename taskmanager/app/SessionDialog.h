#pragma once
// The "Session" dialog: the session settings of the task being edited
// (training clips, grey surround and intervals, breaks, the session limit),
// changed only when the organiser presses OK.

#include <QDialog>
#include <string>

#include "common/SessionFile.h"

class QCheckBox;
class QDoubleSpinBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace quovis {

class FileChooser;

class SessionDialog : public QDialog {
    Q_OBJECT

public:
    // Training clips are added with chooser, starting in startFolder.
    SessionDialog(const SessionSettings& settings, FileChooser& chooser, std::string startFolder,
                  QWidget* parent = nullptr);

    // The settings as the controls hold them.
    SessionSettings settings() const;

    void addTraining();
    void removeTraining();
    // Moves the selected clip up (-1) or down (+1) in the list.
    void moveTraining(int by);

private:
    void updateEnabling();

    // The settings as they came in: a figure left alone comes back exactly,
    // not as its box rounds it.
    SessionSettings kept_;
    FileChooser& chooser_;
    std::string startFolder_;
    QListWidget* trainingList_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* upButton_ = nullptr;
    QPushButton* downButton_ = nullptr;
    QCheckBox* greyBox_ = nullptr;
    QSpinBox* greyPercent_ = nullptr;
    QDoubleSpinBox* greyInterval_ = nullptr;
    QCheckBox* breakBox_ = nullptr;
    QDoubleSpinBox* breakAfter_ = nullptr;
    QDoubleSpinBox* breakLength_ = nullptr;
    QDoubleSpinBox* breakMinimum_ = nullptr;
    QDoubleSpinBox* sessionLimit_ = nullptr;
};

}  // namespace quovis
