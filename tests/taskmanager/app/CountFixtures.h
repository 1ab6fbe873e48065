#pragma once
// A task file with its results folder in a scratch folder, for the tests of
// counting from the window and of the results view.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TaskFile.h"
#include "tests/support/ScratchFolder.h"
#include "tests/taskmanager/results/ResultsFixtures.h"

namespace quovis::testing {

class Study {
public:
    Study(const TaskShape& shape, std::string_view tag) : scratch_(tag), shape_(shape) {
        shape_.filePath = (scratch_.path() / (shape_.name + ".tsk")).string();
        folder_ = scratch_.path() / shape_.name;
        Task task;
        buildTask(task, shape_);
        const Result<void> written = TaskFile::write(shape_.filePath, task);
        EXPECT_TRUE(written) << written.error();
    }

    const std::string& taskPath() const { return shape_.filePath; }
    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& scratch() const { return scratch_.path(); }
    std::filesystem::path reportPath() const { return folder_ / "average mark.csv"; }
    std::string report() const { return readFile(reportPath()); }

    // An expert's result file as the player writes it; taskType replaces the
    // method's name on the first line when given.
    void put(const std::string& expert, const std::vector<std::string>& tests,
             const std::string& taskType = {}) const {
        ResultText f;
        f.header = headerFor(shape_);
        if (!taskType.empty()) f.header[0] = "task type, " + taskType;
        f.tests = tests;
        f.decoders = decodersFor(shape_, "(null)");
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / (expert + ".csv"), std::ios::binary) << f.text();
    }

    // The fields of the report's averaged-marks line of a film, blanks trimmed.
    std::vector<std::string> reportFields(const std::string& film) const {
        const std::string text = report();
        const std::string start = "\n" + film + ",";
        const std::size_t at = text.find(start);
        if (at == std::string::npos) return {};
        const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos;
             from = comma + 1) {
            std::string field = line.substr(from, comma - from);
            field.erase(0, field.find_first_not_of(' '));
            fields.push_back(field);
        }
        return fields;
    }

private:
    ScratchFolder scratch_;
    TaskShape shape_;
    std::filesystem::path folder_;
};

// Three SAMVIQ films (the videos need not exist).
inline TaskShape samviqShape() {
    TaskShape shape;
    shape.method = TaskMethod::Samviq;
    shape.films = {"/v/ref.avi", "/v/low.avi", "/v/high.avi"};
    shape.name = "demo";
    return shape;
}

// Ten experts over samviqShape whom the screening treats differently: all
// give the reference 50, expert 9 gives low.avi the outlying mark of kHigh
// and high.avi that of kLow, so expert 9 is rejected and the ITU-R means
// differ from the simple ones in those two films.
inline void putScreenedExperts(const Study& study) {
    for (std::size_t e = 0; e < 10; ++e) {
        const auto mark = [](double m) { return std::to_string(static_cast<int>(m * 10)); };
        study.put("e" + std::to_string(e), {"/v/ref.avi,50,", "/v/low.avi," + mark(kHigh[e]) + ",",
                                            "/v/high.avi," + mark(kLow[e]) + ","});
    }
}

}  // namespace quovis::testing
