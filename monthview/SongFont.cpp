/*
 * Picks an installed font to stand in for SongFamily and registers it as Qt's substitute. A family
 * really called SongFamily ends the search at once; otherwise FindSongFont tries two exact names,
 * then the name marks in IsSerifName.
 */
#include "monthview/SongFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace almanova {
namespace {
// Song-style faces go by these names: "Serif CJK", "Ming", "Song", "Sung".
bool IsSerifName(const QString& family)
{
    static const QStringList marks{QStringLiteral("Serif CJK"), QStringLiteral("Ming"), QStringLiteral("Song"),
                                   QStringLiteral("Sung")};
    return std::any_of(marks.begin(), marks.end(),
                       [&family](const QString& mark) { return family.contains(mark, Qt::CaseInsensitive); });
}

QString FindSongFont()
{
    const QStringList installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    for (const QString& preferred : {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")})
        if (installed.contains(preferred))
            return preferred;
    // The first match in Qt's list order wins. Marks match anywhere in a name, whatever the case:
    // "AR PL UMing TW" passes through "Ming".
    for (const QString& family : installed)
        if (IsSerifName(family))
            return family;
    return {};
}
} // namespace

QString InstallSongFont()
{
    if (QFontDatabase::families().contains(SongFamily))
        return SongFamily;
    const QString family = FindSongFont();
    if (!family.isEmpty())
        QFont::insertSubstitution(SongFamily, family);
    return family;
}

} // namespace almanova
