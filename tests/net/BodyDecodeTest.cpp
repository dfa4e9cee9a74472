/*
 * Feeds DecodeBody a body and the name of its coding, and compares the outcome with the expected
 * bytes or with nullopt for a refusal. One table drives one parameterised test, so a new coding or
 * edge case needs only another row.
 */
#include "net/BodyDecode.h"
#include "tests/support/WeatherFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace almanova {
namespace {
using test::Compress;
using test::Gzip;
using test::PrintTo;

constexpr qint64 MiB = 1024 * 1024;

struct DecodeCase {
    std::string Name;
    QByteArray Body;
    QByteArray Encoding;
    std::optional<QByteArray> Decoded;
};

// Above the 520 bytes of Sample, so only the rows that build a longer body reach it.
constexpr qsizetype DecodeLimit = 1000;

const QByteArray Sample = QByteArray("晴转多云 ").repeated(40); // 520 bytes

class DecodeBodyCase : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(DecodeBodyCase, DecodesKnownCodingsWithinTheLimit)
{
    // An empty optional equals only nullopt, so a refusal cannot pass for an empty decoded body.
    EXPECT_EQ(DecodeBody(GetParam().Body, GetParam().Encoding, DecodeLimit), GetParam().Decoded);
}

// Names become test names, so they must be unique and hold no blanks. A body of exactly 1000 bytes
// passes and 1001 is refused. GzipCutShort loses just the eight bytes of checksum and length that
// end a gzip stream: the data is all there, yet it is refused.
INSTANTIATE_TEST_SUITE_P(Codings, DecodeBodyCase,
    ::testing::Values(DecodeCase{"None", Sample, "", Sample}, DecodeCase{"Identity", Sample, "identity", Sample},
        DecodeCase{"PlainOverTheLimit", QByteArray(DecodeLimit + 1, 'x'), "", std::nullopt},
        DecodeCase{"Gzip", Gzip(Sample), "gzip", Sample},
        DecodeCase{"GzipAnyCaseAndBlanks", Gzip(Sample), " GZip ", Sample},
        DecodeCase{"XGzip", Gzip(Sample), "x-gzip", Sample},
        DecodeCase{"ZlibDeflate", Compress(Sample, 15), "deflate", Sample},
        DecodeCase{"BareDeflate", Compress(Sample, -15), "deflate", Sample},
        DecodeCase{"GzipExactlyAtTheLimit", Gzip(QByteArray(DecodeLimit, 'x')), "gzip", QByteArray(DecodeLimit, 'x')},
        // A small stream that inflates past the limit is refused, not inflated in full.
        DecodeCase{"GzipBomb", Gzip(QByteArray(MiB, '\0')), "gzip", std::nullopt},
        DecodeCase{"GzipCutShort", Gzip(Sample).chopped(8), "gzip", std::nullopt},
        DecodeCase{"NotCompressed", Sample, "gzip", std::nullopt},
        DecodeCase{"UnknownCoding", Sample, "br", std::nullopt}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.Name; });

} // namespace
} // namespace almanova
