/*
 * Tests reading and writing keys of an INI file, on a real file in a temporary directory. The
 * fixture's Read and Write send ReadIni and WriteIni to that file, while Dir puts raw bytes in and
 * takes them out, so that line breaks, byte order marks and untouched lines can be compared
 * exactly. Further tests check that a write replaces the file in one step, that a failed one
 * changes nothing, and that a batch goes in whole or not at all.
 */
#include "storage/IniFile.h"

#include "tests/support/FileReplacements.h"
#include "tests/support/TempAppDir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace almanova {
namespace {

using test::TFileReplacements;
using test::TTempAppDir;

class IniFileTest : public ::testing::Test {
protected:
    QString Read(const QString& section, const QString& key) { return ReadIni(section, key, Ini); }
    void Write(const QString& section, const QString& key, const QString& value) { WriteIni(section, key, value, Ini); }

    TTempAppDir Dir;
    // Built from Dir, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    QString Ini = Dir.File("Almanova.ini");
};

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsEmpty)
{
    EXPECT_EQ(Read("Main", "FormLeft"), QString());
    Write("Main", "FormLeft", "100");
    EXPECT_EQ(Read("Main", "FormTop"), QString());
    EXPECT_EQ(Read("Color", "FormLeft"), QString());
}

TEST_F(IniFileTest, FirstWriteCreatesFileSectionAndKey)
{
    Write("Main", "FormLeft", "100");
    Write("Main", "FormTop", "200");
    Write("TMD", "TMD", "6,5");
    Write("Main", "FormLeft", "-40");
    // An existing key is changed in its place, a new one goes to the end of its section, and a new
    // section follows after a blank line.
    EXPECT_EQ(Dir.Read("Almanova.ini"), QByteArrayLiteral("[Main]\r\nFormLeft=-40\r\nFormTop=200\r\n\r\n[TMD]\r\nTMD=6,5\r\n"));
}

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutRegardToCase)
{
    Dir.Write("Almanova.ini", "[main]\r\ntopmost = true \r\n");
    EXPECT_EQ(Read("MAIN", "TOPMOST"), QStringLiteral("true"));
    Write("Main", "TopMost", "False");
    // The spelling already in the file stays, [main] and topmost; the value is new, and the blanks
    // around the equals sign and after the old value go.
    EXPECT_EQ(Dir.Read("Almanova.ini"), QByteArrayLiteral("[main]\r\ntopmost=False\r\n"));
}

TEST_F(IniFileTest, SurvivesGarbage)
{
    // The section header lacks its closing bracket and still opens Main. The line starting with a
    // semicolon is a comment, so FormTop reads empty.
    QByteArray content = "garbage line\n[Main\r\nno equals sign\r\n=no key\r\n;FormTop=1\r\n"
                         "Weather=True\r\nBad=\xff\xfe\xc3\r\n[Color]\nNL=Red\n";
    content += "Long=" + QByteArray(10000, 'x') + "\r\n";
    Dir.Write("Almanova.ini", content);
    EXPECT_EQ(Read("Main", "Weather"), QStringLiteral("True"));
    EXPECT_EQ(Read("Main", "FormTop"), QString());
    EXPECT_EQ(Read("Main", "Bad").size(), 3); // undecodable bytes read as replacement characters
    EXPECT_EQ(Read("Color", "NL"), QStringLiteral("Red"));
    // A read returns at most 254 characters: of the 10000 in the file the first 254 come back.
    EXPECT_EQ(Read("Color", "Long"), QString(254, u'x'));
}

TEST_F(IniFileTest, KeepsTheRestOfTheFileWhenWriting)
{
    Dir.Write("Almanova.ini", "; my notes\r\n[Main]\r\nFormLeft=1\r\n\r\n[Color]\r\nNL=Red\r\n");
    Write("Main", "FormTop", "2");
    Write("Color", "NL", "Blue");
    EXPECT_EQ(Dir.Read("Almanova.ini"),
              QByteArrayLiteral("; my notes\r\n[Main]\r\nFormLeft=1\r\nFormTop=2\r\n\r\n[Color]\r\nNL=Blue\r\n"));
}

TEST_F(IniFileTest, LinesNotChangedAreWrittenBackByteForByte)
{
    // GBK text as a Windows editor leaves it, line breaks of every kind, byte order marks.
    const QByteArray comment = "; \xce\xd2\xb5\xc4\xc9\xe8\xd6\xc3";
    const QByteArray picture = "BackFile=C:\\\xcd\xbc\xc6\xac\\\xb1\xb3\xbe\xb0.jpg";
    // In the second case the last line has no line break, so one is added before the new key. In
    // the fourth the new key goes in right after left=1, ahead of the blank lines that end the
    // section, and the byte order mark stays in front.
    const struct {
        QByteArray Before;
        const char* Section;
        const char* Key;
        const char* Value;
        QByteArray After;
    } cases[] = {
        {comment + "\r\n[Main]\r\n" + picture + "\nFormLeft=1\r\n", "Main", "FormLeft", "2",
         comment + "\r\n[Main]\r\n" + picture + "\nFormLeft=2\r\n"},
        {"[Main]\r\n" + picture, "Main", "FormTop", "5", "[Main]\r\n" + picture + "\r\nFormTop=5\r\n"},
        {"[Main]\rWeather=True\r" + comment + "\n", "Color", "NL", "Red",
         "[Main]\rWeather=True\r" + comment + "\n\r\n[Color]\r\nNL=Red\r\n"},
        {"\xEF\xBB\xBF[Main]\r\nleft=1\r\n\r\n\r\n[TMD]\n" + comment, "main", "top", "2",
         "\xEF\xBB\xBF[Main]\r\nleft=1\r\ntop=2\r\n\r\n\r\n[TMD]\n" + comment},
    };
    for (const auto& c : cases) {
        Dir.Write("Almanova.ini", c.Before);
        EXPECT_TRUE(WriteIni(c.Section, c.Key, c.Value, Ini));
        EXPECT_EQ(Dir.Read("Almanova.ini"), c.After) << c.Before.toStdString();
    }
}

TEST_F(IniFileTest, AValueCannotAddLinesOfItsOwn)
{
    Write("Main", "BackFile", "/pics/a.png\r\n[Database]\r\nPassword=x");
    // Were the line breaks written as they are, the rest of the value would read back as a
    // Database section with a Password.
    EXPECT_EQ(Read("Database", "Password"), QString());
    EXPECT_TRUE(Read("Main", "BackFile").startsWith("/pics/a.png"));
}

// A reader that has the old file open keeps reading the old file whole: the new one is put in its place,
// not written into it, and no temporary file is left beside it.
TEST_F(IniFileTest, WriteReplacesTheFileWhole)
{
    Write("Main", "FormLeft", "100");
    const QByteArray before = Dir.Read("Almanova.ini");
    QFile old(Ini);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    TFileReplacements replacements(Dir.Path());
    Write("Main", "FormTop", "200");
    // The open handle still refers to the old file; had the write gone into that file, this would
    // read the new content.
    EXPECT_EQ(old.readAll(), before);
    EXPECT_EQ(Read("Main", "FormTop"), QStringLiteral("200"));
    EXPECT_EQ(replacements.Count("Almanova.ini"), 1);
    EXPECT_EQ(QDir(Dir.Path()).entryList(QDir::Files), QStringList{"Almanova.ini"});
}

TEST_F(IniFileTest, UnwritablePlaceFailsAndCreatesNothing)
{
    QDir().mkdir(Ini); // a directory in place of the file
    EXPECT_FALSE(WriteIni("Main", "FormLeft", "100", Ini));
    EXPECT_EQ(Read("Main", "FormLeft"), QString());
    EXPECT_TRUE(QFileInfo(Ini).isDir());
    EXPECT_FALSE(WriteIni("Main", "FormLeft", "1", Dir.File("missing/dir/Almanova.ini")));
    EXPECT_FALSE(QFileInfo::exists(Dir.File("missing")));
}

// Several values land with one replacement of the file; one value that cannot be written (a key with
// "=" would read back as another key) keeps the whole batch out, and the file stays as it was.
TEST_F(IniFileTest, ABatchIsWrittenOnceAndWholeOrNotAtAll)
{
    Write("Main", "FormLeft", "100");
    TFileReplacements replacements(Dir.Path());
    EXPECT_TRUE(WriteIni({{"Main", "FormLeft", "1"}, {"Color", "NL", "Red"}, {"Main", "FormTop", "2"}}, Ini));
    EXPECT_EQ(replacements.Count("Almanova.ini"), 1);
    EXPECT_EQ(Read("Main", "FormLeft"), QStringLiteral("1"));
    EXPECT_EQ(Read("Main", "FormTop"), QStringLiteral("2"));
    EXPECT_EQ(Read("Color", "NL"), QStringLiteral("Red"));

    const QByteArray before = Dir.Read("Almanova.ini");
    // The first value is valid and would change FormLeft to 5 if the values were written one after
    // the other.
    EXPECT_FALSE(WriteIni({{"Main", "FormLeft", "5"}, {"Main", "Bad=Key", "6"}}, Ini));
    EXPECT_EQ(Dir.Read("Almanova.ini"), before);
    // Count covers what came since the previous call: the same object answered 1 above.
    EXPECT_EQ(replacements.Count("Almanova.ini"), 0);
}

TEST_F(IniFileTest, ByteOrderMarksNeverHideASection)
{
    // If a single mark were skipped, the line would begin with the next mark instead of the
    // bracket, and Main would not be found.
    Dir.Write("Almanova.ini", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[Main]\nleft=1\n");
    EXPECT_EQ(Read("Main", "left"), QStringLiteral("1"));
    Write("Color", "NL", "Red"); // writing another key leaves this one as it was
    EXPECT_EQ(Read("Main", "left"), QStringLiteral("1"));
}

TEST_F(IniFileTest, NonAsciiValuesRoundTrip)
{
    const QString path = QString::fromUtf16(u"/home/用户/图片/背景.jpg");
    Write("Main", "BackFile", path);
    EXPECT_EQ(Read("Main", "BackFile"), path);
}

} // namespace
} // namespace almanova
