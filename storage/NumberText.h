#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace almanova {

// The decimal texts of the opacity settings: the shortest general form of up to 15 significant digits
// ("2", "6.5", "3.40000009536743") with the locale's decimal separator.
QString FloatToStr(double value, const QLocale& locale = QLocale::system());

// Reads such a text back whatever locale wrote it: one decimal separator of any locale (".", "," or
// "٫"), no group separators (the opacities never reach a thousand), so "3,5" and "3.5" are both 3.5.
std::optional<double> StrToFloat(const QString& text);

} // namespace almanova
