#pragma once
// "Count results" from the editor window: the checks of the current task
// file, the averaging dialog, the count itself off the window's thread, its
// messages, and the offer to show the results.

#include <string>

class QWidget;

namespace quovis {

struct AveragingChoice;

// Counts the results of the task file last saved or opened. `choice` is the
// averaging dialog's memory for the run of the program.
void countResultsFromWindow(QWidget* window, const std::string& taskPath, AveragingChoice& choice);

}  // namespace quovis
