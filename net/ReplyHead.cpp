#include "net/ReplyHead.h"

#include <algorithm>

namespace almanova {
namespace {

// A decimal number of at most 18 digits, so that it fits without overflow.
bool ParseLength(QByteArrayView text, qint64& value)
{
    if (text.isEmpty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = text.toLongLong();
    return true;
}

// The elements of every field of that name, in order, as one comma-separated list: trimmed, empty
// ones left out. Null when one of the fields names no element at all.
std::optional<QList<QByteArray>> FieldList(const THttpFields& fields, QByteArrayView name)
{
    QList<QByteArray> elements;
    for (const auto& [field, value] : fields) {
        if (QByteArrayView(field).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype before = elements.size();
        for (const QByteArray& element : value.split(',')) {
            if (!element.trimmed().isEmpty())
                elements.append(element.trimmed());
        }
        if (elements.size() == before)
            return std::nullopt;
    }
    return elements;
}

// Whether the body comes chunked; null for a Transfer-Encoding we may not take. We send no TE field,
// so the one coding a server may use is chunked, and it must be the last; "identity" changes nothing.
std::optional<bool> IsChunked(const THttpFields& fields)
{
    const std::optional<QList<QByteArray>> codings = FieldList(fields, "Transfer-Encoding");
    if (!codings)
        return std::nullopt;
    QList<QByteArray> applied;
    for (const QByteArray& coding : *codings) {
        if (coding.compare("identity", Qt::CaseInsensitive) != 0)
            applied.append(coding);
    }
    if (applied.isEmpty())
        return false;
    if (applied.size() == 1 && applied.front().compare("chunked", Qt::CaseInsensitive) == 0)
        return true;
    return std::nullopt;
}

// A field line holds no control byte but tab.
bool IsFieldLine(QByteArrayView line)
{
    return std::none_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

} // namespace

TReplyHead::TLine TReplyHead::Take(QByteArrayView line)
{
    FBytes += line.size();
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty()) { // the end of a head or of a trailer
        const bool ended = FInHead;
        FInHead = false;
        return ended ? TLine::HeadEnded : TLine::More;
    }
    if (FBytes > FMaxBytes)
        return TLine::TooLarge;
    // A field name holds no '/', so this is the status line of the next reply: an interim one's
    // successor, or the answer to a request sent again with credentials.
    if (line.startsWith("HTTP/")) {
        const qsizetype space = line.indexOf(' ');
        FInHead = true;
        FFields.clear();
        FStatus = space < 0 ? 0 : line.sliced(space + 1).first(std::min<qsizetype>(3, line.size() - space - 1)).toInt();
        return TLine::More;
    }
    if (!IsFieldLine(line))
        return TLine::Malformed;
    if (!FInHead) // the chunked trailer: bounded, not kept
        return TLine::More;
    if (line.startsWith(' ') || line.startsWith('\t')) { // an old-style continuation line
        if (FFields.isEmpty())
            return TLine::Malformed;
        FFields.last().second += ' ' + line.trimmed().toByteArray();
        return TLine::More;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0 || line.first(colon).trimmed().size() != colon)
        return TLine::Malformed;
    FFields.append({line.first(colon).toByteArray(), line.sliced(colon + 1).trimmed().toByteArray()});
    return TLine::More;
}

std::optional<std::optional<qint64>> TReplyHead::Framing() const
{
    const std::optional<bool> chunked = IsChunked(FFields);
    if (!chunked)
        return std::nullopt;
    if (*chunked)
        return std::optional<qint64>();
    const std::optional<QList<QByteArray>> lengths = FieldList(FFields, "Content-Length");
    if (!lengths)
        return std::nullopt;
    if (lengths->isEmpty())
        return std::optional<qint64>();
    // Repeated fields or list elements are taken when they all say the same.
    qint64 length = 0;
    if (!ParseLength(lengths->front(), length)
        || std::any_of(lengths->begin(), lengths->end(), [&](const QByteArray& other) { return other != lengths->front(); }))
        return std::nullopt;
    return std::optional<qint64>(length);
}

} // namespace almanova
