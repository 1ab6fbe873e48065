#pragma once
// The results of a count, shown after it: per chosen averaging a table of
// the films with their mean, 95 % confidence interval and the experts whose
// marks went into it; for ACR-HR the DMOS of the processed films and for the
// rating methods each expert's reliability; the charts of the marks (and
// the DMOS) with their intervals; for tasks whose experts vote during
// playback the votes over each film's length; per subject model that fits
// the method a table of its film scores with their intervals and its charts
// (the experts' biases and inconsistencies, the paired-comparison scales);
// and "Save chart", which writes the charts as pictures beside the report.

#include <QDialog>

#include "taskmanager/results/CountResults.h"

namespace quovis {

class ResultsView : public QDialog {
    Q_OBJECT

public:
    explicit ResultsView(const CountSummary& summary, QWidget* parent = nullptr);

private:
    void saveChart();

    CountSummary summary_;
};

}  // namespace quovis
