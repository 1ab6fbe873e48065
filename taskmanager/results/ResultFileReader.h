#pragma once
// Reading one expert's result file and checking it against the task.

#include <string>
#include <string_view>

#include "common/Task.h"
#include "taskmanager/results/ExpertResult.h"

namespace quovis {

// Reads the text of a result file into record (made with the task's
// videoCount) and checks it against task. A check that fails discards the
// record with its reason and ends the reading; a record that passes every
// check gets its film marks and weight. Lines may end in CR LF or LF and are
// read whole, whatever their length.
void readResultText(std::string_view text, const Task& task, ExpertResult& record);

// The same for a file on disk. A file that cannot be read, or is no regular
// file, is discarded as ResultsTooShort: nothing of what it must hold could
// be read.
void readResultFile(const std::string& path, const Task& task, ExpertResult& record);

// The film whose task path, followed by a comma or the end of text, starts
// text: the longest such path (so a path that holds commas is still found),
// the last video on a tie. -1 when there is none. matchedLength gets the
// path's length.
int findFilm(std::string_view text, const Task& task, std::size_t& matchedLength);

}  // namespace quovis
