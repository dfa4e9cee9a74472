#include "core/ProgramModule.h"

#include "core/Product.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <cstring>
#include <elf.h>
#include <link.h>

namespace almanova {
namespace {

TProgramModule* HandedOver = nullptr;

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

TProgramModule::TProgramModule(QStringList places)
    : FPlaces(std::move(places))
{
}

// The loader's end leaves the module mapped (PreventUnloadHint): transfers may still point into it.
TProgramModule::~TProgramModule() = default;

QStringList TProgramModule::ProgramPlaces()
{
    const QString folder = QCoreApplication::applicationDirPath();
    return {folder + u'/' + QLatin1String(ProgramModuleFile),
            folder + u'/' + QString::fromUtf16(product::InstalledModules) + u'/' + QLatin1String(ProgramModuleFile)};
}

TOnlineModule* TProgramModule::Get(QString& error)
{
    if (!FTried) {
        FTried = true;
        for (const QString& place : std::as_const(FPlaces)) {
            if (!QFileInfo(place).isFile())
                continue;
            FLoader = Load(place, FProblem);
            if (FLoader) {
                FModule = qobject_cast<TOnlineModule*>(FLoader->instance());
                FProblem.clear(); // a place tried before may have failed
                break;
            }
        }
        if (!FModule && FProblem.isEmpty())
            FProblem = QLatin1String(ProgramModuleFile) + QStringLiteral(" is not beside the program");
    }
    error = FProblem;
    return FModule;
}

std::unique_ptr<QPluginLoader> TProgramModule::Load(const QString& path, QString& error)
{
    // Before anything maps it: reading the plugin's metadata maps the file too.
    if (const QString problem = ElfProblem(path); !problem.isEmpty()) {
        error = path + QStringLiteral(" is damaged (") + problem + QStringLiteral("), not loaded");
        return nullptr;
    }
    auto loader = std::make_unique<QPluginLoader>(path);
    loader->setLoadHints(QLibrary::PreventUnloadHint);
    const QString iid = loader->metaData().value(QLatin1String("IID")).toString();
    if (iid != QLatin1String(ALMANOVA_ONLINE_MODULE_IID)) {
        error = path + (iid.isEmpty() ? QStringLiteral(" is no module of the program (") + loader->errorString() + u')'
                                      : QStringLiteral(" is a module of another version (") + iid + u')');
        return nullptr;
    }
    if (!loader->load() || !qobject_cast<TOnlineModule*>(loader->instance())) {
        error = path + QStringLiteral(" cannot be loaded: ") + loader->errorString();
        return nullptr;
    }
    error.clear();
    return loader;
}

void SetProgramModule(TProgramModule* module) { HandedOver = module; }

TOnlineModule* ProgramModule(QString& error)
{
    if (!HandedOver) {
        error = QLatin1String(ProgramModuleFile) + QStringLiteral(" has not been looked for");
        return nullptr;
    }
    return HandedOver->Get(error);
}

} // namespace almanova
