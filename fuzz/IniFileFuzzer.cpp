// The settings file is the user's to edit, so its content is the input. Whatever it holds, a value
// reads as one line of at most 254 characters; a written value reads back as written (line breaks as
// blanks, trimmed, cut at 254 characters); and writing one key leaves every other key as it was.
#include "core/Text.h"
#include "fuzz/FuzzSupport.h"
#include "storage/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>

namespace {
using namespace almanova;

constexpr qsizetype MaxValueLength = 254;
constexpr std::size_t KeyCount = 5;

struct TIniKey {
    QString Section;
    QString Key;
};

// Keys of the program's own files; each a different key, some in the same section.
const std::array<TIniKey, KeyCount>& Keys()
{
    static const std::array<TIniKey, KeyCount> keys{{
        {QStringLiteral("Main"), QStringLiteral("WeatherHost")},
        {QStringLiteral("MAIN"), QStringLiteral("left")},
        {QStringLiteral("Database"), QStringLiteral("Password")},
        {QStringLiteral("Desktop Entry"), QStringLiteral("Exec")},
        {QStringLiteral("颜色"), QStringLiteral("文字")},
    }};
    return keys;
}

// One file for the whole run, rewritten for every input. Every write syncs the file to disk, so a
// memory-backed folder is taken where there is one.
QString TempTemplate()
{
    const QString folder = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return folder + QStringLiteral("/almanova-fuzz-XXXXXX");
}

const QString& IniPath()
{
    static QTemporaryDir dir(TempTemplate());
    static const QString path = dir.filePath(QStringLiteral("Almanova.ini"));
    return path;
}

std::array<QString, KeyCount> ReadAll()
{
    std::array<QString, KeyCount> values;
    for (std::size_t i = 0; i < KeyCount; ++i) {
        values[i] = ReadIni(Keys()[i].Section, Keys()[i].Key, IniPath());
        ALMANOVA_CHECK(values[i].size() <= MaxValueLength);
        ALMANOVA_CHECK(!values[i].contains(u'\r') && !values[i].contains(u'\n'));
    }
    return values;
}

// What reading gives back after writing value: one line, trimmed, at most MaxValueLength characters
// without splitting a surrogate pair.
QString Stored(const QString& value)
{
    QString line = value;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    line = Trim(line);
    if (line.size() > MaxValueLength)
        line.truncate(line[MaxValueLength - 1].isHighSurrogate() ? MaxValueLength - 1 : MaxValueLength);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        QFile file(IniPath());
        ALMANOVA_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ALMANOVA_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size))
                       == static_cast<qint64>(size));
    }
    const std::array<QString, KeyCount> before = ReadAll();

    // The content also serves as the value, so values carry every kind of line break and length.
    const std::size_t written = size == 0 ? 0 : data[0] % KeyCount;
    const QString value = fuzz::TextOf(data, size);
    WriteIni(Keys()[written].Section, Keys()[written].Key, value, IniPath());

    const std::array<QString, KeyCount> after = ReadAll();
    for (std::size_t i = 0; i < KeyCount; ++i)
        ALMANOVA_CHECK(after[i] == (i == written ? Stored(value) : before[i]));
    return 0;
}
