#pragma once
// The journal of the task being played (player/methods/Journal.h) and the
// rules for taking up an interrupted run: whether a journal found beside the
// result file may be resumed, the runner rebuilt from it, and the lines
// written after each answered step. Qt-free; the task player asks the
// questions.
//
// A step counts as answered when the answers of its test changed, or, for a
// method that takes its answers while the sequence plays, whenever it ends.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Result.h"
#include "player/methods/Journal.h"
#include "player/methods/MarkDialogs.h"
#include "player/methods/MethodRunner.h"

namespace quovis {

// What was found where the journal of a run goes.
struct JournalFound {
    enum class Kind {
        None,       // no journal: the run starts afresh
        Resumable,  // the same task and expert, with answers to take up
        Unusable,   // another or a changed task, or a file that cannot be read
    };
    Kind kind = Kind::None;
    std::string path;
    Journal journal;
    // Unusable: why, for the message.
    bool otherTask = false;
    std::string reason;
};

// A runner rebuilt from a journal, at the step the run goes on at (-1 when
// every answer was given and only the saving is left).
struct ResumedRun {
    std::unique_ptr<MethodRunner> runner;
    int step = 0;
    std::optional<std::vector<int>> screeningAnswers;
};

class RunJournal {
public:
    // A task was loaded: its path, its bytes' identity and the draws its
    // plan was made from. Ends the journal of the previous task (its file
    // stays).
    void taskLoaded(const std::string& taskPath, std::vector<int> draws);
    // No journal for the task any more (dropped, abandoned); its file stays.
    void close();
    // The journal of this task has been started (or resumed, or cannot be
    // written); it is looked for only before.
    bool begun() const { return begun_; }

    // Looks for the journal beside the runner's result file (the runner
    // holds the expert's name) and holds it. A journal without any answer
    // counts as none, and so does one another running player holds.
    JournalFound look(const MethodRunner& runner, const std::string& expertName);
    // Rebuilds the run a resumable journal holds, or says why it cannot.
    Result<ResumedRun> rebuild(const Journal& journal, MarkDialogs& dialogs) const;
    // Moves the journal found aside as "<journal>.old", replacing an older
    // one.
    void keepAsOld();

    // Starts the journal of a run from its first step (in the journal found
    // when it was not resumed, or a new one; none when another player has
    // made one meanwhile), or goes on with a resumed one, dropping a torn
    // last line. A journal that cannot be written leaves the run without one.
    void start(const MethodRunner& runner, const std::string& expertName,
               const std::optional<std::vector<int>>& screeningAnswers);
    void resume(const MethodRunner& runner, const Journal& journal);
    // The expert restarted the task: every answer is gone.
    void restart(const MethodRunner& runner);
    // A step has ended and the run goes on at `next`: writes its line when
    // the step was answered.
    void stepFinished(const MethodRunner& runner, int step, int next);
    // The results are safely written, or their discarding was confirmed.
    void remove();

    bool writing() const { return file_.isOpen(); }
    const std::string& path() const { return file_.path(); }

private:
    void writeAnew(const MethodRunner& runner, const std::string& text);

    std::string taskPath_;
    std::string fingerprint_;
    std::vector<int> draws_;
    bool begun_ = false;
    JournalHeader header_;
    JournalFile file_;
    // What the journal holds of every test and video so far.
    std::vector<TestResult> journaled_;
    std::vector<bool> decoderJournaled_;
};

}  // namespace quovis
