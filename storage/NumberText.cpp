#include "storage/NumberText.h"

#include "core/Text.h"

#include <QRegularExpression>
#include <cmath>

namespace almanova {
namespace {
QChar DecimalSeparator(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    return point.size() == 1 ? point.front() : QChar(u'.');
}
} // namespace

QString FloatToStr(double value, const QLocale& locale)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', DecimalSeparator(locale));
    return text;
}

std::optional<double> StrToFloat(const QString& text, const QLocale& locale)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QChar separator = DecimalSeparator(locale);
    QString plain = Trim(text);
    if (separator != u'.') {
        if (plain.contains(u'.'))
            return std::nullopt;
        plain.replace(separator, u'.');
    }
    if (!number.match(plain).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok); // QString::toDouble reads the C locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace almanova
