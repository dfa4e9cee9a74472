#include "core/ProgramModule.h"

#include "core/Product.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <memory>
#include <string>

namespace almanova {
namespace {

std::map<std::string, QFunctionPointer>& ProvidedEntries()
{
    static std::map<std::string, QFunctionPointer> entries;
    return entries;
}

// Loaded once and kept for the rest of the run; empty when it could not be loaded.
QLibrary* Module(QString& error)
{
    static std::unique_ptr<QLibrary> module;
    static QString problem;
    if (!module && problem.isEmpty()) {
        const QString folder = QCoreApplication::applicationDirPath();
        const QString places[] = {
            folder + u'/' + QLatin1String(ProgramModuleFile),
            folder + u'/' + QString::fromUtf16(product::InstalledModules) + u'/' + QLatin1String(ProgramModuleFile),
        };
        for (const QString& place : places) {
            if (!QFileInfo(place).isFile())
                continue;
            module = LoadModuleFile(place, problem);
            if (module) {
                problem.clear(); // a place tried before may have failed
                break;
            }
        }
        if (!module && problem.isEmpty())
            problem = QLatin1String(ProgramModuleFile) + QStringLiteral(" is not beside the program");
    }
    error = problem;
    return module.get();
}

} // namespace

std::unique_ptr<QLibrary> LoadModuleFile(const QString& path, QString& error)
{
    auto library = std::make_unique<QLibrary>(path);
    library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!library->load()) {
        error = library->errorString();
        return nullptr;
    }
    error.clear();
    return library;
}

QFunctionPointer ProgramModuleEntry(const char* name, QString& error)
{
    error.clear();
    if (const auto provided = ProvidedEntries().find(name); provided != ProvidedEntries().end())
        return provided->second;
    QLibrary* module = Module(error);
    if (!module)
        return nullptr;
    const QFunctionPointer entry = module->resolve(name);
    if (!entry)
        error = QLatin1String(ProgramModuleFile) + QStringLiteral(" has no ") + QLatin1String(name);
    return entry;
}

void ProvideModuleEntry(const char* name, QFunctionPointer entry)
{
    if (entry)
        ProvidedEntries()[name] = entry;
    else
        ProvidedEntries().erase(name);
}

} // namespace almanova
