#pragma once
// Answers the modal dialogs of both programs in the order a test expects
// them, from whichever event loop runs: a dialog's own loop, a message box
// over it, or the test's waiting. It polls the modal widget on every turn of
// the loop, so it waits for a dialog to come up and never for a time.
//
// The modal widget up is answered by the next expectation when that wants
// it, even if it was answered before (a dialog that stays up after a
// message over it is answered again). A dialog answered before that nobody
// wants now is left alone: it stays up under a message, or for a moment
// before it closes. Any other modal widget fails the test and is closed, so
// that an unexpected message is caught and a fault never leaves the test
// waiting on a dialog nobody answers. An answer that fails closes its
// dialog; expectations still waiting when the script goes fail the test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace quovis::testing {

class ModalScript {
public:
    using Wanted = std::function<bool(QWidget*)>;
    using Answer = std::function<void(QWidget*)>;

    ModalScript() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    ~ModalScript() {
        for (const Pending& p : pending_) ADD_FAILURE() << "never came up: " << p.what;
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next dialog the test expects, and what the user does in it. An
    // answer may add expectations of its own; they come after those already
    // waiting.
    void then(std::string what, Wanted wanted, Answer answer) {
        pending_.push_back({std::move(what), std::move(wanted), std::move(answer)});
    }
    bool done() const { return pending_.empty(); }
    // What the test expects next; empty when nothing.
    std::string next() const { return pending_.empty() ? std::string() : pending_.front().what; }

private:
    static constexpr const char* kAnswered = "modalScriptAnswered";
    static constexpr const char* kAnswering = "modalScriptAnswering";

    struct Pending {
        std::string what;
        Wanted wanted;
        Answer answer;
    };

    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog whose answer runs (and may run a loop of its own) is the
        // answer's.
        if (!modal || !modal->isVisible() || modal->property(kAnswering).toBool()) return;
        if (!pending_.empty() && pending_.front().wanted(modal)) {
            answer(modal);
            return;
        }
        if (modal->property(kAnswered).toBool()) return;
        ADD_FAILURE() << "unexpected dialog \"" << modal->objectName().toStdString()
                      << "\" titled \"" << modal->windowTitle().toStdString() << "\""
                      << describe(modal) << "; expected: " << next();
        close(modal);
    }

    void answer(QWidget* modal) {
        Pending step = std::move(pending_.front());
        pending_.pop_front();
        modal->setProperty(kAnswered, true);
        modal->setProperty(kAnswering, true);
        // Answered from a timer of its own: an answer may open a modal loop
        // in which this one must go on polling, and Qt does not fire a timer
        // again while its slot runs.
        QPointer<QWidget> guarded(modal);
        QTimer::singleShot(0, &timer_, [guarded, step = std::move(step)] {
            if (!guarded) return;
            const int failuresBefore = failureCount();
            {
                SCOPED_TRACE(step.what);
                step.answer(guarded);
            }
            if (!guarded) return;
            guarded->setProperty(kAnswering, false);
            // An answer that failed may have left its dialog up.
            if (guarded->isVisible() && failureCount() > failuresBefore) close(guarded);
        });
    }

    static int failureCount() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return test ? test->result()->total_part_count() : 0;
    }

    static std::string describe(QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            return " saying \"" + box->text().toStdString() + "\"";
        return {};
    }

    static void close(QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->done(QDialog::Rejected);
        } else {
            modal->close();
        }
    }

    std::deque<Pending> pending_;
    QTimer timer_;
};

}  // namespace quovis::testing
