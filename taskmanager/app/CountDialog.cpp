#include "taskmanager/app/CountDialog.h"

#include "taskmanager/results/AverageReport.h"

namespace quovis {

void countResultsFromWindow(QWidget*, const std::string&, AveragingChoice&) {}

}  // namespace quovis
