#pragma once
// The object names of the task manager's window, its menus and controls, one
// per role, in one place: the window sets them, tests find widgets by them.

namespace quovis::taskManagerNames {

inline constexpr char window[] = "taskManagerWindow";
inline constexpr char banner[] = "banner";

// Menus and the window's commands. The actions that have no menu item carry
// the shortcuts of the buttons, so that those work while a button is disabled.
inline constexpr char fileMenu[] = "fileMenu";
inline constexpr char helpMenu[] = "helpMenu";
inline constexpr char openTaskAction[] = "openTaskAction";
inline constexpr char saveTaskAction[] = "saveTaskAction";
inline constexpr char exitAction[] = "exitAction";
inline constexpr char helpContentsAction[] = "helpContentsAction";
inline constexpr char aboutAction[] = "aboutAction";
inline constexpr char methodsInfoAction[] = "methodsInfoAction";
inline constexpr char homepageAction[] = "homepageAction";
inline constexpr char feedbackAction[] = "feedbackAction";
inline constexpr char addFileAction[] = "addFileAction";            // Ctrl+A
inline constexpr char removeFileAction[] = "removeFileAction";      // Delete, Ctrl+R
inline constexpr char setReferenceAction[] = "setReferenceAction";  // Ctrl+T
inline constexpr char countResultsAction[] = "countResultsAction";  // Ctrl+C

// Step 1: files, name and number of tests.
inline constexpr char filesStep[] = "filesStep";
inline constexpr char taskNameEdit[] = "taskNameEdit";
inline constexpr char testCountGroup[] = "testCountGroup";
inline constexpr char testCountSlider[] = "testCountSlider";
inline constexpr char testCountLabel[] = "testCountLabel";
inline constexpr char fileList[] = "fileList";
inline constexpr char addFileButton[] = "addFileButton";
inline constexpr char removeFileButton[] = "removeFileButton";
inline constexpr char setReferenceButton[] = "setReferenceButton";
inline constexpr char countResultsButton[] = "countResultsButton";

// Step 2: the method.
inline constexpr char methodStep[] = "methodStep";
inline constexpr char methodBox[] = "methodBox";
inline constexpr char repetitionsLabel[] = "repetitionsLabel";
inline constexpr char repetitionsEdit[] = "repetitionsEdit";
inline constexpr char methodDescription[] = "methodDescription";

// Step 3: options.
inline constexpr char optionsStep[] = "optionsStep";
inline constexpr char averageFramerateBox[] = "averageFramerateBox";
inline constexpr char enableRewindBox[] = "enableRewindBox";
inline constexpr char enablePauseBox[] = "enablePauseBox";
inline constexpr char swapFramesBox[] = "swapFramesBox";

// Step 4: coverage.
inline constexpr char coverageGroup[] = "coverageGroup";
inline constexpr char allPairsButton[] = "allPairsButton";
inline constexpr char referenceToAllButton[] = "referenceToAllButton";

// Step 5 and the properties of the selected video.
inline constexpr char saveStep[] = "saveStep";
inline constexpr char saveTaskButton[] = "saveTaskButton";
inline constexpr char propertiesGroup[] = "propertiesGroup";
inline constexpr char widthValue[] = "widthValue";
inline constexpr char heightValue[] = "heightValue";
inline constexpr char fpsValue[] = "fpsValue";
inline constexpr char fourccValue[] = "fourccValue";
inline constexpr char framesValue[] = "framesValue";

// The session settings: the window's button and menu item, the expected
// length beside the test count, and the Session dialog's controls.
inline constexpr char sessionButton[] = "sessionButton";
inline constexpr char sessionAction[] = "sessionAction";
inline constexpr char sessionLengthLabel[] = "sessionLengthLabel";
inline constexpr char sessionDialog[] = "sessionDialog";
inline constexpr char trainingList[] = "trainingList";
inline constexpr char addTrainingButton[] = "addTrainingButton";
inline constexpr char removeTrainingButton[] = "removeTrainingButton";
inline constexpr char trainingUpButton[] = "trainingUpButton";
inline constexpr char trainingDownButton[] = "trainingDownButton";
inline constexpr char greyBox[] = "greyBox";
inline constexpr char greyPercentSpin[] = "greyPercentSpin";
inline constexpr char greyIntervalSpin[] = "greyIntervalSpin";
inline constexpr char breakBox[] = "breakBox";
inline constexpr char breakAfterSpin[] = "breakAfterSpin";
inline constexpr char breakLengthSpin[] = "breakLengthSpin";
inline constexpr char breakMinimumSpin[] = "breakMinimumSpin";
inline constexpr char sessionLimitSpin[] = "sessionLimitSpin";

// The rating settings: the window's button, menu item and summary, and the
// Rating dialog's controls.
inline constexpr char ratingButton[] = "ratingButton";
inline constexpr char ratingAction[] = "ratingAction";
inline constexpr char ratingSummaryLabel[] = "ratingSummaryLabel";
inline constexpr char ratingDialog[] = "ratingDialog";
inline constexpr char ratingScaleBox[] = "ratingScaleBox";
inline constexpr char repeatLimitSpin[] = "repeatLimitSpin";
inline constexpr char knownShareSpin[] = "knownShareSpin";
inline constexpr char ratingTable[] = "ratingTable";

// The Qt file dialogs of the window.
inline constexpr char videoFileDialog[] = "videoFileDialog";
inline constexpr char taskFileDialog[] = "taskFileDialog";

}  // namespace quovis::taskManagerNames
