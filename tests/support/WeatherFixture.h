#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <ostream>
#include <zlib.h>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace almanova::test {

// Rows of case tables print as their names, which keeps test listings readable.
template <typename Row>
    requires requires(const Row& row) { row.Name; }
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.Name;
}

// The seven-day forecast page kept as test data, in the structure of the real page.
inline QString ForecastPage()
{
    QFile file(QStringLiteral(ALMANOVA_WEATHER_DATA "/weather-7d.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Its first six descriptions: the seventh day is not used.
inline QStringList ForecastEntries()
{
    return {QStringLiteral("晴"), QStringLiteral("多云"), QStringLiteral("晴转多云"), QStringLiteral("小雨"),
        QStringLiteral("阴转小雨"), QStringLiteral("多云")};
}

// windowBits as for deflateInit2: 15 + 16 gzip, 15 zlib, -15 bare deflate.
inline QByteArray Compress(const QByteArray& data, int windowBits)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return rc == Z_STREAM_END ? out : QByteArray();
}

inline QByteArray Gzip(const QByteArray& data) { return Compress(data, 15 + 16); }

} // namespace almanova::test
