#include "app/CommandLine.h"
#include "app/PlatformChoice.h"
#include "tests/support/TempAppDir.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace almanova {
namespace {

using TAction = TCommandLine::TAction;

TEST(CommandLineTest, HelpAndVersionPrintAndEverythingElseIsAnError)
{
    struct TCase {
        QStringList Arguments;
        TAction Action;
        int ExitCode;
        const char* Text;
    };
    const TCase cases[] = {
        {{"/usr/bin/almanova"}, TAction::Run, 0, ""},
        {{"/usr/bin/almanova", "--help"}, TAction::Help, 0, "Usage: almanova [--help | --version]"},
        {{"Almanova", "-h"}, TAction::Help, 0, "Usage: Almanova"},
        {{"almanova", "--version"}, TAction::Version, 0, "Almanova 1."},
        {{"almanova", "-v"}, TAction::Version, 0, "Almanova 1."},
        {{"almanova", "--frobnicate"}, TAction::Error, 2, "almanova: unknown option '--frobnicate'"},
        {{"almanova", "-platform"}, TAction::Error, 2, "unknown option '-platform'"},
        {{"almanova", "notes.txt"}, TAction::Error, 2, "unexpected argument 'notes.txt'"},
        {{"almanova", "--help", "--version"}, TAction::Error, 2, "too many arguments"},
        {{"almanova", "--HELP"}, TAction::Error, 2, "unknown option"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TCommandLine command = ParseCommandLine(c.Arguments);
        EXPECT_EQ(command.Action, c.Action);
        EXPECT_EQ(command.ExitCode, c.ExitCode);
        EXPECT_TRUE(command.Text.contains(QString::fromUtf8(c.Text))) << command.Text.toStdString();
        if (c.Action == TAction::Error) {
            EXPECT_TRUE(command.Text.contains(QStringLiteral("--help' for more information")));
        }
    }
}

TEST(PlatformChoiceTest, XWaylandIsPreferredUnlessTheUserChose)
{
    struct TCase {
        std::vector<std::pair<const char*, const char*>> Env;
        const char* Expected;
    };
    const TCase cases[] = {
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, "xcb"},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}}, "xcb"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, ""},                 // no XWayland: Wayland it is
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, ""},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}, ""},
        {{{"DISPLAY", ":0"}}, ""},                                 // plain X11: the toolkit's own choice
        {{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, ""},
        {{}, ""},
    };
    for (const TCase& c : cases) {
        QProcessEnvironment env;
        QString trace;
        for (const auto& [name, value] : c.Env) {
            env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
            trace += QStringLiteral("%1=%2 ").arg(QLatin1String(name), QLatin1String(value));
        }
        SCOPED_TRACE(trace.toStdString());
        EXPECT_EQ(ChoosePlatform(env), QString::fromLatin1(c.Expected));
    }
    EXPECT_TRUE(PlatformLimits(QStringLiteral("wayland")).contains(QString::fromUtf16(u"置顶")));
    EXPECT_TRUE(PlatformLimits(QStringLiteral("wayland-egl")).contains(QString::fromUtf16(u"穿透")));
    EXPECT_EQ(PlatformLimits(QStringLiteral("xcb")), QString());
    EXPECT_EQ(PlatformLimits(QStringLiteral("offscreen")), QString());
}

// The real program, in an empty private folder with an empty home.
class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Program = Dir.File(QStringLiteral("Almanova"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ALMANOVA_EXECUTABLE), Program));
        Env.insert(QStringLiteral("HOME"), Dir.File(QStringLiteral("home")));
        Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Dir.Path());
        Env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    }

    // Runs the program to its end; standard output and error together.
    QString Run(const QStringList& arguments, int& exitCode)
    {
        QProcess process;
        process.setProcessEnvironment(Env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(Program, arguments);
        EXPECT_TRUE(process.waitForFinished(10000));
        exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromLocal8Bit(process.readAll());
    }

    QStringList FilesMade() const
    {
        QStringList made = QDir(Dir.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        made.removeAll(QStringLiteral("Almanova"));
        return made;
    }

    test::TTempAppDir Dir;
    QString Program;
    QProcessEnvironment Env;
};

TEST_F(ProgramRunTest, OptionsAnswerWithoutOpeningAnyFileOrWindow)
{
    // No display at all: a window could not even be tried.
    int code = -1;
    EXPECT_TRUE(Run({QStringLiteral("--help")}, code).contains(QStringLiteral("Usage: Almanova")));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Run({QStringLiteral("--version")}, code).contains(QStringLiteral("Almanova 1.")));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Run({QStringLiteral("--bogus")}, code).contains(QStringLiteral("unknown option '--bogus'")));
    EXPECT_EQ(code, 2);
    EXPECT_EQ(FilesMade(), QStringList());
}

// The platforms the toolkit tried, in order, as its failure names them ("Could not find the Qt platform
// plugin "wayland" ..." or "Could not load the Qt platform plugin "xcb" ... even though it was found."),
// whatever plugins are installed: the list of available ones that follows is left out.
std::vector<std::string> TriedPlatforms(const QString& output)
{
    static const QRegularExpression tried(QStringLiteral("Qt platform plugin \"([^\"]+)\""));
    std::vector<std::string> names;
    for (const QRegularExpressionMatch& match : tried.globalMatch(output))
        names.push_back(match.captured(1).toStdString());
    return names;
}

TEST_F(ProgramRunTest, AWaylandSessionWithXWaylandRunsOnX11)
{
    // Neither display exists, so the toolkit names the platforms it tried when it gives up.
    Env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("almanova-test-no-such-wayland"));
    Env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9876"));
    int code = 0;
    const QString output = Run({}, code);
    EXPECT_NE(code, 0);
    EXPECT_EQ(TriedPlatforms(output), std::vector<std::string>{"xcb"}) << output.toStdString();

    // Without DISPLAY, Wayland is tried first; the toolkit may go on to X11 when Wayland fails.
    Env.remove(QStringLiteral("DISPLAY"));
    const QString wayland = Run({}, code);
    EXPECT_NE(code, 0);
    const std::vector<std::string> platforms = TriedPlatforms(wayland);
    ASSERT_FALSE(platforms.empty()) << wayland.toStdString();
    EXPECT_EQ(platforms.front(), "wayland") << wayland.toStdString();
}

} // namespace
} // namespace almanova
