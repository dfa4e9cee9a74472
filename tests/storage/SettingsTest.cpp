/*
 * Checks how typed settings keys turn into the text of an ini file and back. The tests share one
 * pattern: a TSettings bound to Almanova.ini in a temporary folder, with either raw bytes put in
 * the file and read through the keys, or values written through the keys and the bytes compared.
 * The file is the shared state, and a read has to follow it even when it was changed without the
 * TSettings object. Together the tests fix spelling, order, defaults, clamping and the meaning of
 * an empty value.
 */
#include "storage/Settings.h"

#include "tests/support/TempAppDir.h"

#include <gtest/gtest.h>

namespace almanova {
namespace {

using test::TTempAppDir;

// A settings file as the program has always written it: every key it knows, sections in the order
// of their first write, CR LF lines, a blank line between sections.
const QByteArray WrittenFile = QByteArrayLiteral(
    "[Main]\r\nTOPMOST=True\r\nWeather=True\r\nBackFile=/home/u/\xE5\x9B\xBE/back.png\r\nFormLeft=1240\r\nFormTop=-8\r\n"
    "WeatherHost=127.0.0.1:8080\r\n"
    "\r\n[TMD]\r\nTMD=7\r\nYFTMD=4\r\nXQTMD=10\r\nNLTMD=0\r\n"
    "\r\n[Color]\r\nNL=Blue\r\nGL=#80FF0000\r\nYF=Gray\r\nXQ=Null\r\n"
    "\r\n[Frm_Box]\r\nLeft=30\r\nTop=40\r\nWidth=500\r\nHeight=350\r\n"
    "\r\n[Database]\r\nPassword=s3cret\r\n");

class SettingsTest : public ::testing::Test {
protected:
    // Must stay above Ini: members are built in order of declaration, and Ini's initialiser asks
    // Dir for the path.
    TTempAppDir Dir;
    TSettings Ini{Dir.File(QStringLiteral("Almanova.ini"))};
};

TEST_F(SettingsTest, ReadsAFileWrittenByEarlierVersions)
{
    // Ini was built before this file existed, so the values below come out right only if the file
    // is read after construction.
    Dir.Write(QStringLiteral("Almanova.ini"), WrittenFile);
    EXPECT_TRUE(Ini.Read(settings::TopMost));
    EXPECT_TRUE(Ini.Read(settings::Weather));
    EXPECT_EQ(Ini.Read(settings::BackFile), QStringLiteral("/home/u/图/back.png"));
    EXPECT_EQ(Ini.Read(settings::FormLeft), 1240);
    EXPECT_EQ(Ini.Read(settings::FormTop), -8);
    EXPECT_EQ(Ini.Read(settings::WeatherHost), QStringLiteral("127.0.0.1:8080"));
    EXPECT_EQ(Ini.Read(settings::CalendarTenths), 7);
    EXPECT_EQ(Ini.Read(settings::YFTenths), 4);
    EXPECT_EQ(Ini.Read(settings::XQTenths), 10);
    EXPECT_EQ(Ini.Read(settings::NLTenths), 0);
    // A colour is a name, a # with the alpha first, or Null: Blue becomes the opaque 0xFF0000FF,
    // #80FF0000 keeps its alpha of 0x80, and Null is 0, fully transparent.
    EXPECT_EQ(Ini.Read(settings::NLColor), 0xFF0000FFu);
    EXPECT_EQ(Ini.Read(settings::GLColor), 0x80FF0000u);
    EXPECT_EQ(Ini.Read(settings::YFColor), 0xFF808080u);
    EXPECT_EQ(Ini.Read(settings::XQColor), 0x00000000u);
    EXPECT_EQ(Ini.Read(settings::NotesLeft), 30);
    EXPECT_EQ(Ini.Read(settings::NotesTop), 40);
    EXPECT_EQ(Ini.Read(settings::NotesWidth), 500);
    EXPECT_EQ(Ini.Read(settings::NotesHeight), 350);
    EXPECT_EQ(Ini.Read(settings::DatabasePassword), QStringLiteral("s3cret"));
}

// Writing every key in the same order from an empty file gives the same bytes: same sections, keys,
// spelling and value texts.
TEST_F(SettingsTest, WritesTheSameTextsEarlierVersionsWrote)
{
    // The order of these calls decides the bytes: a section or key is added at its first write, so
    // swapping two of them breaks the comparison with WrittenFile.
    Ini.Write(settings::TopMost, true);
    Ini.Write(settings::Weather, true);
    Ini.Write(settings::BackFile, QStringLiteral("/home/u/图/back.png"));
    Ini.Write(settings::FormLeft, 1240);
    Ini.Write(settings::FormTop, -8);
    Ini.Write(settings::WeatherHost, QStringLiteral("127.0.0.1:8080"));
    Ini.Write(settings::CalendarTenths, 7);
    Ini.Write(settings::YFTenths, 4);
    Ini.Write(settings::XQTenths, 10);
    Ini.Write(settings::NLTenths, 0);
    Ini.Write(settings::NLColor, 0xFF0000FF);
    Ini.Write(settings::GLColor, 0x80FF0000);
    Ini.Write(settings::YFColor, 0xFF808080);
    Ini.Write(settings::XQColor, 0x00000000);
    Ini.Write(settings::NotesLeft, 30);
    Ini.Write(settings::NotesTop, 40);
    Ini.Write(settings::NotesWidth, 500);
    Ini.Write(settings::NotesHeight, 350);
    Ini.Write(settings::DatabasePassword, QStringLiteral("s3cret"));
    EXPECT_EQ(Dir.Read(QStringLiteral("Almanova.ini")), WrittenFile);
}

TEST_F(SettingsTest, MissingOrUnreadableValuesTakeTheDefaults)
{
    Dir.Write(QStringLiteral("Almanova.ini"),
              "[Main]\r\nFormLeft=left\r\nTOPMOST=yes\r\nWeather=true\r\nWeatherHost=\r\n"
              "[TMD]\r\nTMD=x\r\nXQTMD=25\r\nYFTMD=-3\r\n[Color]\r\nNL=nocolour\r\n[Frm_Box]\r\nWidth=4.5\r\n");
    // The form position has no default number: text that is not a number and a missing key both
    // give nullopt, so a caller can tell that no position is stored.
    EXPECT_EQ(Ini.Read(settings::FormLeft), std::nullopt);
    EXPECT_EQ(Ini.Read(settings::FormTop), std::nullopt);
    EXPECT_FALSE(Ini.Read(settings::TopMost));
    EXPECT_FALSE(Ini.Read(settings::Weather)); // only "True" letter for letter
    EXPECT_EQ(Ini.Read(settings::WeatherHost), QStringLiteral("www.weather.com.cn"));
    EXPECT_EQ(Ini.Read(settings::BackFile), QString());
    // Text that is not a number gives the default 2, while a number outside 0 to 10 moves to the
    // nearer end: below, 25 becomes 10 and -3 becomes 0.
    EXPECT_EQ(Ini.Read(settings::CalendarTenths), 2);
    EXPECT_EQ(Ini.Read(settings::XQTenths), 10); // clamped
    EXPECT_EQ(Ini.Read(settings::YFTenths), 0);
    EXPECT_EQ(Ini.Read(settings::NLTenths), 6);
    EXPECT_EQ(Ini.Read(settings::NLColor), 0xFFFF0000u);
    EXPECT_EQ(Ini.Read(settings::NotesWidth), 400);
    EXPECT_EQ(Ini.Read(settings::NotesHeight), 300);
    EXPECT_EQ(Ini.Read(settings::NotesLeft), std::nullopt);
    EXPECT_EQ(Ini.Read(settings::DatabasePassword), settings::DefaultDatabasePassword.toString());
}

TEST_F(SettingsTest, TopMostIgnoresLetterCaseAndBlanks)
{
    for (const char* text : {"True", "TRUE", "true", "  tRuE  "}) {
        // Section and key are in lower case too, so finding them at all depends on a lookup that
        // ignores case.
        Dir.Write(QStringLiteral("Almanova.ini"), QByteArray("[main]\r\ntopmost=") + text + "\r\n");
        EXPECT_TRUE(Ini.Read(settings::TopMost)) << text;
    }
}

// The holiday marks are on and the week starts on Sunday until the file says otherwise; the holiday
// source is the public one while the key is missing, and off once it is written empty.
TEST_F(SettingsTest, HolidayKeysDefaultsAndSwitchingOff)
{
    // No file has been written yet, so these three reads show the defaults.
    EXPECT_TRUE(Ini.Read(settings::HolidayMarks));
    EXPECT_EQ(Ini.Read(settings::FirstDay), 0);
    EXPECT_EQ(Ini.Read(settings::HolidaySource), settings::HolidaySource.Default.toString());

    Ini.Write(settings::HolidayMarks, false);
    Ini.Write(settings::FirstDay, 1);
    Ini.Write(settings::HolidaySource, QString());
    EXPECT_FALSE(Ini.Read(settings::HolidayMarks));
    EXPECT_EQ(Ini.Read(settings::FirstDay), 1);
    // Unlike WeatherHost, where an empty value brings the default back, an empty Source is a
    // choice of its own and must stay empty.
    EXPECT_EQ(Ini.Read(settings::HolidaySource), QString());
    EXPECT_EQ(Dir.Read(QStringLiteral("Almanova.ini")),
              QByteArray("[Main]\r\nHolidays=False\r\nFirstDay=1\r\n\r\n[Holiday]\r\nSource=\r\n"));

    // The blanks around the address must be gone after reading.
    Dir.Write(QStringLiteral("Almanova.ini"), "[Holiday]\r\nSource= http://127.0.0.1:8080/h/ \r\n[Main]\r\nHolidays=\r\n");
    EXPECT_EQ(Ini.Read(settings::HolidaySource), QStringLiteral("http://127.0.0.1:8080/h/"));
    EXPECT_TRUE(Ini.Read(settings::HolidayMarks));  // empty: the default
}

} // namespace
} // namespace almanova
