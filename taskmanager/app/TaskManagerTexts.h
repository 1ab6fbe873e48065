/*
 * Holds each string the task manager's window shows as a UTF-8 char array, which text() turns into
 * a QString where it is used. The window hands the menu and control entries to its widgets as it
 * builds them, and setToolTips attaches the tooltip entries. Message entries with "%1" or "%2" get
 * their values through chained QString::arg calls, each filling the lowest marker still left.
 */
#pragma once
// Every text the task manager's window shows itself, in one table (UTF-8):
// control texts, tooltips and the messages of its commands. "%1" and "%2"
// are filled in with QString::arg.

#include <QString>

namespace quovis::taskManagerTexts {

// The program's title: the window's and the caption of most messages.
inline constexpr char title[] = "KEV Quovis tool 1.0 - task manager";

// Menus.
inline constexpr char fileMenu[] = "&File";
// The part after the tab only fills the menu's shortcut column. buildMenus binds the key itself
// with setShortcut, so editing this text changes no key.
inline constexpr char openTask[] = "Open Task\tCtrl-O";
inline constexpr char saveTask[] = "Save Task\tCtrl-S";
inline constexpr char exit[] = "Exit";
inline constexpr char helpMenu[] = "Help";
// F1 here and F2 below match the keys buildMenus gives to Help Contents and About.
inline constexpr char helpContents[] = "Help Contents\tF1";
inline constexpr char about[] = "About\tF2";
// These three Help items have no shortcut; the window connects each to its own command.
inline constexpr char methodsInfo[] = "Online methods info";
inline constexpr char homepage[] = "KEV Quovis homepage";
inline constexpr char feedback[] = "Send feedback";

// Controls.
inline constexpr char filesStep[] = "Step 1: Choose files for task";
inline constexpr char taskName[] = "Name of task:";
inline constexpr char testCountGroup[] = "Amount of tests";
// showTestCount shows this while the task has no videos. The window sizes the count label's
// minimum width to this word, so a longer word widens the name row.
inline constexpr char undefinedCount[] = "undefined";
inline constexpr char filesGroup[] = "Files for task";
inline constexpr char addFile[] = "Add file";
inline constexpr char removeFile[] = "Remove file";
// The window's buttons carry these texts; their keys are bound separately by addShortcut in
// buildMenus.
inline constexpr char setReference[] = "Set task reference";
inline constexpr char countResults[] = "Count results";
inline constexpr char methodStep[] = "Step 2: Choose type of task";
inline constexpr char repetitions[] = "repetitions:";
inline constexpr char optionsStep[] = "Step 3: Set additional options";
inline constexpr char averageFramerate[] = "average framerate";
inline constexpr char enableRewind[] = "enable rewind";
inline constexpr char enablePause[] = "enable pause";
inline constexpr char swapFrames[] = "swap frames";
inline constexpr char propertiesGroup[] = "File properties";
inline constexpr char widthLabel[] = "Width:";
inline constexpr char heightLabel[] = "Height:";
inline constexpr char fpsLabel[] = "Fps:";
inline constexpr char fourccLabel[] = "Fourcc:";
inline constexpr char framesLabel[] = "Frames:";
inline constexpr char coverageStep[] = "Step 4: Choose task coverage";
// Labels of the two coverage radio buttons. coverageClicked works out the coverage from which
// button was clicked, never from these texts.
inline constexpr char allPairs[] = "all possible pairs";
inline constexpr char referenceToAll[] = "task reference to all sequences";
inline constexpr char saveStep[] = "Step 5: Save task";
// The step 5 button text; the button and the Save Task menu item both call saveTask.
inline constexpr char saveButton[] = "Save task";

// Tooltips.
inline constexpr char coverageTip[] =
    "Choose \u2018all possible pairs\u2019 if you want to have overall comparison of all "
    "sequences in a task.\nIf you want to compare one sequence to all others, choose \u2018task "
    "target to all other films\u2019.";
// A "\n" inside a tooltip starts its second line.
inline constexpr char averageFramerateTip[] =
    "If checked, two sequences with different framerate will be played with averaged "
    "framerate.\nOtherwise, each will be played with its own framerate.";
inline constexpr char rewindTip[] =
    "You can allow user to rewind video by checking this checkbox.\nOtherwise, 'rewind' button "
    "will be disabled.";
inline constexpr char pauseTip[] =
    "You can allow user to pause video by checking this checkbox.\nOtherwise, 'pause' button "
    "will be disabled.";
// setToolTips puts this on the swap-frames box, as it does the three tips above on their boxes.
inline constexpr char swapFramesTip[] =
    "If checked, left and right sequences will exchange their places during playback.\nYou "
    "should enter numbers of frames on which it should happen when you save the task.";
// The keys in brackets are plain text. The window binds Ctrl+A, Ctrl+R with Delete, Ctrl+T and
// Ctrl+C through its own actions, which also work while the buttons are disabled.
inline constexpr char addFileTip[] = "Add .avi or .avs files to task [Ctrl+A]";
inline constexpr char removeFileTip[] = "Remove file from task [Ctrl+R]";
inline constexpr char setReferenceTip[] = "Set selected file as a task reference [Ctrl+T]";
// Adjacent string literals join into one array, so each entry written over several lines is one
// string, with nothing added between its pieces.
inline constexpr char countResultsTip[] =
    "Count task results (task must be saved before results can be counted) [Ctrl+C]";

// Quitting.
inline constexpr char closeQuestion[] = "Are you sure you want to quit?";
inline constexpr char exitQuestion[] = "Are you shure you want to quit?";
// The two unsaved-changes questions differ only in what comes next: quitting or opening another
// task.
inline constexpr char unsavedBeforeQuit[] =
    "The task has changes that are not saved.\nSave them before quitting?";
inline constexpr char unsavedBeforeOpen[] =
    "The task has changes that are not saved.\nSave them before opening another task?";

// The file list.
inline constexpr char videoDialogTitle[] = "Open Media File...";
// The filter the dialog shows; it lists the files ending in .avi or .avs.
inline constexpr char videoFilter[] = "AVI and AVS files(*.avi, *.avs)";
// In the file-list messages "%1" takes the file's name. unusablePath's "%2" takes the reason, so
// arg is called for the name first.
inline constexpr char notAvi[] = "File \"%1\" is not .avi! File skipped.";
inline constexpr char alreadyInTask[] = "File \"%1\" is already in the task! File skipped.";
inline constexpr char unusablePath[] = "File \"%1\" can't be used in a task: %2. File skipped.";
inline constexpr char tooManyFiles[] = "Too many files for task, not more than 20 are allowed!";
inline constexpr char tooManyFilesCaption[] = "RUX - Failed to add all files";
inline constexpr char selectFileFirst[] = "Select filename first!";
inline constexpr char noFourcc[] = "none";

// The file dialogs' own words.
inline constexpr char lookIn[] = "Look in:";
// Words for a file dialog's own controls, kept here with the rest of the window's texts.
inline constexpr char parentFolder[] = "Parent folder";
inline constexpr char fileName[] = "File name:";
inline constexpr char filesOfType[] = "Files of type:";
// %1: the file's name.
inline constexpr char replaceQuestion[] = "%1 already exists.\nDo you want to replace it?";

// Saving and opening.
inline constexpr char taskDialogFilter[] = "KEV RUX Task Files(*.tsk)";
// Titles of the task file dialogs; the filter entry above names files ending in .tsk.
inline constexpr char saveDialogTitle[] = "Save Task...";
inline constexpr char openDialogTitle[] = "Open Task...";
inline constexpr char enterName[] = "Enter name of task first!";
// For example, arg("a/b") followed by arg("/") gives: Name "a/b" contains wrong symbols! Symbol
// '/' is not allowed.
inline constexpr char wrongSymbols[] =
    "Name \"%1\" contains wrong symbols! Symbol '%2' is not allowed.";
inline constexpr char notEnoughFiles[] = "Not enough files for task!";
inline constexpr char repetitionsRequired[] =
    "For DSCQS type I and II amount of repetitions is required!";
inline constexpr char repetitionsZero[] =
    "For DSCQS type I and II amount of repetitions cannot be 0!";
inline constexpr char noReference[] = "No reference file found!";
inline constexpr char samviqWarning[] =
    "Not more than 9 files are recommended for SAMVIQ test method!\nIf there are too much "
    "files, there may be problems with experts interface.";
inline constexpr char samviqWarningCaption[] = "KEV Quovis 0.9 BETA - Warning!";
inline constexpr char saveFailed[] = "Failed to save task!";
inline constexpr char saved[] = "Task successfully saved!";
// The "\n" puts the message's two sentences on separate lines.
inline constexpr char loadFailed[] =
    "Failed to load task!\nTask was created by another version of this program or is "
    "corrupted.";
inline constexpr char videoNotOpened[] = "Failed to open file \"%1\"!";
// This message has no marker, so the session file's name is not part of it.
inline constexpr char sessionFileRefused[] =
    "The task is opened without its session settings: its session file cannot be read. "
    "The file is left as it is until the session settings are changed.";

// The session settings.
inline constexpr char sessionMenuItem[] = "Session...";
inline constexpr char sessionButton[] = "Session...";
// setToolTips puts this on the session button; the button and the menu item show the same text.
inline constexpr char sessionButtonTip[] =
    "Training clips, grey surround and intervals, breaks and the session limit";
inline constexpr char sessionDialogTitle[] = "Session";
inline constexpr char trainingGroup[] = "Training clips (played first, never counted)";
inline constexpr char addTraining[] = "Add...";
inline constexpr char removeTraining[] = "Remove";
inline constexpr char trainingUp[] = "Up";
inline constexpr char trainingDown[] = "Down";
inline constexpr char greySurround[] = "Grey surround";
inline constexpr char greyLevel[] = "Grey level:";
inline constexpr char greyInterval[] = "Grey interval before each sequence:";
inline constexpr char breaks[] = "Breaks";
inline constexpr char breakAfter[] = "Break after:";
inline constexpr char breakLength[] = "Break length:";
inline constexpr char breakMinimum[] = "Continue allowed after:";
inline constexpr char sessionLimit[] = "Session limit:";
// The suffixes begin with a space, so after a number they read as "30 s", "5 min" or "50 % of
// white".
inline constexpr char secondsSuffix[] = " s";
inline constexpr char minutesSuffix[] = " min";
inline constexpr char percentSuffix[] = " % of white";
// %1: minutes.
inline constexpr char sessionLength[] = "Session: about %1 min";
// As in sessionLength, "%1" takes the minutes; only the words "at least" differ.
inline constexpr char sessionLengthAtLeast[] = "Session: at least %1 min";
// %1: the expected minutes, %2: the limit's minutes.
inline constexpr char sessionOverLimitTip[] =
    "The session is expected to last about %1 minutes, longer than its limit of %2 minutes. "
    "Fewer tests, shorter intervals or breaks keep the experts fresh.";
// Describes what adds up to the expected session length; it has no markers.
inline constexpr char sessionLengthTip[] =
    "The expected length of a session: the tests' playing time, as often as the method shows "
    "each video, with the grey intervals, the training clips and the breaks.";
// %1: how many videos.
inline constexpr char unknownLengthTip[] = "The length of %1 video(s) is unknown and not counted.";

// The rating settings of ACR and ACR-HR.
inline constexpr char ratingMenuItem[] = "Rating...";
// The rating menu item and button share this text, and updateEnabling enables or disables both
// together.
inline constexpr char ratingButton[] = "Rating...";
inline constexpr char ratingButtonTip[] =
    "The rating scale, the videos shown twice, the known-answer videos and, for ACR-HR, the "
    "hidden reference of each processed video";
inline constexpr char ratingDialogTitle[] = "Rating";
inline constexpr char ratingScale[] = "Rating scale:";
inline constexpr char repeatLimit[] = "Repeat limit:";
// As the tip says, a value of 0 turns this check off.
inline constexpr char repeatLimitTip[] =
    "An expert whose grades of the videos shown twice differ by more than this on average "
    "(in grades of the scale) is left out of the count. 0: off.";
// As with the repeat limit, 0 turns this check off.
inline constexpr char knownShare[] = "Known answers right at least:";
inline constexpr char knownShareTip[] =
    "An expert who grades a smaller share of the known-answer viewings inside their range is "
    "left out of the count. 0: off.";
inline constexpr char ratingOff[] = "off";
inline constexpr char gradesSuffix[] = " grades";
inline constexpr char shareSuffix[] = " %";
inline constexpr char videoColumn[] = "Video";
inline constexpr char referenceColumn[] = "Reference";
inline constexpr char shownTwiceColumn[] = "Shown twice";
inline constexpr char knownAnswerColumn[] = "Known answer";
inline constexpr char lowestColumn[] = "Lowest";
inline constexpr char highestColumn[] = "Highest";
inline constexpr char sourceChoice[] = "(source)";
// A tooltip text for a processed video's reference; the adjacent literals join into one string.
inline constexpr char referenceTip[] =
    "The source this processed video was made from, shown among the tests as a hidden "
    "reference. A source itself names none.";
// %1: the scale's name, %2: the videos shown twice, %3: the known-answer videos.
inline constexpr char ratingSummary[] = "Rating: %1, %2 shown twice, %3 known answer(s)";
// %1: the processed videos with a reference.
inline constexpr char ratingSummaryProcessed[] = ", %1 processed";
// %1: what is wrong, naming the video.
inline constexpr char ratingSettingsRefused[] = "The rating settings cannot be saved: %1.";

inline QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace quovis::taskManagerTexts
