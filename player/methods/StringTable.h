#pragma once
// The player's string table: every fixed text the runners and the shell show,
// each under one id. Ids below 1000 are the numbers the code passes around
// (errorCode, confirmations, results messages); ids from 1000 up name the
// dialog and panel texts that have no number of their own.

#include <span>

namespace quovis {

enum StringId : int {
    IdNoError = 122,
    IdUnrecognizedError = 123,
    IdCannotRegisterClass = 124,
    IdCannotCreateWindow = 125,
    IdCommonControlsFailed = 126,
    IdPlaybackInitFailed = 127,
    IdNameEmpty = 128,
    IdNameTooLong = 129,
    IdWrongExpertName = 130,
    IdTaskUnreadableOpened = 131,  // a task chosen in the Open Task dialog
    IdNotTskFile = 132,
    IdConfirmQuitTask = 133,
    IdTaskUnreadable = 134,  // errorCode of a runner whose task body is invalid
    IdKevcqeInstructions = 135,
    IdScacjInstructions = 136,
    IdConfirmRestartTask = 137,
    IdConfirmRestartSequence = 138,
    IdDsisReferenceInstructions = 139,
    IdDsisImpairedInstructions = 140,
    IdDscqsInstructions = 141,  // type I, "%s" = repetition word
    IdDsisReferenceCaption = 142,
    IdDsisImpairedCaption = 143,
    IdDscqsCaptionA = 144,
    IdDscqsCaptionB = 145,
    IdSamviqImpairedInstructions = 146,
    IdOpenFirstVideoFailed = 147,
    IdSamviqReferenceInstructions = 148,
    IdPlayFirstVideoFailed = 149,
    IdOpenSecondVideoFailed = 150,
    IdPlaySecondVideoFailed = 151,
    IdResultsSaved = 152,       // "%s" = result file path
    IdResultsSaveFailed = 153,  // "%s" = result file path
    IdOpenSingleVideoFailed = 154,
    IdPlaySingleVideoFailed = 155,
    IdNoFilenameFromTask = 156,
    IdFirstVideoMissing = 157,
    IdSecondVideoMissing = 158,
    IdSingleVideoMissing = 159,
    IdUnhandledException = 160,
    IdDscqs2CaptionA = 161,
    IdDscqs2CaptionB = 176,
    IdDscqs2Instructions = 177,  // type II, "%s" = repetition word

    // A session around the tests: training, breaks.
    IdTrainingStatus = 900,    // "Training: %s" = the state's status text
    IdRepeatTraining = 901,    // asked once after the training
    IdTrainingUnfit = 902,     // "%s" = method, "%i" = clips
    IdBreakTitle = 903,
    IdBreakCountdown = 904,    // "%i:%02i" left
    IdBreakContinue = 905,     // the button that ends a break early
    IdBreakText = 906,

    // Texts without a number of their own.
    // Taking up an interrupted run.
    IdResumeQuestion = 950,
    IdResumeButton = 951,      // "%i of %i" = the test the run goes on at
    IdStartAgainButton = 952,
    IdJournalOtherTask = 953,  // "%s" = the journal kept aside
    IdJournalUnusable = 954,   // "%s" = why, "%s" = the journal kept aside

    IdPlayerCaption = 1000,  // caption of every message box, title of the main window
    IdStepOfCount,           // "%i of %i"
    IdStepNumber,            // "%i"
    IdDscqsProgress,         // "test %i of %i, repetition %i of %i"
    IdDscqsSequence,         // "%i, repetition %i of %i"
    IdRepetitionOnce,
    IdRepetitionTwice,
    IdRepetitionTimes,  // "%i times"
    IdYourChoice,
    IdOk,
    IdWatchAgain,
    IdScacjDialogCaption,
    IdScacjQuestion,
    IdScacjMuchWorse,
    IdScacjWorse,
    IdScacjSlightlyWorse,
    IdScacjSame,
    IdScacjSlightlyBetter,
    IdScacjBetter,
    IdScacjMuchBetter,
    IdScacjCircles,
    IdDsisDialogCaption,
    IdDsisQuestion,
    IdGrade5,
    IdGrade4,
    IdGrade3,
    IdGrade2,
    IdGrade1,
    IdDscqsDialogCaption,
    IdDscqsQuestion,
    IdDscqsLabelA,
    IdDscqsLabelB,
    IdSamviqDialogCaption,
    IdSamviqVoteText,
    IdSamviqFinishHint,
    IdSamviqCurrentSequence,
    IdSamviqFinishTask,
    IdSamviqWatchVideo,
    IdSamviqChangeMark,
    IdSamviqExcellent,
    IdSamviqGood,
    IdSamviqFair,
    IdSamviqPoor,
    IdSamviqBad,
    IdSamviqReferenceName,      // "Reference": cell text, cell button, sequence text
    IdSamviqReferenceButton,    // "[Reference]"
    IdSamviqLetterButton,       // "%c"
    IdSamviqSelectedLetter,     // "[%c]"
    IdSamviqMark,               // "mark %i"
    IdSamviqMarkNotSet,         // "mark not set"
    IdSamviqNewMark,            // "new mark %i"
    IdSamviqOldNewMark,         // "old mark %i\nnew mark %i"
    IdSamviqReferenceCaption,   // "Reference video"
    IdSamviqSequenceCaption,    // "Sequence %c     "
    IdSamviqInternalError,      // "internal error  "
    IdSamviqReferenceProgress,  // "reference video"
    IdSamviqSequenceProgress,   // "sequence %c       "
    IdSamviqSequenceText,       // "Sequence %c"
    // ACR and ACR-HR, which look the same to the expert.
    IdAcrInstructions,
    IdAcrDialogCaption,
    IdAcrQuestion,
    IdAcrGradeLabel,  // "%i %s": a grade beside the scale with its word

    // The player's windows: menu, control panel, panels and dialogs.
    IdMenuFile,
    IdMenuOpenTask,
    IdMenuRestartTask,
    IdMenuQuitTask,
    IdMenuExit,
    IdTestControls,
    IdStatusLabel,
    IdExpertLabel,
    IdTaskNameLabel,
    IdTestNumberLabel,
    IdBackTooltip,
    IdPlayTooltip,
    IdPauseTooltip,
    IdRestartSequenceTooltip,
    IdRestartTaskTooltip,
    IdHotKeys,
    IdVoteLeftLabel,
    IdVoteLeftKey,
    IdVoteRightLabel,
    IdVoteRightKey,
    IdPlayPauseLabel,
    IdPlayPauseKey,
    IdBackLabel,
    IdBackKey,
    IdRestartSequenceLabel,
    IdRestartSequenceKey,
    IdHintText,
    IdCurrentSequenceLabel,
    IdSequenceCountLabel,
    IdInstructionsTitle,
    IdFirstWindowTitle,
    IdSecondWindowTitle,
    IdEnterNameCaption,
    IdEnterNameLabel,
    IdExitButton,
    IdNamesConflictCaption,
    IdNamesConflictText,
    IdOverwriteButton,
    IdChangeNameButton,
    IdOpenTaskTitle,
    IdTaskFileFilter,

    // The playback control: status texts, the file named by a video error,
    // and results that could not be saved.
    IdStatusOpenTask,
    IdStatusStartTest,
    IdStatusPlaying,
    IdStatusPaused,
    IdStatusGiveResults,
    IdErrorWhileReadingFile,  // appended to a video error, before the path
    IdSaveFailedCause,        // "%s" = why the file could not be written
    IdSaveFailedCaption,
    IdRetryButton,
    IdSaveElsewhereButton,
    IdDiscardResultsButton,
    IdConfirmDiscardResults,
    IdChooseResultsFolder,
    // Playing from memory when live decoding is too slow.
    IdPreparingProgress,  // "Preparing… %i %%": the progress bar while frames are decoded ahead
    IdPreDecodeTooLarge,  // "%s" = needed, free, usable memory, seconds that fit
    IdPreDecodeFailed,    // the frames could not be decoded ahead
};

struct StringEntry {
    int id;
    const char* text;
};

// The whole table, ascending by id.
std::span<const StringEntry> playerStrings();

// The text of an id, or nullptr when the table has none.
const char* playerString(int id);

}  // namespace quovis
