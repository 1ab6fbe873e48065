// How much the subject models add to counting a big rating task: writes a
// folder of DSIS result files (every expert grades every video against the
// reference, with a bias and an inconsistency of its own), then times the
// count alone (the three averages and the report, as --count does) against
// the count with every subject model fitted to the records it read and
// written beside the report, and prints the ratio; also --models on its own,
// which reads the folder again. The best of the rounds is taken. A task
// holds at most 20 videos, so the biggest task grades 19 against the
// reference; bench_subject_models times the fits alone on bigger panels.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "taskmanager/results/CountResults.h"
#include "taskmanager/results/TaskSubjectModels.h"

namespace {

std::string filmPath(int f) {
    return "D:\\assessment\\clips\\sequence_" + std::to_string(f) + ".avi";
}

template <typename Work>
double secondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One expert's file as the player writes it: the grade of every video but
// the reference, in a shuffled order.
std::string resultFile(int films, const std::vector<double>& quality, std::mt19937& random) {
    std::uniform_real_distribution<double> bias(-0.7, 0.7);
    std::uniform_real_distribution<double> spread(0.2, 1.2);
    std::normal_distribution<double> noise;
    const double b = bias(random);
    const double v = spread(random);
    std::string out =
        "task type, DSIS\r\naverage framerate, 1\r\npause allowed, 1\r\nrewind allowed, 1\r\n"
        "one to each, 1\r\nnumber of tests, " +
        std::to_string(films) + "\r\nnumber of videos, " + std::to_string(films + 1) +
        "\r\nreference video, " + filmPath(0) + "\r\nvideo, mark\r\n";
    std::vector<int> order(static_cast<std::size_t>(films));
    for (int f = 0; f < films; ++f) order[static_cast<std::size_t>(f)] = f + 1;
    std::shuffle(order.begin(), order.end(), random);
    for (const int f : order) {
        const double x = std::round(quality[static_cast<std::size_t>(f)] + b + v * noise(random));
        out +=
            filmPath(f) + "," + std::to_string(static_cast<int>(std::clamp(x, 1.0, 5.0))) + ",\r\n";
    }
    out += "\r\nScreen resolution, width, 1920, height, 1080,\r\n\r\nfile, decompressor info,\r\n";
    for (int f = 0; f <= films; ++f) out += filmPath(f) + ",XVID - XviD MPEG-4 codec,\r\n";
    out += "\r\ntime of assessment, 9:5 3/2/2026\r\ncolor blindess test,none";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int experts = argc > 1 ? std::atoi(argv[1]) : 1000;
    // A task holds at most kMaxTaskVideos videos, the reference among them.
    const int films = std::min(argc > 2 ? std::atoi(argv[2]) : quovis::kMaxTaskVideos - 1,
                               quovis::kMaxTaskVideos - 1);
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    if (experts < 1 || films < 1) {
        std::fprintf(stderr, "usage: bench_count_with_models [experts] [films] [rounds]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "quovis-count-models-bench";
    fs::remove_all(root);
    fs::create_directories(root / "bench");

    quovis::Task task;
    task.method = quovis::TaskMethod::Dsis;
    task.coverage = quovis::TaskCoverage::ReferenceToAll;
    task.setName("bench");
    task.filePath = (root / "bench.tsk").string();
    for (int f = 0; f <= films; ++f) task.assignVideo(f, filmPath(f), f == 0);
    task.setVideoCount(films + 1);
    task.setTestCount(films);

    std::mt19937 random(2026);
    std::uniform_real_distribution<double> quality(1.0, 5.0);
    std::vector<double> filmQuality(static_cast<std::size_t>(films + 1));
    for (double& q : filmQuality) q = quality(random);
    for (int e = 0; e < experts; ++e) {
        std::ofstream(root / "bench" / ("expert" + std::to_string(e) + ".csv"), std::ios::binary)
            << resultFile(films, filmQuality, random);
    }
    std::printf("DSIS, %d experts x %d videos graded\n", experts, films);

    // The count alone; the count with every model fitted to the records it
    // read and written beside its report; and --models on its own, which
    // reads the folder again.
    double countBest = 1e300;
    double withModelsBest = 1e300;
    double modelsAloneBest = 1e300;
    bool ok = true;
    const std::vector<quovis::SubjectModel> models = quovis::subjectModelsFitting(task.method);
    for (int round = 1; round <= rounds; ++round) {
        const double countSeconds = secondsOf([&] {
            ok = quovis::countResults(task, {1, 1, 1}).reportWritten && ok;
        });
        const double withModelsSeconds = secondsOf([&] {
            const quovis::CountOutcome counted = quovis::countResults(task, {1, 1, 1});
            ok = counted.summary &&
                 quovis::writeSubjectModels(
                     counted.summary->resultsFolder,
                     quovis::subjectModelLines(task.method, counted.summary->subjectModels, models))
                     .has_value() &&
                 ok;
        });
        const double modelsAloneSeconds =
            secondsOf([&] { ok = quovis::fitSubjectModels(task, {}).written && ok; });
        std::printf("round %d: count %.3f s, count + models %.3f s, --models alone %.3f s\n", round,
                    countSeconds, withModelsSeconds, modelsAloneSeconds);
        countBest = std::min(countBest, countSeconds);
        withModelsBest = std::min(withModelsBest, withModelsSeconds);
        modelsAloneBest = std::min(modelsAloneBest, modelsAloneSeconds);
    }
    std::printf("count alone:              %.3f s\n", countBest);
    std::printf("count + all models:       %.3f s\n", withModelsBest);
    std::printf("ratio to the count alone: %.2f (goal: at most 2)\n", withModelsBest / countBest);
    std::printf("--models alone (reading again): %.3f s\n", modelsAloneBest);
    fs::remove_all(root);
    return ok ? 0 : 1;
}
