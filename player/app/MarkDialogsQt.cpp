/*
 * Builds the modal marking dialogs of the player's methods and runs them. MarkDialog gives each
 * one a title without a close box, a place at the top of the screen and a row of OK and Watch
 * again buttons that store the chosen action before closing. The SCACJ, DSIS, DSCQS and ACR
 * dialogs start their trackbars from the request and read them back into an answer once exec
 * returns. The SAMVIQ dialog instead edits the given model and mirrors its state into every
 * control after each change. TickScale and GradeColumn keep scale texts lined up with the style's
 * tick and handle positions.
 */
#include "player/app/MarkDialogsQt.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "player/app/ObjectNames.h"
#include "player/app/TableTextQt.h"
#include "player/methods/AcrRunner.h"
#include "player/methods/SamviqMarkModel.h"
#include "player/methods/ScacjRunner.h"
#include "player/methods/StringTable.h"

namespace quovis {
namespace {

namespace on = objectNames;

// A modal dialog with a title bar but no close box.
constexpr Qt::WindowFlags kNoCloseBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The five-grade trackbars of DSIS and DSCQS: 1 at the top, mark 6 - position.
constexpr int kGradeMin = 1;
constexpr int kGradeMax = 5;
// Position 1 gives mark 5 and position 5 gives mark 1, so the top of the inverted trackbar is the
// best grade.
constexpr int kGradeMarkBase = 6;
// Row 0 holds the text for grade 5, matching position 1 at the top of the trackbar.
constexpr std::array kGradeIds{IdGrade5, IdGrade4, IdGrade3, IdGrade2, IdGrade1};

// The longest text a SAMVIQ cell shows.
const QString kWidestCellText = QStringLiteral("old mark 100\nnew mark 100");

// Room either side of the SCACJ controls for the circles painted there.
constexpr int kCircleMargin = 80;

// Appends the decimal index to the name, so each widget of a row gets its own object name; index
// 12 adds "12".
QString indexedName(const char* name, int index) {
    return QString::fromLatin1(name) + QString::number(index);
}

QLabel* makeLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* makeButton(int textId, const char* name, QWidget* parent) {
    auto* button = new QPushButton(qtTableText(textId), parent);
    button->setObjectName(name);
    return button;
}

// The start position is clamped into the range: a request of 9 on a 1 to 5 trackbar starts at 5,
// and one of 0 starts at 1.
QSlider* makeTrackbar(Qt::Orientation orientation, int min, int max, int position, const char* name,
                      QWidget* parent) {
    auto* slider = new QSlider(orientation, parent);
    slider->setObjectName(name);
    slider->setRange(min, max);
    slider->setValue(std::clamp(position, min, max));
    slider->setSingleStep(1);
    slider->setTickPosition(orientation == Qt::Horizontal ? QSlider::TicksBelow
                                                          : QSlider::TicksRight);
    if (orientation == Qt::Vertical) {
        // The lowest position is at the top, as the marks are read downwards.
        slider->setInvertedAppearance(true);
        // Inverted controls make the Up key and the wheel step toward the lower value, which now
        // means the handle moving up.
        slider->setInvertedControls(true);
    }
    return slider;
}

// A row of texts above or below a horizontal trackbar, each centred on the
// tick of its position, wherever the style draws the ticks.
class TickScale : public QWidget {
public:
    // Takes the labels into itself, sets its height to the tallest of them and watches the
    // trackbar, so the labels follow every resize or move of it.
    TickScale(QSlider* trackbar, const std::vector<QLabel*>& labels, QWidget* parent)
        : QWidget(parent), trackbar_(trackbar), labels_(labels) {
        int height = 0;
        for (QLabel* label : labels_) {
            label->setParent(this);
            widest_ = std::max(widest_, label->sizeHint().width());
            height = std::max(height, label->sizeHint().height());
        }
        setFixedHeight(height);
        trackbar_->installEventFilter(this);
    }

    int widestText() const { return widest_; }

    // Room for every text whole, side by side, with a gap between them.
    QSize minimumSizeHint() const override {
        // Each label gets two average characters of gap: seven labels 60 pixels wide with a
        // 6-pixel character need 7 × (60 + 12) = 504 pixels.
        const int gap = fontMetrics().averageCharWidth() * 2;
        const int count = static_cast<int>(labels_.size());
        return QSize(count * (widest_ + gap), height());
    }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The trackbar may move or resize without this row doing so, and its ticks move with it.
        if (watched == trackbar_ &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            placeLabels();
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        placeLabels();
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        placeLabels();
    }

private:
    // The tick of a position: the groove less the handle's length, the
    // handle's middle at each end.
    int tickX(int value) const {
        QStyleOptionSlider option;
        option.initFrom(trackbar_);
        option.orientation = trackbar_->orientation();
        option.minimum = trackbar_->minimum();
        option.maximum = trackbar_->maximum();
        option.sliderPosition = value;
        option.sliderValue = value;
        option.tickPosition = trackbar_->tickPosition();
        option.tickInterval = trackbar_->tickInterval();
        // The order of the ticks flips when exactly one of inverted appearance and right-to-left
        // layout holds.
        option.upsideDown =
            trackbar_->invertedAppearance() != (trackbar_->layoutDirection() == Qt::RightToLeft);
        option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        const QStyle* style = trackbar_->style();
        const QRect groove =
            style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, trackbar_);
        const QRect handle =
            style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, trackbar_);
        // Horizontal only: the handle's width is its length along the groove.
        const int length = handle.width();
        // For example, a groove from x 10 that is 210 wide, a 20-wide handle and a range of 0 to
        // 6: value 3 lies 95 into the 190-pixel span, giving x 10 + 10 + 95 = 115.
        return groove.left() + length / 2 +
               QStyle::sliderPositionFromValue(option.minimum, option.maximum, value,
                                               groove.width() - length, option.upsideDown);
    }

    void placeLabels() {
        for (int i = 0; i < static_cast<int>(labels_.size()); ++i) {
            QLabel* label = labels_[i];
            // Label i belongs to position minimum + i; its tick is carried from the trackbar's
            // coordinates into this widget's through their common window.
            const int tick =
                mapFrom(window(),
                        trackbar_->mapTo(window(), QPoint(tickX(trackbar_->minimum() + i), 0)))
                    .x();
            const int width = label->sizeHint().width();
            // Centred on the tick: a 40-wide label at tick 115 spans 95 to 135, so each end label
            // reaches half its width past the end tick, which is the room the SCACJ dialog's inset
            // leaves.
            label->setGeometry(tick - width / 2, 0, width, height());
        }
    }

    QSlider* trackbar_;
    std::vector<QLabel*> labels_;
    int widest_ = 0;
};

// A five-grade trackbar beside its grade texts, from "5" at the top to "1".
QWidget* makeGradeScale(QSlider* trackbar, QWidget* parent) {
    auto* scale = new QWidget(parent);
    auto* grid = new QGridLayout(scale);
    grid->setContentsMargins(0, 0, 0, 0);
    // The trackbar spans the five rows whose grade texts sit beside it in column 1.
    grid->addWidget(trackbar, 0, 0, static_cast<int>(kGradeIds.size()), 1);
    for (int row = 0; row < static_cast<int>(kGradeIds.size()); ++row) {
        grid->addWidget(
            makeLabel(qtTableText(kGradeIds[row]), indexedName(on::scaleLabel, row), scale), row,
            1);
    }
    return scale;
}

QLabel* makeQuestion(int textId, QWidget* parent) {
    QLabel* question = makeLabel(qtTableText(textId), on::markQuestionText, parent);
    question->setWordWrap(true);
    return question;
}

QString gradeText(int position) {
    // Position 2 gives "4".
    return QString::number(kGradeMarkBase - position);
}

// A vertical trackbar that tells where its handle's middle stands at a
// value, so that texts beside it line up with the grades whatever the style.
class GradeTrackbar : public QSlider {
public:
    using QSlider::QSlider;

    int handleMiddleAt(int value) const {
        QStyleOptionSlider option;
        // initStyleOption brings in the slider's own orientation, range and inversion; only the
        // position is replaced.
        initStyleOption(&option);
        option.sliderPosition = value;
        option.sliderValue = value;
        // The centre's y is in the trackbar's own coordinates.
        return style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this)
            .center()
            .y();
    }
};

// Texts beside a vertical trackbar, each centred on the handle's place at
// its grade, placed again whenever the trackbar moves or is resized.
class GradeColumn : public QWidget {
public:
    struct Text {
        int grade;
        QLabel* label;
    };

    GradeColumn(GradeTrackbar* trackbar, std::vector<Text> texts, QWidget* parent)
        : QWidget(parent), trackbar_(trackbar), texts_(std::move(texts)) {
        int widest = 0;
        for (const Text& text : texts_) {
            text.label->setParent(this);
            widest = std::max(widest, text.label->sizeHint().width());
        }
        // The column is as wide as its widest text, and each text is later given that full width.
        setFixedWidth(widest);
        trackbar_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == trackbar_ &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            placeTexts();
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        placeTexts();
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        placeTexts();
    }

private:
    void placeTexts() {
        for (const Text& text : texts_) {
            // Each text is centred on the handle's middle at its grade, mapped from the trackbar
            // into this column through their window, so it lines up even though the two sit in
            // different layouts.
            const QPoint handle(0, trackbar_->handleMiddleAt(text.grade));
            const int middle = mapFrom(window(), trackbar_->mapTo(window(), handle)).y();
            const int height = text.label->sizeHint().height();
            text.label->setGeometry(0, middle - height / 2, width(), height);
        }
    }

    GradeTrackbar* trackbar_;
    std::vector<Text> texts_;
};

QString ratingMarkText(const RatingScaleMark& mark) {
    // A mark without a word (word below 0) shows its grade alone; otherwise the grade and its word
    // from kRatingLabels are formatted through the string table.
    if (mark.word < 0) return QString::number(mark.grade);
    return toQString(
        tableFormat(IdAcrGradeLabel, mark.grade, std::string(kRatingLabels[mark.word]).c_str()));
}

}  // namespace

// owner_ is kept for placing the dialog and for redrawing the window under it, and may be null.
MarkDialog::MarkDialog(QWidget* owner, const char* name, int captionId)
    : QDialog(owner, kNoCloseBox), owner_(owner) {
    setObjectName(name);
    setWindowTitle(qtTableText(captionId));
    setModal(true);
}

QWidget* MarkDialog::makeOkWatchAgain(bool withWatchAgain) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    QPushButton* ok = makeButton(IdOk, on::markOkButton, row);
    // Default, so Enter presses OK.
    ok->setDefault(true);
    // Each button stores its action before closing, so answer() read after exec sees it.
    connect(ok, &QPushButton::clicked, this, [this] { setEnd(MarkAction::Ok); });
    layout->addWidget(ok);
    if (withWatchAgain) {
        QPushButton* again = makeButton(IdWatchAgain, on::watchAgainButton, row);
        connect(again, &QPushButton::clicked, this, [this] { setEnd(MarkAction::WatchAgain); });
        layout->addWidget(again);
    }
    layout->addStretch();
    return row;
}

void MarkDialog::setEnd(MarkAction action) {
    action_ = action;
    // Both actions close as Accepted; only the stored action tells OK from Watch again.
    done(QDialog::Accepted);
}

// At the top edge of the screen, centred on the main window's width, so the
// dialog covers as little of the pictures as it can.
void MarkDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Without an owner, the dialog's own screen and that screen's centre are used; with no screen
    // either, x and y fall to 0.
    QScreen* onScreen = owner_ ? owner_->screen() : screen();
    const int top = onScreen ? onScreen->geometry().top() : 0;
    const int centre = owner_ ? owner_->mapToGlobal(QPoint(owner_->width() / 2, 0)).x()
                              : (onScreen ? onScreen->geometry().center().x() : 0);
    // For example, an owner 1920 wide at global x 0 gives centre 960, and a 400-wide frame is
    // placed at x 760 on the screen's top edge.
    move(centre - frameGeometry().width() / 2, top);
}

// The window under a moved dialog is drawn again at once: the pictures it
// shows are not redrawn by playback while the dialog is open.
void MarkDialog::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // Repaints the owner after every move, the initial placement included.
    if (owner_) owner_->update();
}

ScacjMarkDialog::ScacjMarkDialog(const ScacjMarkRequest& request, QWidget* owner)
    : MarkDialog(owner, on::scacjMarkDialog, IdScacjDialogCaption) {
    constexpr std::array kScaleIds{IdScacjMuchWorse, IdScacjWorse,          IdScacjSlightlyWorse,
                                   IdScacjSame,      IdScacjSlightlyBetter, IdScacjBetter,
                                   IdScacjMuchBetter};
    // Positions are shown relative to this one: if it is 3, position 0 shows -3 and position 6
    // shows 3.
    constexpr int kSame = ScacjRunner::kInitialPosition;
    trackbar_ = makeTrackbar(Qt::Horizontal, ScacjRunner::kMinPosition, ScacjRunner::kMaxPosition,
                             request.position, on::markTrackbar, this);
    // Page Up and Page Down move one position, like the arrows.
    trackbar_->setPageStep(1);
    choice_ = makeLabel(QString::number(trackbar_->value() - kSame), on::choiceText, this);

    std::vector<QLabel*> words;
    std::vector<QLabel*> numbers;
    // One word and one number per entry of kScaleIds, in position order from the trackbar's
    // minimum.
    for (int p = 0; p < static_cast<int>(kScaleIds.size()); ++p) {
        words.push_back(makeLabel(qtTableText(kScaleIds[p]), indexedName(on::scaleLabel, p), this));
        numbers.push_back(
            makeLabel(QString::number(p - kSame), indexedName(on::scaleNumber, p), this));
    }
    // The trackbar stands in from the rows of texts by half the widest
    // text, so that the texts of its end positions are whole.
    auto* wordRow = new TickScale(trackbar_, words, this);
    auto* numberRow = new TickScale(trackbar_, numbers, this);
    // For example, widest texts of 80 and 20 give an inset of 40 on each side.
    const int inset = std::max(wordRow->widestText(), numberRow->widestText()) / 2;
    auto* trackbarRow = new QHBoxLayout;
    trackbarRow->setContentsMargins(inset, 0, inset, 0);
    trackbarRow->addWidget(trackbar_);
    auto* scale = new QVBoxLayout;
    scale->setSpacing(0);
    scale->addWidget(wordRow);
    scale->addLayout(trackbarRow);
    scale->addWidget(numberRow);

    auto* choiceRow = new QHBoxLayout;
    choiceRow->addStretch();
    choiceRow->addWidget(makeLabel(qtTableText(IdYourChoice), on::yourChoiceLabel, this));
    choiceRow->addWidget(choice_);
    choiceRow->addStretch();
    QLabel* circles = makeLabel(qtTableText(IdScacjCircles), on::circlesText, this);
    circles->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    // Only the sides are widened, to make room for the circles; top and bottom keep the style's
    // margins.
    layout->setContentsMargins(kCircleMargin, layout->contentsMargins().top(), kCircleMargin,
                               layout->contentsMargins().bottom());
    layout->addWidget(makeQuestion(IdScacjQuestion, this));
    layout->addLayout(scale);
    layout->addLayout(choiceRow);
    layout->addWidget(circles);
    layout->addWidget(makeOkWatchAgain());

    connect(trackbar_, &QSlider::valueChanged, this, [this](int position) {
        // Repaints so that the circles take the new position's colours.
        choice_->setText(QString::number(position - kSame));
        update();
    });
}

ScacjMarkAnswer ScacjMarkDialog::answer() const {
    // The answer holds the trackbar position, not the signed number shown.
    return ScacjMarkAnswer{action(), trackbar_->value()};
}

void ScacjMarkDialog::paintEvent(QPaintEvent* event) {
    MarkDialog::paintEvent(event);
    CircleBox leftBox;
    CircleBox rightBox;
    // The boxes follow the dialog's current size, so the circles move when it is resized.
    scacjCircleBoxes(width(), height(), leftBox, rightBox);
    const ScacjCircleColours colours = scacjCircleColoursAt(trackbar_->value());
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    auto draw = [&painter](const CircleBox& box, const Rgb& rgb) {
        painter.setBrush(QColor(rgb.red, rgb.green, rgb.blue));
        // The boxes' right and bottom are one past the last pixel, and a QRect built from two
        // points includes both of them, hence the -1: left 0 and right 60 give a rectangle 60
        // pixels wide.
        painter.drawEllipse(
            QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)));
    };
    draw(leftBox, colours.left);
    draw(rightBox, colours.right);
}

DsisMarkDialog::DsisMarkDialog(const DsisMarkRequest& request, QWidget* owner)
    : MarkDialog(owner, on::dsisMarkDialog, IdDsisDialogCaption) {
    trackbar_ =
        makeTrackbar(Qt::Vertical, kGradeMin, kGradeMax, request.position, on::markTrackbar, this);
    QLabel* choice = makeLabel(gradeText(trackbar_->value()), on::choiceText, this);
    // The label is the connection's context, so the lambda is dropped along with it.
    connect(trackbar_, &QSlider::valueChanged, choice,
            [choice](int position) { choice->setText(gradeText(position)); });

    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(makeLabel(qtTableText(IdYourChoice), on::yourChoiceLabel, this));
    choiceRow->addWidget(choice);
    choiceRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeQuestion(IdDsisQuestion, this));
    layout->addWidget(makeGradeScale(trackbar_, this));
    layout->addLayout(choiceRow);
    layout->addWidget(makeOkWatchAgain());
}

DsisMarkAnswer DsisMarkDialog::answer() const {
    return DsisMarkAnswer{action(), trackbar_->value()};
}

DscqsMarkDialog::DscqsMarkDialog(const DscqsMarkRequest& request, QWidget* owner)
    : MarkDialog(owner, on::dscqsMarkDialog, IdDscqsDialogCaption) {
    trackbarA_ = makeTrackbar(Qt::Vertical, kGradeMin, kGradeMax, request.positionA,
                              on::markTrackbarA, this);
    trackbarB_ = makeTrackbar(Qt::Vertical, kGradeMin, kGradeMax, request.positionB,
                              on::markTrackbarB, this);
    QLabel* choiceA = makeLabel(gradeText(trackbarA_->value()), on::choiceTextA, this);
    QLabel* choiceB = makeLabel(gradeText(trackbarB_->value()), on::choiceTextB, this);
    connect(trackbarA_, &QSlider::valueChanged, choiceA,
            [choiceA](int position) { choiceA->setText(gradeText(position)); });
    connect(trackbarB_, &QSlider::valueChanged, choiceB,
            [choiceB](int position) { choiceB->setText(gradeText(position)); });

    // Each trackbar in a column of its own: its name above it, "A:" or
    // "B:" with its value under it; the grades beside both.
    auto* scale = new QGridLayout;
    const int grades = static_cast<int>(kGradeIds.size());
    // Row 0 names the trackbars, rows 1 to 5 hold them and the grade texts, and row 6 shows each
    // value.
    const int valueRow = grades + 1;
    struct Column {
        QSlider* trackbar;
        int nameId;
        const char* name;
        int labelId;
        const char* label;
        QLabel* value;
    };
    const Column columns[] = {
        {trackbarA_, IdDscqsCaptionA, on::trackbarLabelA, IdDscqsLabelA, on::choiceLabelA, choiceA},
        {trackbarB_, IdDscqsCaptionB, on::trackbarLabelB, IdDscqsLabelB, on::choiceLabelB, choiceB},
    };
    for (int c = 0; c < 2; ++c) {
        const Column& column = columns[c];
        scale->addWidget(makeLabel(qtTableText(column.nameId), column.name, this), 0, c,
                         Qt::AlignHCenter);
        scale->addWidget(column.trackbar, 1, c, grades, 1, Qt::AlignHCenter);
        auto* valueBox = new QWidget(this);
        auto* value = new QHBoxLayout(valueBox);
        value->setContentsMargins(0, 0, 0, 0);
        value->addWidget(makeLabel(qtTableText(column.labelId), column.label, valueBox));
        // The value label made above moves into this box and keeps the valueChanged connection
        // that updates it.
        column.value->setParent(valueBox);
        value->addWidget(column.value);
        scale->addWidget(valueBox, valueRow, c, Qt::AlignHCenter);
    }
    for (int row = 0; row < grades; ++row) {
        scale->addWidget(
            makeLabel(qtTableText(kGradeIds[row]), indexedName(on::scaleLabel, row), this), row + 1,
            2);
    }
    // The empty fourth column takes the spare width, which keeps the scale to the left.
    scale->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeQuestion(IdDscqsQuestion, this));
    layout->addLayout(scale);
    layout->addWidget(makeOkWatchAgain());
}

DscqsMarkAnswer DscqsMarkDialog::answer() const {
    // Both marks are positions, with 1 at the top; gradeText(position) gives the grade shown.
    return DscqsMarkAnswer{action(), trackbarA_->value(), trackbarB_->value()};
}

// The model is held by reference: every change goes into it, and the dialog has no answer of its
// own.
SamviqMarkDialog::SamviqMarkDialog(SamviqMarkModel& model, QWidget* owner)
    : MarkDialog(owner, on::samviqMarkDialog, IdSamviqDialogCaption), model_(model) {
    trackbar_ =
        makeTrackbar(Qt::Vertical, SamviqMarkModel::kTrackbarMin, SamviqMarkModel::kTrackbarMax,
                     model_.trackbarPosition(), on::markTrackbar, this);
    // Page Up and Page Down move by 10 positions, ten times an arrow step.
    trackbar_->setTickInterval(10);
    trackbar_->setPageStep(10);

    // Numbers from 100 at the top to 0, the words between them.
    constexpr std::array kNumbers{100, 80, 60, 40, 20, 0};
    constexpr std::array kWordIds{IdSamviqExcellent, IdSamviqGood, IdSamviqFair, IdSamviqPoor,
                                  IdSamviqBad};
    // Numbers sit on the even rows 0 to 10 and words on the odd rows between them, so the trackbar
    // spans 2 × 6 - 1 = 11 rows.
    constexpr int kRowsPerStep = 2;
    auto* scale = new QGridLayout;
    scale->addWidget(trackbar_, 0, 0, kRowsPerStep * static_cast<int>(kNumbers.size()) - 1, 1);
    for (int i = 0; i < static_cast<int>(kNumbers.size()); ++i) {
        QLabel* number =
            makeLabel(QString::number(kNumbers[i]), indexedName(on::scaleNumber, i), this);
        scaleNumbers_.push_back(number);
        scale->addWidget(number, kRowsPerStep * i, 1);
    }
    for (int i = 0; i < static_cast<int>(kWordIds.size()); ++i) {
        scale->addWidget(makeLabel(qtTableText(kWordIds[i]), indexedName(on::scaleLabel, i), this),
                         kRowsPerStep * i + 1, 2);
    }

    voteText_ = makeQuestion(IdSamviqVoteText, this);
    QLabel* hint = makeLabel(qtTableText(IdSamviqFinishHint), on::samviqFinishHint, this);
    hint->setWordWrap(true);
    current_ = makeLabel({}, on::currentSequenceText, this);
    auto* currentRow = new QHBoxLayout;
    currentRow->addWidget(
        makeLabel(qtTableText(IdSamviqCurrentSequence), on::currentSequenceLabel, this));
    currentRow->addWidget(current_);
    currentRow->addStretch();
    finish_ = makeButton(IdSamviqFinishTask, on::finishTaskButton, this);
    watch_ = makeButton(IdSamviqWatchVideo, on::watchVideoButton, this);
    change_ = makeButton(IdSamviqChangeMark, on::changeMarkButton, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(finish_);
    buttons->addWidget(watch_);
    buttons->addWidget(change_);
    auto* right = new QVBoxLayout;
    right->addWidget(voteText_);
    right->addWidget(hint);
    right->addLayout(currentRow);
    right->addLayout(buttons);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(scale);
    top->addLayout(right, 1);

    // The cells, four to a row in step order.
    auto* grid = new QGridLayout;
    for (int k = 0; k < model_.cellCount(); ++k) {
        auto* cell = new QWidget(this);
        cell->setObjectName(indexedName(on::samviqCell, k));
        Cell parts;
        parts.button = new QPushButton(cell);
        parts.button->setObjectName(indexedName(on::samviqCellButton, k));
        // Without auto-default, a focused cell button does not become the one that Enter presses.
        parts.button->setAutoDefault(false);
        parts.text = makeLabel({}, indexedName(on::samviqCellText, k), cell);
        parts.text->setAlignment(Qt::AlignCenter);
        // Room for the longest state from the start, so that a cell turning
        // to "old mark" over "new mark" does not resize the dialog.
        parts.text->setMinimumSize(parts.text->fontMetrics()
                                       .boundingRect(QRect(), Qt::AlignCenter, kWidestCellText)
                                       .size());
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->addWidget(parts.button);
        cellLayout->addWidget(parts.text);
        // The model decides each cell's row and column in the grid.
        grid->addWidget(cell, SamviqMarkModel::cellRow(k), SamviqMarkModel::cellColumn(k));
        connect(parts.button, &QPushButton::clicked, this, [this, k] {
            // Every change goes to the model first, and the controls are then refreshed from it,
            // never the other way round.
            model_.selectCell(k);
            mirror();
        });
        cells_.push_back(parts);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);

    connect(trackbar_, &QSlider::valueChanged, this, [this](int position) {
        model_.moveTrackbar(position);
        mirror();
    });
    connect(change_, &QPushButton::clicked, this, [this] {
        model_.changeMark();
        mirror();
        // The button has just been disabled; the keys go on to the trackbar
        // the expert is now to move.
        if (trackbar_->isEnabled()) trackbar_->setFocus(Qt::OtherFocusReason);
    });
    connect(watch_, &QPushButton::clicked, this, [this] {
        model_.watchVideo();
        // The dialog closes only when the model reports itself closed; otherwise it stays open
        // with its controls refreshed.
        closeIfDone();
    });
    connect(finish_, &QPushButton::clicked, this, [this] {
        model_.finishTask();
        closeIfDone();
    });
    // The first mirror sets every control's text and enabled state before the dialog shows.
    mirror();
}

void SamviqMarkDialog::mirror() {
    {
        // Blocked so that setting the model's own position does not call moveTrackbar back through
        // valueChanged.
        const QSignalBlocker quiet(trackbar_);
        trackbar_->setValue(model_.trackbarPosition());
    }
    trackbar_->setEnabled(model_.trackbarEnabled());
    for (QLabel* number : scaleNumbers_) number->setEnabled(model_.scaleEnabled());
    voteText_->setEnabled(model_.scaleEnabled());
    change_->setEnabled(model_.changeMarkEnabled());
    finish_->setEnabled(model_.finishEnabled());
    watch_->setEnabled(model_.watchEnabled());
    current_->setText(toQString(model_.currentSequenceText()));
    // Cells are refreshed by index, as many as were made from the model's cell count.
    for (int k = 0; k < static_cast<int>(cells_.size()); ++k) {
        cells_[k].button->setText(toQString(model_.cellButtonText(k)));
        cells_[k].text->setText(toQString(model_.cellText(k)));
    }
}

void SamviqMarkDialog::closeIfDone() {
    mirror();
    // The Accepted result carries no meaning here; the outcome is in the model.
    if (model_.isClosed()) done(QDialog::Accepted);
}

AcrMarkDialog::AcrMarkDialog(const AcrMarkRequest& request, QWidget* owner)
    : MarkDialog(owner, on::acrMarkDialog, IdAcrDialogCaption), scale_(request.scale) {
    // The range comes from the rating scale; the continuous scale also changes the steps and the
    // ticks.
    const GradeRange range = gradeRange(scale_);
    const bool continuous = scale_ == RatingScale::Continuous;
    auto* trackbar = new GradeTrackbar(Qt::Vertical, this);
    trackbar_ = trackbar;
    trackbar->setObjectName(on::markTrackbar);
    trackbar->setRange(range.lowest, range.highest);
    // A requested grade outside the range starts at its nearest end.
    trackbar->setValue(std::clamp(request.grade, range.lowest, range.highest));
    trackbar->setSingleStep(1);
    trackbar->setPageStep(continuous ? 10 : 1);
    trackbar->setTickPosition(QSlider::TicksBothSides);
    trackbar->setTickInterval(continuous ? 25 : 1);

    std::vector<GradeColumn::Text> texts;
    const std::vector<RatingScaleMark> marks = ratingScaleMarks(scale_);
    for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
        const RatingScaleMark& mark = marks[std::size_t(i)];
        texts.push_back(
            {mark.grade, makeLabel(ratingMarkText(mark), indexedName(on::scaleLabel, i), this)});
    }
    // Room for every grade's text apart, the short scales as tall as the
    // eleven grades, and the continuous slider taller still, so that a step
    // of it is a step of the hand.
    const int line = fontMetrics().lineSpacing();
    constexpr int kMostGrades = 11;
    const int grades = continuous ? kMostGrades : range.highest - range.lowest + 1;
    // For example, a 16-pixel line gives 22 pixels per grade, so any scale of up to eleven grades
    // gets 11 × 22 = 242 pixels and the continuous slider gets 363.
    const int categoryHeight = std::max(grades, kMostGrades) * (line + 6);
    trackbar->setMinimumHeight(continuous ? 3 * categoryHeight / 2 : categoryHeight);
    // The texts are placed on the handle's middle at each mark's grade, not on evenly spread rows.
    auto* column = new GradeColumn(trackbar, std::move(texts), this);

    QLabel* choice = makeLabel(QString::number(trackbar->value()), on::choiceText, this);
    connect(trackbar, &QSlider::valueChanged, choice,
            [choice](int grade) { choice->setText(QString::number(grade)); });

    auto* scale = new QHBoxLayout;
    scale->addStretch();
    scale->addWidget(trackbar);
    scale->addWidget(column);
    scale->addStretch();
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addStretch();
    choiceRow->addWidget(makeLabel(qtTableText(IdYourChoice), on::yourChoiceLabel, this));
    choiceRow->addWidget(choice);
    choiceRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeQuestion(IdAcrQuestion, this));
    layout->addLayout(scale);
    layout->addLayout(choiceRow);
    QWidget* buttons = makeOkWatchAgain(false);
    // The keys stay with the trackbar: Enter reaches the default button
    // through the dialog, and the digits through the dialog's own keys.
    for (QPushButton* button : buttons->findChildren<QPushButton*>())
        button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(buttons);
    // Focus starts on the trackbar, so the arrow keys move it at once.
    trackbar->setFocus(Qt::OtherFocusReason);
}

AcrMarkAnswer AcrMarkDialog::answer() const {
    return AcrMarkAnswer{action(), trackbar_->value()};
}

void AcrMarkDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Digits with Ctrl, Alt or Meta go on to the dialog's ordinary handling.
    if (key >= Qt::Key_0 && key <= Qt::Key_9 &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // A digit is a grade on the category scales; one the scale lacks,
        // and any digit on the continuous slider, does nothing.
        const int grade = key - Qt::Key_0;
        // For example, on a scale whose range is 1 to 5, key 3 moves the trackbar to 3, while key
        // 7 is accepted and ignored.
        if (scale_ != RatingScale::Continuous && gradeRange(scale_).holds(grade))
            trackbar_->setValue(grade);
        event->accept();
        return;
    }
    // Other keys, Enter and Escape among them, reach QDialog's own handling.
    MarkDialog::keyPressEvent(event);
}

ScacjMarkAnswer QtMarkDialogs::askScacj(const ScacjMarkRequest& request) {
    // Each dialog lives on the stack for one modal exec, and its answer is read before it is
    // destroyed.
    ScacjMarkDialog dialog(request, owner_);
    dialog.exec();
    return dialog.answer();
}

DsisMarkAnswer QtMarkDialogs::askDsis(const DsisMarkRequest& request) {
    DsisMarkDialog dialog(request, owner_);
    dialog.exec();
    return dialog.answer();
}

DscqsMarkAnswer QtMarkDialogs::askDscqs(const DscqsMarkRequest& request) {
    DscqsMarkDialog dialog(request, owner_);
    dialog.exec();
    return dialog.answer();
}

void QtMarkDialogs::askSamviq(SamviqMarkModel& model) {
    // Nothing is returned: the marks are left in the model that the dialog edited.
    SamviqMarkDialog dialog(model, owner_);
    dialog.exec();
}

AcrMarkAnswer QtMarkDialogs::askAcr(const AcrMarkRequest& request) {
    AcrMarkDialog dialog(request, owner_);
    dialog.exec();
    return dialog.answer();
}

}  // namespace quovis
