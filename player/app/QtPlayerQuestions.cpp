/*
 * Implements the player's questions as modal Qt dialogs parented to the owner widget given at
 * construction. Message boxes come from makeMessageBox with the player's caption and plain text,
 * so markup characters in a message show literally. Each method runs its dialog with exec() and
 * turns the clicked button into the returned enum or optional. The name and names-conflict dialogs
 * end only through their buttons, while the message boxes map Escape to the answer that keeps
 * data. confirm and showMessage take a message id but do not use it.
 */
#include "player/app/QtPlayerQuestions.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "player/app/ObjectNames.h"
#include "player/app/TableTextQt.h"
#include "player/methods/StringTable.h"

namespace quovis {
namespace {

namespace on = objectNames;

// Longest expert name the edit field takes, in characters; QLineEdit cuts typing or pasting at
// this length.
constexpr int kNameLength = 30;

// A modal dialog with a title bar but no close box.
constexpr Qt::WindowFlags kNoCloseBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Text comes from the string table. The fixed object name lets the button be found by name
// whatever language its text is in.
QPushButton* makeButton(int textId, const char* name, QWidget* parent) {
    auto* button = new QPushButton(qtTableText(textId), parent);
    button->setObjectName(name);
    return button;
}

// The caller owns the box: each use wraps it in a unique_ptr so it is deleted after exec().
// Plain-text format keeps message text from being read as rich text.
QMessageBox* makeMessageBox(QWidget* owner, const std::string& text) {
    auto* box = new QMessageBox(owner);
    box->setObjectName(on::messageBox);
    box->setWindowTitle(qtTableText(IdPlayerCaption));
    box->setText(toQString(text));
    box->setTextFormat(Qt::PlainText);
    return box;
}

}  // namespace

NameDialog::NameDialog(const QString& current, QWidget* parent) : QDialog(parent, kNoCloseBox) {
    setObjectName(on::nameDialog);
    setWindowTitle(qtTableText(IdEnterNameCaption));
    edit_ = new QLineEdit(current, this);
    edit_->setObjectName(on::nameEdit);
    edit_->setMaxLength(kNameLength);
    // 32 average characters, a little more than kNameLength, so a full-length name fits without
    // scrolling.
    edit_->setMinimumWidth(edit_->fontMetrics().averageCharWidth() * 32);
    QPushButton* ok = makeButton(IdOk, on::nameOkButton, this);
    QPushButton* exit = makeButton(IdExitButton, on::nameExitButton, this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // done() is called directly because reject() is overridden to do nothing; the flag is what
    // tells askExpertName that Exit ended the dialog.
    connect(exit, &QPushButton::clicked, this, [this] {
        exitPressed_ = true;
        done(QDialog::Rejected);
    });

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(qtTableText(IdEnterNameLabel), this));
    row->addWidget(edit_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // Focus starts in the field, so the expert can type at once.
    edit_->setFocus();
}

QString NameDialog::name() const {
    return edit_->text();
}

NamesConflictDialog::NamesConflictDialog(QWidget* parent) : QDialog(parent, kNoCloseBox) {
    setObjectName(on::namesConflictDialog);
    setWindowTitle(qtTableText(IdNamesConflictCaption));
    auto* text = new QLabel(qtTableText(IdNamesConflictText), this);
    text->setWordWrap(true);
    // Wraps the text at about 60 average characters rather than one long line.
    text->setMinimumWidth(text->fontMetrics().averageCharWidth() * 60);
    QPushButton* overwrite = makeButton(IdOverwriteButton, on::overwriteButton, this);
    QPushButton* change = makeButton(IdChangeNameButton, on::changeNameButton, this);
    overwrite->setDefault(true);
    // Each button records its choice and calls done(Accepted), so the overridden reject() is never
    // needed to close the dialog.
    connect(overwrite, &QPushButton::clicked, this, [this] {
        choice_ = NamesConflictChoice::Overwrite;
        done(QDialog::Accepted);
    });
    connect(change, &QPushButton::clicked, this, [this] {
        choice_ = NamesConflictChoice::ChangeName;
        done(QDialog::Accepted);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(change);
    buttons->addWidget(overwrite);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
}

QtPlayerQuestions::QtPlayerQuestions(QWidget* owner) : owner_(owner) {}

// True only for OK; with a Cancel button present, Escape picks Cancel and returns false.
bool QtPlayerQuestions::confirm(int, const std::string& text) {
    std::unique_ptr<QMessageBox> box(makeMessageBox(owner_, text));
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Ok);
    return box->exec() == QMessageBox::Ok;
}

void QtPlayerQuestions::showMessage(int, const std::string& text) {
    std::unique_ptr<QMessageBox> box(makeMessageBox(owner_, text));
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
}

// Returns nullopt only for Exit. OK returns the text as typed, which may be empty, and OK is the
// only other way out.
std::optional<std::string> QtPlayerQuestions::askExpertName(const std::string& current) {
    NameDialog dialog(toQString(current), owner_);
    dialog.exec();
    if (dialog.exitPressed()) return std::nullopt;
    return dialog.name().toStdString();
}

NamesConflictChoice QtPlayerQuestions::askNamesConflict() {
    NamesConflictDialog dialog(owner_);
    dialog.exec();
    return dialog.choice();
}

ResumeChoice QtPlayerQuestions::askResume(const std::string& text,
                                          const std::string& resumeButton) {
    std::unique_ptr<QMessageBox> box(makeMessageBox(owner_, text));
    box->setIcon(QMessageBox::Question);
    QPushButton* resume = box->addButton(toQString(resumeButton), QMessageBox::AcceptRole);
    QPushButton* again = box->addButton(qtTableText(IdStartAgainButton), QMessageBox::RejectRole);
    resume->setObjectName(on::resumeButton);
    again->setObjectName(on::startAgainButton);
    box->setDefaultButton(resume);
    // Escape and the close box resume: kept answers are never set aside by
    // accident.
    box->setEscapeButton(resume);
    box->exec();
    // Any outcome other than Start again counts as Resume, including Escape.
    return box->clickedButton() == again ? ResumeChoice::StartAgain : ResumeChoice::Resume;
}

SaveFailedChoice QtPlayerQuestions::askSaveFailed(const std::string& text) {
    std::unique_ptr<QMessageBox> box(makeMessageBox(owner_, text));
    box->setWindowTitle(qtTableText(IdSaveFailedCaption));
    box->setIcon(QMessageBox::Warning);
    QPushButton* retry = box->addButton(qtTableText(IdRetryButton), QMessageBox::AcceptRole);
    QPushButton* elsewhere =
        box->addButton(qtTableText(IdSaveElsewhereButton), QMessageBox::ActionRole);
    QPushButton* discard =
        box->addButton(qtTableText(IdDiscardResultsButton), QMessageBox::DestructiveRole);
    retry->setObjectName(on::retryButton);
    elsewhere->setObjectName(on::saveElsewhereButton);
    discard->setObjectName(on::discardButton);
    box->setDefaultButton(retry);
    // Escape and the close box retry: the answers are never dropped by
    // accident.
    box->setEscapeButton(retry);
    box->exec();
    // Anything but Save elsewhere or Discard falls through to Retry.
    if (box->clickedButton() == elsewhere) return SaveFailedChoice::SaveElsewhere;
    if (box->clickedButton() == discard) return SaveFailedChoice::Discard;
    return SaveFailedChoice::Retry;
}

// Shows directories only. Cancel, or an accept with nothing selected, gives nullopt; otherwise the
// first selected path is converted back with pathFromQString.
std::optional<std::string> QtPlayerQuestions::chooseFolder(const std::string& startFolder) {
    QFileDialog dialog(owner_, qtTableText(IdChooseResultsFolder), pathToQString(startFolder));
    dialog.setObjectName(on::folderDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return pathFromQString(dialog.selectedFiles().front());
}

// Only an existing file can be chosen, filtered by the table's task-file pattern, with the same
// nullopt rules as chooseFolder.
std::optional<std::string> QtPlayerQuestions::chooseTaskFile() {
    QFileDialog dialog(owner_, qtTableText(IdOpenTaskTitle));
    dialog.setObjectName(on::openTaskDialog);
    dialog.setNameFilter(qtTableText(IdTaskFileFilter));
    dialog.setDefaultSuffix(QStringLiteral("tsk"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return pathFromQString(dialog.selectedFiles().front());
}

}  // namespace quovis
