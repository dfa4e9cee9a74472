#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class QLibrary;

namespace almanova {

// The program's module holds the code that needs big libraries only some runs use: the HTTP client
// (Qt's network library, TLS, Kerberos, proxies) and the calendar file writer (iCalendar). It is
// loaded when one of them is first used, so a start maps none of them. It lies beside the executable
// (the portable folder, the build tree) or, installed, in the program's library folder.
inline constexpr char ProgramModuleFile[] = "libalmanova_online.so";

// The module's entry of that name: the function that hands out one of its tables. Null, with a
// readable reason in error, when the module cannot be loaded or lacks the entry. Main thread.
QFunctionPointer ProgramModuleEntry(const char* name, QString& error);

// The table the named entry hands out, when it is of the version expected (TTable::Version); null,
// with a readable reason in error, otherwise.
template <typename TTable>
const TTable* ProgramModuleTable(const char* name, int version, QString& error)
{
    const auto entry = reinterpret_cast<const TTable* (*)()>(ProgramModuleEntry(name, error));
    if (!entry)
        return nullptr;
    const TTable* table = entry();
    if (!table || table->Version != version) {
        error = QLatin1String(ProgramModuleFile) + QStringLiteral(" hands out another version of ") + QLatin1String(name);
        return nullptr;
    }
    return table;
}

// Loads the module file at path, to stay loaded for the rest of the run; null, with a readable reason
// in error, when it cannot be loaded. A file that is no whole shared object of this machine (cut short)
// is refused before it is mapped. The loader above tries its places through this.
std::unique_ptr<QLibrary> LoadModuleFile(const QString& path, QString& error);

// For a program that has the module's code linked in (the tests): the entry is taken from here and
// nothing is loaded. A null entry takes the name back.
void ProvideModuleEntry(const char* name, QFunctionPointer entry);

} // namespace almanova
