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

std::optional<double> StrToFloat(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    // The settings file may come from a session under another locale: every locale's decimal separator
    // (see QLocale::decimalPoint) counts, and the pattern takes at most one.
    QString plain = Trim(text);
    plain.replace(u',', u'.');
    plain.replace(u'\u066B', u'.');
    if (!number.match(plain).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok); // QString::toDouble reads the C locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace almanova
