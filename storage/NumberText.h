#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace almanova {

// The decimal texts of the opacity settings: the shortest general form of up to 15 significant digits
// ("2", "6.5", "3.40000009536743") with the locale's decimal separator.
QString FloatToStr(double value, const QLocale& locale = QLocale::system());

// Reads such a text back; only the locale's decimal separator is accepted (no group separators), so
// "3,5" is 3.5 under a decimal-comma locale and unreadable under a decimal-point one.
std::optional<double> StrToFloat(const QString& text, const QLocale& locale = QLocale::system());

} // namespace almanova
