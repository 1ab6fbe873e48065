/*
 * Shows the task manager's message boxes and turns editor notices into their text. makeBox builds
 * every box, with the default title when no caption is given, and the two show and ask functions
 * run it modally and then delete it. editorNoticeText picks the text for each EditorMessage and
 * fills its placeholders from the notice's args. QtEditorQuestions passes its notices,
 * confirmations and unsaved-change questions through these functions with its owner widget.
 */
#include "taskmanager/app/EditorMessages.h"

#include <QWidget>

#include "common/TaskFile.h"
#include "desktop/QtText.h"
#include "taskmanager/app/SwapDialogs.h"
#include "taskmanager/app/SwapTexts.h"
#include "taskmanager/app/TaskManagerTexts.h"

namespace quovis {

namespace {

namespace texts = taskManagerTexts;
using texts::text;

constexpr int kMessageLimit = 1023;

QMessageBox* makeBox(QWidget* owner, const QString& text, const QString& caption,
                     QMessageBox::Icon icon) {
    // Longer text is cut to its first kMessageLimit characters: a 1500-character message shows its
    // first 1023.
    auto* box = new QMessageBox(icon, caption.isEmpty() ? taskManagerTitle() : caption,
                                text.left(kMessageLimit), QMessageBox::NoButton, owner);
    // The callers read the box's result after exec and delete it themselves, so it must not delete
    // itself on close.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setObjectName(QStringLiteral("editorMessage"));
    return box;
}

}  // namespace

QString taskManagerTitle() {
    return text(texts::title);
}

void showEditorMessage(QWidget* owner, const QString& text, const QString& caption,
                       QMessageBox::Icon icon) {
    QMessageBox* box = makeBox(owner, text, caption, icon);
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
    delete box;
}

QMessageBox::StandardButton askEditorQuestion(QWidget* owner, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton escapeButton,
                                              const QString& caption, QMessageBox::Icon icon) {
    QMessageBox* box = makeBox(owner, text, caption, icon);
    box->setStandardButtons(buttons);
    box->setEscapeButton(escapeButton);
    // exec returns the clicked standard button; Escape returns escapeButton, which the cast maps
    // back to that button.
    const int answer = box->exec();
    delete box;
    return static_cast<QMessageBox::StandardButton>(answer);
}

QString editorNoticeText(const EditorNotice& notice) {
    // at() throws std::out_of_range when the notice carries fewer args than its message uses.
    const auto arg = [&notice](std::size_t i) { return toQString(notice.args.at(i)); };
    // Args that name files go through pathToQString; all other args go through toQString.
    const auto path = [&notice](std::size_t i) { return pathToQString(notice.args.at(i)); };
    // The message's own lines, then what the writer or reader found.
    const auto withCause = [&arg](const char* message) {
        // Used by the save, load and session-file failures, whose args[0] carries what the writer
        // or reader found.
        return text(message) + QLatin1Char('\n') + arg(0);
    };
    switch (notice.message) {
        case EditorMessage::NotAvi:
            return text(texts::notAvi).arg(path(0));
        case EditorMessage::UnusablePath:
            return text(texts::unusablePath).arg(path(0), arg(1));
        case EditorMessage::AlreadyInTask:
            return text(texts::alreadyInTask).arg(path(0));
        case EditorMessage::TooManyFiles:
            return text(texts::tooManyFiles);
        case EditorMessage::SelectFileFirst:
            return text(texts::selectFileFirst);
        case EditorMessage::EnterName:
            return text(texts::enterName);
        case EditorMessage::WrongSymbols:
            return text(texts::wrongSymbols).arg(arg(0), arg(1));
        case EditorMessage::NotEnoughFiles:
            return text(texts::notEnoughFiles);
        case EditorMessage::RepetitionsRequired:
            return text(texts::repetitionsRequired);
        case EditorMessage::RepetitionsZero:
            return text(texts::repetitionsZero);
        case EditorMessage::NoReference:
            return text(texts::noReference);
        case EditorMessage::RatingSettingsRefused:
            return text(texts::ratingSettingsRefused).arg(path(0));
        case EditorMessage::DifferentFrameSizes:
            // A general line, then a line naming both files and their two sizes.
            return text(swapTexts::differentFrameSizes) + QLatin1Char('\n') +
                   text(swapTexts::differentFrameSizeNamed).arg(path(0), arg(1), path(2), arg(3));
        case EditorMessage::SamviqWarning:
            return text(texts::samviqWarning);
        case EditorMessage::SaveFailed:
            return withCause(texts::saveFailed);
        case EditorMessage::Saved:
            return text(texts::saved);
        case EditorMessage::NotTaskFile:
            // The whole text comes from notTaskFileText for the given path.
            return pathToQString(notTaskFileText(notice.args.at(0)));
        case EditorMessage::LoadFailed:
            return withCause(texts::loadFailed);
        case EditorMessage::VideoNotOpened:
            return text(texts::videoNotOpened).arg(path(0));
        case EditorMessage::SessionFileRefused:
            return withCause(texts::sessionFileRefused);
    }
    // A value outside the enum gives an empty text.
    return {};
}

// Two notices get their own caption, and the SAMVIQ warning also gets a warning icon. Every other
// notice uses the default caption.
void QtEditorQuestions::tell(const EditorNotice& notice) {
    switch (notice.message) {
        case EditorMessage::TooManyFiles:
            showEditorMessage(owner_, editorNoticeText(notice), text(texts::tooManyFilesCaption));
            return;
        case EditorMessage::SamviqWarning:
            showEditorMessage(owner_, editorNoticeText(notice), text(texts::samviqWarningCaption),
                              QMessageBox::Warning);
            return;
        default:
            showEditorMessage(owner_, editorNoticeText(notice));
            return;
    }
}

// Any question other than Exit asks the close question. Only Ok returns true; Escape gives Cancel
// and so false.
bool QtEditorQuestions::confirm(EditorConfirmation question) {
    const char* asked =
        question == EditorConfirmation::Exit ? texts::exitQuestion : texts::closeQuestion;
    return askEditorQuestion(owner_, text(asked), QMessageBox::Ok | QMessageBox::Cancel,
                             QMessageBox::Cancel) == QMessageBox::Ok;
}

// Anything but Save or Discard, Escape included, counts as Cancel.
UnsavedChoice QtEditorQuestions::askUnsavedChanges(UnsavedChanges when) {
    const char* asked =
        when == UnsavedChanges::BeforeOpen ? texts::unsavedBeforeOpen : texts::unsavedBeforeQuit;
    switch (askEditorQuestion(owner_, text(asked),
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                              QMessageBox::Cancel)) {
        case QMessageBox::Save:
            return UnsavedChoice::Save;
        case QMessageBox::Discard:
            return UnsavedChoice::Discard;
        default:
            return UnsavedChoice::Cancel;
    }
}

// Forwards to the free runSwapFrameStep with this object's owner widget.
bool QtEditorQuestions::runSwapFrameStep(Task& task) {
    return quovis::runSwapFrameStep(owner_, task);
}

}  // namespace quovis
