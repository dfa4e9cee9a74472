/*
 * Undoes a reply's content coding while holding the result to a size limit. DecodeBody compares
 * the trimmed, lower-cased coding name, returns an uncoded body as it is if it fits, and hands a
 * compressed one to Inflate, which unpacks it through zlib chunk by chunk. Inflate tells damaged
 * input from an oversized result, because only the first is worth another try in a different
 * format.
 */
#include "net/BodyDecode.h"

#include <zlib.h>

#include <array>

namespace almanova {
namespace {

enum class TInflate { Done, Damaged, TooLarge };

TInflate Inflate(const QByteArray& input, int windowBits, qsizetype maxSize, QByteArray& output)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return TInflate::Damaged;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = static_cast<uInt>(input.size());
    output.clear();
    std::array<char, 16384> chunk;
    TInflate result = TInflate::Damaged;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        // Z_BUF_ERROR here means the input ended before the stream did: a cut-off reply.
        const int rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        const qsizetype produced = static_cast<qsizetype>(chunk.size() - stream.avail_out);
        // Checked before appending, so output never outgrows maxSize. With a maxSize of 20000, a
        // first full chunk of 16384 is kept; a second would make 32768 and ends the work as
        // TooLarge.
        if (output.size() + produced > maxSize) {
            result = TInflate::TooLarge;
            break;
        }
        output.append(chunk.data(), produced);
        if (rc == Z_STREAM_END) {
            result = TInflate::Done;
            break;
        }
    }
    inflateEnd(&stream);
    return result;
}

} // namespace

std::optional<QByteArray> DecodeBody(const QByteArray& body, const QByteArray& contentEncoding, qsizetype maxSize)
{
    const QByteArray coding = contentEncoding.trimmed().toLower();
    if (coding.isEmpty() || coding == "identity")
        return body.size() <= maxSize ? std::optional<QByteArray>(body) : std::nullopt;
    if (coding != "gzip" && coding != "x-gzip" && coding != "deflate")
        return std::nullopt;
    // 15 + 32: a zlib or gzip stream, told apart by its header; -15: a bare deflate stream.
    QByteArray output;
    TInflate result = Inflate(body, 15 + 32, maxSize, output);
    // The second try rereads body from its start, and Inflate clears what the first left in
    // output.
    if (result == TInflate::Damaged)
        result = Inflate(body, -15, maxSize, output);
    return result == TInflate::Done ? std::optional<QByteArray>(std::move(output)) : std::nullopt;
}

} // namespace almanova
