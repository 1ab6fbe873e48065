// The mark dialogs as the runners ask for them: each opens at the request's
// positions, is driven by its controls' names as an expert would, and
// answers with what was chosen; the SAMVIQ dialog shows and changes exactly
// what its model says.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "player/app/MarkDialogsQt.h"
#include "player/app/ObjectNames.h"
#include "player/methods/SamviqMarkModel.h"
#include "tests/player/app/AppTestSupport.h"

namespace quovis {
namespace {

namespace on = objectNames;
using testing::waitFor;

// Runs `expert` on the modal mark dialog as soon as it is up; a failed check
// closes it, so the test does not wait on it.
void whenModal(std::function<void(QWidget*)> expert) {
    // The second callable presses whichever closing button the dialog carries. The tests below
    // leave the ACR, SCACJ, DSIS and DSCQS dialogs through OK and the SAMVIQ dialog through Watch
    // video, so either click ends any of these kinds.
    testing::whenModal(std::move(expert), [](QWidget* dialog) {
        if (auto* ok = dialog->findChild<QPushButton*>(on::markOkButton)) ok->click();
        if (auto* watch = dialog->findChild<QPushButton*>(on::watchVideoButton)) watch->click();
    });
}

// Looks up a child by object name and records a non-fatal failure naming it when it is absent. It
// still returns the null pointer, so each caller chooses whether to stop with ASSERT or carry on.
template <class Widget>
Widget* child(QWidget* dialog, const QString& name) {
    auto* widget = dialog->findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

// An absent label yields an empty string, so the comparison that follows fails on its own (the
// lookup has already reported the name) instead of dereferencing null.
QString text(QWidget* dialog, const QString& name) {
    auto* label = child<QLabel>(dialog, name);
    return label ? label->text() : QString();
}

// The ASSERTs here return only from this helper, not from the test body. The enabled check matters
// because a mouse click on a disabled button is silently ignored, which would otherwise let a case
// pass without pressing anything.
void click(QWidget* dialog, const QString& name) {
    auto* button = child<QPushButton>(dialog, name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Sets the value directly rather than dragging. QSlider clamps the value to its range, which the
// "past the end" cases rely on: 9 on a 0..6 trackbar lands on 6.
void moveTrackbar(QWidget* dialog, const char* name, int position) {
    auto* trackbar = child<QSlider>(dialog, name);
    ASSERT_NE(trackbar, nullptr);
    trackbar->setValue(position);
}

// Appends the decimal index to the base name, so base "x" with index 6 gives "x6". Numbered
// controls such as scale labels and SAMVIQ cells are found this way.
QString indexed(const char* name, int index) {
    return QString::fromLatin1(name) + QString::number(index);
}

// What every mark dialog shares: no close box, Escape does nothing, and it
// opens at the top edge of the screen centred on the main window.
void expectFrameAndPlace(QWidget* dialog, QWidget* owner) {
    // The close-box hint must be cleared from the window flags. The Escape key is then sent and
    // must leave the dialog open.
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible()) << "Escape does nothing";
    // Compares against the full screen geometry, not the available geometry, so the frame's top
    // touches the screen edge itself.
    EXPECT_EQ(dialog->frameGeometry().top(), owner->screen()->geometry().top());
    // Only the x of the owner's top-middle point in global coordinates is used. With the fixture's
    // window at x 120 and 500 wide, this is about 120 + 250 = 370; the ±1 tolerance absorbs the
    // integer halving on either side.
    const int ownerCentre = owner->mapToGlobal(QPoint(owner->width() / 2, 0)).x();
    EXPECT_NEAR(dialog->frameGeometry().center().x(), ownerCentre, 1);
}

// The main window, counting how often it is painted.
class PaintedWindow : public QWidget {
public:
    // Raised once per paint event, read by the test that moves a dialog to see whether the owner
    // was repainted.
    int paints = 0;

protected:
    // Draws nothing; the event only counts.
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Each test gets a fresh shown owner window and a dialog factory bound to it.
class MarkDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed, known geometry so placement checks have a definite owner centre.
        owner.setGeometry(120, 200, 500, 300);
        owner.show();
    }
    // Declared before the dialog factory, so the owner exists when the factory is built from its
    // address and outlives it at destruction.
    PaintedWindow owner;
    QtMarkDialogs dialogs{&owner};
};

// One expert's moves and the button pressed, with what the dialog then shows
// and answers.
struct TrackbarCase {
    // Names the case for SCOPED_TRACE output.
    const char* what;
    std::vector<int> moves;  // one position per trackbar, -1 leaves it alone
    // Object name of the button clicked to end the dialog.
    const char* button;
    // The action the ask call must return for that button.
    MarkAction action;
    // Expected returned position, one per trackbar, in trackbar order.
    std::vector<int> answer;
    // Expected text of each trackbar's choice label after the moves, checked before the button is
    // pressed.
    std::vector<QString> choiceTexts;
};

// SCACJ positions run 0..6 and the choice text is position − 3: untouched 3 shows "0", 2 shows
// "-1", and 9 clamps to 6 showing "3".
TEST_F(MarkDialogsTest, ScacjOpensAtTheSameAndAnswersThePositionChosen) {
    const std::vector<TrackbarCase> cases = {
        {"untouched", {-1}, on::markOkButton, MarkAction::Ok, {3}, {"0"}},
        {"much better", {6}, on::markOkButton, MarkAction::Ok, {6}, {"3"}},
        {"slightly worse", {2}, on::markOkButton, MarkAction::Ok, {2}, {"-1"}},
        {"past the end", {9}, on::markOkButton, MarkAction::Ok, {6}, {"3"}},
        {"watch again", {0}, on::watchAgainButton, MarkAction::WatchAgain, {0}, {"-3"}},
    };
    for (const TrackbarCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The expert is registered before the ask call because that call blocks inside the modal
        // loop; the expert runs while it is open, and the by-reference captures stay valid for
        // that whole iteration.
        whenModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), on::scacjMarkDialog);
            EXPECT_EQ(dialog->windowTitle(), "Give your mark! (SCACJ method)");
            expectFrameAndPlace(dialog, &owner);
            auto* trackbar = child<QSlider>(dialog, on::markTrackbar);
            ASSERT_NE(trackbar, nullptr);
            EXPECT_EQ(trackbar->orientation(), Qt::Horizontal);
            EXPECT_EQ(trackbar->minimum(), 0);
            EXPECT_EQ(trackbar->maximum(), 6);
            EXPECT_EQ(trackbar->value(), 3);
            EXPECT_EQ(text(dialog, on::choiceText), "0");
            EXPECT_EQ(text(dialog, on::yourChoiceLabel), "Your choice:");
            EXPECT_EQ(text(dialog, indexed(on::scaleLabel, 0)), "Much worse");
            EXPECT_EQ(text(dialog, indexed(on::scaleLabel, 6)), "Much better");
            EXPECT_EQ(text(dialog, indexed(on::scaleNumber, 0)), "-3");
            // A move of −1 leaves the trackbar at its opening position.
            if (c.moves[0] >= 0) moveTrackbar(dialog, on::markTrackbar, c.moves[0]);
            EXPECT_EQ(text(dialog, on::choiceText), c.choiceTexts[0]);
            click(dialog, c.button);
        });
        // Returns only after the expert has clicked a button, so the answer reflects that case's
        // moves.
        const ScacjMarkAnswer answer = dialogs.askScacj(ScacjMarkRequest{2, 3});
        EXPECT_EQ(answer.action, c.action);
        EXPECT_EQ(answer.position, c.answer[0]);
    }
}

// The left circle goes green as the position rises and the right one mirrors it: 3 is yellow on
// both, and at 1 the left is (255,85,0) while the right shows (85,255,0), the colour the left has
// at 5.
TEST_F(MarkDialogsTest, ScacjCirclesAreRedToGreenAsTheTrackbarMoves) {
    struct Circles {
        int position;
        QColor left;
        QColor right;
    };
    const std::vector<Circles> cases = {
        {6, QColor(0, 255, 0), QColor(255, 0, 0)},
        {3, QColor(255, 255, 0), QColor(255, 255, 0)},
        {1, QColor(255, 85, 0), QColor(85, 255, 0)},
    };
    whenModal([&](QWidget* dialog) {
        for (const Circles& c : cases) {
            SCOPED_TRACE(c.position);
            moveTrackbar(dialog, on::markTrackbar, c.position);
            // Renders the dialog into an image so the circles' pixels can be read without relying
            // on the screen.
            const QImage picture = dialog->grab().toImage();
            // The sample row sits 15 pixels above the vertical middle, and the samples are taken
            // 45 pixels in from each side edge.
            const int middle = dialog->height() / 2 - 15;
            EXPECT_EQ(picture.pixelColor(45, middle), c.left);
            EXPECT_EQ(picture.pixelColor(dialog->width() - 45, middle), c.right);
        }
        click(dialog, on::markOkButton);
    });
    // The answer is not checked here; only the colours along the way matter.
    dialogs.askScacj(ScacjMarkRequest{0, 3});
}

// Where the style draws a trackbar's tick for `value`: the middle of the
// handle standing at that value, in the dialog's coordinates.
class TickFinder : public QSlider {
public:
    // Only the horizontal coordinate, for a horizontal trackbar's ticks.
    static int tickX(const QSlider* trackbar, int value, const QWidget* dialog) {
        return handleMiddle(trackbar, value, dialog).x();
    }
    // Works for either orientation; the ACR test uses the vertical coordinate of the same point.
    static QPoint handleMiddle(const QSlider* trackbar, int value, const QWidget* dialog) {
        // Filled from the real trackbar so style, geometry and range match what is on screen.
        QStyleOptionSlider option;
        // initStyleOption is protected; a pointer to it through this class
        // may call it on any trackbar.
        const auto init = &TickFinder::initStyleOption;
        (trackbar->*init)(&option);
        // Both position and value are overridden, so the handle rectangle is computed for `value`
        // rather than for where the handle stands now.
        option.sliderPosition = value;
        option.sliderValue = value;
        // Asks the trackbar's own style where it would draw the handle, in trackbar coordinates.
        const QRect handle = trackbar->style()->subControlRect(QStyle::CC_Slider, &option,
                                                               QStyle::SC_SliderHandle, trackbar);
        // Converts to dialog coordinates; the trackbar has to be a descendant of `dialog` for
        // mapTo to apply.
        return trackbar->mapTo(dialog, handle.center());
    }
};

// A widget's place in the dialog.
QRect inDialog(const QWidget* widget, const QWidget* dialog) {
    // Maps only the top-left corner and keeps the widget's own size, giving a rectangle comparable
    // with other children of the same dialog.
    return QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
}

// Each of the seven positions needs its number below the trackbar and its word above, both centred
// on that position's tick within three pixels.
TEST_F(MarkDialogsTest, ScacjNumbersAndWordsSitOnTheirTicks) {
    whenModal([&](QWidget* dialog) {
        auto* trackbar = child<QSlider>(dialog, on::markTrackbar);
        ASSERT_NE(trackbar, nullptr);
        const QRect bar = inDialog(trackbar, dialog);
        for (int p = 0; p <= 6; ++p) {
            SCOPED_TRACE(p);
            const int tick = TickFinder::tickX(trackbar, p, dialog);
            auto* number = child<QLabel>(dialog, indexed(on::scaleNumber, p));
            auto* word = child<QLabel>(dialog, indexed(on::scaleLabel, p));
            ASSERT_TRUE(number && word);
            // Numbers run from −3 at position 0 to 3 at position 6.
            EXPECT_EQ(number->text(), QString::number(p - 3));
            const QRect numberAt = inDialog(number, dialog);
            const QRect wordAt = inDialog(word, dialog);
            EXPECT_NEAR(numberAt.center().x(), tick, 3) << "number under its tick";
            // The two-pixel slack lets a label touch or slightly overlap the trackbar's edge.
            EXPECT_GE(numberAt.top(), bar.bottom() - 2) << "below the trackbar";
            EXPECT_NEAR(wordAt.center().x(), tick, 3) << "word over its tick";
            EXPECT_LE(wordAt.bottom(), bar.top() + 2) << "above the trackbar";
            // The text fits its label whole, and the label its row.
            for (const QLabel* label : {number, word}) {
                // A label narrower than its size hint would cut or elide its text.
                EXPECT_GE(label->width(), label->sizeHint().width());
                // The label must lie wholly inside the row widget that holds it.
                EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()))
                    << label->text().toStdString() << " is cut by the row it stands in";
            }
        }
        click(dialog, on::markOkButton);
    });
    dialogs.askScacj(ScacjMarkRequest{0, 3});
}

// Each trackbar's name stands above it; its "A:"/"B:" label and value stand below it and closer to
// it than to the other trackbar.
TEST_F(MarkDialogsTest, DscqsTextsOfEachTrackbarStandOverAndUnderIt) {
    whenModal([&](QWidget* dialog) {
        struct Side {
            const char* trackbar;
            const char* name;
            const char* label;
            const char* value;
            QString nameText;
        };
        const Side sides[] = {
            {on::markTrackbarA, on::trackbarLabelA, on::choiceLabelA, on::choiceTextA,
             "Sequence A"},
            {on::markTrackbarB, on::trackbarLabelB, on::choiceLabelB, on::choiceTextB,
             "Sequence B"},
        };
        // Both trackbars' rectangles are gathered first so each side can be compared with the
        // other one.
        std::vector<QRect> bars;
        for (const Side& side : sides) {
            auto* trackbar = child<QSlider>(dialog, side.trackbar);
            ASSERT_NE(trackbar, nullptr);
            bars.push_back(inDialog(trackbar, dialog));
        }
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE(sides[s].trackbar);
            const QRect& bar = bars[s];
            // With two sides, 1 − s picks the other trackbar: 0 ↔ 1.
            const QRect& other = bars[1 - s];
            auto* name = child<QLabel>(dialog, sides[s].name);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), sides[s].nameText);
            const QRect nameAt = inDialog(name, dialog);
            EXPECT_LE(nameAt.bottom(), bar.top() + 2) << "the name above its trackbar";
            // The name's centre must fall within the trackbar's horizontal span.
            EXPECT_TRUE(bar.left() <= nameAt.center().x() && nameAt.center().x() <= bar.right());
            for (const char* text : {sides[s].label, sides[s].value}) {
                SCOPED_TRACE(text);
                auto* label = child<QLabel>(dialog, text);
                ASSERT_NE(label, nullptr);
                const QRect at = inDialog(label, dialog);
                EXPECT_GE(at.top(), bar.bottom() - 2) << "under its trackbar";
                // Horizontal distance from the label's centre to its own trackbar's centre must
                // not exceed that to the other trackbar's centre.
                EXPECT_LE(std::abs(at.center().x() - bar.center().x()),
                          std::abs(at.center().x() - other.center().x()))
                    << "nearer its own trackbar than the other";
            }
            // "A:" and its value together stand under the trackbar.
            const QRect pair = inDialog(child<QLabel>(dialog, sides[s].label), dialog)
                                   .united(inDialog(child<QLabel>(dialog, sides[s].value), dialog));
            EXPECT_TRUE(bar.left() <= pair.center().x() && pair.center().x() <= bar.right());
        }
        click(dialog, on::markOkButton);
    });
    // Opens a DSCQS-I dialog; the answer is not checked.
    dialogs.askDscqs(DscqsMarkRequest{TaskMethod::DscqsI, 0, 1, 1});
}

// The owner must be repainted after the dialog over it moves.
TEST_F(MarkDialogsTest, MovingADialogRepaintsTheMainWindow) {
    whenModal([&](QWidget* dialog) {
        // The first paint can come after show, so the baseline is taken only once at least one has
        // arrived.
        ASSERT_TRUE(waitFor([&] { return owner.paints > 0; }));
        const int before = owner.paints;
        // Moves the dialog 40 right and 30 down from where it opened.
        dialog->move(dialog->pos() + QPoint(40, 30));
        EXPECT_TRUE(waitFor([&] { return owner.paints > before; }));
        click(dialog, on::markOkButton);
    });
    dialogs.askDsis(DsisMarkRequest{0, 1});
}

// DSIS positions run 1..5 with 1 at the top; the choice text is 6 − position, so untouched 1 shows
// "5", 5 shows "1", and 0 clamps to 1.
TEST_F(MarkDialogsTest, DsisOpensAtTheTopGradeAndAnswersThePositionChosen) {
    const std::vector<TrackbarCase> cases = {
        {"untouched", {-1}, on::markOkButton, MarkAction::Ok, {1}, {"5"}},
        {"very annoying", {5}, on::markOkButton, MarkAction::Ok, {5}, {"1"}},
        {"past the end", {0}, on::markOkButton, MarkAction::Ok, {1}, {"5"}},
        {"watch again", {3}, on::watchAgainButton, MarkAction::WatchAgain, {3}, {"3"}},
    };
    for (const TrackbarCase& c : cases) {
        SCOPED_TRACE(c.what);
        whenModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), on::dsisMarkDialog);
            EXPECT_EQ(dialog->windowTitle(), "Give your mark! (DSIS method)");
            expectFrameAndPlace(dialog, &owner);
            auto* trackbar = child<QSlider>(dialog, on::markTrackbar);
            ASSERT_NE(trackbar, nullptr);
            EXPECT_EQ(trackbar->orientation(), Qt::Vertical);
            EXPECT_EQ(trackbar->minimum(), 1);
            EXPECT_EQ(trackbar->maximum(), 5);
            EXPECT_EQ(text(dialog, on::choiceText), "5");
            EXPECT_EQ(text(dialog, on::markQuestionText),
                      "Please, vote on the impared video, keeping in mind the reference one.\n\n "
                      "Impairments are:");
            // Scale labels are numbered from the top: index 0 is grade 5, index 4 grade 1.
            EXPECT_EQ(text(dialog, indexed(on::scaleLabel, 0)), "5, Imperceptible");
            EXPECT_EQ(text(dialog, indexed(on::scaleLabel, 4)), "1, Very annoying");
            if (c.moves[0] >= 0) moveTrackbar(dialog, on::markTrackbar, c.moves[0]);
            EXPECT_EQ(text(dialog, on::choiceText), c.choiceTexts[0]);
            click(dialog, c.button);
        });
        // Answers carry the trackbar position, not the grade shown.
        const DsisMarkAnswer answer = dialogs.askDsis(DsisMarkRequest{1, 1});
        EXPECT_EQ(answer.action, c.action);
        EXPECT_EQ(answer.position, c.answer[0]);
    }
}

// Both DSCQS trackbars use the DSIS mapping independently: A at 4 shows "2", B at 8 clamps to 5
// and shows "1", and each answer carries its own position.
TEST_F(MarkDialogsTest, DscqsAnswersBothTrackbarsEachWithItsOwnText) {
    const std::vector<TrackbarCase> cases = {
        {"untouched", {-1, -1}, on::markOkButton, MarkAction::Ok, {1, 1}, {"5", "5"}},
        {"A only", {4, -1}, on::markOkButton, MarkAction::Ok, {4, 1}, {"2", "5"}},
        {"B only", {-1, 5}, on::markOkButton, MarkAction::Ok, {1, 5}, {"5", "1"}},
        {"past the ends", {0, 8}, on::markOkButton, MarkAction::Ok, {1, 5}, {"5", "1"}},
        {"watch again", {2, 3}, on::watchAgainButton, MarkAction::WatchAgain, {2, 3}, {"4", "3"}},
    };
    for (const TrackbarCase& c : cases) {
        SCOPED_TRACE(c.what);
        whenModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), on::dscqsMarkDialog);
            EXPECT_EQ(dialog->windowTitle(), "Give your mark! (DSCQS method)");
            expectFrameAndPlace(dialog, &owner);
            for (const char* name : {on::markTrackbarA, on::markTrackbarB}) {
                auto* trackbar = child<QSlider>(dialog, name);
                ASSERT_NE(trackbar, nullptr);
                EXPECT_EQ(trackbar->minimum(), 1);
                EXPECT_EQ(trackbar->maximum(), 5);
            }
            EXPECT_EQ(text(dialog, on::choiceLabelA), "A:");
            EXPECT_EQ(text(dialog, on::choiceLabelB), "B:");
            EXPECT_EQ(text(dialog, on::choiceTextA), "5");
            EXPECT_EQ(text(dialog, on::choiceTextB), "5");
            // A is moved before B; each move must change only its own choice text.
            if (c.moves[0] >= 0) moveTrackbar(dialog, on::markTrackbarA, c.moves[0]);
            if (c.moves[1] >= 0) moveTrackbar(dialog, on::markTrackbarB, c.moves[1]);
            EXPECT_EQ(text(dialog, on::choiceTextA), c.choiceTexts[0]);
            EXPECT_EQ(text(dialog, on::choiceTextB), c.choiceTexts[1]);
            click(dialog, c.button);
        });
        const DscqsMarkAnswer answer =
            dialogs.askDscqs(DscqsMarkRequest{TaskMethod::DscqsII, 0, 1, 1});
        EXPECT_EQ(answer.action, c.action);
        EXPECT_EQ(answer.positionA, c.answer[0]);
        EXPECT_EQ(answer.positionB, c.answer[1]);
    }
}

// Marks for a plan of `sequences` sequences, those listed marked.
std::vector<SamviqCellMark> samviqMarks(int sequences, std::vector<std::pair<int, int>> marked) {
    // One entry per sequence plus entry 0 for the reference, so samviqMarks(3, {{1, 70}}) gives
    // four entries with entry 1 marked 70 and the rest left as SamviqCellMark{} makes them. A
    // listed index above `sequences` would index past the vector.
    std::vector<SamviqCellMark> marks(sequences + 1);
    for (auto [k, mark] : marked) marks[k] = SamviqCellMark{true, mark};
    return marks;
}

// A missing widget counts as disabled; the lookup has already recorded the failure.
bool enabled(QWidget* dialog, const QString& name) {
    auto* widget = child<QWidget>(dialog, name);
    return widget && widget->isEnabled();
}

// Three sequences, none marked, with the reference (cell 0) current: the trackbar is 0..100 at 50,
// and it, the question, the scale and Finish and Change mark are all disabled.
TEST_F(MarkDialogsTest, SamviqAfterTheReferenceOffersNoMarkAndPlaysTheCellChosen) {
    SamviqMarkModel model(samviqMarks(3, {}), 0);
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), on::samviqMarkDialog);
        EXPECT_EQ(dialog->windowTitle(), "Give your mark! (SAMVIQ method)");
        expectFrameAndPlace(dialog, &owner);
        auto* trackbar = child<QSlider>(dialog, on::markTrackbar);
        ASSERT_NE(trackbar, nullptr);
        EXPECT_EQ(trackbar->minimum(), 0);
        EXPECT_EQ(trackbar->maximum(), 100);
        EXPECT_EQ(trackbar->value(), 50);
        EXPECT_FALSE(trackbar->isEnabled());
        EXPECT_FALSE(enabled(dialog, on::markQuestionText));
        EXPECT_FALSE(enabled(dialog, indexed(on::scaleNumber, 0)));
        EXPECT_FALSE(enabled(dialog, on::finishTaskButton));
        EXPECT_FALSE(enabled(dialog, on::changeMarkButton));
        // The current cell's button wears square brackets; the others show their plain names.
        EXPECT_EQ(child<QPushButton>(dialog, indexed(on::samviqCellButton, 0))->text(),
                  "[Reference]");
        EXPECT_EQ(text(dialog, indexed(on::samviqCellText, 0)), "Reference");
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(text(dialog, indexed(on::samviqCellText, k)), "mark not set");
        EXPECT_EQ(text(dialog, on::currentSequenceText), "Reference");

        // A move the model refuses leaves the trackbar where the model has it.
        trackbar->setValue(10);
        // Setting the value directly still emits the change, and the dialog puts the trackbar back
        // to the model's position.
        EXPECT_EQ(trackbar->value(), 50);

        // Choosing cell 2 moves the brackets from the reference to B and shows B as the current
        // sequence, with the trackbar at the model's 100.
        click(dialog, indexed(on::samviqCellButton, 2));
        EXPECT_EQ(child<QPushButton>(dialog, indexed(on::samviqCellButton, 0))->text(),
                  "Reference");
        EXPECT_EQ(child<QPushButton>(dialog, indexed(on::samviqCellButton, 2))->text(), "[B]");
        EXPECT_EQ(text(dialog, on::currentSequenceText), "B");
        EXPECT_EQ(trackbar->value(), 100);
        EXPECT_FALSE(enabled(dialog, on::changeMarkButton));
        // Watch video ends the dialog with the chosen cell as the model's result; B stays unmarked
        // since no mark was given to it.
        click(dialog, on::watchVideoButton);
    });
    dialogs.askSamviq(model);
    EXPECT_EQ(model.end(), SamviqDialogEnd::WatchVideo);
    EXPECT_EQ(model.result(), 2);
    EXPECT_FALSE(model.isMarked(2));
}

// Cell 2 is the one just watched, so its trackbar and Finish are enabled. The mark is 100 −
// position: opening at 50 shows "new mark 50", and moving to 20 shows "new mark 80".
TEST_F(MarkDialogsTest, SamviqStoresTheMarkOfTheSequenceJustWatchedOnFinish) {
    SamviqMarkModel model(samviqMarks(3, {{1, 70}, {3, 40}}), 2);
    whenModal([&](QWidget* dialog) {
        EXPECT_TRUE(enabled(dialog, on::markTrackbar));
        EXPECT_TRUE(enabled(dialog, on::finishTaskButton));
        EXPECT_EQ(child<QPushButton>(dialog, indexed(on::samviqCellButton, 2))->text(), "[B]");
        EXPECT_EQ(text(dialog, indexed(on::samviqCellText, 1)), "mark 70");
        EXPECT_EQ(text(dialog, indexed(on::samviqCellText, 2)), "new mark 50");
        moveTrackbar(dialog, on::markTrackbar, 20);
        EXPECT_EQ(text(dialog, indexed(on::samviqCellText, 2)), "new mark 80");
        // Finish stores the pending mark: cell 2 then holds 80.
        click(dialog, on::finishTaskButton);
    });
    dialogs.askSamviq(model);
    EXPECT_EQ(model.end(), SamviqDialogEnd::FinishTask);
    EXPECT_EQ(model.markOf(2), 80);
}

// Leaving cell 2 for cell 1 stores 2's pending 50 ("mark 50"), and cell 1's stored 70 shows as
// position 30 with the trackbar locked until Change mark.
TEST_F(MarkDialogsTest, SamviqChangesAnEarlierMarkThroughChangeMark) {
    SamviqMarkModel model(samviqMarks(3, {{1, 70}}), 2);
    whenModal([&](QWidget* dialog) {
        click(dialog, indexed(on::samviqCellButton, 1));
        EXPECT_EQ(text(dialog, indexed(on::samviqCellText, 2)), "mark 50") << "left, stored";
        EXPECT_FALSE(enabled(dialog, on::markTrackbar));
        EXPECT_EQ(child<QSlider>(dialog, on::markTrackbar)->value(), 30);
        // Change mark unlocks the trackbar and disables itself; position 10 then gives mark 90,
        // shown under the old one.
        click(dialog, on::changeMarkButton);
        EXPECT_FALSE(enabled(dialog, on::changeMarkButton));
        EXPECT_TRUE(enabled(dialog, on::markTrackbar));
        moveTrackbar(dialog, on::markTrackbar, 10);
        EXPECT_EQ(text(dialog, indexed(on::samviqCellText, 1)), "old mark 70\nnew mark 90");
        // Watch video keeps both: cell 1 at 90 and cell 2 at its stored 50.
        click(dialog, on::watchVideoButton);
    });
    dialogs.askSamviq(model);
    EXPECT_EQ(model.result(), 1);
    EXPECT_EQ(model.markOf(1), 90);
    EXPECT_EQ(model.markOf(2), 50);
}

// After "Change mark" the keys move the trackbar at once, and a cell that
// comes to show two lines ("old mark" over "new mark") does not make the
// dialog jump in size.
TEST_F(MarkDialogsTest, SamviqChangeMarkHandsTheKeysToTheTrackbarAndKeepsTheSize) {
    // Sequences and the starting cell are the same as in the Change mark test above.
    SamviqMarkModel model(samviqMarks(3, {{1, 70}}), 2);
    whenModal([&](QWidget* dialog) {
        // Size as opened, before any cell text grows to two lines.
        const QSize opened = dialog->size();
        auto* trackbar = child<QSlider>(dialog, on::markTrackbar);
        ASSERT_NE(trackbar, nullptr);
        click(dialog, indexed(on::samviqCellButton, 1));
        click(dialog, on::changeMarkButton);
        EXPECT_EQ(text(dialog, indexed(on::samviqCellText, 1)), "old mark 70\nnew mark 70");
        // Change mark must move the keyboard focus to the trackbar itself.
        EXPECT_EQ(dialog->focusWidget(), trackbar);
        // The layout has taken the new text in.
        auto* changed = child<QLabel>(dialog, indexed(on::samviqCellText, 1));
        ASSERT_NE(changed, nullptr);
        // Waits until the label is at least its hinted height, which shows the layout has
        // processed the two-line text, before comparing the size.
        EXPECT_TRUE(waitFor([&] { return changed->height() >= changed->sizeHint().height(); }));
        EXPECT_EQ(dialog->size(), opened);

        struct KeyCase {
            Qt::Key key;
            int position;  // the trackbar's position after the key
        };
        // The mark is 100 - position: PgUp and Up raise it.
        const KeyCase keys[] = {
            {Qt::Key_PageUp, 20}, {Qt::Key_Down, 21}, {Qt::Key_PageDown, 31}, {Qt::Key_Up, 30}};
        // Each key goes to whatever has focus, so focus leaving the trackbar would show up as an
        // unchanged value. Traced from 30: PageUp gives 20, Down 21, PageDown 31, Up 30.
        for (const KeyCase& k : keys) {
            QWidget* focus = dialog->focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, k.key);
            EXPECT_EQ(trackbar->value(), k.position)
                << QKeySequence(k.key).toString().toStdString();
        }
        // Back at position 30, so the new mark equals the old 70.
        EXPECT_EQ(text(dialog, indexed(on::samviqCellText, 1)), "old mark 70\nnew mark 70");
        EXPECT_EQ(dialog->size(), opened);
        click(dialog, on::watchVideoButton);
    });
    dialogs.askSamviq(model);
    // Watch video stores the unchanged 70.
    EXPECT_EQ(model.markOf(1), 70);
}

// Nine sequences plus the reference make ten cells, laid out as rows 0–3, 4–7 and 8–9.
TEST_F(MarkDialogsTest, SamviqCellsStandFourToARow) {
    SamviqMarkModel model(samviqMarks(9, {}), 0);
    whenModal([&](QWidget* dialog) {
        std::vector<QPoint> at;
        for (int k = 0; k < 10; ++k) {
            auto* cell = child<QWidget>(dialog, indexed(on::samviqCell, k));
            ASSERT_NE(cell, nullptr);
            at.push_back(cell->pos());
        }
        // No cell past the tenth exists.
        EXPECT_EQ(dialog->findChild<QWidget*>(indexed(on::samviqCell, 10)), nullptr);
        for (int k = 0; k < 10; ++k) {
            SCOPED_TRACE(k);
            // k / 4 * 4 is the first index of k's row: 9 gives 8.
            EXPECT_EQ(at[k].y(), at[k / 4 * 4].y()) << "same row as its row's first";
            // k % 4 is k's column, compared with the first row's cell in that column: 9 gives 1.
            EXPECT_EQ(at[k].x(), at[k % 4].x()) << "same column as the first row's";
        }
        // Columns go left to right and rows top to bottom.
        EXPECT_LT(at[0].x(), at[1].x());
        EXPECT_LT(at[0].y(), at[4].y());
        EXPECT_LT(at[4].y(), at[8].y());
        click(dialog, on::watchVideoButton);
    });
    dialogs.askSamviq(model);
}

}  // namespace
}  // namespace quovis

namespace quovis {
namespace {

// The rating scales: what each dialog shows beside its trackbar, the keys an
// expert presses and the grade each leaves, and the answer Enter gives.
TEST_F(MarkDialogsTest, AcrDigitsAndArrowsChooseTheGradeAndEnterConfirms) {
    // Five: 9 and 0 are ignored, Up at 5 and Down at 1 stay put. Nine: PageDown from 8 gives 7.
    // Eleven: 0 is a grade. Continuous: digits do nothing, arrows move by one and page keys by
    // ten.
    struct Key {
        Qt::Key key;
        int grade;  // the trackbar's value after the key
    };
    struct Case {
        RatingScale scale;
        int opening;
        std::vector<QString> labels;  // top to bottom
        std::vector<Key> keys;
    };
    const std::vector<Case> cases = {
        {RatingScale::Five,
         3,
         {"5 Excellent", "4 Good", "3 Fair", "2 Poor", "1 Bad"},
         // 9 and 0 are no grades of this scale.
         {{Qt::Key_9, 3}, {Qt::Key_0, 3}, {Qt::Key_5, 5}, {Qt::Key_Up, 5}, {Qt::Key_Down, 4},
          {Qt::Key_1, 1}, {Qt::Key_Down, 1}, {Qt::Key_2, 2}}},
        {RatingScale::Nine,
         5,
         {"9 Excellent", "8", "7 Good", "6", "5 Fair", "4", "3 Poor", "2", "1 Bad"},
         {{Qt::Key_9, 9}, {Qt::Key_0, 9}, {Qt::Key_Down, 8}, {Qt::Key_PageDown, 7}}},
        {RatingScale::Eleven,
         5,
         {"10 Excellent", "9", "8 Good", "7", "6", "5 Fair", "4", "3", "2 Poor", "1", "0 Bad"},
         {{Qt::Key_0, 0}, {Qt::Key_Up, 1}, {Qt::Key_7, 7}, {Qt::Key_Up, 8}}},
        // Digits leave the slider alone; the arrows move it by one, the page
        // keys by ten.
        {RatingScale::Continuous,
         50,
         {"100 Excellent", "75 Good", "50 Fair", "25 Poor", "0 Bad"},
         {{Qt::Key_7, 50}, {Qt::Key_Up, 51}, {Qt::Key_PageDown, 41}, {Qt::Key_0, 41}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scale));
        // Follows the grade after each key, so it holds the value Enter must confirm; it stays at
        // the opening grade if no key ran.
        int last = c.opening;
        whenModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), on::acrMarkDialog);
            EXPECT_EQ(dialog->windowTitle(), "Give your mark! (ACR method)");
            expectFrameAndPlace(dialog, &owner);
            // The frame must fit the screen's available height so every grade label can be seen.
            EXPECT_LE(dialog->frameGeometry().height(),
                      dialog->screen()->availableGeometry().height())
                << "the whole scale is on the screen";
            EXPECT_EQ(dialog->findChild<QPushButton*>(on::watchAgainButton), nullptr)
                << "a video is shown once";
            auto* trackbar = child<QSlider>(dialog, on::markTrackbar);
            ASSERT_NE(trackbar, nullptr);
            EXPECT_EQ(trackbar->orientation(), Qt::Vertical);
            EXPECT_EQ(trackbar->value(), c.opening);
            EXPECT_EQ(text(dialog, on::choiceText), QString::number(c.opening));
            EXPECT_EQ(text(dialog, on::markQuestionText),
                      "Please grade the quality of the video sequence you have just watched.");
            // The labels, best at the top, each beside the handle's place at
            // its grade.
            for (int i = 0; i < static_cast<int>(c.labels.size()); ++i) {
                SCOPED_TRACE(i);
                auto* label = child<QLabel>(dialog, indexed(on::scaleLabel, i));
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text(), c.labels[std::size_t(i)]);
                // The label's first word is its grade: "7 Good" gives 7, and a bare "8" gives 8.
                const int grade = label->text().section(' ', 0, 0).toInt();
                // The label must sit at the same height as the handle would at that grade, within
                // three pixels, and to the right of it.
                const QPoint handle = TickFinder::handleMiddle(trackbar, grade, dialog);
                const QRect at = inDialog(label, dialog);
                EXPECT_NEAR(at.center().y(), handle.y(), 3) << "beside its grade";
                EXPECT_GT(at.left(), handle.x()) << "right of the trackbar";
                EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()))
                    << "cut by the column it stands in";
            }
            // No label exists beyond the scale's last grade.
            EXPECT_EQ(dialog->findChild<QLabel*>(indexed(on::scaleLabel, int(c.labels.size()))),
                      nullptr);
            // The keys go to the trackbar, which keeps them.
            ASSERT_EQ(dialog->focusWidget(), trackbar);
            for (const Key& k : c.keys) {
                QTest::keyClick(dialog->focusWidget(), k.key);
                EXPECT_EQ(trackbar->value(), k.grade)
                    << QKeySequence(k.key).toString().toStdString();
                EXPECT_EQ(text(dialog, on::choiceText), QString::number(k.grade));
                last = k.grade;
            }
            // Return confirms from the trackbar and closes the dialog without pressing OK.
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(dialog->isVisible()) << "Enter confirms";
        });
        // The third value is the grade the dialog opens at; the answer is the last grade the keys
        // left.
        const AcrMarkAnswer answer = dialogs.askAcr(AcrMarkRequest{2, c.scale, c.opening});
        EXPECT_EQ(answer.action, MarkAction::Ok);
        EXPECT_EQ(answer.grade, last);
    }
}

// A requested opening grade outside the scale is clamped to it: 7 on Five opens at 5, −2 on Eleven
// at 0, while 64 on Continuous stays 64.
TEST_F(MarkDialogsTest, AcrOpensAtTheRequestsGradeWithinTheScaleAndOkConfirms) {
    struct Case {
        RatingScale scale;
        int requested;
        int opening;
    };
    const Case cases[] = {
        {RatingScale::Five, 7, 5},
        {RatingScale::Eleven, -2, 0},
        {RatingScale::Continuous, 64, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scale));
        whenModal([&](QWidget* dialog) {
            auto* trackbar = child<QSlider>(dialog, on::markTrackbar);
            ASSERT_NE(trackbar, nullptr);
            EXPECT_EQ(trackbar->value(), c.opening);
            click(dialog, on::markOkButton);
        });
        // OK without any move answers the clamped opening grade.
        const AcrMarkAnswer answer = dialogs.askAcr(AcrMarkRequest{0, c.scale, c.requested});
        EXPECT_EQ(answer.action, MarkAction::Ok);
        EXPECT_EQ(answer.grade, c.opening);
    }
}

}  // namespace
}  // namespace quovis
