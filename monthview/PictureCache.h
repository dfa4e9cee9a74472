#pragma once

#include "monthview/PaintCache.h"

#include <QDateTime>
#include <QImage>
#include <QString>

namespace almanova {

// Pictures read from files, decoded once and kept while the file stays the same: a file whose size,
// modification time or status change time differs from the decoded copy is read again, so what is
// shown is always what the file holds.
class TPictureCache {
public:
    // The picture in the file; a null image when the file is missing, unreadable or no picture. What is
    // no regular file (a FIFO, a device, a folder) is never waited on: it is logged once and not shown.
    QImage Load(const QString& path);
    // Ends a paint: forgets the pictures it did not load.
    void Prune() { FPictures.Prune(); }

private:
    struct TPicture {
        qint64 Size = -1;
        QDateTime Modified;
        QDateTime Changed;
        QImage Image;
    };
    TPaintCache<QString, TPicture> FPictures;
};

} // namespace almanova
