/*
 * Makes a random key text and recognises one by its shape alone, which does not tell whether it
 * opens a given database.
 */
#include "storage/DatabaseKey.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>

namespace almanova {

QString NewRawKey()
{
    // Eight 32-bit words are 32 bytes, hence 64 hex digits.
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof words);
    return QStringLiteral("x'") + QString::fromLatin1(bytes.toHex()) + u'\'';
}

bool IsRawKey(const QString& key)
{
    static const QRegularExpression raw(QStringLiteral("^x'[0-9a-fA-F]{64}'$"));
    return raw.match(key).hasMatch();
}

} // namespace almanova
