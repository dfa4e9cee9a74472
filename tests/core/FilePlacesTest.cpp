/*
 * Checks where the program keeps its settings, data and pictures. The choice is tested as a table:
 * facts about the program's folder and a made-up environment go in, a set of places comes out. The
 * other tests work on real folders in a temporary directory: one gathers those facts from disk,
 * the other makes the chosen folders and looks at their permissions.
 */
#include "core/FilePlaces.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace almanova {
namespace {

// Starts from an empty environment, not that of the running process, so the HOME and XDG settings
// of whoever runs the tests have no effect.
QProcessEnvironment Env(std::initializer_list<std::pair<const char*, const char*>> values)
{
    QProcessEnvironment env;
    for (const auto& [name, value] : values)
        env.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    return env;
}

struct TChoiceCase {
    const char* Name;
    TProgramFolder Program;
    QProcessEnvironment Env;
    TFilePlaces Expected;
};

// Written without a slash at the end, while the expected places below have one: the choice has to
// add it.
const QString Pics = QStringLiteral("/usr/share/almanova/pic");
const TFilePlaces PortableOpt{"/opt/alma/", "/opt/alma/", "/opt/alma/pic/", true};
const TFilePlaces XdgOfEnv{"/x/config/Almanova/", "/x/data/Almanova/", "/usr/share/almanova/pic/", false};
const TFilePlaces XdgOfHome{"/home/u/.config/Almanova/", "/home/u/.local/share/Almanova/", "/usr/share/almanova/pic/", false};

// Files already in the program's folder decide for portable, even if it is read-only or installed.
// Without files, the folder must be writable and not installed; otherwise the per-user folders are
// expected.
TEST(FilePlacesTest, ThePortableFolderWinsWhenItHoldsFilesOrCanBeWritten)
{
    const QProcessEnvironment xdg = Env({{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/x/config"}, {"XDG_DATA_HOME", "/x/data"}});
    // The three flags after the path are HoldsFiles, Writable and Installed, in that order.
    const TChoiceCase cases[] = {
        {"writable", {"/opt/alma", false, true, false, {}}, xdg, PortableOpt},
        {"read-only with files", {"/opt/alma", true, false, false, {}}, xdg, PortableOpt},
        {"installed with files", {"/opt/alma", true, true, true, Pics}, xdg, PortableOpt},
        {"read-only, empty", {"/opt/alma", false, false, true, Pics}, xdg, XdgOfEnv},
        // root may write to /usr/bin: an installed program still keeps a user's files in the user's folders
        {"installed, writable", {"/usr/bin", false, true, true, Pics}, xdg, XdgOfEnv},
        {"XDG unset", {"/usr/bin", false, false, true, Pics}, Env({{"HOME", "/home/u"}}), XdgOfHome},
        {"XDG empty", {"/usr/bin", false, false, true, Pics}, Env({{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", ""}}), XdgOfHome},
        // relative values are invalid and ignored
        {"XDG relative", {"/usr/bin", false, false, true, Pics}, Env({{"HOME", "/home/u/"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", "./d"}}), XdgOfHome},
        {"read-only, no installed pictures", {"/opt/alma", false, false, false, {}}, xdg,
         {"/x/config/Almanova/", "/x/data/Almanova/", "/opt/alma/pic/", false}},
    };
    for (const TChoiceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TFilePlaces places = ChooseFilePlaces(c.Program, c.Env);
        EXPECT_EQ(places.Settings, c.Expected.Settings);
        EXPECT_EQ(places.Data, c.Expected.Data);
        EXPECT_EQ(places.Pictures, c.Expected.Pictures);
        EXPECT_EQ(places.Portable, c.Expected.Portable);
    }
}

// Each test gets its own temporary folder, which is removed with its contents when the test ends.
class FilePlacesFolderTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return Dir.filePath(name); }
    // The permission bits without the file type, so a private folder gives 0700. A path that
    // cannot be read gives 0, which matches none of the modes expected below.
    static mode_t Mode(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    QTemporaryDir Dir;
};

TEST_F(FilePlacesFolderTest, InspectsWhatTheExecutableFolderHolds)
{
    const QString program = Path(QStringLiteral("bin"));
    const QString shared = Path(QStringLiteral("share/almanova/pic"));
    ASSERT_TRUE(QDir().mkpath(program));

    TProgramFolder facts = InspectProgramFolder(program, shared);
    EXPECT_FALSE(facts.HoldsFiles);
    EXPECT_TRUE(facts.Writable);
    EXPECT_FALSE(facts.Installed); // no shared pictures

    ASSERT_TRUE(QDir().mkpath(shared));
    facts = InspectProgramFolder(program, shared);
    EXPECT_TRUE(facts.Installed);
    EXPECT_EQ(facts.InstalledPictures, shared);

    // The shared pictures are still there, so it is the folder's own pic that turns Installed off.
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/pic"))); // a portable folder has its own pictures
    EXPECT_FALSE(InspectProgramFolder(program, shared).Installed);

    for (const char* name : {"myData.sdb", "Almanova.ini"}) {
        SCOPED_TRACE(name);
        QFile file(program + u'/' + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EXPECT_TRUE(InspectProgramFolder(program, shared).HoldsFiles);
        // Removed before the next round, so that each of the two names has to be recognised by
        // itself.
        file.remove();
    }
}

TEST_F(FilePlacesFolderTest, PerUserFoldersAreMadePrivate)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("data"))));
    // Set outright because mkpath depends on the umask: under 077 the folder would already be
    // 0700, and the check that it stays 0755 would fail.
    ASSERT_EQ(::chmod(QFile::encodeName(Path(QStringLiteral("data"))).constData(), 0755), 0);
    // Settings lacks its parents as well, while Data goes into a folder that exists, so both ways
    // of making a folder are covered.
    TFilePlaces places{Path(QStringLiteral("home/.config/Almanova/")), Path(QStringLiteral("data/Almanova/")), {}, false};
    QString error;
    ASSERT_TRUE(MakeFolders(places, error)) << error.toStdString();
    EXPECT_EQ(Mode(places.Settings), 0700u);
    EXPECT_EQ(Mode(Path(QStringLiteral("home/.config"))), 0700u); // missing parents too
    EXPECT_EQ(Mode(places.Data), 0700u);
    EXPECT_EQ(Mode(Path(QStringLiteral("data"))), 0755u); // an existing parent is left alone

    // Opens the existing folder to everyone, so the next call has to tighten it and not just find
    // it there.
    ASSERT_EQ(::chmod(QFile::encodeName(places.Data).constData(), 0777), 0);
    ASSERT_TRUE(MakeFolders(places, error));
    EXPECT_EQ(Mode(places.Data), 0700u); // our own folder is made private again

    // A file where a folder should be: a reason, no folder.
    QFile blocker(Path(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    places.Data = Path(QStringLiteral("file/Almanova/"));
    // Emptied so that the text checked below can only come from the failing call.
    error.clear();
    EXPECT_FALSE(MakeFolders(places, error));
    EXPECT_TRUE(error.contains(Path(QStringLiteral("file")))) << error.toStdString();

    // A portable folder is used as it is.
    EXPECT_TRUE(MakeFolders(PortablePlaces(Path(QStringLiteral("nowhere"))), error));
    // Success here means that nothing had to be made: the missing folder is still missing.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("nowhere"))));
}

} // namespace
} // namespace almanova
