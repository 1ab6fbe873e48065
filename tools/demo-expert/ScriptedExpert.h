#pragma once
// One made-up expert playing one task through the real player: the player
// application with its windows on the current Qt platform, its real mark
// dialogs and its result saving, on a clock of virtual time. The expert
// types a name when asked, presses Play on the control panel whenever the
// player is ready, votes with the arrow keys (KEVCQE), switches with TAB
// (DSCQS type I), and answers every mark dialog through its trackbars and
// buttons from the impressions the videos left (Persona.h).
//
// The player's other questions are answered as an organiser running the
// demo would, or as the options say: a result file of the same name is
// overwritten (or the expert takes the name with " 2", " 3" ... added), an
// interrupted run is resumed (or started again); anything that goes wrong
// (a message other than "saved", a failed save) ends the run with that
// message as its failure. For the tests of resuming, the expert may kill
// its own process (SIGKILL) right after its k-th answered step.

#include <QObject>
#include <QTimer>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "player/control/PlayerClock.h"
#include "player/control/PlayerQuestions.h"
#include "player/methods/TestPlan.h"
#include "tools/demo-expert/Persona.h"

class QDialog;
class QWidget;

namespace quovis {
class PlayerApp;
}

namespace quovis::demo {

struct ExpertOptions {
    // Killed (SIGKILL) once this many steps were answered; 0 never.
    int killAfter = 0;
    ResumeChoice onJournal = ResumeChoice::Resume;
    // A names conflict is answered with a new name instead of overwriting.
    bool newNameOnConflict = false;
};

class ScriptedExpert : public QObject, public PlayerQuestions {
    Q_OBJECT

public:
    ScriptedExpert(Judge& judge, std::string taskPath, ExpertOptions options = {});

    // Plays the task to its end inside a running QApplication. Returns the
    // result file's path, or why the run failed.
    Result<std::string> run();

    // PlayerQuestions.
    bool confirm(int messageId, const std::string& text) override;
    void showMessage(int messageId, const std::string& text) override;
    std::optional<std::string> askExpertName(const std::string& current) override;
    NamesConflictChoice askNamesConflict() override;
    ResumeChoice askResume(const std::string& text, const std::string& resumeButton) override;
    SaveFailedChoice askSaveFailed(const std::string& text) override;
    std::optional<std::string> chooseFolder(const std::string& startFolder) override;
    std::optional<std::string> chooseTaskFile() override;

private:
    // What the expert does at one turn of the event loop.
    void act();
    // Counts a step answered since the last Play, and kills the process
    // when it was the one to die after.
    void countAnsweredStep();
    // What the expert does when a tick of the clock has shown a frame.
    void onTick(TimerId id);
    // Presses Play, and keeps the impressions of what this step shows.
    void play();
    void answer(QDialog& dialog);
    void answerScacj(QDialog& dialog);
    void answerDsis(QDialog& dialog);
    void answerDscqs(QDialog& dialog);
    void answerSamviq(QDialog& dialog);
    void answerAcr(QDialog& dialog);
    // Asks for one more viewing of this test, at most once per test.
    bool wantsAnotherLook(QDialog& dialog);
    void setTrackbar(QDialog& dialog, const char* name, int position);
    void click(QDialog& dialog, const QString& name);
    void fail(const std::string& why);
    // Which video (0 the first, 1 the second) the left window shows now.
    int videoOnLeft() const;

    Judge& judge_;
    std::string taskPath_;
    ExpertOptions options_;
    // Names conflicts answered with a new name so far.
    int newNames_ = 0;
    // How often this run has shown each step.
    std::map<int, int> viewings_;
    std::map<int, int> trainingViewings_;
    int viewing_ = 0;  // of the step played last
    // The test of the step last played and its answers before, until the
    // player is ready again; the steps answered so far.
    std::optional<int> playedTest_;
    TestResult answersBefore_;
    int answeredSteps_ = 0;
    PlayerApp* app_ = nullptr;
    QTimer turn_;

    bool startedUp_ = false;
    bool finished_ = false;
    std::string resultPath_;
    std::string failure_;
    int plays_ = 0;

    // The impressions of the step on screen or just watched: one per video
    // of a pair, or the single video's.
    double impression_[2] = {0, 0};
    // DSIS: the impression of the reference watched before the impaired video.
    double referenceImpression_ = 0;
    // KEVCQE and DSCQS type I: the last frame the expert reacted to.
    int lastFrame_ = -1;
    std::set<int> rewatchedTests_;
    // SAMVIQ: the sequences marked so far, and whether the reference was
    // looked at once more.
    std::set<int> samviqMarked_;
    bool samviqReferenceAgain_ = false;
};

}  // namespace quovis::demo
