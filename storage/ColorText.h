#pragma once

#include "core/AlphaColor.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace almanova {

struct TNamedColor {
    QStringView Name;   // capital first letter, the rest lower case: "Lightgoldenrodyellow"
    TAlphaColor Color;
};

// The 148 named colours in their list order: "Null", then the CSS colour keywords.
const std::array<TNamedColor, 148>& NamedColors();

// The name of the first named colour with this value, else "#AARRGGBB" in upper-case hex.
QString AlphaColorToString(TAlphaColor color);

// Reads a colour name (with or without "cla", any letter case), "#" or "x" and hex AARRGGBB, or an
// integer (decimal, or "$" and hex). Surrounding blanks are ignored; anything else gives nothing.
std::optional<TAlphaColor> StringToAlphaColor(const QString& text);

} // namespace almanova
