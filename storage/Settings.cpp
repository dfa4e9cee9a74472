/*
 * Converts typed settings to and from the texts of the settings file. Each Read looks its key up
 * in the file again and falls back on the key's default; each Set only queues a text in the edit,
 * and nothing reaches the file until TSettings::Write passes the whole queue on.
 */
#include "storage/Settings.h"

#include "storage/ColorText.h"
#include "storage/IniFile.h"
#include "storage/NumberText.h"

#include <algorithm>

namespace almanova {

QString TSettings::Raw(QStringView section, QStringView key) const
{
    return ReadIni(section.toString(), key.toString(), FFileName); // already trimmed
}

bool TSettings::Write(const TSettingsEdit& edit) { return WriteIni(edit.Values(), FFileName); }

void TSettingsEdit::SetRaw(QStringView section, QStringView key, const QString& value)
{
    // Values are applied in the order queued, so the last one set for a key wins.
    FValues.append({section.toString(), key.toString(), value});
}

bool TSettings::Read(const TFlagKey& key) const
{
    const QString value = Raw(key.Section, key.Key);
    if (value.isEmpty())
        return key.Default;
    // Text other than "True" reads as false, not as the default; key.Case decides whether "true"
    // counts too.
    return value.compare(QLatin1String("True"), key.Case) == 0;
}

std::optional<int> TSettings::Read(const TIntKey& key) const
{
    bool ok = false;
    const int value = Raw(key.Section, key.Key).toInt(&ok, 10);
    return ok ? std::optional<int>(value) : key.Default;
}

TAlphaColor TSettings::Read(const TColorKey& key) const
{
    return StringToAlphaColor(Raw(key.Section, key.Key)).value_or(key.Default);
}

double TSettings::Read(const TTenthsKey& key) const
{
    // The limits hold for the default as well: a stored "12,5" reads as 10.
    return std::clamp(StrToFloat(Raw(key.Section, key.Key)).value_or(key.Default), 0.0, 10.0);
}

QString TSettings::Read(const TTextKey& key) const
{
    const QString value = Raw(key.Section, key.Key);
    // A key with an empty value gets the default here, whereas TSwitchTextKey keeps the empty text
    // and takes the default only when the line is missing.
    return value.isEmpty() ? key.Default.toString() : value;
}

QString TSettings::Read(const TSwitchTextKey& key) const
{
    return FindIni(key.Section.toString(), key.Key.toString(), FFileName).value_or(key.Default.toString());
}

void TSettingsEdit::Set(const TFlagKey& key, bool value)
{
    SetRaw(key.Section, key.Key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void TSettingsEdit::Set(const TIntKey& key, int value) { SetRaw(key.Section, key.Key, QString::number(value)); }

void TSettingsEdit::Set(const TColorKey& key, TAlphaColor value)
{
    SetRaw(key.Section, key.Key, AlphaColorToString(value));
}

void TSettingsEdit::Set(const TTenthsKey& key, double value) { SetRaw(key.Section, key.Key, FloatToStr(value)); }

void TSettingsEdit::Set(const TTextKey& key, const QString& value) { SetRaw(key.Section, key.Key, value); }

void TSettingsEdit::Set(const TSwitchTextKey& key, const QString& value)
{
    SetRaw(key.Section, key.Key, value);
}

} // namespace almanova
