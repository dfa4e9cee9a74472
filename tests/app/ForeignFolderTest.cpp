// A settings and data folder that another user owns or can write to: another user may have left links
// in it to the user's files. It is refused with a reason, and nothing is written in it or through it.
#include "app/DataMain.h"
#include "core/Log.h"
#include "holidays/HolidayFeed.h"
#include "holidays/HolidayStore.h"
#include "storage/IniFile.h"

#include "tests/support/TempAppDir.h"
#include "tests/support/TempUser.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace almanova {
namespace {

// A file that cannot be opened gives the same empty array as an empty one, so compare the result
// with text known not to be empty.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TFolderCase {
    const char* What;
    // True takes the folder as it is through PortablePlaces; false leads to it through the XDG
    // variables and ChooseFilePlaces.
    bool Portable;
    // Set on the folder and on its holidays subfolder, and compared with the folder's mode again
    // at the end.
    mode_t Mode;
    bool OtherOwner;  // the folder belongs to another user
    bool OtherGroup;  // the folder's group is another user's
    const char* Reason;
};

// The second row shows that a foreign owner is enough, even where the mode lets in nobody else. In
// the last row 0770 gives no right to others, so only the group's write bit can be the reason.
const TFolderCase FolderCases[] = {
    {"another user's, open to everyone", false, 0777, true, false, "belongs to another user"},
    {"another user's, private to them", false, 0700, true, false, "belongs to another user"},
    {"the user's own portable folder, open to everyone", true, 0777, false, false, "other users can write"},
    {"the user's own portable folder, open to another user's group", true, 0770, false, true, "other users can write"},
};

TEST(ForeignFolderTest, IsRefusedAndNothingIsWrittenInItOrThroughIt)
{
    test::TTempUser other;
    for (const TFolderCase& c : FolderCases) {
        SCOPED_TRACE(c.What);
        // Only the rows that need a second user are passed over. The third row has both flags
        // false and runs everywhere, which is why this is a continue and not GTEST_SKIP, which
        // would leave the whole test.
        if ((c.OtherOwner || c.OtherGroup) && !other.Made()) {
            std::printf("skipped \"%s\": %s\n", c.What, other.WhyNot().toLocal8Bit().constData());
            continue;
        }
        const test::TTempAppDir restore; // this run's places go back to what they were
        QTemporaryDir dir;
        const QString shared = dir.filePath(QStringLiteral("shared"));
        // The per-user rows pass only the parent, shared, in the XDG variables. The name and the
        // closing slash must therefore match what ChooseFilePlaces builds, or the assertion on
        // places.Data fails.
        const QString folder = shared + QStringLiteral("/Almanova/");
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("holidays")));
        // The user's own file that the links point to.
        const QString victim = dir.filePath(QStringLiteral("victim.txt"));
        {
            QFile file(victim);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the user's own file\n");
        }
        ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral("holidays/2026.json")));
        ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral("Log.txt")));
        const QByteArray encoded = QFile::encodeName(folder);
        for (const QByteArray& path : {encoded, encoded + "holidays"}) {
            // The mode is set before the owner: once the path belongs to another user, only a
            // privileged process may change its mode.
            ASSERT_EQ(::chmod(path.constData(), c.Mode), 0);
            if (c.OtherOwner || c.OtherGroup) {
                // In the group row the owner given is the running user, so the owner stays and
                // only the group becomes foreign.
                ASSERT_EQ(::chown(path.constData(), c.OtherOwner ? other.Uid() : ::geteuid(), other.Gid()), 0);
            }
        }
        // QDir::System also lists links whose target is gone. The list is taken after the links
        // and the subfolder are made, so a later difference is a name that was added or removed.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

        TFilePlaces places = PortablePlaces(folder);
        if (!c.Portable) {
            // This starts empty, so no XDG variable of the test run's own session can lead to the
            // real user's folders.
            QProcessEnvironment env;
            env.insert(QStringLiteral("HOME"), dir.path());
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), shared);
            env.insert(QStringLiteral("XDG_DATA_HOME"), shared);
            places = ChooseFilePlaces(TProgramFolder{dir.path(), false, false, true, dir.path()}, env);
            // Without this check a wrong place would let the test go on about some other folder.
            ASSERT_EQ(places.Data, folder);
            QString error;
            // The answer is not looked at here; what the call does to the existing folder shows in
            // the listing and the mode compared at the end.
            MakeFolders(places, error);
        }
        const QString problem = ReadOnlyProblem(places);
        EXPECT_TRUE(problem.contains(folder)) << problem.toStdString();
        // The first row is open to everyone as well as foreign, and the reason expected for it is
        // the owner.
        EXPECT_TRUE(problem.contains(QLatin1String(c.Reason))) << problem.toStdString();

        {
            // The block ends data before the checks below, so anything written while it is being
            // closed is caught too.
            TDataMain data(places);
            EXPECT_FALSE(data.Db().DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"),
                                         {"memo", "2026-10-01"}));
            EXPECT_FALSE(WriteIni(QStringLiteral("Main"), QStringLiteral("FormLeft"), QStringLiteral("1"), data.IniFile()));
            EXPECT_FALSE(WriteLog(QStringLiteral("a line"), LogFileName));
            // The reply is well-formed and its day lies in the year passed, so that a false answer
            // points to the folder and not to the reply.
            EXPECT_FALSE(ApplyHolidayReply(places.Data, 2026,
                                           R"({"year": 2026, "papers": [], "days": [{"name": "国庆节", "date": "2026-10-01", "isOffDay": true}]})",
                                           {}));
        }
        // Both links lead here, so a log line appended or a holiday file written through them
        // would change this text.
        EXPECT_EQ(ReadAll(victim), QByteArrayLiteral("the user's own file\n"));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
        // The listing above does not go into subfolders. The one entry allowed here is the
        // 2026.json link, so a temporary file left beside it fails the test.
        EXPECT_TRUE(QDir(folder + QStringLiteral("holidays")).entryList(QDir::Files | QDir::System).size() == 1);
        struct stat st {};
        ASSERT_EQ(::stat(encoded.constData(), &st), 0);
        // The mask drops the file type and keeps the permission bits: a folder with st_mode 040777
        // gives 0777. Tightening the folder's mode instead of refusing it would show here.
        EXPECT_EQ(st.st_mode & 07777, c.Mode) << "the folder's mode was changed";
    }
}

// The installed program started with its per-user folders in another user's folder open to everyone:
// it says so on standard error, runs, and creates nothing there.
TEST(ForeignFolderTest, TheProgramSaysSoAndRunsWithoutWritingThere)
{
    test::TTempUser other;
    if (!other.Made())
        GTEST_SKIP() << other.WhyNot().toStdString();
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("share/almanova/pic")))); // an installed program
    ASSERT_TRUE(QFile::copy(QStringLiteral(ALMANOVA_EXECUTABLE), bin + QStringLiteral("/Almanova")));
    const QString shared = dir.filePath(QStringLiteral("shared"));
    const QString folder = shared + QStringLiteral("/Almanova/");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // An empty holiday source: nothing is fetched from outside the machine.
        QFile ini(folder + QStringLiteral("Almanova.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Holiday]\r\nSource=\r\n");
    }
    // The settings file stays readable, so its empty Source can take effect, and both paths stay
    // writable, so the permissions alone would not stop a write.
    for (const QString& path : {folder, folder + QStringLiteral("Almanova.ini")}) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), other.Uid(), other.Gid()), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), path == folder ? 0777 : 0666), 0);
    }
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // Qt warns on standard error about a runtime folder with wider permissions, and standard error
    // is what this test reads.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);

    // The child keeps the session's environment, such as library paths; the entries below replace
    // those that lead to the display and the user's own folders.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), shared);
    env.insert(QStringLiteral("XDG_DATA_HOME"), shared);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    QProcess program;
    program.setProcessEnvironment(env);
    // waitForReadyRead watches only the current read channel, which is standard output unless
    // changed.
    program.setReadChannel(QProcess::StandardError);
    program.start(bin + QStringLiteral("/Almanova"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray errors;
    // The message may come in pieces, so they are joined before the search. The 20 seconds count
    // for each wait; the loop also ends when the program exits.
    while (!errors.contains("belongs to another user") && program.waitForReadyRead(20000))
        errors += program.readAllStandardError();
    EXPECT_TRUE(errors.contains(QFile::encodeName(folder))) << errors.constData();
    // Long enough for the database's start, which follows the first paint.
    program.waitForFinished(4000);
    // The wait above is meant to time out: a program that crashed or gave up would no longer be
    // running.
    EXPECT_EQ(program.state(), QProcess::Running) << "the program should run on, read-only";
    program.kill();
    // The listing must wait until the process is gone, or it could still create a file afterwards.
    program.waitForFinished(10000);
    // The settings file put there by the test is the only entry allowed: no database and no log.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Almanova.ini")});
}

} // namespace
} // namespace almanova
