#include "storage/IniFile.h"

#include "core/Text.h"

#include <QFile>
#include <QSaveFile>
#include <optional>

namespace almanova {
namespace {

constexpr qsizetype MaxValueLength = 254;

QStringList ReadLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Byte order marks are never content, however many an editor left. One kept at the start of the
    // first line would be written back as the file's mark and dropped on the next read, so a rewrite
    // would turn a line that is no section header into one.
    QString text = QString::fromUtf8(file.readAll());
    qsizetype marks = 0;
    while (marks < text.size() && text[marks] == QChar(0xFEFF))
        ++marks;
    text.remove(0, marks);
    return SplitMemoLines(text);
}

// The section name of a "[Section]" line.
std::optional<QString> SectionOf(const QString& line)
{
    const QString trimmed = Trim(line);
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    return Trim(trimmed.mid(1, close < 0 ? -1 : close - 1));
}

struct KeyLine {
    QString Key;
    QString Value;
};

std::optional<KeyLine> KeyLineOf(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0 || Trim(line).startsWith(u';'))
        return std::nullopt;
    return KeyLine{Trim(line.left(equals)), Trim(line.mid(equals + 1))};
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

struct Location {
    qsizetype Section = -1;      // index of the section's header line
    qsizetype SectionEnd = -1;   // index after its last non-empty line
    qsizetype Key = -1;          // index of the key's line
};

Location Find(const QStringList& lines, const QString& section, const QString& key)
{
    Location at;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = SectionOf(lines[i])) {
            if (at.Section >= 0)
                break; // the next section ends ours
            if (SameName(*name, section)) {
                at.Section = i;
                at.SectionEnd = i + 1;
            }
            continue;
        }
        if (at.Section < 0)
            continue;
        if (!Trim(lines[i]).isEmpty())
            at.SectionEnd = i + 1;
        if (at.Key < 0) {
            const auto keyLine = KeyLineOf(lines[i]);
            if (keyLine && SameName(keyLine->Key, key))
                at.Key = i;
        }
    }
    return at;
}

QString OneLine(const QString& text)
{
    QString line = text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line;
}

} // namespace

QString ReadIni(const QString& Section, const QString& Key, const QString& FileName)
{
    const QStringList lines = ReadLines(FileName);
    const Location at = Find(lines, Trim(Section), Trim(Key));
    if (at.Key < 0)
        return {};
    QString value = KeyLineOf(lines[at.Key])->Value;
    if (value.size() > MaxValueLength) {
        value.truncate(MaxValueLength);
        if (value.back().isHighSurrogate())
            value.chop(1);
    }
    return value;
}

bool IniKeyExists(const QString& Section, const QString& Key, const QString& FileName)
{
    return Find(ReadLines(FileName), Trim(Section), Trim(Key)).Key >= 0;
}

void WriteIni(const QString& Section, const QString& Key, const QString& Value, const QString& FileName)
{
    const QString section = Trim(OneLine(Section));
    const QString key = Trim(OneLine(Key));
    if (section.isEmpty() || key.isEmpty() || section.contains(u']') || key.contains(u'='))
        return;

    QStringList lines = ReadLines(FileName);
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    const QString keyLine = key + u'=' + OneLine(Value);
    const Location at = Find(lines, section, key);
    if (at.Key >= 0) {
        lines[at.Key] = KeyLineOf(lines[at.Key])->Key + u'=' + OneLine(Value);
    } else if (at.Section >= 0) {
        lines.insert(at.SectionEnd, keyLine);
    } else {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(keyLine);
    }

    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write((JoinMemoLines(lines) + QStringLiteral("\r\n")).toUtf8());
    file.commit();
}

} // namespace almanova
