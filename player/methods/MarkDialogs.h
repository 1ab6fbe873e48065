#pragma once
// What a runner asks the expert after a step, as an interface: the Qt shell
// answers with modal dialogs, tests with a scripted fake. Each request says
// what the dialog shows when it opens; each answer says what the expert
// chose. Runners call these inside finishStep only.
//
// KEVCQE has no mark dialog: its answers are the votes given during playback
// (MethodRunner::recordVote), so finishStep asks nothing and there is no
// KEVCQE request here.

#include "common/Task.h"

namespace quovis {

class SamviqMarkModel;

enum class MarkAction {
    Ok,          // store the positions and go on
    WatchAgain,  // store nothing, play the same step (DSIS: its reference) again
};

// SCACJ: one horizontal trackbar 0..6, 3 = "The same",
// 6 = the left picture "Much better". "Your choice:" shows position - 3.
struct ScacjMarkRequest {
    int test = 0;
    int position = 3;
};
struct ScacjMarkAnswer {
    MarkAction action = MarkAction::Ok;
    int position = 3;  // 0..6
};

// DSIS: one vertical trackbar 1..5 (1 at the top), mark = 6 - position.
struct DsisMarkRequest {
    int test = 0;
    int position = 1;
};
struct DsisMarkAnswer {
    MarkAction action = MarkAction::Ok;
    int position = 1;  // 1..5
};

// DSCQS type I and type II share one dialog: a trackbar for sequence A and
// one for B, each vertical 1..5 (1 at the top), mark = 6 - position.
struct DscqsMarkRequest {
    TaskMethod method = TaskMethod::DscqsI;  // DscqsI or DscqsII
    int test = 0;
    int positionA = 1;
    int positionB = 1;
};
struct DscqsMarkAnswer {
    MarkAction action = MarkAction::Ok;
    int positionA = 1;  // 1..5
    int positionB = 1;  // 1..5
};

// ACR and ACR-HR: one grade on the task's rating scale (its numbers as the
// result file writes them, the higher the better), the dialog opening at
// `grade`. A video is shown once: the dialog has no "Watch again", and
// whatever the answer's action, its grade is stored.
struct AcrMarkRequest {
    int test = 0;
    RatingScale scale = RatingScale::Five;
    int grade = 3;
};
struct AcrMarkAnswer {
    MarkAction action = MarkAction::Ok;
    int grade = 3;
};

class MarkDialogs {
public:
    virtual ~MarkDialogs() = default;
    virtual ScacjMarkAnswer askScacj(const ScacjMarkRequest& request) = 0;
    virtual DsisMarkAnswer askDsis(const DsisMarkRequest& request) = 0;
    virtual DscqsMarkAnswer askDscqs(const DscqsMarkRequest& request) = 0;
    // SAMVIQ: the model holds the whole dialog state as it is at
    // opening; the dialog drives it (cells, trackbar, "Change mark") until
    // "Watch video" or "Finish task" closes it. The runner then reads the
    // model's outcome.
    virtual void askSamviq(SamviqMarkModel& model) = 0;
    // A shell with no dialogs for the rating methods (a check that asks no
    // mark) takes the grade the dialog would open at.
    virtual AcrMarkAnswer askAcr(const AcrMarkRequest& request) {
        return {MarkAction::Ok, request.grade};
    }
};

}  // namespace quovis
