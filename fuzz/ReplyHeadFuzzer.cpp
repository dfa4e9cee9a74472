// A reply's head comes from the server line by line. Whatever the lines, the judge stays within its
// bound, keeps no field that could carry a control byte into a later request, and frames a body only
// with a length that is a length.
#include "fuzz/FuzzSupport.h"
#include "net/ReplyHead.h"

#include <algorithm>

namespace {
using namespace almanova;

constexpr qsizetype MaxHeadBytes = 512; // small, so that the bound is reached often

bool HasControlByte(const QByteArray& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

void CheckHead(const TReplyHead& head)
{
    for (const auto& [name, value] : head.Fields()) {
        ALMANOVA_CHECK(!name.isEmpty());
        ALMANOVA_CHECK(!name.contains(':'));
        ALMANOVA_CHECK(!HasControlByte(name));
        ALMANOVA_CHECK(!HasControlByte(value));
    }
    if (const auto framing = head.Framing(); framing && *framing)
        ALMANOVA_CHECK(**framing >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TReplyHead head(MaxHeadBytes);
    qsizetype taken = 0;
    for (qsizetype start = 0; start < input.size();) {
        const qsizetype end = input.indexOf('\n', start);
        const qsizetype next = end < 0 ? input.size() : end + 1;
        const QByteArrayView line = input.sliced(start, next - start);
        taken += line.size();
        const TReplyHead::TLine verdict = head.Take(line);
        if (verdict == TReplyHead::TLine::TooLarge || verdict == TReplyHead::TLine::Malformed)
            break; // the transfer ends here
        // A line of text past the bound is never taken; only the blank line that ends a head may pass it.
        QByteArrayView text = line;
        if (text.endsWith('\n'))
            text.chop(1);
        if (text.endsWith('\r'))
            text.chop(1);
        ALMANOVA_CHECK(text.isEmpty() || taken <= MaxHeadBytes);
        if (verdict == TReplyHead::TLine::HeadEnded)
            CheckHead(head);
        start = next;
    }
    CheckHead(head);
    return 0;
}
