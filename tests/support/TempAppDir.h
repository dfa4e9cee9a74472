#pragma once

#include <QString>
#include <QTemporaryDir>

namespace almanova::test {

// A private program directory for one test: AppPath points into it while the object lives, so the
// settings file, the database and the log land there and nowhere else.
class TTempAppDir {
public:
    TTempAppDir();
    ~TTempAppDir();
    TTempAppDir(const TTempAppDir&) = delete;
    TTempAppDir& operator=(const TTempAppDir&) = delete;

    // The directory with a trailing "/".
    QString Path() const;
    // Path() + name.
    QString File(const QString& name) const;
    // The whole content of a file in the directory, empty when it does not exist.
    QByteArray Read(const QString& name) const;
    void Write(const QString& name, const QByteArray& content) const;

private:
    QTemporaryDir FDir;
    QString FPreviousAppPath;
};

} // namespace almanova::test
