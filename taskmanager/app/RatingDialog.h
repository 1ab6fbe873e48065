#pragma once
// The "Rating" dialog of an ACR or ACR-HR task: the rating scale, the
// reliability thresholds and, per video, its hidden reference (ACR-HR),
// whether it is shown twice and its known answer. The task is changed only
// when the organiser presses OK and the window applies settings().

#include <QDialog>
#include <vector>

#include "common/Task.h"
#include "taskmanager/editor/RatingSettings.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QTableWidget;

namespace quovis {

class RatingDialog : public QDialog {
    Q_OBJECT

public:
    // The table's columns; each row is a task video in the task's order.
    enum Column {
        VideoColumn,
        ReferenceColumn,  // hidden for plain ACR
        ShownTwiceColumn,
        KnownAnswerColumn,
        LowestColumn,
        HighestColumn,
        ColumnCount,
    };

    explicit RatingDialog(const Task& task, QWidget* parent = nullptr);

    // The settings as the controls hold them.
    RatingSettings settings() const;

private:
    struct Row {
        QComboBox* reference = nullptr;  // item data: the source's index, -1 for none
        QCheckBox* twice = nullptr;
        QCheckBox* known = nullptr;
        QSpinBox* lowest = nullptr;
        QSpinBox* highest = nullptr;
    };

    RatingScale chosenScale() const;
    // The known-answer boxes follow the scale: their bounds, and every range
    // moved inside them.
    void scaleChanged();
    // Each reference box offers the videos it may name with the choices as
    // they stand.
    void refreshReferenceChoices();
    void updateRow(const Row& row);

    Task task_;
    // The settings as they came in: a figure left alone comes back exactly,
    // not as its box rounds it; plain ACR keeps the references it does not show.
    RatingSettings kept_;
    QComboBox* scaleBox_ = nullptr;
    QDoubleSpinBox* repeatLimit_ = nullptr;
    QSpinBox* knownShare_ = nullptr;
    QTableWidget* table_ = nullptr;
    std::vector<Row> rows_;
    // Each video's hidden reference by its index, -1 for none: what the
    // reference boxes show.
    std::vector<int> sources_;
};

}  // namespace quovis
