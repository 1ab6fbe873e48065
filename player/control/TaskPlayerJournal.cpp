// The task player's side of the journal: taking up an interrupted run before
// the first step of a task plays.

#include "player/control/TaskPlayer.h"
#include "player/methods/StringTable.h"
#include "player/methods/TableText.h"

namespace quovis {

// Returns without doing anything in any of these cases: a modal question is open, no task is
// loaded, the journal has already begun, or the expert is still unnamed. It also acts only in
// Ready at the runner's first step, and not while the training plays with no scored runner parked.
// Passing false means nothing is written when no journal exists, so the journal then starts at the
// first Play.
void TaskPlayer::offerResume() {
    if (busy() || !runner_ || journal_.begun() || expertName_.empty()) return;
    if (state_ != PlayerState::Ready || step_ != runner_->firstStep()) return;
    if (session_.inTraining() && !session_.parked()) return;
    takeUpJournal(false);
    updateControls();
    updatePanels();
}

bool TaskPlayer::takeUpJournal(bool startAnyway) {
    // The journal is the scored runner's, also while the training plays.
    MethodRunner& scored = session_.parked() ? *session_.parked() : *runner_;
    scored.setExpertName(expertName_);
    const JournalFound found = journal_.look(scored, expertName_);
    // Nothing was found and nothing may be written yet, so no journal is started.
    if (found.kind == JournalFound::Kind::None && !startAnyway) return false;
    std::string unusable;
    int unusableId = IdJournalUnusable;
    if (found.kind == JournalFound::Kind::Unusable) {
        // A journal of another task gets its own message id and text; both texts name the path the
        // journal is kept under as old.
        if (found.otherTask) unusableId = IdJournalOtherTask;
        unusable = found.otherTask ? tableFormat(IdJournalOtherTask,
                                                 oldJournalPath(found.path).c_str())
                                   : tableFormat(IdJournalUnusable, found.reason.c_str(),
                                                 oldJournalPath(found.path).c_str());
    } else if (found.kind == JournalFound::Kind::Resumable) {
        Result<ResumedRun> run = journal_.rebuild(found.journal, markDialogs_);
        if (!run) {
            unusable = tableFormat(IdJournalUnusable, run.error().c_str(),
                                   oldJournalPath(found.path).c_str());
        } else {
            const int tests = run->runner->testCount();
            // The test the run goes on at, counted from 1: a step in test index 2 of 5 gives 3 and
            // 5. Step -1 means every answer was given, so at equals tests.
            const int at = run->step == -1 ? tests : run->runner->testOfStep(run->step) + 1;
            ResumeChoice choice = ResumeChoice::StartAgain;
            {
                // Operations arriving from the question's nested event loop are ignored while the
                // guard lives.
                ModalGuard guard(*this);
                choice = questions_.askResume(tableText(IdResumeQuestion),
                                              tableFormat(IdResumeButton, at, tests));
            }
            if (choice == ResumeChoice::Resume) {
                // The training was seen before the interruption.
                if (session_.inTraining()) {
                    session_.skipTraining();
                    log_.setTraining(false);
                }
                // The rebuilt runner replaces the loaded one and takes the expert name and
                // screening answers of the interrupted run.
                runner_ = std::move(run->runner);
                runner_->setExpertName(expertName_);
                screeningAnswers_ = run->screeningAnswers;
                journal_.resume(*runner_, found.journal);
                if (run->step == -1) {
                    finishTask();
                } else {
                    step_ = run->step;
                    state_ = PlayerState::Ready;
                }
                return true;
            }
        }
    }
    // This is reached on StartAgain, on a failed rebuild and on an unusable journal. A found
    // journal not taken up is kept as old before a fresh one starts.
    if (found.kind != JournalFound::Kind::None) journal_.keepAsOld();
    if (!unusable.empty()) {
        ModalGuard guard(*this);
        questions_.showMessage(unusableId, unusable);
    }
    journal_.start(scored, expertName_, screeningAnswers_);
    return false;
}

}  // namespace quovis
