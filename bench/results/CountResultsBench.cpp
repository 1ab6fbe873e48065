// How long counting a big task's results takes, and how much memory it needs
// at its peak. Writes a folder of result files of a KEVCQE task over every
// pair of its films, counts it with all three averaging methods and prints
// the figures.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>

#include "taskmanager/results/CountResults.h"

namespace {

// Heap bytes in use and their peak, counted by the replaced operator new.
std::atomic<std::size_t> gInUse{0};
// gPeak only rises inside countedAlloc; main lowers it to the bytes in use before each count, so
// each round's peak is measured from that round's own start.
std::atomic<std::size_t> gPeak{0};

// Padding the header to max_align_t keeps the pointer handed out just past it aligned for any
// type, as the global operator new must.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
};

// Allocates the request plus a header that records its size, so countedFree can subtract exactly
// what was added without being told the size.
void* countedAlloc(std::size_t size) {
    void* raw = std::malloc(sizeof(BlockHeader) + size);
    if (!raw) throw std::bad_alloc();
    static_cast<BlockHeader*>(raw)->size = size;
    // fetch_add returns the total before the addition, so adding size gives the new total: with
    // 100 bytes in use and a 40-byte block, now is 140.
    const std::size_t now = gInUse.fetch_add(size) + size;
    std::size_t peak = gPeak.load();
    // Raises the peak to now unless another thread has already set it higher; a failed
    // compare_exchange_weak reloads peak, so the loop ends once peak is at least now.
    while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
    }
    return static_cast<BlockHeader*>(raw) + 1;
}

void countedFree(void* p) {
    // Deleting a null pointer must do nothing, so no header is read for it.
    if (!p) return;
    // Steps back over the header countedAlloc placed before the block, recovering the recorded
    // size and the pointer malloc returned.
    BlockHeader* header = static_cast<BlockHeader*>(p) - 1;
    gInUse.fetch_sub(header->size);
    std::free(header);
}

// Gives every film 1500 frames without reading any file, matching the click frame numbers 0 to
// 1499 that resultFile writes.
class FrameCounts : public quovis::VideoPropertiesReader {
public:
    bool read(const std::string&, quovis::VideoProperties& out) override {
        out.frameCount = 1500;
        return true;
    }
};

std::string filmPath(int f) {
    return "D:\\assessment\\clips\\sequence_" + std::to_string(f) + ".avi";
}

// One expert's file as the player writes it: every pair once, `votes` votes
// per test spread over both films.
std::string resultFile(const quovis::Task& task, int votes, std::mt19937& random) {
    const int films = task.videoCount();
    std::string out =
        "task type, KEVCQE\r\naverage framerate, 1\r\npause allowed, 1\r\n"
        "rewind allowed, 1\r\none to each, 0\r\nnumber of tests, " +
        std::to_string(task.testCount()) + "\r\nnumber of videos, " + std::to_string(films) +
        "\r\nvideo 1, video 2, clicked on video 1, clicked on video 2\r\n";
    std::uniform_int_distribution<int> frame(0, 1499);
    for (int i = 0; i < films; ++i) {
        // j starts past i, so each unordered pair is written once: 20 films give 190 rows, the
        // test count main sets.
        for (int j = i + 1; j < films; ++j) {
            // Left is drawn from 0 to votes and right takes the rest, so every row totals votes:
            // with 100 votes, a left of 37 leaves 63.
            const int left = std::uniform_int_distribution<int>(0, votes)(random);
            const int right = votes - left;
            out += filmPath(i) + "," + filmPath(j) + "," + std::to_string(left) + "," +
                   std::to_string(right) + ",left frames clicked,";
            for (int k = 0; k < left; ++k) out += std::to_string(frame(random)) + ",";
            out += "right frames clicked,";
            for (int k = 0; k < right; ++k) out += std::to_string(frame(random)) + ",";
            out += "\r\n";
        }
    }
    out += "\r\nScreen resolution, width, 1920, height, 1080,\r\n\r\nfile, decompressor info,\r\n";
    for (int f = 0; f < films; ++f) out += filmPath(f) + ",XVID - XviD MPEG-4 codec,\r\n";
    out += "\r\ntime of assessment, 9:5 3/2/2026\r\ncolor blindess test,none";
    return out;
}

}  // namespace

// Replacing the global operators sends every heap allocation in the program, the counting
// library's included, through the counter.
void* operator new(std::size_t size) {
    return countedAlloc(size);
}
void* operator new[](std::size_t size) {
    return countedAlloc(size);
}
void operator delete(void* p) noexcept {
    countedFree(p);
}
void operator delete[](void* p) noexcept {
    countedFree(p);
}
// The sized forms ignore the size passed in and use the one recorded in the header.
void operator delete(void* p, std::size_t) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    countedFree(p);
}

int main(int argc, char** argv) {
    const int experts = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int films = argc > 2 ? std::atoi(argv[2]) : 20;
    const int votes = argc > 3 ? std::atoi(argv[3]) : 100;
    // Counting the same folder again measures reading from a warm cache.
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    namespace fs = std::filesystem;

    const fs::path root = fs::temp_directory_path() / "quovis-count-bench";
    // Clears the folder first, so the count reads only the files this run writes.
    fs::remove_all(root);
    fs::create_directories(root / "bench");

    FrameCounts frameCounts;
    quovis::Task task(&frameCounts);
    task.method = quovis::TaskMethod::Kevcqe;
    task.coverage = quovis::TaskCoverage::AllPairs;
    task.setName("bench");
    task.filePath = (root / "bench.tsk").string();
    for (int f = 0; f < films; ++f) task.assignVideo(f, filmPath(f), false);
    task.setVideoCount(films);
    // One test per pair of films, the same number of rows resultFile writes per expert.
    task.setTestCount(films * (films - 1) / 2);

    // A fixed seed writes the same files on every run, so timings compare across runs.
    std::mt19937 random(2026);
    std::size_t biggest = 0;
    std::uintmax_t totalBytes = 0;
    for (int e = 0; e < experts; ++e) {
        const std::string text = resultFile(task, votes, random);
        biggest = std::max(biggest, text.size());
        totalBytes += text.size();
        std::ofstream(root / "bench" / ("expert" + std::to_string(e) + ".csv"), std::ios::binary)
            << text;
    }

    std::printf("%d experts, %d films, %d tests of %d votes each\n", experts, films,
                task.testCount(), votes);
    std::printf("result files: %.1f MB in all, the biggest %.1f kB\n", totalBytes / 1e6,
                biggest / 1e3);
    bool written = true;
    for (int round = 1; round <= rounds; ++round) {
        const std::size_t heapBefore = gInUse.load();
        gPeak.store(heapBefore);
        const std::clock_t cpuStart = std::clock();
        const auto start = std::chrono::steady_clock::now();
        // The three ones select all three averaging methods.
        const quovis::CountOutcome outcome = quovis::countResults(task, {1, 1, 1});
        const auto stop = std::chrono::steady_clock::now();
        // std::clock counts processor time, which can exceed the wall-clock time when the count
        // uses several threads.
        const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double seconds = std::chrono::duration<double>(stop - start).count();
        written = written && outcome.reportWritten;

        std::printf("count %d: %s\n", round,
                    outcome.reportWritten ? "report written" : outcome.message.c_str());
        // MB/s is the total result bytes over the wall time: 50 MB counted in 0.5 s gives 100
        // MB/s.
        std::printf("  time: %.3f s wall clock (%.1f MB/s), %.3f s processor\n", seconds,
                    totalBytes / 1e6 / seconds, cpuSeconds);
        std::printf("  peak heap during the count: %.2f MB above the %.2f MB in use before it\n",
                    (gPeak.load() - heapBefore) / 1e6, heapBefore / 1e6);
    }
    fs::remove_all(root);
    // Exits with 1 when any round failed to write its report.
    return written ? 0 : 1;
}
