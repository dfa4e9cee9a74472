/*
 * Points AppPath at a fresh temporary directory while the object lives, and reads and writes files
 * there by name.
 */
#include "tests/support/TempAppDir.h"

#include "core/AppPath.h"

#include <QFile>

namespace almanova::test {

// The previous path is saved before the body replaces it, so nested objects must end in reverse
// order.
TTempAppDir::TTempAppDir()
    : FPreviousAppPath(AppPath())
{
    SetAppPath(FDir.path());
}

TTempAppDir::~TTempAppDir() { SetAppPath(FPreviousAppPath); }

QString TTempAppDir::Path() const { return FDir.path() + u'/'; }

QString TTempAppDir::File(const QString& name) const { return Path() + name; }

QByteArray TTempAppDir::Read(const QString& name) const
{
    QFile file(File(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TTempAppDir::Write(const QString& name, const QByteArray& content) const
{
    QFile file(File(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

} // namespace almanova::test
