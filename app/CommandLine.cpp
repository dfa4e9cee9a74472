/*
 * Turns the argument list into an action, a text and an exit code, and leaves the printing and
 * exiting to the caller. A program name alone gives Run, one known option gives Help or Version
 * with code 0, and the rest goes through Error with code 2.
 */
#include "app/CommandLine.h"

#include "core/Product.h"

#include <QFileInfo>

namespace almanova {
namespace {

QString HelpText(const QString& program)
{
    return QStringLiteral(
        "Usage: %1 [--help | --version]\n"
        "A desktop month calendar with lunar dates, festivals, memos and weather.\n"
        "\n"
        "  -h, --help     print this help and exit\n"
        "  -v, --version  print the version and exit\n"
        "\n"
        "Settings, database and log lie next to the executable when its folder holds Almanova.ini or\n"
        "myData.sdb or can be written to; otherwise the settings are in $XDG_CONFIG_HOME/Almanova\n"
        "(default ~/.config/Almanova) and the rest in $XDG_DATA_HOME/Almanova (default\n"
        "~/.local/share/Almanova).\n")
        .arg(program);
}

TCommandLine Error(const QString& program, const QString& what)
{
    // Both values go in with one arg call, so a "%1" the user typed inside what is printed as
    // typed, not replaced.
    return {TCommandLine::TAction::Error,
            QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, what), 2};
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    // An empty list also means Run, so front() and arguments[1] below have an entry to read.
    if (arguments.size() < 2)
        return {};
    const QString program = QFileInfo(arguments.front()).fileName();
    // Counted before the options are looked at: "--help --version" makes three entries and is an
    // error, though each option is known.
    if (arguments.size() > 2)
        return Error(program, QStringLiteral("too many arguments"));
    const QString& argument = arguments[1];
    if (argument == QLatin1String("-h") || argument == QLatin1String("--help"))
        return {TCommandLine::TAction::Help, HelpText(program), 0};
    if (argument == QLatin1String("-v") || argument == QLatin1String("--version"))
        return {TCommandLine::TAction::Version,
                QString::fromUtf16(product::Name) + u' ' + QString::fromLatin1(product::Version) + u'\n', 0};
    if (argument.startsWith(u'-'))
        return Error(program, QStringLiteral("unknown option '%1'").arg(argument));
    return Error(program, QStringLiteral("unexpected argument '%1'").arg(argument));
}

} // namespace almanova
