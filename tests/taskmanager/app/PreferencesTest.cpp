// The remembered folders: created empty on the first run, stored and read
// back with their final separators, and the task name standing in for a
// path that is empty.

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QString>

#include "taskmanager/app/Preferences.h"
#include "tests/taskmanager/app/WindowTestSupport.h"

namespace quovis {
namespace {

// Every test starts from a first run, in settings of its own.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { testing::useScratchSettings(); }
};

TEST_F(PreferencesTest, FirstRunCreatesBothFoldersEmpty) {
    RememberedPaths paths;
    paths.setCurrentTaskFile("/old/task.tsk");
    paths.load();

    QSettings settings;
    EXPECT_EQ(settings.organizationName(), QStringLiteral("KEV"));
    EXPECT_EQ(settings.applicationName(), QStringLiteral("Quovis"));
    ASSERT_TRUE(settings.contains(QStringLiteral("last_task_dir")));
    ASSERT_TRUE(settings.contains(QStringLiteral("last_avi_dir")));
    EXPECT_EQ(settings.value(QStringLiteral("last_task_dir")).toString(), QString());
    EXPECT_EQ(settings.value(QStringLiteral("last_avi_dir")).toString(), QString());
    EXPECT_EQ(paths.lastTaskFolder({}), "");
    EXPECT_EQ(paths.lastVideoFolder({}), "");
    EXPECT_EQ(paths.currentTaskFileAsIs(), "");
}

TEST_F(PreferencesTest, LoadKeepsAFolderAlreadyStored) {
    QSettings().setValue(QStringLiteral("last_avi_dir"), QStringLiteral("/films/"));
    RememberedPaths paths;
    paths.load();
    EXPECT_EQ(paths.lastVideoFolder(QStringLiteral("study1")), "/films/");
    EXPECT_EQ(paths.lastTaskFolder({}), "");
    EXPECT_TRUE(QSettings().contains(QStringLiteral("last_task_dir")));
}

TEST_F(PreferencesTest, StoredFoldersComeBackWithTheirFinalSeparators) {
    RememberedPaths paths;
    paths.load();
    paths.setLastVideoFolder(folderOf("/data/films/clip one.avi"));
    paths.setLastTaskFolder(folderOf("/data/tasks/study1.tsk"));
    paths.setCurrentTaskFile("/data/tasks/study1.tsk");
    paths.store(QStringLiteral("study1"));

    RememberedPaths nextRun;
    nextRun.load();
    const std::string sep = QDir::separator() == QLatin1Char('/') ? "/" : "\\";
    EXPECT_EQ(nextRun.lastVideoFolder({}), sep + "data" + sep + "films" + sep);
    EXPECT_EQ(nextRun.lastTaskFolder({}), sep + "data" + sep + "tasks" + sep);
    // The task file is remembered for one run only.
    EXPECT_EQ(nextRun.currentTaskFileAsIs(), "");
}

TEST_F(PreferencesTest, TheTaskNameStandsInForAnEmptyPath) {
    RememberedPaths paths;
    paths.load();
    EXPECT_EQ(paths.currentTaskFile(QStringLiteral("study1")), "study1");
    EXPECT_EQ(paths.lastTaskFolder(QStringLiteral("study1")), "study1");
    EXPECT_EQ(paths.lastVideoFolder(QStringLiteral("study1")), "study1");
    // Only 39 characters of the name are taken.
    const QString fortyCharacters(40, QLatin1Char('n'));
    EXPECT_EQ(paths.currentTaskFile(fortyCharacters), std::string(39, 'n'));

    // A set path is read as it is, whatever the name.
    paths.setCurrentTaskFile("/tasks/a.tsk");
    paths.setLastTaskFolder("/tasks/");
    EXPECT_EQ(paths.currentTaskFile(QStringLiteral("study1")), "/tasks/a.tsk");
    EXPECT_EQ(paths.lastTaskFolder(QStringLiteral("study1")), "/tasks/");

    // Stored at close by the same rule: the folder never set is the name's.
    paths.store(QStringLiteral("study1"));
    QSettings settings;
    EXPECT_EQ(settings.value(QStringLiteral("last_task_dir")).toString(),
              QStringLiteral("/tasks/"));
    EXPECT_EQ(settings.value(QStringLiteral("last_avi_dir")).toString(), QStringLiteral("study1"));
}

TEST(FolderOf, KeepsEverythingUpToTheLastSeparator) {
    const std::string sep = QDir::separator() == QLatin1Char('/') ? "/" : "\\";
    struct Case {
        std::string path;
        std::string folder;
    };
    const Case cases[] = {
        {"/a/b/c.avi", sep + "a" + sep + "b" + sep},
        {"/c.avi", sep},
        {"/a/b/", sep + "a" + sep + "b" + sep},
        {"c.avi", ""},
        {"", ""},
        {"rel/dir/x.tsk", "rel" + sep + "dir" + sep},
        {"/a/b" + sep + "c.avi", sep + "a" + sep + "b" + sep},
        // The bytes of a name that is not UTF-8 stay as they are.
        {"/d\xe9j\xe0/x.avi", sep + "d\xe9j\xe0" + sep},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
    }
}

}  // namespace
}  // namespace quovis
