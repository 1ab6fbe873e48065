/*
 * Holds the user-visible strings of the swap-frame dialog and the auto fill dialog in swapTexts,
 * and their widgets' object names in swapNames. Each is an inline constexpr char array, so every
 * file that includes this header shares one definition.
 */
#pragma once
// The texts and object names of the swap-frame dialog and the auto fill
// dialog, in one table (UTF-8).

namespace quovis::swapTexts {

// The texts go into QString through fromUtf8, so any character here must be valid UTF-8.
inline constexpr char swapListCaption[] = "KEV Quovis ver. 1.0 - enter swap frames";
inline constexpr char swapListGroup[] = "List of swap frames";
inline constexpr char swapListHint[] =
    "Enter numbers of frames. Left and right sequences will change their places on these "
    "frames. (for example: 100,250,400)";
// Labels of the swap list dialog's three buttons.
inline constexpr char next[] = "Next >>";
inline constexpr char autoFill[] = "Auto fill";
inline constexpr char cancel[] = "Cancel";

// Caption and labels of the auto fill dialog.
inline constexpr char autoFillCaption[] = "KEV Quovis ver. 1.0 - auto fill";
inline constexpr char optionsGroup[] = "Frames swapping options";
inline constexpr char maxSwaps[] = "Maximum number of swaps:";
inline constexpr char minDistance[] = "Minumum distance between swaps: (in frames)";
inline constexpr char analysisText[] =
    "Analyzing video files, searching for scene changes where we can swap frames.";
inline constexpr char analysingLabel[] = "Analyzing sequence:";
inline constexpr char process[] = "Process";

// Messages.
inline constexpr char differentFrameSizes[] =
    "Failed to count swap frames!\nAll films must have same framesize. Remove films with "
    "different frame size from the list, or disable frame swapping.";
// Under differentFrameSizes. %1, %2: the video that differs and its size;
// %3, %4: the first video and its size.
inline constexpr char differentFrameSizeNamed[] = "\"%1\" is %2; the first film, \"%3\", is %4.";
// next() shows this line, then a newline, then the parser's own error text.
inline constexpr char unreadableList[] = "Failed to read frames numbers!";
// Names both option fields, so it must change with their labels if they are renamed.
inline constexpr char fieldsRequired[] =
    "Both \"maximum number of swaps\" and \"minimum distance between swaps\" fields must be "
    "filled in!";
inline constexpr char distanceTooBig[] =
    "Minimum distance between swap frames is too big! No swap frames can exist.";
inline constexpr char cancelQuestion[] = "Are you sure you want to cancel processing?";
inline constexpr char cancelled[] = "Processing cancelled!";
// %1: the video's path; %2: why it cannot be read.
inline constexpr char unopenedVideo[] = "Failed to open file \"%1\"!\n%2";
// %1: how many frames; %2: the video's path.
inline constexpr char skippedFrames[] =
    "%1 frames of \"%2\" could not be decoded and were skipped; a scene change next to them "
    "may have been missed.";

}  // namespace quovis::swapTexts

namespace quovis::swapNames {

// Object names go into QString through fromLatin1, so they must hold no UTF-8 multibyte characters
// to come out unchanged.
inline constexpr char swapListDialog[] = "swapListDialog";
// swapListGroup and swapListHint share identifiers with texts in swapTexts; the namespace alias at
// the use decides which one is meant.
inline constexpr char swapListGroup[] = "swapListGroup";
inline constexpr char swapListHint[] = "swapListHint";
inline constexpr char swapListEdit[] = "swapListEdit";
inline constexpr char nextButton[] = "nextButton";
inline constexpr char autoFillButton[] = "autoFillButton";
inline constexpr char cancelButton[] = "cancelButton";

inline constexpr char autoFillDialog[] = "autoFillDialog";
// The string differs from the identifier here: the widget is found by the name "swapOptionsGroup",
// not "optionsGroup".
inline constexpr char optionsGroup[] = "swapOptionsGroup";
inline constexpr char maxSwapsLabel[] = "maxSwapsLabel";
inline constexpr char maxSwapsEdit[] = "maxSwapsEdit";
inline constexpr char minDistanceLabel[] = "minDistanceLabel";
inline constexpr char minDistanceEdit[] = "minDistanceEdit";
inline constexpr char analysisText[] = "analysisText";
inline constexpr char analysingLabel[] = "analysingLabel";
inline constexpr char analysedPath[] = "analysedPath";
inline constexpr char analysisProgress[] = "analysisProgress";
inline constexpr char processButton[] = "processButton";
inline constexpr char autoFillWorker[] = "autoFillWorker";

}  // namespace quovis::swapNames
