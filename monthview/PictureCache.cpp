#include "monthview/PictureCache.h"

#include "core/FilePlaces.h"
#include "core/Log.h"
#include "core/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace almanova {

QImage TPictureCache::Load(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        FPictures.Remove(path);
        return {};
    }
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    const QDateTime changed = info.metadataChangeTime();
    if (const TPicture* cached = FPictures.Find(path);
        cached && cached->Size == size && cached->Modified == modified && cached->Changed == changed)
        return cached->Image;

    // The paint must never wait: a FIFO or a device chosen as the picture is refused, once while it stays.
    QFile file;
    QString problem;
    QImage image;
    if (OpenRegularFile(file, path, TLinks::Follow, problem)) {
        QImageReader reader(&file);
        reader.setDecideFormatFromContent(true);
        image = reader.read();
    } else {
        WriteLog(QStringLiteral(" Err:[图片不能读取: %1: %2]").arg(path, problem), LogFileName);
    }
    // Premultiplied pixels are what the painter blends fastest.
    if (!image.isNull())
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // A file that is no picture is remembered too, so it is not read again at every paint.
    return FPictures.Store(path, TPicture{size, modified, changed, std::move(image)}).Image;
}

} // namespace almanova
