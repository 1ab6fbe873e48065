// A run taken up after the player died: the journal beside the result file,
// the question on the next start, the result of a resumed run, journals that
// must not be resumed; and the result file created only as a new file when
// several booths save into one folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "common/AtomicFile.h"
#include "common/Paths.h"
#include "common/SessionFile.h"
#include "common/TaskFile.h"
#include "player/methods/Journal.h"
#include "player/methods/StringTable.h"
#include "tests/player/control/ControlTestSupport.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;
using testing::FakeClip;
using testing::PlayerHarness;
using testing::readFile;
using namespace std::chrono_literals;

constexpr int kTests = 3;

// A KEVCQE task of three tests over three 10-frame fakes; the expert "anna"
// votes in each test at a frame and on a side that depend on the test only.
class Resume : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClip clip;
        clip.frames = 10;
        videos = {h.video("a.avi", clip), h.video("b.avi", clip), h.video("c.avi", clip)};
        PlayerHarness::KevcqeOptions options;
        options.tests = kTests;
        task = h.kevcqeTask(videos, options);
        folder = resultsFolderOf(task, "task");
        result = joinPath(folder, "anna.csv");
        journal = joinPath(folder, "anna.journal");
    }

    // A new program run: the player built on a generator of its own seed.
    TaskPlayer& startPlayer(uint32_t seed) {
        h.player.reset();
        h.random = SeededRandom(seed);
        h.queue.push(task);
        return h.start("anna");
    }
    // Plays the current test with its vote.
    void answer(TaskPlayer& player) {
        const int test = player.step();
        ASSERT_TRUE(player.play());
        ASSERT_EQ(player.state(), PlayerState::Playing);
        h.clock.runUntil(h.clock.now() + 40ms * (test + 2));
        player.vote(test % 2 == 0 ? Side::Left : Side::Right);
        h.playToEnd();
    }
    // The whole task played without a break: the bytes of its result file,
    // which is then removed.
    std::string uninterrupted() {
        TaskPlayer& player = startPlayer(1);
        for (int t = 0; t < kTests; ++t) answer(player);
        EXPECT_EQ(player.state(), PlayerState::NoTask);
        std::string bytes = readFile(result);
        fs::remove(result);
        return bytes;
    }
    // Plays `answered` tests, then the player dies (is destroyed unsaved).
    void crashAfter(int answered) {
        TaskPlayer& player = startPlayer(1);
        for (int t = 0; t < answered; ++t) answer(player);
        h.player.reset();
    }
    std::vector<std::string> kindsAsked() const { return h.questions.kinds(); }

    PlayerHarness h;
    std::vector<std::string> videos;
    std::string task, folder, result, journal;
};

TEST_F(Resume, AResumedRunSavesWhatAnUninterruptedOneSaves) {
    const std::string whole = uninterrupted();
    ASSERT_FALSE(whole.empty());
    EXPECT_FALSE(fs::exists(journal)) << "the journal goes once the results are written";
    for (int answered = 1; answered < kTests; ++answered) {
        SCOPED_TRACE(answered);
        crashAfter(answered);
        ASSERT_TRUE(fs::exists(journal));
        // Another seed: only the journal's draws give the same order.
        TaskPlayer& player = startPlayer(1000 + uint32_t(answered));
        h.questions.asked.clear();
        h.questions.resumes = {ResumeChoice::Resume};
        ASSERT_TRUE(player.play());
        ASSERT_EQ(kindsAsked(), std::vector<std::string>{"resume"});
        EXPECT_NE(h.questions.asked[0].text.find("|Resume at test " + std::to_string(answered + 1) +
                                                 " of " + std::to_string(kTests)),
                  std::string::npos)
            << h.questions.asked[0].text;
        EXPECT_EQ(player.state(), PlayerState::Ready);
        EXPECT_EQ(player.step(), answered);
        for (int t = answered; t < kTests; ++t) answer(player);
        EXPECT_EQ(player.state(), PlayerState::NoTask);
        EXPECT_EQ(readFile(result), whole);
        EXPECT_FALSE(fs::exists(journal));
        fs::remove(result);
    }
}

// With training before the tests: the journal holds the scored answers only,
// and a resumed session goes straight to the test it stopped at.
TEST_F(Resume, TrainingIsNeitherJournalledNorPlayedAgain) {
    const std::string whole = uninterrupted();
    FakeClip clip;
    clip.frames = 10;
    const std::string first = h.video("t1.avi", clip);
    const std::string second = h.video("t2.avi", clip);
    std::ofstream(sessionPathFor(task)) << "training = " << first << "\ntraining = " << second
                                         << "\n";
    {
        TaskPlayer& player = startPlayer(1);
        ASSERT_TRUE(player.session().inTraining());
        h.questions.confirms = {false};  // no second training
        answer(player);                  // the one training pair
        ASSERT_FALSE(player.session().inTraining());
        EXPECT_EQ(readFile(journal).find("answered"), std::string::npos)
            << "training answers are never kept";
        answer(player);  // the first scored test
        h.player.reset();
    }
    ASSERT_TRUE(fs::exists(journal));
    TaskPlayer& player = startPlayer(7);
    h.questions.asked.clear();
    h.questions.resumes = {ResumeChoice::Resume};
    ASSERT_TRUE(player.play());
    ASSERT_EQ(kindsAsked(), std::vector<std::string>{"resume"});
    EXPECT_NE(h.questions.asked[0].text.find("|Resume at test 2 of " + std::to_string(kTests)),
              std::string::npos)
        << h.questions.asked[0].text;
    EXPECT_FALSE(player.session().inTraining());
    EXPECT_EQ(player.step(), 1);
    for (int t = 1; t < kTests; ++t) answer(player);
    EXPECT_EQ(player.state(), PlayerState::NoTask);
    EXPECT_EQ(readFile(result), whole);
}

// A rating task resumes as the others do: the plan with its video shown
// twice comes back from the journal's draws, the grades given before the
// crash from its answers, and the result file is the uninterrupted run's.
TEST_F(Resume, ARatingRunResumesWithItsPlanAndGrades) {
    FakeClip clip;
    clip.frames = 10;
    Task rating;
    rating.method = TaskMethod::AcrHr;
    rating.ratingScale = RatingScale::Nine;
    rating.setName("rating");
    const std::map<std::string, int> grades = {
        {h.video("src.avi", clip), 8}, {h.video("p1.avi", clip), 6}, {h.video("p2.avi", clip), 3}};
    for (const auto& [path, grade] : grades) rating.addVideo(path, false);
    for (int i = 0; i < 3; ++i) {
        if (rating.video(i).path != h.folder.file("src.avi"))
            rating.mutableVideo(i).sourcePath = h.folder.file("src.avi");
    }
    rating.mutableVideo(1).shownTwice = true;
    const int tests = 4;
    task = h.folder.file("rating.tsk");
    testing::writeTaskFile(task, TaskFile::composeText(rating));
    folder = resultsFolderOf(task, "rating");
    result = joinPath(folder, "anna.csv");
    journal = joinPath(folder, "anna.journal");

    // Each test graded by its video; the second showing one grade lower.
    std::map<std::string, int> shown;
    auto grade = [&](TaskPlayer& player) {
        const std::string path = player.runner()->stepVideoPath(player.step()).value_or("");
        h.marks.okAcr(grades.at(path) - shown[path]++);
        ASSERT_TRUE(player.play());
        h.playToEnd();
    };
    std::string whole;
    {
        TaskPlayer& player = startPlayer(1);
        for (int t = 0; t < tests; ++t) grade(player);
        EXPECT_EQ(player.state(), PlayerState::NoTask);
        whole = readFile(result);
        fs::remove(result);
    }
    ASSERT_NE(whole.find("rating scale, 9\r\n"), std::string::npos) << whole;
    for (int answered = 1; answered < tests; ++answered) {
        SCOPED_TRACE(answered);
        shown.clear();
        {
            TaskPlayer& player = startPlayer(1);
            for (int t = 0; t < answered; ++t) grade(player);
            h.player.reset();
        }
        ASSERT_TRUE(fs::exists(journal));
        TaskPlayer& player = startPlayer(2000 + uint32_t(answered));
        h.questions.resumes = {ResumeChoice::Resume};
        ASSERT_TRUE(player.play());
        EXPECT_EQ(player.state(), PlayerState::Ready);
        EXPECT_EQ(player.step(), answered);
        for (int t = answered; t < tests; ++t) grade(player);
        EXPECT_EQ(player.state(), PlayerState::NoTask);
        EXPECT_EQ(readFile(result), whole);
        EXPECT_TRUE(h.marks.allAnswersUsed());
        fs::remove(result);
    }
}

TEST_F(Resume, TheOfferComesAsSoonAsTheTaskAndTheExpertAreKnown) {
    crashAfter(1);
    // Named with no task: the offer comes with the task opened.
    h.player.reset();
    TaskPlayer& player = h.start("anna");
    h.questions.taskFiles = {task};
    h.questions.resumes = {ResumeChoice::Resume};
    h.questions.asked.clear();
    player.openTaskDialog();
    EXPECT_EQ(kindsAsked(), (std::vector<std::string>{"task file", "resume"}));
    EXPECT_EQ(player.state(), PlayerState::Ready);
    EXPECT_EQ(player.step(), 1);
    // Asked once only: Play plays the test it resumed at.
    ASSERT_TRUE(player.play());
    EXPECT_EQ(player.state(), PlayerState::Playing);
    EXPECT_EQ(kindsAsked().size(), 2u);
}

TEST_F(Resume, ATornLastLineIsLeftOutAndItsStepPlayedAgain) {
    const std::string whole = uninterrupted();
    crashAfter(2);
    // The machine died while the second answers line was being written.
    const std::string text = readFile(journal);
    const std::size_t lastLine = text.rfind("answered");
    std::ofstream(journal, std::ios::binary | std::ios::trunc)
        << text.substr(0, lastLine + 12);
    TaskPlayer& player = startPlayer(5);
    h.questions.resumes = {ResumeChoice::Resume};
    h.questions.asked.clear();
    ASSERT_TRUE(player.play());
    EXPECT_NE(h.questions.asked.at(0).text.find("Resume at test 2 of 3"), std::string::npos);
    // The torn line (and the decoder line before it) is gone from the
    // journal before anything follows it.
    const std::size_t firstLine = text.rfind("answered", lastLine - 1);
    EXPECT_EQ(readFile(journal), text.substr(0, text.find('\n', firstLine) + 1));
    for (int t = 1; t < kTests; ++t) answer(player);
    EXPECT_EQ(readFile(result), whole);
}

TEST_F(Resume, StartingAgainKeepsTheJournalAsOld) {
    crashAfter(1);
    const std::string kept = readFile(journal);
    std::ofstream(oldJournalPath(journal)) << "an older one";
    TaskPlayer& player = startPlayer(1);
    h.questions.resumes = {ResumeChoice::StartAgain};
    ASSERT_TRUE(player.play());
    // The run goes on from its first test, playing it already.
    EXPECT_EQ(player.state(), PlayerState::Playing);
    EXPECT_EQ(player.step(), 0);
    EXPECT_EQ(readFile(oldJournalPath(journal)), kept);
    const Result<Journal> fresh = parseJournal(readFile(journal));
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->steps.empty());
}

TEST_F(Resume, AJournalThatCannotBeResumedIsKeptAsOldAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(const std::string& journal, const std::string& task)> damage;
        int message;
    };
    const std::vector<Case> cases = {
        // Still a valid task, one setting changed: never resumed.
        {"a changed task",
         [this](const std::string&, const std::string& path) {
             PlayerHarness::KevcqeOptions options;
             options.tests = kTests;
             options.pause = false;
             ASSERT_EQ(h.kevcqeTask(videos, options), path);
         },
         IdJournalOtherTask},
        {"a corrupt journal",
         [](const std::string& journal, const std::string&) {
             std::string text = readFile(journal);
             text.insert(text.find("answered"), "garbage\n");
             std::ofstream(journal, std::ios::binary | std::ios::trunc) << text;
         },
         IdJournalUnusable},
        {"another file", [](const std::string& journal,
                            const std::string&) { std::ofstream(journal) << "not a journal\n"; },
         IdJournalUnusable},
    };
    const std::string original = readFile(task);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFileAtomically(task, original));
        crashAfter(2);
        c.damage(journal, task);
        const std::string damaged = readFile(journal);
        TaskPlayer& player = startPlayer(1);
        h.questions.asked.clear();
        ASSERT_TRUE(player.play());
        ASSERT_EQ(kindsAsked(), std::vector<std::string>{"message " + std::to_string(c.message)});
        EXPECT_NE(h.questions.asked[0].text.find(oldJournalPath(journal)), std::string::npos);
        EXPECT_EQ(player.state(), PlayerState::Playing);
        EXPECT_EQ(player.step(), 0);
        EXPECT_EQ(readFile(oldJournalPath(journal)), damaged);
        h.player.reset();
    }
}

TEST_F(Resume, AJournalWithoutAnswersIsNotOffered) {
    // Died while the first test played.
    ASSERT_TRUE(startPlayer(1).play());
    h.player.reset();
    ASSERT_TRUE(fs::exists(journal));
    TaskPlayer& player = startPlayer(1);
    h.questions.asked.clear();
    ASSERT_TRUE(player.play());
    EXPECT_TRUE(h.questions.asked.empty());
    EXPECT_EQ(player.state(), PlayerState::Playing);
}

TEST_F(Resume, RestartingTheTaskEmptiesTheJournal) {
    TaskPlayer& first = startPlayer(1);
    answer(first);
    answer(first);
    first.restartTask();  // confirmed
    ASSERT_EQ(first.step(), 0);
    h.player.reset();
    TaskPlayer& player = startPlayer(1);
    h.questions.asked.clear();
    ASSERT_TRUE(player.play());
    EXPECT_TRUE(h.questions.asked.empty()) << "nothing left to resume";
}

TEST_F(Resume, EveryAnswerGivenResumesStraightIntoSaving) {
    // The journal as it stands when the result file is about to be written:
    // every answer in it, the machine dies before the file is there.
    const std::string complete = joinPath(h.folder.path().string(), "complete.journal");
    setAtomicWriteHookForTesting([&](AtomicWriteStep step) {
        std::error_code ec;
        if (step == AtomicWriteStep::Create && fs::exists(journal))
            fs::copy_file(journal, complete, fs::copy_options::overwrite_existing, ec);
        return 0;
    });
    const std::string whole = uninterrupted();
    setAtomicWriteHookForTesting({});
    fs::copy_file(complete, journal);
    TaskPlayer& player = startPlayer(1);
    h.questions.resumes = {ResumeChoice::Resume};
    h.questions.asked.clear();
    ASSERT_TRUE(player.play());
    EXPECT_NE(h.questions.asked.at(0).text.find("Resume at test 3 of 3"), std::string::npos);
    EXPECT_EQ(kindsAsked().back(), "message " + std::to_string(IdResultsSaved));
    EXPECT_EQ(player.state(), PlayerState::NoTask);
    EXPECT_EQ(readFile(result), whole);
    EXPECT_FALSE(fs::exists(journal));
}

TEST_F(Resume, TheJournalStaysUntilTheResultsAreWrittenOrDiscarded) {
    // Quitting the task keeps it: the answers are still there to take up.
    {
        TaskPlayer& player = startPlayer(1);
        answer(player);
        ASSERT_TRUE(player.quitTask());
        EXPECT_TRUE(fs::exists(journal));
    }
    // Results that cannot be written keep it until the discarding is
    // confirmed.
    fs::remove(journal);
    TaskPlayer& player = startPlayer(1);
    answer(player);
    answer(player);
    ASSERT_TRUE(fs::exists(journal));
    setAtomicWriteHookForTesting(
        [](AtomicWriteStep step) { return step == AtomicWriteStep::Write ? ENOSPC : 0; });
    h.questions.saveFailed = {SaveFailedChoice::Discard, SaveFailedChoice::Discard};
    h.questions.confirms = {false, true};
    answer(player);
    setAtomicWriteHookForTesting({});
    EXPECT_TRUE(h.questions.saveFailed.empty());
    EXPECT_FALSE(fs::exists(result));
    EXPECT_FALSE(fs::exists(journal));
}

// ---- Several booths -----------------------------------------------------------

TEST_F(Resume, ANameTakenWhileSavingAsksTheNamesConflictAgain) {
    struct Case {
        const char* what;
        NamesConflictChoice choice;
        const char* savedAs;
    };
    const Case cases[] = {{"a new name", NamesConflictChoice::ChangeName, "bert.csv"},
                          {"overwriting, confirmed", NamesConflictChoice::Overwrite, "anna.csv"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        TaskPlayer& player = startPlayer(1);
        answer(player);
        answer(player);
        // Another booth saves "anna" between the names check and the write.
        setAtomicWriteHookForTesting([this](AtomicWriteStep step) {
            if (step == AtomicWriteStep::Link && !fs::exists(result))
                std::ofstream(result, std::ios::binary) << "another booth's";
            return 0;
        });
        h.questions.conflicts = {c.choice};
        h.questions.names = {std::string("bert")};
        h.questions.asked.clear();
        answer(player);
        setAtomicWriteHookForTesting({});
        const std::vector<std::string> expected =
            c.choice == NamesConflictChoice::ChangeName
                ? std::vector<std::string>{"conflict", "name", "message 152"}
                : std::vector<std::string>{"conflict", "message 152"};
        EXPECT_EQ(kindsAsked(), expected);
        const std::string saved = readFile(joinPath(folder, c.savedAs));
        EXPECT_TRUE(saved.starts_with("task type,")) << saved;
        if (c.choice == NamesConflictChoice::ChangeName) {
            EXPECT_EQ(readFile(result), "another booth's");
        }
        h.player.reset();
    }
}

}  // namespace
}  // namespace quovis
