#pragma once

#include <QByteArray>

#include <optional>

namespace almanova {

// A reply body decoded from its Content-Encoding: none or "identity" as it is, "gzip", "x-gzip" and
// "deflate" inflated (zlib and gzip streams, and the raw deflate some servers send). Nothing when the
// coding is unknown, the stream is damaged or cut short, or the result is longer than maxSize.
std::optional<QByteArray> DecodeBody(const QByteArray& body, const QByteArray& contentEncoding, qsizetype maxSize);

} // namespace almanova
