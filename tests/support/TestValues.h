#pragma once

#include "core/DateTime.h"

#include <QDate>
#include <QString>
#include <string>

namespace almanova::test {

// The date value of a Gregorian day.
inline TDateTime Day(int year, int month, int day) { return EncodeDate(QDate(year, month, day)); }

// Texts are compared as UTF-8 so that failures print readable Chinese.
inline std::string Utf8(const QString& text) { return text.toStdString(); }

} // namespace almanova::test
