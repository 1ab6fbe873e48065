/*
 * Gathers every object name the player gives its windows and controls as a named constant, grouped
 * by screen: main window and menu, control panel, middle panels, session screen, dialogs,
 * colour-vision screening and mark dialogs. Each value spells the same word as its constant, so a
 * name met in a widget tree or in a failed lookup leads straight back here. The constants are
 * inline constexpr char arrays, so every file that includes the header shares one definition and
 * can pass them wherever a const char* is taken, as the panels do with setObjectName. A name only
 * has to be unique among the widgets one lookup searches, and several names below are deliberately
 * reused under more than one parent.
 */
#pragma once
// The object names of the player's windows and controls, one per role, in
// one place: the shell sets them, tests find widgets by them.

namespace quovis::objectNames {

// Main window and its menu.
inline constexpr char mainWindow[] = "mainWindow";
inline constexpr char fileMenu[] = "fileMenu";
inline constexpr char openTaskAction[] = "openTaskAction";
// The menu's restart actions have names apart from the control panel's restart buttons of the same
// role, so a test can reach the action or the button without the two being confused.
inline constexpr char restartTaskAction[] = "restartTaskAction";
inline constexpr char quitTaskAction[] = "quitTaskAction";
inline constexpr char exitAction[] = "exitAction";
inline constexpr char restartSequenceAction[] = "restartSequenceAction";  // Ctrl+R, no menu item
inline constexpr char helpAction[] = "helpAction";                        // F1, no menu item
inline constexpr char videoArea[] = "videoArea";

// Control panel.
inline constexpr char controlPanel[] = "controlPanel";
inline constexpr char testControlsGroup[] = "testControlsGroup";
inline constexpr char statusText[] = "statusText";
inline constexpr char expertText[] = "expertText";
inline constexpr char taskNameText[] = "taskNameText";
inline constexpr char testNumberText[] = "testNumberText";
inline constexpr char programIcon[] = "programIcon";
inline constexpr char backButton[] = "backButton";
inline constexpr char playButton[] = "playButton";
inline constexpr char pauseButton[] = "pauseButton";
inline constexpr char restartSequenceButton[] = "restartSequenceButton";
inline constexpr char restartTaskButton[] = "restartTaskButton";
inline constexpr char progressBar[] = "progressBar";
// Each hot key comes as a pair, a Label constant and a Key constant, so the text naming the action
// and the text showing its key are separate widgets that can be checked one by one.
inline constexpr char hotKeysGroup[] = "hotKeysGroup";
inline constexpr char voteLeftLabel[] = "voteLeftLabel";
inline constexpr char voteLeftKey[] = "voteLeftKey";
inline constexpr char voteRightLabel[] = "voteRightLabel";
inline constexpr char voteRightKey[] = "voteRightKey";
inline constexpr char playPauseLabel[] = "playPauseLabel";
inline constexpr char playPauseKey[] = "playPauseKey";
inline constexpr char backLabel[] = "backLabel";
inline constexpr char backKey[] = "backKey";
inline constexpr char restartSequenceLabel[] = "restartSequenceLabel";
inline constexpr char restartSequenceKey[] = "restartSequenceKey";

// Panels in the middle of the window.
inline constexpr char hintPanel[] = "hintPanel";
inline constexpr char hintText[] = "hintText";
inline constexpr char instructionPanel[] = "instructionPanel";
inline constexpr char sequenceText[] = "sequenceText";
inline constexpr char sequenceCountText[] = "sequenceCountText";
// Kept apart from the control panel's taskNameText: both labels hold the task name, and with one
// shared name a search over the whole main window would match two widgets.
inline constexpr char instructionTaskNameText[] = "instructionTaskNameText";
inline constexpr char instructionsTitle[] = "instructionsTitle";
inline constexpr char instructionsText[] = "instructionsText";
inline constexpr char leftCaption[] = "leftCaption";
inline constexpr char rightCaption[] = "rightCaption";
// Every caption strip gives its label this one name, so a lookup first finds the strip by
// leftCaption or rightCaption and then searches for captionText inside it.
inline constexpr char captionText[] = "captionText";  // inside each caption strip
// The flash strips, like the captions, come as a left and right pair; the strip takes its name as
// a constructor argument rather than fixing it itself.
inline constexpr char leftFlash[] = "leftFlash";
inline constexpr char rightFlash[] = "rightFlash";
inline constexpr char firstVideoWindow[] = "firstVideoWindow";
inline constexpr char secondVideoWindow[] = "secondVideoWindow";

// The session screen in front of the whole window: the grey interval and the
// break.
inline constexpr char sessionScreen[] = "sessionScreen";
inline constexpr char sessionLeftText[] = "sessionLeftText";
inline constexpr char sessionRightText[] = "sessionRightText";
inline constexpr char breakBox[] = "breakBox";
inline constexpr char breakTitle[] = "breakTitle";
inline constexpr char breakText[] = "breakText";
inline constexpr char breakCountdown[] = "breakCountdown";
inline constexpr char breakContinueButton[] = "breakContinueButton";

// Dialogs.
inline constexpr char nameDialog[] = "nameDialog";
inline constexpr char nameEdit[] = "nameEdit";
inline constexpr char nameOkButton[] = "nameOkButton";
inline constexpr char nameExitButton[] = "nameExitButton";
// The name dialog's buttons carry a name prefix while the conflict dialog's do not, so no button
// name is shared between the two dialogs.
inline constexpr char namesConflictDialog[] = "namesConflictDialog";
inline constexpr char overwriteButton[] = "overwriteButton";
inline constexpr char changeNameButton[] = "changeNameButton";
inline constexpr char messageBox[] = "messageBox";
inline constexpr char retryButton[] = "retryButton";  // results not saved
inline constexpr char saveElsewhereButton[] = "saveElsewhereButton";
inline constexpr char discardButton[] = "discardButton";
inline constexpr char resumeButton[] = "resumeButton";
inline constexpr char startAgainButton[] = "startAgainButton";
inline constexpr char openTaskDialog[] = "openTaskDialog";
inline constexpr char folderDialog[] = "folderDialog";

// The colour-vision screening.
inline constexpr char screeningDialog[] = "screeningDialog";
inline constexpr char screeningText[] = "screeningText";
inline constexpr char screeningLabel[] = "screeningLabel";
inline constexpr char screeningEdit[] = "screeningEdit";
inline constexpr char screeningNextButton[] = "screeningNextButton";

// Mark dialogs. Numbered controls (scale labels, SAMVIQ cells) append their
// index to the name: "scaleLabel0", "samviqCellButton2".
inline constexpr char scacjMarkDialog[] = "scacjMarkDialog";
inline constexpr char dsisMarkDialog[] = "dsisMarkDialog";
inline constexpr char dscqsMarkDialog[] = "dscqsMarkDialog";
inline constexpr char samviqMarkDialog[] = "samviqMarkDialog";
inline constexpr char acrMarkDialog[] = "acrMarkDialog";  // ACR and ACR-HR
// From here on most names are reused by several mark dialogs, so a lookup should start from the
// dialog found by its own name above and search inside it.
inline constexpr char markQuestionText[] = "markQuestionText";
inline constexpr char markTrackbar[] = "markTrackbar";  // SCACJ, DSIS, SAMVIQ and ACR
// Only DSCQS has two trackbars, which is why the trackbar, its choice label and its choice text
// each come in an A and a B form.
inline constexpr char markTrackbarA[] = "markTrackbarA";
inline constexpr char markTrackbarB[] = "markTrackbarB";
inline constexpr char yourChoiceLabel[] = "yourChoiceLabel";
inline constexpr char choiceText[] = "choiceText";  // SCACJ, DSIS and ACR
inline constexpr char choiceLabelA[] = "choiceLabelA";
inline constexpr char choiceTextA[] = "choiceTextA";
inline constexpr char choiceLabelB[] = "choiceLabelB";
inline constexpr char trackbarLabelA[] = "trackbarLabelA";  // DSCQS: names each trackbar
inline constexpr char trackbarLabelB[] = "trackbarLabelB";
inline constexpr char choiceTextB[] = "choiceTextB";
// These are stems: the index is appended with no separator, so the eleventh scale label is named
// scaleLabel10, and an exact-name search for the stem alone finds nothing.
inline constexpr char scaleLabel[] = "scaleLabel";
inline constexpr char scaleNumber[] = "scaleNumber";
inline constexpr char circlesText[] = "circlesText";
inline constexpr char markOkButton[] = "markOkButton";
inline constexpr char watchAgainButton[] = "watchAgainButton";
// The names from here to the end belong to the SAMVIQ dialog, whose finish, watch and change
// buttons and current-sequence label the header holds as members.
inline constexpr char samviqFinishHint[] = "samviqFinishHint";
inline constexpr char currentSequenceLabel[] = "currentSequenceLabel";
inline constexpr char currentSequenceText[] = "currentSequenceText";
inline constexpr char finishTaskButton[] = "finishTaskButton";
inline constexpr char watchVideoButton[] = "watchVideoButton";
inline constexpr char changeMarkButton[] = "changeMarkButton";
// samviqCell names a cell as a whole, while samviqCellButton and samviqCellText name its two
// parts, matching the button and text that each Cell of the SAMVIQ dialog keeps.
inline constexpr char samviqCell[] = "samviqCell";
inline constexpr char samviqCellButton[] = "samviqCellButton";
inline constexpr char samviqCellText[] = "samviqCellText";

}  // namespace quovis::objectNames
