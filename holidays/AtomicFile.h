#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

namespace almanova {

// How the content goes into the open temporary file; returns the bytes written, or -1. Tests pass one
// that fails part-way; the program leaves it empty for QIODevice::write.
using TFileWrite = std::function<qint64(QIODevice& file, const QByteArray& content)>;

// Replaces `path` with `content` so that a reader sees the old file or the new one, never a part:
// the content goes to a temporary file beside it, is checked to be there byte for byte, flushed to
// disk and renamed over the old one. On any failure the old file stays as it was, the temporary one is
// removed and the reason is in *error. Creates the missing directory.
bool WriteFileAtomically(const QString& path, const QByteArray& content, QString* error = nullptr,
                         const TFileWrite& write = {});

} // namespace almanova
