// Dialogs as wide as their titles: the fitting that both programs install
// widens every dialog and message box that is narrower than the room the
// window manager needs for its title, keeps what is wider, and a message
// with a long path shows the whole path, wrapped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "desktop/DialogFit.h"
#include "tests/support/QtWaiting.h"

namespace quovis {
namespace {

// Shows the dialog modally, hands it to `look` from inside its loop and
// closes it.
void whileShown(QDialog& dialog, const std::function<void()>& look) {
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(testing::waitFor([&] { return dialog.isVisible(); }));
        look();
        dialog.done(QDialog::Accepted);
    });
    dialog.exec();
}

// A label shows all of its text: as wide as its longest unbreakable piece
// and as high as its text needs at its width.
void expectWhole(const QLabel& label) {
    EXPECT_GE(label.width(), label.minimumSizeHint().width());
    if (label.wordWrap()) {
        EXPECT_GE(label.height(), label.heightForWidth(label.width()));
    } else {
        EXPECT_GE(label.height(), label.sizeHint().height());
    }
}

class DialogFitTest : public ::testing::Test {
protected:
    void SetUp() override { fitDialogsToTheirTitles(*qApp); }
};

TEST_F(DialogFitTest, TheRoomForATitleGrowsWithItAndLeavesSpaceForTheButtons) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QString title = QStringLiteral("KEV Quovis ver. 1.0 - Enter swap frames");
    EXPECT_GE(titleBarWidth(title), metrics.horizontalAdvance(title) + 3 * metrics.height());
    EXPECT_GT(titleBarWidth(title + title), titleBarWidth(title));
}

TEST_F(DialogFitTest, DialogsAndMessageBoxesAreAtLeastAsWideAsTheirTitles) {
    struct Case {
        const char* what;
        std::function<QDialog*()> make;
    };
    const Case cases[] = {
        {"a message box with a short text",
         [] {
             return new QMessageBox(QMessageBox::Critical,
                                    QStringLiteral("KEV Quovis tool ver. 1.0 - player"),
                                    QStringLiteral("Help file not found!"));
         }},
        {"a dialog with a button",
         [] {
             auto* dialog = new QDialog;
             dialog->setWindowTitle(QStringLiteral("Give your mark! (SAMVIQ method)"));
             auto* layout = new QVBoxLayout(dialog);
             layout->addWidget(new QPushButton(QStringLiteral("OK"), dialog));
             return dialog;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QDialog> dialog(c.make());
        whileShown(*dialog, [&] {
            EXPECT_GE(dialog->width(), titleBarWidth(dialog->windowTitle()));
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->isVisible() && !label->text().isEmpty()) expectWhole(*label);
            }
            // Laid out again while it shows (a message box sizes itself
            // anew then), it stays as wide.
            QCoreApplication::postEvent(dialog.get(), new QEvent(QEvent::LayoutRequest));
            QCoreApplication::sendPostedEvents(dialog.get(), QEvent::LayoutRequest);
            EXPECT_GE(dialog->width(), titleBarWidth(dialog->windowTitle()));
        });
    }
}

TEST_F(DialogFitTest, AWideDialogKeepsItsWidth) {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("A"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* wide = new QLabel(QString(120, QLatin1Char('w')), &dialog);
    layout->addWidget(wide);
    whileShown(dialog, [&] {
        EXPECT_GE(dialog.width(), wide->sizeHint().width());
        expectWhole(*wide);
    });
}

// A path longer than a task can hold, as the refusal names it: one with
// many short folders breaks at its slashes; one file name of 250 letters
// has no place to break at all, and is broken anywhere.
TEST_F(DialogFitTest, AMessageWithAPathLongerThanTheTaskAllowsShowsItWhole) {
    std::string folders = "/srv/lab/sessions/2026";
    while (folders.size() < 330) folders += "/impairedsequence" + std::to_string(folders.size());
    const std::string longName = "/srv/lab/sessions/2026/" + std::string(250, 'c') + ".avi";
    for (const std::string& path : {folders + ".avi", longName}) {
        SCOPED_TRACE(path);
        const QString text = QStringLiteral(
                                 "File \"%1\" can't be used in a task: the path is longer than 319 "
                                 "bytes. File skipped.")
                                 .arg(QString::fromStdString(path));
        QMessageBox box(QMessageBox::Information,
                        QStringLiteral("KEV Quovis tool 1.0 - task manager"), text);
        whileShown(box, [&] {
            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            expectWhole(*label);
            // Every character is still there, only breaks of no width added.
            EXPECT_EQ(QString(label->text()).remove(QChar(0x200B)), text);
            EXPECT_LE(label->geometry().right(), box.width());
            EXPECT_LE(box.width(), box.screen()->availableGeometry().width());
        });
    }
}

}  // namespace
}  // namespace quovis
