/*
 * Tests the conversion between colour values and text in both directions. StringToAlphaColor gets
 * spellings it must read or refuse, AlphaColorToString gets values with and without a name, and
 * the NamedColors table is checked for its order and then sent through both.
 */
#include "storage/ColorText.h"

#include <gtest/gtest.h>

namespace almanova {
namespace {

TEST(ColorTextTest, ReadsNamesHexAndIntegers)
{
    // Alpha is the top byte of the value. Decimal text stands for the same 32 bits: 4294901760 is
    // 0xFFFF0000 and -1 wraps to 0xFFFFFFFF. Short hex fills from the right, so #FF gives
    // 0x000000FF with alpha 0.
    const std::pair<const char*, TAlphaColor> cases[] = {
        {"Red", 0xFFFF0000}, {"red", 0xFFFF0000}, {"claRed", 0xFFFF0000}, {"CLARED", 0xFFFF0000},
        {"#FFFF0000", 0xFFFF0000}, {"xFFFF0000", 0xFFFF0000}, {"$FFFF0000", 0xFFFF0000},
        {"4294901760", 0xFFFF0000}, {" Red ", 0xFFFF0000}, {"#80ff0000", 0x80FF0000},
        {"Lightgoldenrodyellow", 0xFFFAFAD2}, {"Null", 0x00000000}, {"-1", 0xFFFFFFFF}, {"#FF", 0x000000FF},
    };
    for (const auto& [text, color] : cases) {
        const auto read = StringToAlphaColor(QString::fromLatin1(text));
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(*read, color) << text;
    }
}

TEST(ColorTextTest, RejectsWhatIsNoColour)
{
    for (const char* text : {"", "  ", "Reddish", "cla", "#", "#GG0000", "#1FFFF00000", "$", "x", "4294967296",
                             "-2147483649", "1.5", "#-1"})
        EXPECT_FALSE(StringToAlphaColor(QString::fromLatin1(text)).has_value()) << text;
}

TEST(ColorTextTest, WritesTheFirstNameOfAValueElseHex)
{
    const std::pair<TAlphaColor, const char*> cases[] = {
        {0xFFFF0000, "Red"}, {0xFF808080, "Gray"}, {0xFF00FFFF, "Aqua"}, {0xFFFF00FF, "Fuchsia"},
        {0xFFA9A9A9, "Darkgray"}, {0x00000000, "Null"}, {0x80FF0000, "#80FF0000"}, {0xFF123456, "#FF123456"},
        {0x0000000A, "#0000000A"},
    };
    for (const auto& [color, text] : cases)
        EXPECT_EQ(AlphaColorToString(color), QString::fromLatin1(text));
}

TEST(ColorTextTest, NamedColoursAreInKeywordOrderAndRoundTrip)
{
    const auto& colors = NamedColors();
    EXPECT_EQ(colors[0].Name, u"Null");
    EXPECT_EQ(colors[1].Name, u"Aliceblue");
    EXPECT_EQ(colors[134].Name, u"Snow");
    // Null stands first, outside the alphabetical order, so comparing starts at index 1.
    for (size_t i = 1; i + 1 < colors.size(); ++i)
        EXPECT_LT(colors[i].Name.compare(colors[i + 1].Name, Qt::CaseInsensitive), 0) << i;
    for (const TNamedColor& named : colors) {
        // Colours are compared, not names: where two names share a value, the first is written and
        // still reads back to the same colour.
        EXPECT_EQ(StringToAlphaColor(AlphaColorToString(named.Color)), named.Color);
        EXPECT_EQ(StringToAlphaColor(named.Name.toString().toLower()), named.Color);
    }
}

} // namespace
} // namespace almanova
