#pragma once
// The text of "average mark.csv": the method's description (with the rating
// scale for ACR and ACR-HR), the averaged marks in the chosen columns, every
// accepted expert's film marks, the commentaries of the KEV and ITU-R
// averaging, the KEVCQE click distribution, the ACR-HR DMOS, the rating
// methods' reliability figures and the general commentaries. Lines end in a
// bare line feed.

#include <cstdint>
#include <string>
#include <vector>

#include "common/Task.h"
#include "taskmanager/results/Averaging.h"
#include "taskmanager/results/ExpertResult.h"

namespace quovis {

// Which averaging columns and commentaries the report shows.
struct AveragingChoice {
    bool simpleAveraging = false;
    bool kevAveraging = false;
    bool ituAveraging = false;

    bool any() const { return simpleAveraging || kevAveraging || ituAveraging; }
};

constexpr const char* kAverageReportName = "average mark.csv";

// records in list order, discarded ones included; figures from
// computeAverages over the same list (and, for ACR-HR, its dmos from
// computeDmos); clicks summed over the accepted ones.
std::string composeAverageReport(const Task& task, const std::vector<ExpertResult>& records,
                                 const AveragingChoice& choice, const AverageFigures& figures,
                                 const ClickTotals& clicks);

}  // namespace quovis
