#pragma once
// A MarkDialogs fake for tests: answers from queues filled by the test and
// records every request it was given. An empty queue fails the test (the run
// asked more than the script expected) and answers "Watch again" so the run
// cannot finish by accident (ACR, which has no "Watch again", gets the
// opening grade).

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "player/methods/MarkDialogs.h"

namespace quovis::testing {

class ScriptedMarkDialogs : public MarkDialogs {
public:
    // Queue answers.
    void okScacj(int position) { scacj.push_back({MarkAction::Ok, position}); }
    void watchAgainScacj() { scacj.push_back({MarkAction::WatchAgain, 3}); }
    void okDsis(int position) { dsis.push_back({MarkAction::Ok, position}); }
    void watchAgainDsis() { dsis.push_back({MarkAction::WatchAgain, 1}); }
    void okDscqs(int positionA, int positionB) {
        dscqs.push_back({MarkAction::Ok, positionA, positionB});
    }
    void watchAgainDscqs() { dscqs.push_back({MarkAction::WatchAgain, 1, 1}); }
    void okAcr(int grade) { acr.push_back({MarkAction::Ok, grade}); }
    // A SAMVIQ answer is whatever the script does to the dialog model.
    void samviqScript(std::function<void(SamviqMarkModel&)> script) {
        samviq.push_back(std::move(script));
    }

    bool allAnswersUsed() const {
        return scacj.empty() && dsis.empty() && dscqs.empty() && samviq.empty() && acr.empty();
    }

    ScacjMarkAnswer askScacj(const ScacjMarkRequest& request) override {
        scacjRequests.push_back(request);
        return next(scacj, ScacjMarkAnswer{MarkAction::WatchAgain, 3}, "SCACJ");
    }
    DsisMarkAnswer askDsis(const DsisMarkRequest& request) override {
        dsisRequests.push_back(request);
        return next(dsis, DsisMarkAnswer{MarkAction::WatchAgain, 1}, "DSIS");
    }
    DscqsMarkAnswer askDscqs(const DscqsMarkRequest& request) override {
        dscqsRequests.push_back(request);
        return next(dscqs, DscqsMarkAnswer{MarkAction::WatchAgain, 1, 1}, "DSCQS");
    }
    AcrMarkAnswer askAcr(const AcrMarkRequest& request) override {
        acrRequests.push_back(request);
        return next(acr, AcrMarkAnswer{MarkAction::Ok, request.grade}, "ACR");
    }
    void askSamviq(SamviqMarkModel& model) override {
        ++samviqRequests;
        if (samviq.empty()) {
            ADD_FAILURE() << "SAMVIQ dialog opened but the script has no answer left";
            return;
        }
        auto script = std::move(samviq.front());
        samviq.pop_front();
        script(model);
    }

    std::deque<ScacjMarkAnswer> scacj;
    std::deque<DsisMarkAnswer> dsis;
    std::deque<DscqsMarkAnswer> dscqs;
    std::deque<std::function<void(SamviqMarkModel&)>> samviq;
    std::deque<AcrMarkAnswer> acr;

    std::vector<ScacjMarkRequest> scacjRequests;
    std::vector<DsisMarkRequest> dsisRequests;
    std::vector<DscqsMarkRequest> dscqsRequests;
    int samviqRequests = 0;
    std::vector<AcrMarkRequest> acrRequests;

private:
    template <class Answer>
    static Answer next(std::deque<Answer>& queue, Answer fallback, const char* method) {
        if (queue.empty()) {
            ADD_FAILURE() << method << " dialog opened but the script has no answer left";
            return fallback;
        }
        Answer a = queue.front();
        queue.pop_front();
        return a;
    }
};

}  // namespace quovis::testing
