// Colour texts come from the settings file. Any text reads as a colour or as nothing, and every colour
// written as text reads back as the same colour, in any letter case.
#include "fuzz/FuzzSupport.h"
#include "storage/ColorText.h"

#include <cstring>

namespace {
using namespace almanova;

void CheckRoundTrip(TAlphaColor color)
{
    const QString text = AlphaColorToString(color);
    ALMANOVA_CHECK(StringToAlphaColor(text) == color);
    ALMANOVA_CHECK(StringToAlphaColor(text.toLower()) == color);
    ALMANOVA_CHECK(StringToAlphaColor(QStringLiteral("cla") + text) == color || text.startsWith(u'#'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzz::TextOf(data, size);
    if (const auto color = StringToAlphaColor(text)) {
        CheckRoundTrip(*color);
        ALMANOVA_CHECK(StringToAlphaColor(QStringLiteral(" \t") + text + QStringLiteral("\r\n")) == color);
    }

    // The first bytes as a colour value, so every value gets written and read, not only readable texts.
    if (size >= sizeof(TAlphaColor)) {
        TAlphaColor color = 0;
        std::memcpy(&color, data, sizeof color);
        CheckRoundTrip(color);
    }
    return 0;
}
