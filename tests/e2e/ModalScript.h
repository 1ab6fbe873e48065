#pragma once
// Answers the modal dialogs of both programs in the order a test expects
// them, from whichever event loop runs: a dialog's own loop, a message box
// over it, or the test's waiting. It polls the modal widget on every turn of
// the loop, so it waits for a dialog to come up and never for a time.
//
// Each dialog is answered once. A modal dialog that no expectation wants
// fails the test and is closed, so that a fault never leaves the test
// waiting on a dialog nobody answers.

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

    // The next dialog the test expects, and what the user does in it.
    void then(std::string what, Wanted wanted, Answer answer) {
        pending_.push_back({std::move(what), std::move(wanted), std::move(answer)});
    }
    bool done() const { return pending_.empty(); }
    // What the test expects next; empty when nothing.
    std::string next() const { return pending_.empty() ? std::string() : pending_.front().what; }

private:
    static constexpr const char* kAnswered = "modalScriptAnswered";

    struct Pending {
        std::string what;
        Wanted wanted;
        Answer answer;
    };

    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog already answered may stay up a while (the averaging
        // dialog counts with a message over it).
        if (!modal || !modal->isVisible() || modal->property(kAnswered).toBool()) return;
        modal->setProperty(kAnswered, true);
        if (pending_.empty() || !pending_.front().wanted(modal)) {
            ADD_FAILURE() << "unexpected dialog \"" << modal->objectName().toStdString()
                          << "\" titled \"" << modal->windowTitle().toStdString() << "\""
                          << describe(modal) << "; expected: " << next();
            close(modal);
            return;
        }
        Pending step = std::move(pending_.front());
        pending_.pop_front();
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
            // An answer that failed may have left its dialog up.
            if (guarded && guarded->isVisible() && failureCount() > failuresBefore) close(guarded);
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
