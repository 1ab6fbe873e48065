/*
 * Builds the task manager's main window and keeps its controls in step with the Task held in
 * task_. Control signals go to small handlers that update task_. updateEnabling then works out
 * what is usable from the video count, method, coverage and averaging, and sets the test-count
 * slider's range. settingControls_ is raised around each change the window makes itself, so
 * markEdited ignores the signals those changes emit. Only the organiser's edits set modified_,
 * which drives the title's asterisk and the questions before quitting. Local files dropped on the
 * list are added, and a single task file dropped anywhere on the window is opened, both once the
 * drop has finished.
 */
#include "taskmanager/app/TaskManagerWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cctype>

#include "common/MethodFacts.h"
#include "desktop/QtText.h"
#include "taskmanager/app/CountDialog.h"
#include "taskmanager/app/EditorMessages.h"
#include "taskmanager/app/FileChoosers.h"
#include "taskmanager/app/FrameCounter.h"
#include "taskmanager/app/HelpAbout.h"
#include "taskmanager/app/TaskFileList.h"
#include "taskmanager/app/NamedWidget.h"
#include "taskmanager/app/TaskManagerObjectNames.h"
#include "taskmanager/app/TaskManagerTexts.h"
#include "taskmanager/editor/EditorRules.h"

namespace quovis {

namespace {

namespace names = taskManagerNames;
namespace texts = taskManagerTexts;
using texts::text;

// Passed to the name field's setMaxLength, which stops typing at 40 characters and cuts longer
// text that is set or pasted.
constexpr int kNameLimit = 40;

// The banner across the top of the window: the program's name on a band of
// the program's blue.
QPixmap bannerPicture() {
    // A fixed 552 by 74 picture. The title sits in the rectangle from y 6 to 46 and the subtitle
    // from y 44 to 68, both within a text width of 520 pixels.
    QPixmap picture(552, 74);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs left to right across the whole width, from the darker blue at x 0 to the
    // lighter blue at the right edge.
    QLinearGradient band(0, 0, picture.width(), 0);
    band.setColorAt(0, QColor(31, 63, 127));
    band.setColorAt(1, QColor(96, 140, 210));
    painter.fillRect(picture.rect(), band);
    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setBold(true);
    title.setPixelSize(30);
    painter.setFont(title);
    painter.drawText(QRect(20, 6, 520, 40), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("KEV Quovis"));
    QFont subtitle = painter.font();
    subtitle.setBold(false);
    subtitle.setPixelSize(15);
    painter.setFont(subtitle);
    painter.drawText(QRect(22, 44, 520, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("task manager"));
    return picture;
}

// The window's icon: a list of videos beside a play mark.
QIcon programIcon() {
    // Filled transparent first, so only the drawn screen, bars and play mark show on any
    // background.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(2, 4, 28, 24), QColor(32, 32, 32));
    // Bars at y 8, 14 and 20; the middle one takes the reference colour, like a reference entry in
    // the file list.
    for (int row = 0; row < 3; ++row) {
        painter.fillRect(QRect(5, 8 + row * 6, 12, 3),
                         row == 1 ? TaskFileList::referenceColour() : QColor(224, 224, 224));
    }
    painter.setBrush(QColor(48, 160, 48));
    painter.setPen(Qt::NoPen);
    // Three points forming a triangle that points right, between x 20 and x 28.
    const QPointF play[] = {{20, 9}, {28, 16}, {20, 23}};
    painter.drawPolygon(play, 3);
    return QIcon(picture);
}

QLabel* valueLabel(const char* name) {
    auto* label = named(new QLabel, name);
    // A minimum of 60 pixels keeps the value column from narrowing when a value is short or empty.
    label->setMinimumWidth(60);
    return label;
}

}  // namespace

TaskManagerWindow::TaskManagerWindow(TaskManagerParts parts, QWidget* parent)
    : QMainWindow(parent),
      task_(&propertiesReader_),
      questions_(std::make_unique<QtEditorQuestions>(this)),
      chooser_(parts.chooser),
      countResults_(std::move(parts.countResults)) {
    // With no chooser in parts, the window makes and owns one. chooser_ is a plain pointer either
    // way, so an injected chooser is not owned by the window.
    if (!chooser_) {
        ownChooser_ = std::make_unique<QtFileChooser>();
        chooser_ = ownChooser_.get();
    }
    // An empty callable in parts falls back to countResultsFromWindow, so countResults_ holds a
    // callable after this line.
    if (!countResults_) countResults_ = countResultsFromWindow;
    setObjectName(names::window);
    setWindowIcon(programIcon());
    // Needed for dropEvent to receive a task file dropped outside the file list.
    setAcceptDrops(true);
    // Tooltips show also while another program has the focus.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    // Parented to the window, which deletes it; its countEnded signal goes to frameCountEnded.
    frameCounter_ = new FrameCounter(this);
    connect(frameCounter_, &FrameCounter::countEnded, this, &TaskManagerWindow::frameCountEnded);

    // Raised over the whole setup: filling the method box and setting the check boxes emit signals
    // that would otherwise mark the new window as edited.
    ++settingControls_;
    buildControls();
    buildMenus();
    connectControls();
    paths_.load();

    // The start-up state: DSIS, every option but swapping checked, nothing
    // of steps 2 to 4 usable before a second file.
    for (TaskMethod method : kMethodBoxOrder) {
        const MethodFacts& facts = methodFacts(method);
        // Adding the first item makes it current and emits currentIndexChanged. The connected
        // handler returns at once because settingControls_ is above zero.
        methodBox_->addItem(QString::fromUtf8(facts.name.data(), qsizetype(facts.name.size())));
    }
    methodBox_->setCurrentIndex(0);
    // Called directly because the signal's handler skipped it; it stores the first method in task_
    // and shows its description.
    methodChanged();
    // setChecked emits no clicked signal, so averageFramerateClicked does not run for these
    // defaults.
    averageFramerateBox_->setChecked(true);
    enablePauseBox_->setChecked(true);
    enableRewindBox_->setChecked(true);
    swapFramesBox_->setChecked(false);
    // With no videos yet, the count label shows "0" and the slider keeps its 0 to 0 range.
    updateEnabling(0);
    setToolTips();
    --settingControls_;
    updateTitle();
}

TaskManagerWindow::~TaskManagerWindow() = default;

void TaskManagerWindow::buildControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    banner_ = named(new QLabel, names::banner);
    banner_->setPixmap(bannerPicture());
    banner_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(banner_);

    // Step 1: the name, the number of tests and the files.
    auto* filesStep = named(new QGroupBox(text(texts::filesStep)), names::filesStep);
    auto* filesLayout = new QVBoxLayout(filesStep);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(text(texts::taskName)));
    nameEdit_ = named(new QLineEdit, names::taskNameEdit);
    nameEdit_->setMaxLength(kNameLimit);
    nameRow->addWidget(nameEdit_, 1);
    testCountGroup_ = named(new QGroupBox(text(texts::testCountGroup)), names::testCountGroup);
    auto* countLayout = new QHBoxLayout(testCountGroup_);
    testCountSlider_ = named(new QSlider(Qt::Horizontal), names::testCountSlider);
    // A single-value range until updateEnabling gives the slider real bounds, once the task has
    // two or more videos.
    testCountSlider_->setRange(0, 0);
    testCountSlider_->setPageStep(1);
    testCountLabel_ = named(new QLabel(text(texts::undefinedCount)), names::testCountLabel);
    // Sized to the word shown with no videos, so switching between that word and a number does not
    // shift the row.
    testCountLabel_->setMinimumWidth(
        testCountLabel_->fontMetrics().horizontalAdvance(text(texts::undefinedCount)));
    countLayout->addWidget(testCountSlider_, 1);
    countLayout->addWidget(testCountLabel_);
    nameRow->addWidget(testCountGroup_);
    // Outside the test count's group, which is disabled for some methods.
    sessionLengthLabel_ = named(new QLabel, names::sessionLengthLabel);
    sessionButton_ = named(new QPushButton(text(texts::sessionButton)), names::sessionButton);
    nameRow->addWidget(sessionLengthLabel_);
    nameRow->addWidget(sessionButton_);
    filesLayout->addLayout(nameRow);

    auto* filesGroup = new QGroupBox(text(texts::filesGroup));
    auto* listLayout = new QVBoxLayout(filesGroup);
    // Created without a parent; adding it to the group's layout makes the group its parent.
    fileList_ = new TaskFileList;
    listLayout->addWidget(fileList_);
    filesLayout->addWidget(filesGroup, 1);

    auto* buttonRow = new QHBoxLayout;
    addFileButton_ = named(new QPushButton(text(texts::addFile)), names::addFileButton);
    removeFileButton_ = named(new QPushButton(text(texts::removeFile)), names::removeFileButton);
    setReferenceButton_ =
        named(new QPushButton(text(texts::setReference)), names::setReferenceButton);
    countResultsButton_ =
        named(new QPushButton(text(texts::countResults)), names::countResultsButton);
    // Both start disabled. updateEnabling decides the reference button, and markSaved enables
    // counting.
    setReferenceButton_->setEnabled(false);
    countResultsButton_->setEnabled(false);
    buttonRow->addWidget(addFileButton_);
    buttonRow->addWidget(removeFileButton_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(setReferenceButton_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(countResultsButton_);
    filesLayout->addLayout(buttonRow);
    layout->addWidget(filesStep, 1);

    auto* lowerRow = new QHBoxLayout;

    // Step 2: the method, its repetitions and its description.
    auto* methodStep = named(new QGroupBox(text(texts::methodStep)), names::methodStep);
    auto* methodLayout = new QGridLayout(methodStep);
    methodBox_ = named(new QComboBox, names::methodBox);
    repetitionsLabel_ = named(new QLabel(text(texts::repetitions)), names::repetitionsLabel);
    repetitionsEdit_ = named(new QLineEdit, names::repetitionsEdit);
    // Wide enough for seven digits, plus 12 pixels for the frame.
    repetitionsEdit_->setMaximumWidth(
        repetitionsEdit_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    repetitionsLabel_->setEnabled(false);
    repetitionsEdit_->setEnabled(false);
    methodDescription_ = named(new QLabel, names::methodDescription);
    methodDescription_->setWordWrap(true);
    methodDescription_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Six lines are kept free, so a method with a longer description does not resize the lower
    // row.
    methodDescription_->setMinimumHeight(methodDescription_->fontMetrics().lineSpacing() * 6);
    methodLayout->addWidget(methodBox_, 0, 0);
    methodLayout->addWidget(repetitionsLabel_, 0, 1, Qt::AlignRight);
    methodLayout->addWidget(repetitionsEdit_, 0, 2);
    methodLayout->addWidget(methodDescription_, 1, 0, 1, 3);
    methodLayout->setRowStretch(1, 1);
    // Starts disabled, like its menu item; updateEnabling enables both together.
    ratingButton_ = named(new QPushButton(text(texts::ratingButton)), names::ratingButton);
    ratingButton_->setEnabled(false);
    ratingSummaryLabel_ = named(new QLabel, names::ratingSummaryLabel);
    ratingSummaryLabel_->setWordWrap(true);
    methodLayout->addWidget(ratingButton_, 2, 0);
    methodLayout->addWidget(ratingSummaryLabel_, 2, 1, 1, 2);
    lowerRow->addWidget(methodStep, 3);

    // Steps 3 and 4: options and coverage.
    auto* middle = new QVBoxLayout;
    auto* optionsStep = named(new QGroupBox(text(texts::optionsStep)), names::optionsStep);
    auto* optionsLayout = new QVBoxLayout(optionsStep);
    averageFramerateBox_ =
        named(new QCheckBox(text(texts::averageFramerate)), names::averageFramerateBox);
    enableRewindBox_ = named(new QCheckBox(text(texts::enableRewind)), names::enableRewindBox);
    enablePauseBox_ = named(new QCheckBox(text(texts::enablePause)), names::enablePauseBox);
    swapFramesBox_ = named(new QCheckBox(text(texts::swapFrames)), names::swapFramesBox);
    // The loop adds the boxes top to bottom in the order listed.
    for (QCheckBox* box : {averageFramerateBox_, enableRewindBox_, enablePauseBox_, swapFramesBox_})
        optionsLayout->addWidget(box);
    middle->addWidget(optionsStep);
    coverageGroup_ = named(new QGroupBox(text(texts::coverageStep)), names::coverageGroup);
    auto* coverageLayout = new QVBoxLayout(coverageGroup_);
    allPairsButton_ = named(new QRadioButton(text(texts::allPairs)), names::allPairsButton);
    referenceToAllButton_ =
        named(new QRadioButton(text(texts::referenceToAll)), names::referenceToAllButton);
    coverageLayout->addWidget(allPairsButton_);
    coverageLayout->addWidget(referenceToAllButton_);
    middle->addWidget(coverageGroup_);
    lowerRow->addLayout(middle, 2);

    // The selected video's properties and step 5.
    auto* right = new QVBoxLayout;
    auto* properties = named(new QGroupBox(text(texts::propertiesGroup)), names::propertiesGroup);
    auto* propertiesLayout = new QFormLayout(properties);
    widthValue_ = valueLabel(names::widthValue);
    heightValue_ = valueLabel(names::heightValue);
    fpsValue_ = valueLabel(names::fpsValue);
    fourccValue_ = valueLabel(names::fourccValue);
    framesValue_ = valueLabel(names::framesValue);
    propertiesLayout->addRow(text(texts::widthLabel), widthValue_);
    propertiesLayout->addRow(text(texts::heightLabel), heightValue_);
    propertiesLayout->addRow(text(texts::fpsLabel), fpsValue_);
    propertiesLayout->addRow(text(texts::fourccLabel), fourccValue_);
    propertiesLayout->addRow(text(texts::framesLabel), framesValue_);
    right->addWidget(properties);
    auto* saveStep = named(new QGroupBox(text(texts::saveStep)), names::saveStep);
    auto* saveLayout = new QVBoxLayout(saveStep);
    saveTaskButton_ = named(new QPushButton(text(texts::saveButton)), names::saveTaskButton);
    saveLayout->addWidget(saveTaskButton_);
    right->addWidget(saveStep);
    lowerRow->addLayout(right, 2);

    layout->addLayout(lowerRow);
    setCentralWidget(central);
}

void TaskManagerWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(text(texts::fileMenu));
    file->setObjectName(names::fileMenu);
    // The text after a tab is what the menu shows as the shortcut.
    QAction* open = file->addAction(text(texts::openTask));
    open->setObjectName(names::openTaskAction);
    // The key is bound here; the "Ctrl-O" after the tab in the text is only what the menu shows.
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, [this] { openTask(); });
    QAction* save = file->addAction(text(texts::saveTask));
    save->setObjectName(names::saveTaskAction);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] { saveTask(); });
    QAction* session = file->addAction(text(texts::sessionMenuItem));
    session->setObjectName(names::sessionAction);
    connect(session, &QAction::triggered, this, &TaskManagerWindow::editSession);
    // Kept as a member because updateEnabling enables it along with the rating button.
    ratingAction_ = file->addAction(text(texts::ratingMenuItem));
    ratingAction_->setObjectName(names::ratingAction);
    ratingAction_->setEnabled(false);
    connect(ratingAction_, &QAction::triggered, this, &TaskManagerWindow::editRating);
    QAction* exit = file->addAction(text(texts::exit));
    exit->setObjectName(names::exitAction);
    // Exit goes through exitProgram, which asks its questions before closing.
    connect(exit, &QAction::triggered, this, &TaskManagerWindow::exitProgram);

    QMenu* help = menuBar()->addMenu(text(texts::helpMenu));
    help->setObjectName(names::helpMenu);
    QAction* contents = help->addAction(text(texts::helpContents));
    contents->setObjectName(names::helpContentsAction);
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    connect(contents, &QAction::triggered, this, [this] { showHelp(this); });
    QAction* about = help->addAction(text(texts::about));
    about->setObjectName(names::aboutAction);
    about->setShortcut(QKeySequence(Qt::Key_F2));
    connect(about, &QAction::triggered, this, [this] { showAbout(this); });
    QAction* methods = help->addAction(text(texts::methodsInfo));
    methods->setObjectName(names::methodsInfoAction);
    connect(methods, &QAction::triggered, this, [] { openMethodsInfo(); });
    QAction* homepage = help->addAction(text(texts::homepage));
    homepage->setObjectName(names::homepageAction);
    connect(homepage, &QAction::triggered, this, [] { openHomepage(); });
    QAction* feedback = help->addAction(text(texts::feedback));
    feedback->setObjectName(names::feedbackAction);
    connect(feedback, &QAction::triggered, this, [] { sendFeedback(); });

    // The buttons' shortcuts belong to the window, so they work while a
    // button is disabled. A text field that has the focus keeps Delete,
    // Ctrl+A and Ctrl+C for editing: it claims them before any shortcut.
    addShortcut(names::addFileAction, {QKeySequence(Qt::CTRL | Qt::Key_A)},
                &TaskManagerWindow::addFiles);
    addShortcut(names::removeFileAction,
                {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_R)},
                &TaskManagerWindow::removeSelectedFile);
    addShortcut(names::setReferenceAction, {QKeySequence(Qt::CTRL | Qt::Key_T)},
                &TaskManagerWindow::setSelectedAsReference);
    addShortcut(names::countResultsAction, {QKeySequence(Qt::CTRL | Qt::Key_C)},
                &TaskManagerWindow::countResults);
}

// Creates an action with no menu item and adds it to the window with a window-wide context. Its
// keys then work from any child widget, even while the matching button is disabled. Each trigger
// calls the given member function on this window.
void TaskManagerWindow::addShortcut(const char* name, const QList<QKeySequence>& keys,
                                    void (TaskManagerWindow::*command)()) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
}

// Each control that changes the task ends in markEdited, which ignores changes made while
// settingControls_ is above zero.
void TaskManagerWindow::connectControls() {
    connect(nameEdit_, &QLineEdit::textEdited, this, &TaskManagerWindow::markEdited);
    // The session length is shown again after every keystroke in the repetitions field.
    connect(repetitionsEdit_, &QLineEdit::textEdited, this, [this] {
        markEdited();
        showSessionLength();
    });
    connect(sessionButton_, &QPushButton::clicked, this, &TaskManagerWindow::editSession);
    connect(ratingButton_, &QPushButton::clicked, this, &TaskManagerWindow::editRating);
    // valueChanged also fires when updateEnabling changes the range or the value. markEdited
    // ignores those because updateEnabling raises settingControls_, but showTestCount still
    // updates the label.
    connect(testCountSlider_, &QSlider::valueChanged, this, [this](int position) {
        showTestCount(position);
        markEdited();
    });
    // Only clicks and keys on the list reach showVideoProperties; rebuild and selectRow do not
    // emit this signal.
    connect(fileList_, &TaskFileList::userSelectionChanged, this,
            &TaskManagerWindow::showVideoProperties);
    // Queued: the drop finishes before any message of the add comes up.
    connect(
        fileList_, &TaskFileList::filesDropped, this,
        [this](const std::vector<std::string>& paths) { handleDroppedFiles(paths); },
        Qt::QueuedConnection);
    connect(addFileButton_, &QPushButton::clicked, this, &TaskManagerWindow::addFiles);
    connect(removeFileButton_, &QPushButton::clicked, this, &TaskManagerWindow::removeSelectedFile);
    connect(setReferenceButton_, &QPushButton::clicked, this,
            &TaskManagerWindow::setSelectedAsReference);
    connect(countResultsButton_, &QPushButton::clicked, this, &TaskManagerWindow::countResults);
    connect(saveTaskButton_, &QPushButton::clicked, this, [this] { saveTask(); });
    // Index changes from the constructor or from selectMethod happen with the counter raised and
    // stop here. They neither run methodChanged again nor mark the task edited.
    connect(methodBox_, &QComboBox::currentIndexChanged, this, [this] {
        if (settingControls_ > 0) return;
        methodChanged();
        markEdited();
    });
    // clicked is emitted for the organiser's clicks, not for setChecked, so the window's own
    // checking never lands here.
    connect(averageFramerateBox_, &QCheckBox::clicked, this, [this] {
        averageFramerateClicked();
        markEdited();
    });
    // The other three boxes have no handler beyond marking the task edited.
    for (QCheckBox* box : {enableRewindBox_, enablePauseBox_, swapFramesBox_})
        connect(box, &QCheckBox::clicked, this, &TaskManagerWindow::markEdited);
    // Both radio buttons share coverageClicked, which works out the coverage from the button it is
    // given.
    connect(allPairsButton_, &QRadioButton::clicked, this,
            [this] { coverageClicked(allPairsButton_); });
    connect(referenceToAllButton_, &QRadioButton::clicked, this,
            [this] { coverageClicked(referenceToAllButton_); });
}

void TaskManagerWindow::setToolTips() {
    const QString coverage = text(texts::coverageTip);
    allPairsButton_->setToolTip(coverage);
    referenceToAllButton_->setToolTip(coverage);
    averageFramerateBox_->setToolTip(text(texts::averageFramerateTip));
    enableRewindBox_->setToolTip(text(texts::rewindTip));
    enablePauseBox_->setToolTip(text(texts::pauseTip));
    swapFramesBox_->setToolTip(text(texts::swapFramesTip));
    addFileButton_->setToolTip(text(texts::addFileTip));
    removeFileButton_->setToolTip(text(texts::removeFileTip));
    setReferenceButton_->setToolTip(text(texts::setReferenceTip));
    countResultsButton_->setToolTip(text(texts::countResultsTip));
    sessionButton_->setToolTip(text(texts::sessionButtonTip));
    ratingButton_->setToolTip(text(texts::ratingButtonTip));
}

// The flags come from editorEnablingFor, given the video count, the method, the coverage and the
// averaging box. The counter is raised so the slider changes made here do not mark the task
// edited.
void TaskManagerWindow::updateEnabling(int n) {
    ++settingControls_;
    const EditorEnabling enabling =
        editorEnablingFor(n, task_.method, task_.coverage, averageFramerateBox_->isChecked());
    testCountGroup_->setEnabled(enabling.testCount);
    testCountSlider_->setEnabled(enabling.testCount);
    testCountLabel_->setEnabled(enabling.testCount);
    averageFramerateBox_->setEnabled(enabling.averageFramerate);
    enableRewindBox_->setEnabled(enabling.rewindAndPause);
    enablePauseBox_->setEnabled(enabling.rewindAndPause);
    methodBox_->setEnabled(enabling.methodBox);
    coverageGroup_->setEnabled(enabling.coverage);
    allPairsButton_->setEnabled(enabling.coverage);
    referenceToAllButton_->setEnabled(enabling.coverage);
    repetitionsLabel_->setEnabled(enabling.repetitions);
    repetitionsEdit_->setEnabled(enabling.repetitions);
    swapFramesBox_->setEnabled(enabling.swapFrames);
    setReferenceButton_->setEnabled(enabling.setReference);
    ratingButton_->setEnabled(enabling.rating);
    ratingAction_->setEnabled(enabling.rating);
    showRatingSummary();
    // With fewer than two videos, the slider's range is left as it was and the label is set to "0"
    // directly. The counter is lowered on this path too.
    if (n < 2) {
        testCountLabel_->setText(QStringLiteral("0"));
        showSessionLength();
        --settingControls_;
        return;
    }
    // Under reference-to-all coverage the radio buttons are set to match; all-pairs coverage
    // leaves them as they are.
    if (task_.coverage == TaskCoverage::ReferenceToAll) {
        referenceToAllButton_->setChecked(true);
        allPairsButton_->setChecked(false);
    }
    const MethodFacts& facts = methodFacts(task_.method);
    if (facts.usesRatingScale) {
        // Every video once and those shown twice once more: the one count
        // the slider may show.
        const int viewings = ratingViewingCount(task_);
        // A one-value range pins the slider. setRange moves the value onto that one value, which
        // emits valueChanged and shows the count.
        testCountSlider_->setRange(viewings, viewings);
    } else {
        // setRange clamps the current value: a value of 10 becomes the new maximum when that
        // maximum is lower.
        const TestCountRange range = testCountRange(n, task_.coverage);
        testCountSlider_->setRange(range.minimum, range.maximum);
    }
    // For methods whose test count is the video count, the slider shows n; setValue clamps n into
    // the range set above.
    if (facts.testCountIsVideoCount) testCountSlider_->setValue(n);
    // Shown here explicitly because valueChanged does not fire when the value is already right.
    showTestCount(testCountSlider_->value());
    --settingControls_;
}

void TaskManagerWindow::showTestCount(int position) {
    // "undefined" appears only while there are no videos; otherwise the position is shown as a
    // number.
    testCountLabel_->setText(task_.videoCount() == 0 ? text(texts::undefinedCount)
                                                     : QString::number(position));
    showSessionLength();
}

// Finds the method whose name equals the box's text. If none matches, as with an empty box, the
// task's current method is kept.
TaskMethod TaskManagerWindow::selectedMethod() const {
    const QString chosen = methodBox_->currentText();
    for (const MethodFacts& facts : kMethodFacts) {
        if (chosen == QString::fromUtf8(facts.name.data(), qsizetype(facts.name.size())))
            return facts.method;
    }
    return task_.method;
}

// Moves the box to a method with the counter raised, so the index handler neither runs
// methodChanged nor marks the task edited.
void TaskManagerWindow::selectMethod(TaskMethod method) {
    ++settingControls_;
    // The box's index is the method's place in kMethodBoxOrder, the order in which the constructor
    // filled the box.
    for (int i = 0; i < int(kMethodBoxOrder.size()); ++i) {
        if (kMethodBoxOrder[std::size_t(i)] == method) methodBox_->setCurrentIndex(i);
    }
    --settingControls_;
}

void TaskManagerWindow::methodChanged() {
    // The counter also covers the check box and radio changes below, the enabling and the list
    // refresh.
    ++settingControls_;
    const TaskMethod method = selectedMethod();
    const MethodFacts& facts = methodFacts(method);
    task_.method = method;
    methodDescription_->setText(QString::fromUtf8(facts.editorDescription.data(),
                                                  qsizetype(facts.editorDescription.size())));
    if (method == TaskMethod::Kevcqe)
        setReferenceButton_->setEnabled(task_.coverage == TaskCoverage::ReferenceToAll);
    // A method compared against a reference forces reference-to-all coverage and averaging.
    // setChecked emits no clicked, so neither coverageClicked nor averageFramerateClicked runs.
    if (facts.againstReference) {
        task_.coverage = TaskCoverage::ReferenceToAll;
        averageFramerateBox_->setChecked(true);
        allPairsButton_->setChecked(false);
        referenceToAllButton_->setChecked(true);
    }
    // Enabling is worked out after the coverage is forced, and the list is refreshed so the
    // reference colour follows it.
    updateEnabling(task_.videoCount());
    refreshFileList();
    --settingControls_;
}

void TaskManagerWindow::coverageClicked(QRadioButton* button) {
    // Acts only for the button that ends up checked.
    if (!button->isChecked()) return;
    const TaskCoverage coverage =
        button == allPairsButton_ ? TaskCoverage::AllPairs : TaskCoverage::ReferenceToAll;
    // Clicking the coverage already chosen still refreshes the list and the enabling, but does not
    // mark the task edited.
    const bool changed = coverage != task_.coverage;
    task_.coverage = coverage;
    refreshFileList();
    updateEnabling(task_.videoCount());
    // Applied after updateEnabling, so the set-reference button follows the new coverage.
    setReferenceButton_->setEnabled(coverage == TaskCoverage::ReferenceToAll);
    if (changed) markEdited();
}

void TaskManagerWindow::averageFramerateClicked() {
    // Swapping is offered only with averaging checked and the Kevcqe method. Otherwise the box is
    // disabled and unchecked, so this handler never leaves it checked while disabled.
    if (averageFramerateBox_->isChecked() && task_.method == TaskMethod::Kevcqe) {
        swapFramesBox_->setEnabled(true);
    } else {
        swapFramesBox_->setEnabled(false);
        swapFramesBox_->setChecked(false);
    }
}

// Unlike markEdited, this ignores settingControls_. It also disables counting results until
// markSaved enables it again.
void TaskManagerWindow::markModified() {
    modified_ = true;
    countResultsButton_->setEnabled(false);
    updateTitle();
}

// For the organiser's edits: ignored while the window sets its own controls, and the count-results
// button is left as it is.
void TaskManagerWindow::markEdited() {
    if (settingControls_ > 0) return;
    modified_ = true;
    updateTitle();
}

void TaskManagerWindow::markSaved() {
    modified_ = false;
    countResultsButton_->setEnabled(true);
    updateTitle();
}

void TaskManagerWindow::updateTitle() {
    // An asterisk after the title marks unsaved changes.
    setWindowTitle(taskManagerTitle() + (modified_ ? QStringLiteral("*") : QString()));
}

QString TaskManagerWindow::nameForPaths() const {
    return nameEdit_->text();
}

void TaskManagerWindow::countResults() {
    // Counting goes through the callable chosen in the constructor. It gets the task file that
    // paths_ gives for the current name, and the averaging choice kept by the window.
    countResults_(this, paths_.currentTaskFile(nameForPaths()), averagingChoice_);
}

// True lets the caller go on when there is nothing to keep, the changes are discarded or the save
// succeeds. Any other answer, such as cancelling, gives false.
bool TaskManagerWindow::settleUnsavedChanges(UnsavedChanges when) {
    if (!modified_) return true;
    const UnsavedChoice answer = questions_->askUnsavedChanges(when);
    if (answer == UnsavedChoice::Save) return saveTask();
    return answer == UnsavedChoice::Discard;
}

// With changes, the organiser settles them; without, they confirm the exit. leaving_ then makes
// closeEvent accept without asking a second time.
void TaskManagerWindow::exitProgram() {
    if (modified_) {
        if (!settleUnsavedChanges(UnsavedChanges::BeforeQuit)) return;
    } else if (!questions_->confirm(EditorConfirmation::Exit)) {
        return;
    }
    leaving_ = true;
    close();
}

// The window's own close asks the same questions, using the close-window confirmation. Here the
// paths are stored only when the close goes ahead.
void TaskManagerWindow::closeEvent(QCloseEvent* event) {
    // Set by exitProgram after its questions; this return also skips the paths_.store call below.
    if (leaving_) {
        event->accept();
        return;
    }
    if (modified_) {
        if (!settleUnsavedChanges(UnsavedChanges::BeforeQuit)) {
            event->ignore();
            return;
        }
    } else if (!questions_->confirm(EditorConfirmation::CloseWindow)) {
        event->ignore();
        return;
    }
    paths_.store(nameForPaths());
    event->accept();
}

namespace {

// Named like a task file; the open itself refuses an upper-case ".TSK".
bool looksLikeTask(const std::string& path) {
    // A name shorter than four characters cannot end in ".tsk".
    if (path.size() < 4) return false;
    std::string suffix = path.substr(path.size() - 4);
    // Lowered through unsigned char, since std::tolower needs a value an unsigned char can hold;
    // "Mine.TsK" gives ".tsk" and passes.
    for (char& c : suffix) c = char(std::tolower(static_cast<unsigned char>(c)));
    return suffix == ".tsk";
}

// A drop on the window outside the file list opens a task: one local file
// named like a task file.
std::string droppedTask(const QMimeData* data) {
    const std::vector<std::string> paths = localFilesOf(data);
    // Two files, or one file named otherwise, give the empty string, which the drag handlers take
    // as a refusal.
    if (paths.size() != 1 || !looksLikeTask(paths.front())) return {};
    return paths.front();
}

}  // namespace

// Enter and move both check, so a drag that is not a single task file is refused everywhere on the
// window.
void TaskManagerWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedTask(event->mimeData()).empty()) {
        event->ignore();
    } else {
        event->acceptProposedAction();
    }
}

void TaskManagerWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedTask(event->mimeData()).empty()) {
        event->ignore();
    } else {
        event->acceptProposedAction();
    }
}

void TaskManagerWindow::dropEvent(QDropEvent* event) {
    const std::string path = droppedTask(event->mimeData());
    if (path.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Queued: the drop finishes before the open asks or reports anything.
    QMetaObject::invokeMethod(
        this, [this, path] { openTaskFile(path); }, Qt::QueuedConnection);
}

// Reached through a queued connection, so the list's drop has already finished. A single task file
// opens. Any other set of paths goes to addChosenFiles as given, even one that mixes a task file
// with videos.
void TaskManagerWindow::handleDroppedFiles(const std::vector<std::string>& paths) {
    // A task file dropped on the list opens as it would anywhere on the window.
    if (paths.size() == 1 && looksLikeTask(paths.front())) {
        openTaskFile(paths.front());
        return;
    }
    addChosenFiles(paths);
}

}  // namespace quovis
