#include "core/ProgramModule.h"

#include "core/Product.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <cstring>
#include <elf.h>
#include <link.h>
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

// Whether count entries of size bytes from offset lie inside a file of fileSize bytes.
bool Inside(quint64 offset, quint64 count, quint64 size, quint64 fileSize)
{
    return offset <= fileSize && (size == 0 || count <= (fileSize - offset) / size);
}

// Why the file cannot be a whole shared object of this machine's kind, empty when it can. The system
// loader maps the segments without comparing them with the file's length: a file cut short (a full
// disk, an interrupted copy) ends the process with SIGBUS when a page past its end is touched.
// Checked against the headers, which stripping keeps right, and not against the bytes, which it changes.
QString ElfProblem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const quint64 fileSize = file.size();
    ElfW(Ehdr) header;
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header)
        || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("no ELF header");
    const unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    const unsigned char ownData = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;
    if (header.e_ident[EI_CLASS] != ownClass || header.e_ident[EI_DATA] != ownData)
        return QStringLiteral("an ELF file of another kind of machine");
    if (header.e_phentsize != sizeof(ElfW(Phdr))
        || !Inside(header.e_phoff, header.e_phnum, header.e_phentsize, fileSize))
        return QStringLiteral("its program headers lie past its end");
    if (header.e_shnum != 0 && !Inside(header.e_shoff, header.e_shnum, header.e_shentsize, fileSize))
        return QStringLiteral("its section headers lie past its end");
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        if (!file.seek(qint64(header.e_phoff + quint64(i) * sizeof segment))
            || file.read(reinterpret_cast<char*>(&segment), sizeof segment) != qint64(sizeof segment))
            return QStringLiteral("its program headers cannot be read");
        if (segment.p_type == PT_LOAD && !Inside(segment.p_offset, segment.p_filesz, 1, fileSize))
            return QStringLiteral("%1 bytes, shorter than its segments").arg(fileSize);
    }
    return {};
}

} // namespace

std::unique_ptr<QLibrary> LoadModuleFile(const QString& path, QString& error)
{
    if (const QString problem = ElfProblem(path); !problem.isEmpty()) {
        error = path + QStringLiteral(" is damaged (") + problem + QStringLiteral("), not loaded");
        return nullptr;
    }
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
