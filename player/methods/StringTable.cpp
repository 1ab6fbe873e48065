/*
 * Holds the player's texts in one compile-time array of id and text pairs, kept in ascending id
 * order, and answers lookups by binary search. A compile-time check below the array rejects any
 * build in which two neighbouring entries are out of order or share an id. That check is what lets
 * playerString run std::lower_bound without sorting anything at run time. playerStrings hands out
 * the whole array as a read-only span over static storage. playerString returns a pointer into the
 * same static texts, or nullptr for an id the array lacks.
 */
#include "player/methods/StringTable.h"

#include <algorithm>
#include <array>

namespace quovis {

namespace {

// The open failures of the first, second and single video all point at this one literal. Editing
// it changes all three messages at once; an entry that needs its own wording must get its own
// literal instead.
constexpr const char* kOpenFailed = "Failed to open AVI file! Task terminated.";
// Shared the same way by the play failures of the first, second and single video. The three
// entries hold the same pointer, so only the id tells them apart.
constexpr const char* kPlayFailed = "Failed to start playing AVI file! Task terminated.";
// Shared by the three missing-file ids, for the first, second and single video.
constexpr const char* kMissing = "AVI file does not exist, or no permissions to open this file.";

// Ascending by id; the texts are shown exactly as they stand.
constexpr std::array kStrings{
    StringEntry{IdNoError, "No error!"},
    StringEntry{IdUnrecognizedError, "Unrecognized error!"},
    StringEntry{IdCannotRegisterClass, "Can't register class for main player window!"},
    StringEntry{IdCannotCreateWindow, "Can't create player window!"},
    StringEntry{IdCommonControlsFailed, "Failed to load common controls library!"},
    StringEntry{IdPlaybackInitFailed, "Failed to initialize task playback!"},
    StringEntry{IdNameEmpty, "Name can't be empty!"},
    StringEntry{IdNameTooLong, "Name is too long!"},
    StringEntry{IdWrongExpertName, "Wrong expert name!"},
    StringEntry{
        IdTaskUnreadableOpened,
        "Failed to read task file!\nThis file is of incompatible version, or is corrupted."},
    StringEntry{IdNotTskFile, "File is not .tsk! Can't open test."},
    StringEntry{IdConfirmQuitTask,
                "Are you sure you want to quit task?\nYour current results will be discarded!"},
    StringEntry{IdTaskUnreadable,
                "Failed to read task file!\nThis file is of incompatible version or is corrupted."},
    StringEntry{IdKevcqeInstructions,
                "Press Play [spacebar] to start test. \n\nDuring test, press left (right) arrow "
                "buttons on your keyboard to vote against left (right) video sequence.\n\nYou can "
                "control test using controls below."},
    StringEntry{IdScacjInstructions,
                "Press Play [spacebar] to start test.\n\nAfter test, you will be asked of your "
                "opinion about left and right sequence.\n\nYou can control test using controls "
                "below."},
    StringEntry{IdConfirmRestartTask,
                "Are you sure you want to restart task?\nYour current results will be discarded!"},
    StringEntry{IdConfirmRestartSequence,
                "Are you sure you want to restart sequence?\nYour results for current sequence "
                "will be discarded!"},
    StringEntry{IdDsisReferenceInstructions, "\n\nFollowing sequence is the reference one."},
    StringEntry{IdDsisImpairedInstructions,
                "\n\nFollowing sequence is impaired.\n\nCompare it with reference picture that you "
                "have seen before.\nAfter playback you will be asked to give your mark for this "
                "sequence."},
    StringEntry{IdDscqsInstructions,
                "Now you will evaluate quality of two video sequences, named \"Sequence A\" and "
                "\"Sequence B\".\n\nYou can see only one of them, and you can switch sequence by "
                "pressing TAB button. You will watch them %s and then you will be asked to give "
                "your mark for each sequence."},
    StringEntry{IdDsisReferenceCaption, "You are watching reference video"},
    StringEntry{IdDsisImpairedCaption, "You are watching impaired video"},
    StringEntry{IdDscqsCaptionA, "Sequence A"},
    StringEntry{IdDscqsCaptionB, "Sequence B"},
    StringEntry{IdSamviqImpairedInstructions,
                "\n\nNow you are watching impaired video.\n\nAfter playback you will be asked to "
                "give your opinion on it."},
    StringEntry{IdOpenFirstVideoFailed, kOpenFailed},
    StringEntry{IdSamviqReferenceInstructions,
                "\n\nNow you are watching reference video.\n\nIts quality is not evaluated."},
    StringEntry{IdPlayFirstVideoFailed, kPlayFailed},
    StringEntry{IdOpenSecondVideoFailed, kOpenFailed},
    StringEntry{IdPlaySecondVideoFailed, kPlayFailed},
    StringEntry{IdResultsSaved,
                "Results were saved to %s!\nThank you for participating in the test!"},
    StringEntry{IdResultsSaveFailed, "Failed to save results to file %s!"},
    StringEntry{IdOpenSingleVideoFailed, kOpenFailed},
    StringEntry{IdPlaySingleVideoFailed, kPlayFailed},
    StringEntry{IdNoFilenameFromTask, "Failed to read filename from task! Internal error."},
    StringEntry{IdFirstVideoMissing, kMissing},
    StringEntry{IdSecondVideoMissing, kMissing},
    StringEntry{IdSingleVideoMissing, kMissing},
    StringEntry{IdUnhandledException, "Unhandled exception occured!"},
    StringEntry{IdDscqs2CaptionA, "Sequence A"},
    StringEntry{IdDscqs2CaptionB, "Sequence B"},
    StringEntry{IdDscqs2Instructions,
                "Now you will evaluate quality of two video sequences, named \"Sequence A\" and "
                "\"Sequence B\". You will watch them %s and then you will be asked to give your "
                "mark for each sequence."},

    StringEntry{IdTrainingStatus, "Training: %s"},
    StringEntry{IdRepeatTraining,
                "That was the training. Do you want to see the training once more?\n"
                "OK: the training again. Cancel: the tests start."},
    StringEntry{IdTrainingUnfit,
                "the training clips cannot form one %s test: it needs at least two clips, the "
                "session file names %i"},
    StringEntry{IdBreakTitle, "Break"},
    StringEntry{IdBreakCountdown, "%i:%02i"},
    StringEntry{IdBreakContinue, "Continue"},
    StringEntry{IdBreakText,
                "Please rest your eyes. The test goes on when the break is over, or earlier with "
                "Continue."},

    StringEntry{IdResumeQuestion,
                "Answers of an earlier session of this task by this expert were kept when it "
                "was interrupted. Resume it, or start again from the first test?"},
    StringEntry{IdResumeButton, "Resume at test %i of %i"},
    StringEntry{IdStartAgainButton, "Start again"},
    StringEntry{IdJournalOtherTask,
                "Answers kept from an interrupted session belong to another task or to an "
                "earlier version of this task file, and cannot be resumed. They were kept as "
                "%s; this session starts from the first test."},
    StringEntry{IdJournalUnusable,
                "Answers kept from an interrupted session cannot be resumed: %s. They were "
                "kept as %s; this session starts from the first test."},
    StringEntry{IdPlayerCaption, "KEV Quovis tool ver. 1.0 - player"},
    StringEntry{IdStepOfCount, "%i of %i"},
    StringEntry{IdStepNumber, "%i"},
    StringEntry{IdDscqsProgress, "test %i of %i, repetition %i of %i"},
    StringEntry{IdDscqsSequence, "%i, repetition %i of %i"},
    StringEntry{IdRepetitionOnce, "once"},
    StringEntry{IdRepetitionTwice, "twice"},
    StringEntry{IdRepetitionTimes, "%i times"},
    StringEntry{IdYourChoice, "Your choice:"},
    StringEntry{IdOk, "OK"},
    StringEntry{IdWatchAgain, "Watch again"},
    StringEntry{IdScacjDialogCaption, "Give your mark! (SCACJ method)"},
    StringEntry{IdScacjQuestion,
                "Please, choose your opinion about the quality of the LEFT picture compared to the "
                "quality of the RIGHT picture (for example, choosing -2 or -3 means that the LEFT "
                "picture is slightly worse than the RIGHT one)."},
    StringEntry{IdScacjMuchWorse, "Much worse"},
    StringEntry{IdScacjWorse, "Worse"},
    StringEntry{IdScacjSlightlyWorse, "Slightly worse"},
    StringEntry{IdScacjSame, "The same"},
    StringEntry{IdScacjSlightlyBetter, "Slightly better"},
    StringEntry{IdScacjBetter, "Better"},
    StringEntry{IdScacjMuchBetter, "Much better"},
    StringEntry{IdScacjCircles,
                "Circles symbolize your opinion on left and right video correspondingly. Red "
                "circle means that video is bad, and green means that video is good."},
    StringEntry{IdDsisDialogCaption, "Give your mark! (DSIS method)"},
    StringEntry{IdDsisQuestion,
                "Please, vote on the impared video, keeping in mind the reference one.\n\n "
                "Impairments are:"},
    StringEntry{IdGrade5, "5, Imperceptible"},
    StringEntry{IdGrade4, "4, Perceptible, but not annoying"},
    StringEntry{IdGrade3, "3, Slightly annoying"},
    StringEntry{IdGrade2, "2, Annoying"},
    StringEntry{IdGrade1, "1, Very annoying"},
    StringEntry{IdDscqsDialogCaption, "Give your mark! (DSCQS method)"},
    StringEntry{IdDscqsQuestion, "Please, vote on both videos.\n\n Impairments are:"},
    StringEntry{IdDscqsLabelA, "A:"},
    StringEntry{IdDscqsLabelB, "B:"},
    StringEntry{IdSamviqDialogCaption, "Give your mark! (SAMVIQ method)"},
    StringEntry{IdSamviqVoteText,
                "Please, vote on the video that you have just watched (reference video is not "
                "evaluated)."},
    StringEntry{IdSamviqFinishHint,
                "Now if you have ranked all the videos you can finish this task.\nIf there are "
                "still some sequences left or you want to change your opinion on some sequence, "
                "choose a sequence by pressing one of the buttons below."},
    StringEntry{IdSamviqCurrentSequence, "Current sequence:"},
    StringEntry{IdSamviqFinishTask, "Finish task"},
    StringEntry{IdSamviqWatchVideo, "Watch video"},
    StringEntry{IdSamviqChangeMark, "Change mark"},
    StringEntry{IdSamviqExcellent, "Excellent"},
    StringEntry{IdSamviqGood, "Good"},
    StringEntry{IdSamviqFair, "Fair"},
    StringEntry{IdSamviqPoor, "Poor"},
    StringEntry{IdSamviqBad, "Bad"},
    StringEntry{IdSamviqReferenceName, "Reference"},
    StringEntry{IdSamviqReferenceButton, "[Reference]"},
    StringEntry{IdSamviqLetterButton, "%c"},
    StringEntry{IdSamviqSelectedLetter, "[%c]"},
    StringEntry{IdSamviqMark, "mark %i"},
    StringEntry{IdSamviqMarkNotSet, "mark not set"},
    StringEntry{IdSamviqNewMark, "new mark %i"},
    StringEntry{IdSamviqOldNewMark, "old mark %i\nnew mark %i"},
    StringEntry{IdSamviqReferenceCaption, "Reference video"},
    StringEntry{IdSamviqSequenceCaption, "Sequence %c     "},
    StringEntry{IdSamviqInternalError, "internal error  "},
    StringEntry{IdSamviqReferenceProgress, "reference video"},
    StringEntry{IdSamviqSequenceProgress, "sequence %c       "},
    StringEntry{IdSamviqSequenceText, "Sequence %c"},
    StringEntry{IdAcrInstructions,
                "Press Play [spacebar] to start test.\n\nWatch the video sequence. After it, you "
                "will be asked to grade its quality.\n\nYou can control test using controls "
                "below."},
    StringEntry{IdAcrDialogCaption, "Give your mark! (ACR method)"},
    StringEntry{IdAcrQuestion,
                "Please grade the quality of the video sequence you have just watched."},
    StringEntry{IdAcrGradeLabel, "%i %s"},

    StringEntry{IdMenuFile, "File"},
    StringEntry{IdMenuOpenTask, "Open Task \tCtrl-O"},
    StringEntry{IdMenuRestartTask, "Restart Task\tCtrl-T"},
    StringEntry{IdMenuQuitTask, "Quit Task"},
    StringEntry{IdMenuExit, "Exit"},
    StringEntry{IdTestControls, "Test controls"},
    StringEntry{IdStatusLabel, "Status:"},
    StringEntry{IdExpertLabel, "Expert:"},
    StringEntry{IdTaskNameLabel, "Task name:"},
    StringEntry{IdTestNumberLabel, "Test number:"},
    StringEntry{IdBackTooltip, "3 seconds back [Backspace]"},
    StringEntry{IdPlayTooltip, "Play [space]"},
    StringEntry{IdPauseTooltip, "Pause [space]"},
    StringEntry{IdRestartSequenceTooltip, "Restart sequence [Ctrl-R]"},
    StringEntry{IdRestartTaskTooltip, "Restart task [Ctrl-T]"},
    StringEntry{IdHotKeys, "Hot keys"},
    StringEntry{IdVoteLeftLabel, "Vote against left frame:"},
    StringEntry{IdVoteLeftKey, "left arrow"},
    StringEntry{IdVoteRightLabel, "Vote against right frame:"},
    StringEntry{IdVoteRightKey, "right arrow"},
    StringEntry{IdPlayPauseLabel, "Play/Pause:"},
    StringEntry{IdPlayPauseKey, "space, mouse L"},
    StringEntry{IdBackLabel, "3 seconds back:"},
    StringEntry{IdBackKey, "backspace"},
    StringEntry{IdRestartSequenceLabel, "Restart sequence:"},
    StringEntry{IdRestartSequenceKey, "Ctrl + R"},
    StringEntry{IdHintText,
                "Go to File->Open Task to open next task. \nTask can contain one or more tests.\n"},
    StringEntry{IdCurrentSequenceLabel, "Current video sequence:"},
    StringEntry{IdSequenceCountLabel, "Amount of sequences:"},
    StringEntry{IdInstructionsTitle, "Instructions"},
    StringEntry{IdFirstWindowTitle, "Window left"},
    StringEntry{IdSecondWindowTitle, "Window right"},
    StringEntry{IdEnterNameCaption, "KEV Quovis - enter name"},
    StringEntry{IdEnterNameLabel, "Enter your name:"},
    StringEntry{IdExitButton, "Exit"},
    StringEntry{IdNamesConflictCaption, "KEV Quovis - names conflict!"},
    StringEntry{IdNamesConflictText,
                "Results for expert with this name are already saved for this task. Do you want to "
                "overwrite these results?"},
    StringEntry{IdOverwriteButton, "Yes, owerwrite!"},
    StringEntry{IdChangeNameButton, "Change name"},
    StringEntry{IdOpenTaskTitle, "Open Task"},
    StringEntry{IdTaskFileFilter, "KEV RUX Task Files(*.tsk)"},

    StringEntry{IdStatusOpenTask, "Open task"},
    StringEntry{IdStatusStartTest, "Start test"},
    StringEntry{IdStatusPlaying, "Playing test"},
    StringEntry{IdStatusPaused, "Paused"},
    StringEntry{IdStatusGiveResults, "Give your results"},
    StringEntry{IdErrorWhileReadingFile, "\nError while reading file "},
    StringEntry{IdSaveFailedCause, "\n%s\n\nYour answers are kept until they are saved."},
    StringEntry{IdSaveFailedCaption, "KEV Quovis - results not saved"},
    StringEntry{IdRetryButton, "Retry"},
    StringEntry{IdSaveElsewhereButton, "Save elsewhere..."},
    StringEntry{IdDiscardResultsButton, "Discard results"},
    StringEntry{IdConfirmDiscardResults,
                "Are you sure you want to discard your results?\nThey will not be saved anywhere!"},
    StringEntry{IdChooseResultsFolder, "Choose a folder for the results"},
    StringEntry{IdPreparingProgress, "Preparing\u2026 %i %%"},
    StringEntry{IdPreDecodeTooLarge,
                "The videos need %s of memory to play at full pace; %s are free, of which %s "
                "may be used: enough for %s s of them. Playing live, which may be slower than "
                "real time."},
    StringEntry{IdPreDecodeFailed,
                "The videos could not be prepared in memory. Playing live, which may be slower "
                "than real time."},
};

// Walks neighbouring pairs and fails on the first pair whose earlier id is not strictly smaller. A
// duplicate therefore fails as well as a swapped pair: ids 130, 131, 131 stop at the second 131,
// because 131 >= 131. Being constexpr, it is evaluated by the compiler over the whole array.
constexpr bool ascending() {
    // Starting at 1 makes each step compare an entry with the one before it. An empty or one-entry
    // array passes without any comparison.
    for (std::size_t i = 1; i < kStrings.size(); ++i)
        if (kStrings[i - 1].id >= kStrings[i].id) return false;
    // Reached only when every neighbouring pair compared strictly ascending.
    return true;
}
// Turns a misplaced entry into a build error. Suppose an id below 1000 were appended after the
// block from 1000 up. Without this check, lower_bound in playerString could then step past that id
// and return nullptr for a text that is in the array.
static_assert(ascending(), "string ids must be unique and ascending");

}  // namespace

// The span views the whole static array in its sorted order, so a caller can walk every entry. No
// entries are copied, and the view stays valid for the life of the program.
std::span<const StringEntry> playerStrings() {
    // The span's length comes from the array, so adding an entry needs no change here.
    return kStrings;
}

// Binary search on id: lower_bound returns the first entry whose id is not less than the one asked
// for. Ids need not be contiguous. With 162, which lies in the gap between 161 and 176, the search
// lands on the 176 entry; the id check fails and the result is nullptr. With 176 it lands on that
// entry and returns its text.
const char* playerString(int id) {
    // The comparator takes the entry first and the plain int second, the argument order
    // lower_bound uses for its heterogeneous comparison. No StringEntry has to be built for the
    // key.
    auto it = std::lower_bound(kStrings.begin(), kStrings.end(), id,
                               [](const StringEntry& e, int v) { return e.id < v; });
    // Both checks are needed. Landing past the end means the id is larger than any in the array,
    // and an unequal id means it fell into a gap. The returned pointer refers to a string literal,
    // so it stays valid after the call; tableText turns nullptr into an empty string.
    return it != kStrings.end() && it->id == id ? it->text : nullptr;
}

}  // namespace quovis
