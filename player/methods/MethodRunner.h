#pragma once
// The abstract method runner: everything about a task that depends on its
// assessment method, behind the operations the player shell drives a run
// with. The slot numbers in the comments are the order of the operations.
//
// Steps: for most methods a step is a test index; DSIS has two steps per test
// (2t the reference, 2t + 1 the impaired video); SAMVIQ step 0 is the named
// reference and steps 1..videoCount the lettered sequences.
//
// Every concrete runner is constructed as
//     XRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
// from a task read with the player's rules; it checks what its method needs,
// builds its plan with the given generator and leaves errorCode at 0, or sets
// it to IdTaskUnreadable (134), after which the factory discards it.
// The dialogs must outlive the runner; the generator is used only while
// constructing. A runner and its plan are owned and used by the
// user-interface thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Task.h"
#include "player/methods/MarkDialogs.h"
#include "player/methods/Random.h"
#include "player/methods/ResultFile.h"
#include "player/methods/StringTable.h"
#include "player/methods/TestPlan.h"

#if defined(__GNUC__) || defined(__clang__)
#define QUOVIS_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define QUOVIS_PRINTF_FORMAT(fmt, first)
#endif

namespace quovis {

// The most tests a runner takes on. The editor never writes more than every
// pair of twenty videos and ten more; a task file asking for more is refused
// like a corrupt one instead of having its plan allocated.
constexpr int kMaxTestCount = 10000;

class MethodRunner {
public:
    MethodRunner(const MethodRunner&) = delete;
    MethodRunner& operator=(const MethodRunner&) = delete;

    // 0 after a successful construction, IdTaskUnreadable when the task does
    // not fit the method.
    int errorCode = 0;

    virtual ~MethodRunner();  // 0

    // 1. A vote against the video on `side` at `frame`. Base: nothing.
    virtual void recordVote(int step, int frame, int side);
    // 2. Path written for a single-video test line. Base: stepVideoPath(test).
    virtual std::optional<std::string> resultVideoName(int test) const;
    // 3. Path written for one video of a pair line. Base: pairVideoPath(test, side).
    virtual std::optional<std::string> resultPairVideoName(int test, int side) const;
    // 4. The one video to play at this step. Base: none.
    virtual std::optional<std::string> stepVideoPath(int step) const;
    // 5. The video to play on this side. Base: none; pair runners use PlanPairPath.
    virtual std::optional<std::string> pairVideoPath(int step, int side) const;
    // 6. Task video i; none outside 0..videoCount-1.
    virtual std::optional<std::string> videoPath(int video) const;
    // 7. How many videos play at once (1 or 2).
    virtual int sourceCount() const = 0;
    // 8. How many windows are visible when playback starts. Base: sourceCount().
    virtual int visibleAtStart() const;
    // 9. The two windows touch at the screen's centre (else each is centred
    // in its half). Base: true.
    virtual bool adjacentLayout() const;
    // 10. Both videos advance on one clock at the mean of their rates.
    virtual bool commonClock() const = 0;
    // 11. Restarting a sequence asks IdConfirmRestartSequence first. Base: false.
    virtual bool confirmRestartSequence() const;
    // 12.
    virtual std::string taskName() const;
    // 13. Shown as "Amount of sequences:".
    virtual int testCount() const;
    // 14. Test index of a step. Base: the step.
    virtual int testOfStep(int step) const;
    // 15. Writes the result file (see TestPlan::writeResultFile). On failure
    // every answer is kept, so the caller may retry or save elsewhere.
    virtual bool saveResults(const ResultFooter& footer, std::string* error = nullptr);
    // 16. Instruction panel text before a step is played.
    virtual std::string instructions(int step) const = 0;
    // 17. Caption above the video while it plays. Base: none.
    virtual std::optional<std::string> caption(int step, bool leftVisible, bool rightVisible) const;
    // 18. 2: one caption per window, 1: one caption. Base: 1.
    virtual int captionCount() const;
    // 19. Text beside "Test number:", formatted into buffer (size bytes with
    // the terminating NUL, truncated to fit). False, writing nothing, when the
    // buffer is missing or size is not positive.
    virtual bool progressText(char* buffer, int size, int step) const = 0;
    // 20. Text beside "Current video sequence:", same rules. Base: "%i", step + 1.
    virtual bool sequenceText(char* buffer, int size, int step) const;
    // 21. Path of the result file of the last writing attempt.
    virtual std::string resultFilePath() const;
    // 22. Playback of `step` has ended: asks the mark dialog where the method
    // has one; returns the next step, or -1 when the task is finished.
    virtual int finishStep(int step) = 0;
    // 23. Base: 0.
    virtual int firstStep() const;
    // 24. Appends the method's header lines, each ending in CR LF.
    virtual void writeHeader(std::string& out) const = 0;
    // 25. Decoder text of the video played at this step (single-video
    // methods). Base: ignore, true.
    virtual bool storeDecoderInfo(int step, const std::optional<std::string>& text);
    // 26. The same for one side of a pair. Base: ignore, true; pair runners
    // use StorePlanPairDecoderInfo.
    virtual bool storePairDecoderInfo(int step, int side, const std::optional<std::string>& text);
    // 27. Derives the results folder from the task file's path and the task
    // name. False (and no folder) when the task name is not a valid folder name.
    virtual bool setTaskPath(const std::string& taskPath);
    // 28. The base name of the result file. Stored as given; it is checked
    // with isValidExpertName before it reaches the file system.
    virtual bool setExpertName(const std::string& name);
    // 29. Discards the answers of the test of this step (marked flags stay).
    virtual void restartStep(int step);
    // 30. Discards all answers of the run (marked flags stay).
    virtual void restartAll();
    // 31. The arrow keys vote during playback. Base: false.
    virtual bool votingEnabled() const;
    // 32. TAB switches between the two videos. Base: false.
    virtual bool switchingEnabled() const;
    // 33. Base: true; runners answer their task's flag.
    virtual bool pauseAllowed() const;
    // 34. Enables "3 seconds back" and "Restart sequence". Base: true.
    virtual bool rewindAllowed() const;
    // 35. Base: false.
    virtual bool swapFramesEnabled() const;
    // 36. The two videos exchange places at this frame. Base: false.
    virtual bool isSwapFrame(int frame) const;

    // Read access for the shell's result handling and for tests.
    const TestPlan& plan() const { return plan_; }
    int videoCount() const { return videoCount_; }

protected:
    // Copies what every method reads: name, paths, video and test counts,
    // pause and rewind flags.
    MethodRunner(const Task& task, MarkDialogs& dialogs);

    // Builds the plan; sets errorCode to IdTaskUnreadable (and returns false)
    // when the task has fewer than minVideos videos, no test or more than
    // kMaxTestCount tests.
    bool buildPlan(PlanShape shape, TaskCoverage coverage, bool randomOrder, bool fixedFirst,
                   RandomSource& random, int minVideos);
    void refuse() { errorCode = IdTaskUnreadable; }

    // Path of the plan's video for (test, side); none when out of range.
    std::optional<std::string> planVideoPath(int test, int side) const;
    bool storePlanDecoderInfo(int test, int side, const std::optional<std::string>& text);

    // Copies text into buffer, truncated to size - 1 characters plus NUL.
    static bool copyText(char* buffer, int size, std::string_view text);
    // printf-style into a std::string.
    static std::string format(const char* format, ...) QUOVIS_PRINTF_FORMAT(1, 2);
    // The string table's text of id ("" when it has none).
    static std::string text(int id);
    // "caption, value" + CR LF.
    static void headerLine(std::string& out, std::string_view caption, int value);
    static void headerLine(std::string& out, std::string_view caption, std::string_view value);
    // A line + CR LF.
    static void line(std::string& out, std::string_view text);

    MarkDialogs& dialogs_;
    TestPlan plan_;
    std::string taskName_;
    std::vector<std::string> paths_;  // videoCount_ entries, task-file order
    int videoCount_ = 0;
    int testCount_ = 0;
    bool pauseAllowed_ = true;
    bool rewindAllowed_ = true;
};

// Reads a task file with the player's rules and builds the runner of its
// method; none when the file cannot be read, breaks a rule, or does not fit
// its method. failedRule (if given) says why.
std::unique_ptr<MethodRunner> createMethodRunner(const std::string& taskPath, MarkDialogs& dialogs,
                                                 RandomSource& random,
                                                 std::string* failedRule = nullptr);

// The same from a task already read with the player's rules.
std::unique_ptr<MethodRunner> createMethodRunnerFromTask(const Task& task, MarkDialogs& dialogs,
                                                         RandomSource& random);

}  // namespace quovis
