#include "monthview/PictureCache.h"

#include <QFileInfo>
#include <QImageReader>

namespace almanova {

QImage TPictureCache::Load(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        FPictures.Remove(path);
        return {};
    }
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    const QDateTime changed = info.metadataChangeTime();
    if (const TPicture* cached = FPictures.Find(path);
        cached && cached->Size == size && cached->Modified == modified && cached->Changed == changed)
        return cached->Image;

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    // Premultiplied pixels are what the painter blends fastest.
    if (!image.isNull())
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // A file that is no picture is remembered too, so it is not read again at every paint.
    return FPictures.Store(path, TPicture{size, modified, changed, std::move(image)}).Image;
}

} // namespace almanova
