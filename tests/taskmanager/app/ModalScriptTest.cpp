// The modal-dialog answerer the window tests rely on: it must fail a test on
// a modal nobody expects (and close it), and must not on a dialog it
// answered that stays up under a message and is answered again after it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ModalScript.h"
#include "tests/support/QtWaiting.h"

namespace quovis {
namespace {

using testing::ModalScript;
using testing::waitFor;

// The failures reported while `run` ran, kept from the test's own result.
std::vector<std::string> failuresWhile(const std::function<void()>& run) {
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        run();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < failures.size(); ++i)
        messages.emplace_back(failures.GetTestPartResult(i).message());
    return messages;
}

std::string joined(const std::vector<std::string>& failures) {
    std::string text;
    for (const std::string& f : failures) text += f + "\n";
    return text;
}

// Shown modal without a loop of its own, so that a script that fails to
// close it leaves the test's waiting, not the test, stuck.
void showModal(QDialog& dialog) {
    dialog.setModal(true);
    dialog.show();
}

ModalScript::Wanted named(const char* objectName) {
    return [objectName](QWidget* w) { return w->objectName() == QLatin1String(objectName); };
}

TEST(ModalScript, AModalNobodyWantsFailsTheTestAndIsClosed) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Failed!"),
                    QStringLiteral("No valid results found!"), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("editorMessage"));
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("stranger"));
    dialog.setWindowTitle(QStringLiteral("Stranger"));
    const struct {
        QDialog* modal;
        std::string reported;
    } cases[] = {
        {&box,
         "unexpected dialog \"editorMessage\" titled \"Failed!\" saying \"No valid results "
         "found!\"; expected: averaging"},
        {&dialog, "unexpected dialog \"stranger\" titled \"Stranger\"; expected: averaging"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modal->objectName().toStdString());
        const std::vector<std::string> failures = failuresWhile([&] {
            ModalScript script;
            script.then("averaging", named("averagingDialog"), [](QWidget*) {});
            showModal(*c.modal);
            EXPECT_TRUE(waitFor([&] { return !c.modal->isVisible(); }));
        });
        ASSERT_EQ(failures.size(), 2u) << joined(failures);
        EXPECT_NE(failures[0].find(c.reported), std::string::npos) << failures[0];
        EXPECT_NE(failures[1].find("never came up: averaging"), std::string::npos) << failures[1];
        EXPECT_FALSE(c.modal->isVisible());
        EXPECT_EQ(c.modal->result(), QDialog::Rejected);
    }
}

// The message is shown the moment the script, with the dialog answered and
// still up, asks whether the message's expectation wants that dialog.
TEST(ModalScript, ADialogAnsweredBeforeStaysUpUntilTheNextExpectationWantsIt) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("averagingDialog"));
    QMessageBox box(QMessageBox::Information, QStringLiteral("Succeeded!"),
                    QStringLiteral("Counted"), QMessageBox::Ok, &dialog);
    std::vector<std::string> answered;
    bool messageShown = false;
    const std::vector<std::string> failures = failuresWhile([&] {
        ModalScript script;
        script.then("averaging", named("averagingDialog"),
                    [&](QWidget*) { answered.push_back("averaging"); });
        script.then(
            "counted",
            [&](QWidget* w) {
                if (w == &dialog && !messageShown) {
                    messageShown = true;
                    QTimer::singleShot(0, &box, [&box] { showModal(box); });
                }
                return w == &box;
            },
            [&](QWidget*) {
                answered.push_back("counted");
                box.button(QMessageBox::Ok)->click();
            });
        script.then("averaging again", named("averagingDialog"), [&](QWidget*) {
            answered.push_back("averaging again");
            dialog.accept();
        });
        showModal(dialog);
        EXPECT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
    });
    EXPECT_TRUE(failures.empty()) << joined(failures);
    EXPECT_EQ(answered, (std::vector<std::string>{"averaging", "counted", "averaging again"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace quovis
