// The save's checks over the editor's fields, the swap-frame step's rule,
// writing the checked task and opening a task file, with a fake in place of
// the window's message boxes.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/MethodFacts.h"
#include "common/TaskFile.h"
#include "taskmanager/editor/EditorRules.h"
#include "taskmanager/editor/SaveOpenRules.h"
#include "tests/support/ScratchFolder.h"

namespace quovis {

// Lets Google Test print a notice when an expectation fails, found through argument-dependent
// lookup in namespace quovis. The message enum is printed as an integer and each argument in
// quotes.
void PrintTo(const EditorNotice& notice, std::ostream* os) {
    *os << "message " << static_cast<int>(notice.message) << " {";
    for (const std::string& arg : notice.args) *os << " \"" << arg << "\"";
    *os << " }";
}

namespace {

using M = TaskMethod;
using C = TaskCoverage;
using Msg = EditorMessage;
using testing::ScratchFolder;

// Records what the editor says; the swap-frame step answers from a queue.
class FakeEditorQuestions : public EditorQuestions {
public:
    // Every notice passed to tell, in order, so a test can compare the whole list.
    std::vector<EditorNotice> told;
    // Answers for runSwapFrameStep, taken from the front; once the queue is empty the step answers
    // false.
    std::deque<bool> swapStepAnswers;
    // Counts how many times the swap-frame step was started.
    int swapSteps = 0;

    void tell(const EditorNotice& notice) override { told.push_back(notice); }
    // None of these tests expects a confirmation, so any call fails the test and answers false.
    bool confirm(EditorConfirmation) override {
        ADD_FAILURE() << "unexpected confirmation";
        return false;
    }
    // Also unexpected here; Cancel is returned only so the call has a value.
    UnsavedChoice askUnsavedChanges(UnsavedChanges) override {
        ADD_FAILURE() << "unexpected unsaved-changes question";
        return UnsavedChoice::Cancel;
    }
    bool runSwapFrameStep(Task&) override {
        ++swapSteps;
        if (swapStepAnswers.empty()) return false;
        const bool answer = swapStepAnswers.front();
        swapStepAnswers.pop_front();
        return answer;
    }
};

// Videos by path with their picture sizes; any other path cannot be opened.
class FakeVideos : public VideoPropertiesReader {
public:
    // Maps a path to its width and height; a path not in the map cannot be read.
    std::map<std::string, std::pair<int32_t, int32_t>> sizes;

    bool read(const std::string& path, VideoProperties& out) override {
        // out is reset first, so a failed read leaves default properties rather than values from
        // an earlier video.
        out = VideoProperties{};
        const auto found = sizes.find(path);
        if (found == sizes.end()) return false;
        out.width = found->second.first;
        out.height = found->second.second;
        // Frame count and rate are the same for every path, so only the picture size varies
        // between videos.
        out.frameCount = 100;
        out.rate = 25;
        out.scale = 1;
        return true;
    }
};

// `videos` videos v0.avi, v1.avi, ...; the one at `reference` (if any) the reference.
Task taskOf(int videos, int reference = -1) {
    Task task;
    // The second argument is true only for the video at reference, so the default of -1 marks
    // none.
    for (int i = 0; i < videos; ++i) task.addVideo("v" + std::to_string(i) + ".avi", i == reference);
    return task;
}

// A rating task of `videos` videos v0.avi, ...: video i names sources[i]
// (-1: none) as its hidden reference; those in `twice` are shown twice.
Task ratingTaskOf(TaskMethod method, const std::vector<int>& sources,
                  const std::vector<int>& twice = {}) {
    Task task = taskOf(int(sources.size()));
    task.method = method;
    // Sources are set only after taskOf has added every video, so a source may be any index.
    for (int i = 0; i < int(sources.size()); ++i) {
        if (sources[std::size_t(i)] >= 0)
            task.mutableVideo(i).sourcePath = task.pathAt(sources[std::size_t(i)]);
    }
    // Each video in twice adds one viewing to a rating task's test count, as the passing save
    // cases show.
    for (const int i : twice) task.mutableVideo(i).shownTwice = true;
    return task;
}

// Fields that pass every check for a method without repetitions: a name, all pairs, slider
// position 3, and the framerate, pause and rewind boxes checked.
EditorFields fieldsFor(TaskMethod method, std::string repetitions = {}) {
    EditorFields fields;
    fields.name = "study";
    fields.method = method;
    fields.repetitions = std::move(repetitions);
    fields.allPairsChecked = true;
    fields.testCountPosition = 3;
    fields.averageFramerateChecked = true;
    fields.pauseChecked = true;
    fields.rewindChecked = true;
    return fields;
}

TEST(SaveChecks, TheFirstFailingCheckIsTheMessageShown) {
    struct Case {
        const char* what;
        EditorFields fields;
        Task task;
        EditorNotice problem;
    };
    EditorFields unnamed = fieldsFor(M::Kevcqe);
    // An empty name fails the very first check.
    unnamed.name.clear();
    EditorFields dotted = fieldsFor(M::Kevcqe);
    dotted.name = "study.1";
    EditorFields accented = fieldsFor(M::Kevcqe);
    // A name holding a character outside ASCII; the notice must carry the whole character, not
    // only its first byte.
    accented.name = "Caf\xc3\xa9";
    EditorFields referenceToAll = fieldsFor(M::Scacj);
    referenceToAll.allPairsChecked = false;
    // Reference to all for SCACJ, which then needs a reference in the list.
    referenceToAll.referenceToAllChecked = true;
    // Rows follow the order of the checks: name, file count, repetitions, reference, then rating
    // settings. Several rows would also fail a later check, which shows that the earlier check is
    // the one reported.
    const Case cases[] = {
        // The name comes before the files.
        {"no name", unnamed, taskOf(1), {Msg::EnterName, {}}},
        {"a refused character", dotted, taskOf(1), {Msg::WrongSymbols, {"study.1", "."}}},
        {"a character outside ASCII, whole",
         accented,
         taskOf(2),
         {Msg::WrongSymbols, {"Caf\xc3\xa9", "\xc3\xa9"}}},
        {"one video", fieldsFor(M::Kevcqe), taskOf(1), {Msg::NotEnoughFiles, {}}},
        {"no video", fieldsFor(M::Dsis), taskOf(0), {Msg::NotEnoughFiles, {}}},
        // Repetitions for the DSCQS methods, before the reference.
        {"no repetitions", fieldsFor(M::DscqsI, ""), taskOf(2), {Msg::RepetitionsRequired, {}}},
        {"not a number", fieldsFor(M::DscqsII, "3x"), taskOf(2, 0), {Msg::RepetitionsRequired, {}}},
        {"a sign", fieldsFor(M::DscqsI, "+3"), taskOf(2, 0), {Msg::RepetitionsRequired, {}}},
        {"eleven digits",
         fieldsFor(M::DscqsI, "00000000001"),
         taskOf(2, 0),
         {Msg::RepetitionsRequired, {}}},
        {"beyond 32 bits", fieldsFor(M::DscqsI, "4294967296"), taskOf(2, 0),
         {Msg::RepetitionsRequired, {}}},
        {"zero", fieldsFor(M::DscqsI, "0"), taskOf(2, 0), {Msg::RepetitionsZero, {}}},
        {"2^31", fieldsFor(M::DscqsII, "2147483648"), taskOf(2, 0), {Msg::RepetitionsZero, {}}},
        {"2^32-1", fieldsFor(M::DscqsII, "4294967295"), taskOf(2, 0), {Msg::RepetitionsZero, {}}},
        // A reference where it is played against all.
        {"DSIS without reference", fieldsFor(M::Dsis), taskOf(3), {Msg::NoReference, {}}},
        {"DSCQS without reference", fieldsFor(M::DscqsI, "2"), taskOf(3),
         {Msg::NoReference, {}}},
        {"SCACJ reference to all without reference", referenceToAll, taskOf(3),
         {Msg::NoReference, {}}},
        // The rating settings, after everything else and in the rules' words.
        {"ACR-HR without a processed video", fieldsFor(M::AcrHr), ratingTaskOf(M::AcrHr, {-1, -1}),
         {Msg::RatingSettingsRefused,
          {"ACR-HR needs at least one processed video with its reference"}}},
        {"ACR-HR naming a processed video as a reference", fieldsFor(M::AcrHr),
         ratingTaskOf(M::AcrHr, {-1, 0, 1}),
         {Msg::RatingSettingsRefused,
          {"video 3 (v2.avi): its reference is itself a processed video"}}},
        {"the name still comes first", unnamed, ratingTaskOf(M::AcrHr, {-1, -1}),
         {Msg::EnterName, {}}},
    };
    // From the repetition rows: the text must be digits only, at most ten of them, with a value
    // that fits 32 unsigned bits, or RepetitionsRequired is shown. Zero, or any value from 2^31 to
    // 2^32-1, gives RepetitionsZero. So the largest accepted value is 2147483647.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SaveCheck check = checkSave(c.fields, c.task);
        // ASSERT stops the test here, before the dereference, if a row unexpectedly passes.
        ASSERT_TRUE(check.problem.has_value());
        EXPECT_EQ(*check.problem, c.problem);
    }

    // A known answer off the scale is refused, and set right it passes.
    Task known = ratingTaskOf(M::Acr, {-1, -1});
    known.ratingScale = RatingScale::Five;
    // A Five scale cannot hold 4..6, so the save is refused. The text names the video at index 1
    // as video 2 with its path.
    known.mutableVideo(1).knownAnswer = GradeRange{4, 6};
    const SaveCheck offScale = checkSave(fieldsFor(M::Acr), known);
    ASSERT_TRUE(offScale.problem.has_value());
    EXPECT_EQ(offScale.problem->message, Msg::RatingSettingsRefused);
    EXPECT_EQ(offScale.problem->args,
              (std::vector<std::string>{
                  "video 2 (v1.avi): the known answer 4..6 is not a range of the 5 grades scale"}));
    // Nine grades hold 4..6, so the same task now passes.
    known.ratingScale = RatingScale::Nine;
    EXPECT_FALSE(checkSave(fieldsFor(M::Acr), known).problem.has_value());
}

// check.task holds the fields applied step by step up to the failing check, so a caller can see
// how far the save got.
TEST(SaveChecks, AFailedCheckKeepsWhatTheStepsBeforeItPutIn) {
    Task task = taskOf(1);
    task.method = M::Kevcqe;
    EditorFields fields = fieldsFor(M::Dsis);
    fields.name = "";
    // The name check fails first, so no name is taken and the task's name stays empty.
    EXPECT_EQ(checkSave(fields, task).task.name(), "");

    // The name is taken before the number of videos is checked.
    fields.name = "kept";
    SaveCheck check = checkSave(fields, task);
    EXPECT_EQ(check.task.name(), "kept");
    // The method is still the task's Kevcqe rather than the fields' Dsis, so the method is taken
    // only after the file count check.
    EXPECT_EQ(check.task.method, M::Kevcqe);

    // The method and the repetitions before the reference.
    fields = fieldsFor(M::DscqsI, "7");
    // Two videos and no reference: the save stops at NoReference after the method, repetitions 7
    // and the reference-to-all coverage have been taken.
    check = checkSave(fields, taskOf(2));
    EXPECT_EQ(check.problem, (EditorNotice{Msg::NoReference, {}}));
    EXPECT_EQ(check.task.method, M::DscqsI);
    EXPECT_EQ(check.task.repetitions, 7);
    EXPECT_EQ(check.task.coverage, C::ReferenceToAll);
}

TEST(SaveChecks, APassingTaskTakesTheFieldsAsTheMethodAllows) {
    struct Expected {
        int32_t testCount;
        int32_t repetitions;
        TaskCoverage coverage;
        bool averageFramerate;
        bool swapFramesEnabled;
        bool swapFrameStep;
        bool samviqWarning;
    };
    struct Case {
        const char* what;
        EditorFields fields;
        Task task;
        Expected expected;
    };
    EditorFields kevcqe = fieldsFor(M::Kevcqe);
    // With swap frames checked, Kevcqe keeps swapping and the save asks for the swap-frame step.
    kevcqe.swapFramesChecked = true;
    EditorFields kevcqeReference = kevcqe;
    kevcqeReference.referenceToAllChecked = true;  // checked last, so it wins
    // For Kevcqe an unchecked average framerate is kept as false, unlike for DSIS below.
    kevcqeReference.averageFramerateChecked = false;
    EditorFields scacj = fieldsFor(M::Scacj);
    scacj.averageFramerateChecked = false;
    // Checked, yet SCACJ never swaps, so swapFramesEnabled comes out false.
    scacj.swapFramesChecked = true;
    EditorFields dsis = fieldsFor(M::Dsis);
    dsis.averageFramerateChecked = false;
    // Slider position 4 gives four tests for DSIS with three videos.
    dsis.testCountPosition = 4;
    // Expected values in each row: test count, repetitions, coverage, average framerate, swapping,
    // swap-frame step, SAMVIQ warning. SAMVIQ takes its test count from the number of videos, and
    // the warning appears with ten videos but not with nine.
    const Case cases[] = {
        {"KEVCQE: the slider, swapping, the swap-frame step", kevcqe, taskOf(3),
         {3, 0, C::AllPairs, true, true, true, false}},
        {"KEVCQE against a reference", kevcqeReference, taskOf(3, 1),
         {3, 0, C::ReferenceToAll, false, true, true, false}},
        {"SCACJ: no swapping", scacj, taskOf(2), {3, 0, C::AllPairs, false, false, false, false}},
        {"DSIS: reference to all and the average framerate, whatever is checked", dsis,
         taskOf(3, 0), {4, 0, C::ReferenceToAll, true, false, false, false}},
        {"DSCQS I: the repetitions", fieldsFor(M::DscqsI, "0012"), taskOf(2, 0),
         {3, 12, C::ReferenceToAll, true, false, false, false}},
        {"DSCQS II: the largest repetitions", fieldsFor(M::DscqsII, "2147483647"), taskOf(2, 0),
         {3, 2147483647, C::ReferenceToAll, true, false, false, false}},
        {"SAMVIQ: a test per video", fieldsFor(M::Samviq), taskOf(9, 0),
         {9, 0, C::ReferenceToAll, true, false, false, false}},
        {"SAMVIQ: ten videos warn", fieldsFor(M::Samviq), taskOf(10, 0),
         {10, 0, C::ReferenceToAll, true, false, false, true}},
        // A rating task plays every viewing, on one clock, compares nothing
        // and needs no reference, whatever the slider, the framerate box and
        // the coverage left by another method say.
        {"ACR: every video once, the one shown twice once more", dsis,
         ratingTaskOf(M::Acr, {-1, -1, -1}, {1}), {4, 0, C::AllPairs, true, false, false, false}},
        {"ACR-HR with a coverage left from KEVCQE", kevcqeReference,
         ratingTaskOf(M::AcrHr, {-1, 0, 0}, {0, 2}),
         {5, 0, C::AllPairs, true, false, false, false}},
    };
    // Rows are taken by value because the rating rows change c.fields.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        // The rating rows reuse fields built for other methods, so only the method is copied from
        // the task. The rest is left as it is, to show the save ignores it.
        if (methodFacts(c.task.method).usesRatingScale) c.fields.method = c.task.method;
        Task before = c.task;
        // Values the save must overwrite: the swap limits come back as 0 and pause is taken from
        // the fields.
        before.maxSwaps = 5;
        before.minSwapDistance = 50;
        before.pauseAllowed = false;
        const SaveCheck check = checkSave(c.fields, before);
        // The streamed message is evaluated only when the assertion fails, that is, only when a
        // problem exists.
        ASSERT_FALSE(check.problem.has_value()) << static_cast<int>(check.problem->message);
        const Task& t = check.task;
        EXPECT_EQ(t.name(), "study");
        EXPECT_EQ(t.method, c.fields.method);
        // For rating tasks the count is the number of videos plus those shown twice: 3+1 = 4 for
        // ACR and 3+2 = 5 for ACR-HR, whatever the slider says.
        EXPECT_EQ(t.testCount(), c.expected.testCount);
        EXPECT_EQ(t.repetitions, c.expected.repetitions);
        EXPECT_EQ(t.coverage, c.expected.coverage);
        EXPECT_EQ(t.averageFramerate, c.expected.averageFramerate);
        EXPECT_EQ(t.swapFramesEnabled, c.expected.swapFramesEnabled);
        EXPECT_TRUE(t.pauseAllowed);
        EXPECT_TRUE(t.rewindAllowed);
        EXPECT_EQ(t.maxSwaps, 0);
        EXPECT_EQ(t.minSwapDistance, 0);
        EXPECT_EQ(check.swapFrameStep, c.expected.swapFrameStep);
        EXPECT_EQ(check.samviqWarning, c.expected.samviqWarning);
    }
}

TEST(SwapFrameStep, DifferentSizesStopTheSaveNamingTheFirstVideoThatDiffers) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> sizes;  // by video; {0, 0}: cannot be opened
        bool swapping;
        std::optional<EditorNotice> problem;
        bool listNeeded;
    };
    // Each video is compared with the first. The notice names the first video that differs and its
    // size, then the first video and its size, and later differences are not reported. For
    // example, the second row gives v1.avi at 704x576 against v0.avi at 720x576.
    const Case cases[] = {
        {"all alike", {{96, 64}, {96, 64}, {96, 64}}, true, std::nullopt, true},
        {"the width of the second",
         {{720, 576}, {704, 576}},
         true,
         EditorNotice{Msg::DifferentFrameSizes, {"v1.avi", "704x576", "v0.avi", "720x576"}},
         false},
        {"the height of the third, the fourth differing too",
         {{96, 64}, {96, 64}, {96, 48}, {32, 32}},
         true,
         EditorNotice{Msg::DifferentFrameSizes, {"v2.avi", "96x48", "v0.avi", "96x64"}},
         false},
        {"a video that cannot be opened",
         {{96, 64}, {0, 0}},
         true,
         EditorNotice{Msg::DifferentFrameSizes, {"v1.avi", "0x0", "v0.avi", "96x64"}},
         false},
        {"no swapping, whatever the sizes", {{720, 576}, {704, 576}}, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeVideos videos;
        // The task reads video sizes through the fake it is given at construction.
        Task task(&videos);
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const std::string path = "v" + std::to_string(i) + ".avi";
            // A {0, 0} row is left out of the map, so reading that video fails and its size shows
            // as 0x0.
            if (c.sizes[i].first > 0) videos.sizes[path] = c.sizes[i];
            task.addVideo(path, false);
        }
        // With swapping off, the sizes do not matter: there is no notice, no list is needed and
        // the list is emptied.
        task.swapFramesEnabled = c.swapping;
        // A non-empty list, so the test can see whether the step keeps it or clears it.
        task.swapFrames = {100, 200};
        const SwapFrameStepStart start = startSwapFrameStep(task);
        EXPECT_EQ(start.problem, c.problem);
        EXPECT_EQ(start.listNeeded, c.listNeeded);
        // The list stays only for the organiser to edit.
        EXPECT_EQ(task.swapFrames.empty(), !c.listNeeded);
    }
}

TEST(WriteCheckedTask, SaysSavedOrWhyNot) {
    ScratchFolder folder("write-checked");
    Task task = taskOf(2);
    task.setName("study");
    task.setTestCount(1);
    task.method = M::Scacj;
    FakeEditorQuestions questions;
    const std::string path = folder.file("study.tsk");
    // A successful write says Saved exactly once and records the path in the task's filePath.
    EXPECT_TRUE(writeCheckedTask(path, task, questions));
    EXPECT_EQ(questions.told, (std::vector<EditorNotice>{{Msg::Saved, {}}}));
    EXPECT_EQ(task.filePath, path);
    Task back;
    // Reading the file back shows it holds the task that was written.
    EXPECT_TRUE(TaskFile::read(path, back));
    EXPECT_EQ(back.name(), "study");

    // Cleared so that only the failed write's notice is counted.
    questions.told.clear();
    // A file inside a folder that does not exist cannot be created, so the write fails with
    // SaveFailed and one non-empty reason.
    const std::string nowhere = folder.file("missing") + "/study.tsk";
    EXPECT_FALSE(writeCheckedTask(nowhere, task, questions));
    ASSERT_EQ(questions.told.size(), 1u);
    EXPECT_EQ(questions.told[0].message, Msg::SaveFailed);
    ASSERT_EQ(questions.told[0].args.size(), 1u);
    EXPECT_FALSE(questions.told[0].args[0].empty());
}

TEST(TaskSession, TravelsWithItsTask) {
    ScratchFolder folder("task-session");
    Task task = taskOf(2);
    task.setName("study");
    task.setTestCount(1);
    task.method = M::Scacj;
    const std::string path = folder.file("study.tsk");
    // The session file sits beside the task file with the same stem: study.tsk goes with
    // study.session.
    const std::string file = folder.file("study.session");
    FakeEditorQuestions questions;
    SessionSettings lab;
    lab.greyPercent = 50;
    lab.training = {"t.avi"};

    // Saved beside the task, before the task is said to be saved.
    TaskSession session;
    // change gives true only when the new settings differ from those already held.
    EXPECT_TRUE(session.change(lab));
    EXPECT_FALSE(session.change(lab)) << "the same settings are no change";
    // Writing with a session also writes the session file, which readSessionFor finds from the
    // task's path alone.
    ASSERT_TRUE(writeCheckedTask(path, task, questions, &session));
    EXPECT_EQ(questions.told, (std::vector<EditorNotice>{{Msg::Saved, {}}}));
    EXPECT_EQ(*readSessionFor(path), lab);

    // Opened with the task; a new task has none; plain settings remove the file.
    TaskSession opened;
    // open gives no notice when the session file is read, and loads the saved settings.
    EXPECT_EQ(opened.open(path), std::nullopt);
    EXPECT_EQ(opened.settings(), lab);
    opened.clear();
    EXPECT_TRUE(opened.settings().isPlain());
    questions.told.clear();
    // Plain settings are not written: saving them removes the existing session file.
    ASSERT_TRUE(writeCheckedTask(path, task, questions, &opened));
    EXPECT_FALSE(std::filesystem::exists(file));

    // A session file that cannot be written fails the save and says why.
    std::filesystem::create_directory(file);
    std::filesystem::create_directory(std::filesystem::path(file) / "inside");
    questions.told.clear();
    // session still holds the lab settings, so the save has to write the session file and fails
    // there, with SaveFailed as its only notice.
    EXPECT_FALSE(writeCheckedTask(path, task, questions, &session));
    ASSERT_EQ(questions.told.size(), 1u);
    EXPECT_EQ(questions.told[0].message, Msg::SaveFailed);
}

TEST(TaskSession, ABadFileIsNamedAndKeptUntilTheSettingsChange) {
    ScratchFolder folder("task-session");
    Task task = taskOf(2);
    task.setName("study");
    task.setTestCount(1);
    task.method = M::Scacj;
    const std::string path = folder.file("study.tsk");
    const std::string file = folder.file("study.session");
    ASSERT_TRUE(TaskFile::write(path, task));
    const std::string bad = "grey = 50\ntrainig = a.avi\n";
    // Binary mode writes the text byte for byte, so the later readFile comparison is exact.
    std::ofstream(file, std::ios::binary) << bad;

    TaskSession session;
    // The notice names the file, the line and the unknown key, and the settings are left plain.
    EXPECT_EQ(session.open(path),
              (EditorNotice{Msg::SessionFileRefused,
                            {"The session file " + file + ", line 2: unknown key \"trainig\""}}));
    EXPECT_TRUE(session.settings().isPlain());

    // Saved again, or the settings set to what they are: the file stays.
    FakeEditorQuestions questions;
    // Saving with the untouched plain settings must not overwrite or remove the bad file.
    ASSERT_TRUE(writeCheckedTask(path, task, questions, &session));
    // After the refusal the session already holds plain settings, so setting them again is no
    // change.
    EXPECT_FALSE(session.change(SessionSettings{}));
    ASSERT_TRUE(writeCheckedTask(path, task, questions, &session));
    EXPECT_EQ(testing::readFile(file), bad);

    // Saved under another name, the task takes plain settings there.
    const std::string other = folder.file("other.tsk");
    std::ofstream(folder.file("other.session"), std::ios::binary) << "grey = 10\n";
    // The session holds plain settings, so the session file already present for the other name is
    // removed, while the bad file beside study.tsk stays.
    ASSERT_TRUE(writeCheckedTask(other, task, questions, &session));
    EXPECT_FALSE(std::filesystem::exists(folder.file("other.session")));
    EXPECT_EQ(testing::readFile(file), bad);

    // Changed by the organiser, the settings replace the bad file.
    SessionSettings grey;
    grey.greyPercent = 40;
    // A real change makes the next save replace the bad file with the new settings.
    EXPECT_TRUE(session.change(grey));
    ASSERT_TRUE(writeCheckedTask(path, task, questions, &session));
    EXPECT_EQ(*readSessionFor(path), grey);
}

// Fixture giving each test a fresh scratch folder, the fake video reader and the fake questions.
class OpenTask : public ::testing::Test {
protected:
    // Writes a task of the given videos and returns its path.
    std::string saved(const std::string& name, const std::vector<std::string>& paths) {
        Task task;
        for (const std::string& p : paths) task.addVideo(p, false);
        task.setName("opened");
        task.setTestCount(1);
        task.method = M::Scacj;
        const std::string path = folder.file(name);
        // Result<void> tests true on success and otherwise carries an error text, which is
        // streamed into the failure.
        const Result<void> written = TaskFile::write(path, task);
        EXPECT_TRUE(written) << written.error();
        return path;
    }
    Task current() {
        // Stands for the task already in the editor. It is named current so a test can see whether
        // opening replaced it, and it reads sizes through the fake.
        Task task(&videos);
        task.setName("current");
        return task;
    }

    ScratchFolder folder{"open-task"};
    FakeVideos videos;
    FakeEditorQuestions questions;
};

TEST_F(OpenTask, ANameNotEndingInTskIsRefusedBeforeReading) {
    // Letter case matters and only the final suffix counts. None of these files exists, so getting
    // NotTaskFile rather than Unreadable shows the name is checked before anything is read.
    for (const std::string name : {"study.TSK", "study.tsk.bak", "tsk", ".ts"}) {
        SCOPED_TRACE(name);
        questions.told.clear();
        const std::string path = folder.file(name);
        Task task = current();
        EXPECT_EQ(openTaskInto(path, task, &videos, questions), OpenEnd::NotTaskFile);
        // The notice carries the full path that was refused.
        EXPECT_EQ(questions.told, (std::vector<EditorNotice>{{Msg::NotTaskFile, {path}}}));
        EXPECT_EQ(task.name(), "current");
    }
}

TEST_F(OpenTask, AFileTheReaderRefusesLeavesTheTaskAsItWas) {
    const std::string corrupt = folder.file("corrupt.tsk");
    // Text the reader refuses; this file and a path to no file at all must both give Unreadable.
    std::ofstream(corrupt) << "not a task";
    for (const std::string& path : {corrupt, folder.file("absent.tsk")}) {
        SCOPED_TRACE(path);
        questions.told.clear();
        Task task = current();
        EXPECT_EQ(openTaskInto(path, task, &videos, questions), OpenEnd::Unreadable);
        ASSERT_EQ(questions.told.size(), 1u);
        EXPECT_EQ(questions.told[0].message, Msg::LoadFailed);
        ASSERT_EQ(questions.told[0].args.size(), 1u);
        EXPECT_FALSE(questions.told[0].args[0].empty());
        // A refused open leaves the editor's task as it was.
        EXPECT_EQ(task.name(), "current");
    }
}

TEST_F(OpenTask, EachVideoThatCannotBeOpenedIsNamedInOrder) {
    // Only b.avi can be read, so a.avi and c.avi are the ones reported.
    videos.sizes["/films/b.avi"] = {96, 64};
    const std::string path = saved("study.tsk", {"/films/a.avi", "/films/b.avi", "/films/c.avi"});
    Task task = current();
    EXPECT_EQ(openTaskInto(path, task, &videos, questions), OpenEnd::Opened);
    // Unreadable videos do not stop the open. Each one gets its own VideoNotOpened notice, in list
    // order, and the task is still replaced.
    EXPECT_EQ(questions.told, (std::vector<EditorNotice>{{Msg::VideoNotOpened, {"/films/a.avi"}},
                                                         {Msg::VideoNotOpened, {"/films/c.avi"}}}));
    EXPECT_EQ(task.name(), "opened");
    EXPECT_EQ(task.videoCount(), 3);
    EXPECT_EQ(task.filePath, path);
    // The readable video takes its width from the reader.
    EXPECT_EQ(task.video(1).width, 96);

    // All videos there: nothing to say.
    videos.sizes["/films/a.avi"] = videos.sizes["/films/c.avi"] = {96, 64};
    questions.told.clear();
    // Opening into the same task again, with every video readable, produces no notices.
    EXPECT_EQ(openTaskInto(path, task, &videos, questions), OpenEnd::Opened);
    EXPECT_TRUE(questions.told.empty());
}

TEST(VideoPathRefusal, NamesWhyAFileCannotGoIntoTheTask) {
    // nullopt means the path may be added to the task.
    EXPECT_EQ(videoPathRefusal("/films/clip.avi"), std::nullopt);
    EXPECT_EQ(videoPathRefusal("/films/clip.mp4"),
              (EditorNotice{Msg::NotAvi, {"/films/clip.mp4"}}));
    // Not a video comes first, even for a path a task could not hold.
    EXPECT_EQ(videoPathRefusal("/films/a,b.mp4"), (EditorNotice{Msg::NotAvi, {"/films/a,b.mp4"}}));
    // A .avi path with a comma passes the extension check but fails the path check. The notice
    // holds the path and the same text that videoPathProblem gives.
    const auto comma = videoPathRefusal("/films/a,b.avi");
    ASSERT_TRUE(comma.has_value());
    EXPECT_EQ(comma->message, Msg::UnusablePath);
    EXPECT_EQ(comma->args,
              (std::vector<std::string>{"/films/a,b.avi", *videoPathProblem("/films/a,b.avi")}));
}

}  // namespace
}  // namespace quovis
