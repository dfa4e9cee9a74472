#include "storage/IniFile.h"

#include "core/FilePlaces.h"
#include "core/Log.h"
#include "core/PrivateFile.h"
#include "core/RegularFile.h"
#include "core/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QVector>
#include <mutex>
#include <optional>

namespace almanova {
namespace {

constexpr qsizetype MaxValueLength = 254;

// One line of the file as it is stored: its bytes, its line break (CR LF, CR, LF or none at the end of
// the file) and its text for matching. A line the writer does not change goes back byte for byte, in
// whatever encoding it came.
struct Line {
    QByteArray Bytes;
    QByteArray Break;
    QString Text;
};

struct Content {
    bool Readable = true; // false: the file exists but could not be read
    QVector<Line> Lines;
};

// The file is read at every lookup: a refusal is logged when it differs from the last one, not each time.
void LogRefusal(const QString& fileName, const QString& problem)
{
    static std::mutex mutex;
    static QString last;
    const QString line = QStringLiteral(" Err:[设置文件不能读取: %1: %2]").arg(fileName, problem);
    {
        const std::lock_guard lock(mutex);
        if (line == last)
            return;
        last = line;
    }
    WriteLog(line, LogFileName);
}

Content ReadContent(const QString& fileName)
{
    QFile file;
    QString problem;
    if (!OpenRegularFile(file, fileName, TLinks::Refuse, problem)) {
        const QFileInfo info(fileName);
        if (!info.exists() && !info.isSymLink())
            return {true, {}}; // no file yet: every key reads as missing
        LogRefusal(fileName, problem);
        return {false, {}};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {false, {}};
    Content content;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < bytes.size())
            next += (bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n') ? 2 : 1;
        const QByteArray lineBytes = bytes.mid(start, end - start);
        content.Lines.append({lineBytes, bytes.mid(end, next - end), QString::fromUtf8(lineBytes)});
        start = next;
    }
    // Byte order marks are never content, however many an editor left: they are kept in the file but
    // do not hide a section header.
    if (!content.Lines.isEmpty()) {
        QString& first = content.Lines.front().Text;
        qsizetype marks = 0;
        while (marks < first.size() && first[marks] == QChar(0xFEFF))
            ++marks;
        first.remove(0, marks);
    }
    return content;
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

Location Find(const QVector<Line>& lines, const QString& section, const QString& key)
{
    Location at;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& text = lines[i].Text;
        if (const auto name = SectionOf(text)) {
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
        if (!Trim(text).isEmpty())
            at.SectionEnd = i + 1;
        if (at.Key < 0) {
            const auto keyLine = KeyLineOf(text);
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

const QByteArray NewLineBreak = QByteArrayLiteral("\r\n");

// Inserts a new line; the line before it gets a break if it ended the file without one.
void InsertLine(QVector<Line>& lines, qsizetype at, const QString& text)
{
    if (at > 0 && lines[at - 1].Break.isEmpty())
        lines[at - 1].Break = NewLineBreak;
    lines.insert(at, Line{text.toUtf8(), NewLineBreak, text});
}

QByteArray Join(const QVector<Line>& lines)
{
    QByteArray bytes;
    for (const Line& line : lines)
        bytes += line.Bytes + line.Break;
    return bytes;
}

} // namespace

std::optional<QString> FindIni(const QString& Section, const QString& Key, const QString& FileName)
{
    const QVector<Line> lines = ReadContent(FileName).Lines;
    const Location at = Find(lines, Trim(Section), Trim(Key));
    if (at.Key < 0)
        return std::nullopt;
    QString value = KeyLineOf(lines[at.Key].Text)->Value;
    if (value.size() > MaxValueLength) {
        value.truncate(MaxValueLength);
        if (value.back().isHighSurrogate())
            value.chop(1);
    }
    return value;
}

QString ReadIni(const QString& Section, const QString& Key, const QString& FileName)
{
    return FindIni(Section, Key, FileName).value_or(QString());
}

bool WriteIni(const QString& Section, const QString& Key, const QString& Value, const QString& FileName)
{
    return WriteIni(QVector<TIniValue>{{Section, Key, Value}}, FileName);
}

bool WriteIni(const QVector<TIniValue>& Values, const QString& FileName)
{
    Content content = ReadContent(FileName);
    if (!content.Readable)
        return false; // rewriting a file we could not read would lose it
    QVector<Line>& lines = content.Lines;
    const QByteArray before = Join(lines);
    for (const TIniValue& value : Values) {
        const QString section = Trim(OneLine(value.Section));
        const QString key = Trim(OneLine(value.Key));
        if (section.isEmpty() || key.isEmpty() || section.contains(u']') || key.contains(u'='))
            return false;
        const Location at = Find(lines, section, key);
        if (at.Key >= 0) {
            Line& line = lines[at.Key];
            line.Text = KeyLineOf(line.Text)->Key + u'=' + OneLine(value.Value);
            line.Bytes = line.Text.toUtf8();
        } else if (at.Section >= 0) {
            InsertLine(lines, at.SectionEnd, key + u'=' + OneLine(value.Value));
        } else {
            if (!lines.isEmpty() && !Trim(lines.back().Text).isEmpty())
                InsertLine(lines, lines.size(), QString());
            InsertLine(lines, lines.size(), u'[' + section + u']');
            InsertLine(lines, lines.size(), key + u'=' + OneLine(value.Value));
        }
    }
    const QByteArray after = Join(lines);
    return after == before || ReplaceFile(FileName, after);
}

} // namespace almanova
