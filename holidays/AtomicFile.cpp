#include "holidays/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace almanova {

bool WriteFileAtomically(const QString& path, const QByteArray& content, QString* error, const TFileWrite& write)
{
    const auto fail = [error, &path](const QString& reason) {
        if (error)
            *error = path + QStringLiteral(": ") + reason;
        return false;
    };
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("cannot create the directory"));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const qint64 written = write ? write(file, content) : file.write(content);
    // Short writes and a file that holds something else than was given are both failures; the
    // destructor of an uncommitted QSaveFile removes the temporary file.
    if (written != content.size() || !file.flush() || file.size() != content.size()) {
        file.cancelWriting();
        return fail(QStringLiteral("incomplete write: ") + file.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace almanova
