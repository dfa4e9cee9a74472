#pragma once

#include <QString>
#include <QStringList>

namespace almanova {

// What the command line asks for. The program takes no options but these two; everything else is an
// error, answered before any file or window is opened.
struct TCommandLine {
    enum class TAction { Run, Help, Version, Error };
    TAction Action = TAction::Run;
    QString Text;     // to print: on standard output for help and version, on standard error for an error
    int ExitCode = 0; // when the action is not Run
};

// arguments: the command line, the program as the first.
TCommandLine ParseCommandLine(const QStringList& arguments);

} // namespace almanova
