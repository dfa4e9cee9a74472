// A program folder the user cannot write to. The checks run in a child process (a death test), which
// as root first becomes the user "nobody": root writes everywhere.
#include "app/DataMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace almanova {
namespace {

// Serves as the group's number too, in chown and setgid.
constexpr uid_t Nobody = 65534;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed EXPECT in the child would be lost with it, so this prints the condition and exits with
// 1, which EXPECT_EXIT reports as the wrong code. _Exit skips the exit handlers inherited from the
// test program. The do-while makes it one statement, as the if without braces in BecomeUser needs.
#define CHECK(condition)                                                                                     \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "failed: %s\n", #condition);                                                \
            std::_Exit(1);                                                                                   \
        }                                                                                                    \
    } while (false)

class ReadOnlyFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Program = Dir.path() + QStringLiteral("/program/");
        Home = Dir.path() + QStringLiteral("/home/");
        ASSERT_TRUE(QDir().mkpath(Program));
        ASSERT_TRUE(QDir().mkpath(Home));
        // QTemporaryDir lets in only its owner. Read and search rights for others let the child
        // reach both folders after it has become another user.
        QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther);
        // Only root needs this: any other user runs the checks as itself and already owns Home.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(QFile::encodeName(Home).constData(), Nobody, Nobody), 0);
        }
    }

    void TearDown() override
    {
        // Removing files needs write permission on their folder, not on the files, so this is
        // enough for the removal that follows.
        QFile::setPermissions(Program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Dir.remove();
    }

    // Makes the program folder and everything in it read-only for the user who runs the checks.
    void MakeReadOnly()
    {
        const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        for (const QString& name : QDir(Program).entryList(QDir::Files))
            QFile::setPermissions(Program + name, readOnly);
        // The search bits stay, giving 0555: without them the files inside could not be opened
        // even for reading.
        QFile::setPermissions(Program, readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }

    // The group is changed first, since after setuid the process no longer has the right to do it.
    // There is no way back to root, so call this only in the child.
    static void BecomeUser()
    {
        if (::geteuid() == 0)
            CHECK(::setgid(Nobody) == 0 && ::setuid(Nobody) == 0);
    }

    // Holds only HOME, so the per-user places must come from the defaults below it, .config and
    // .local/share, and not from XDG variables of the test run.
    QProcessEnvironment UserEnv() const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), Home);
        return env;
    }

    QTemporaryDir Dir;
    QString Program;
    QString Home;
};

TEST_F(ReadOnlyFolderTest, ItsFilesAreUsedAndNothingIsLost)
{
    {
        // The block ends data before the folder becomes read-only, so the row is written and the
        // database closed by then.
        TDataMain data(Program);
        ASSERT_TRUE(data.Db().DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"),
                                    {"kept", "2019-05-07"}));
    }
    MakeReadOnly();
    const QByteArray before = ReadAll(Program + QStringLiteral("myData.sdb"));
    // The statement runs in a child process, so the change of user ends with it and the parent can
    // still compare and clean up. Only the _Exit(0) at its end passes. The files already there
    // keep the places portable: the old row can be read, a new one is refused, and no .config
    // appears in Home to take it instead.
    EXPECT_EXIT(
        {
            BecomeUser();
            const TFilePlaces places = ChooseFilePlaces(InspectProgramFolder(Program, {}), UserEnv());
            CHECK(places == PortablePlaces(Program));
            CHECK(ReadOnlyProblem(places).contains(Program + QStringLiteral("myData.sdb")));
            TDataMain data(places);
            std::unique_ptr<TSqlQuery> q;
            data.Db().GetSQL(q, QStringLiteral("select F_Memo from RJ_Table where F_Date='2019-05-07'"));
            CHECK(q->FieldByName(QStringLiteral("F_Memo")) == QStringLiteral("kept"));
            CHECK(!data.Db().DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"),
                                   {"new", "2019-05-08"}));
            CHECK(!QFileInfo::exists(Home + QStringLiteral(".config")));
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Compares the bytes, so a change made just by opening the database would fail too.
    EXPECT_EQ(ReadAll(Program + QStringLiteral("myData.sdb")), before);
}

// Unlike the test above, no database was made first: with no files to keep to, the places move to
// Home, and only the pictures still come from the program folder.
TEST_F(ReadOnlyFolderTest, AnEmptyOneSendsTheFilesToTheUsersFolders)
{
    MakeReadOnly();
    // MakeFolders comes before ReadOnlyProblem and TDataMain because Home starts empty and the
    // folders chosen do not exist yet.
    EXPECT_EXIT(
        {
            BecomeUser();
            const TFilePlaces places = ChooseFilePlaces(InspectProgramFolder(Program, {}), UserEnv());
            CHECK(!places.Portable);
            CHECK(places.Settings == Home + QStringLiteral(".config/Almanova/"));
            CHECK(places.Data == Home + QStringLiteral(".local/share/Almanova/"));
            CHECK(places.Pictures == Program + QStringLiteral("pic/"));
            QString error;
            CHECK(MakeFolders(places, error));
            CHECK(ReadOnlyProblem(places).isEmpty());
            TDataMain data(places);
            CHECK(data.Db().Connected());
            CHECK(data.IniFile() == places.Settings + QStringLiteral("Almanova.ini"));
            CHECK(QFileInfo::exists(places.Data + QStringLiteral("myData.sdb")));
            CHECK(QDir(Program).entryList(QDir::Files).isEmpty());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace almanova
