#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QList>
#include <QTranslator>

#include <memory>

namespace almanova {
namespace {

const QLocale SimplifiedChinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
const QLocale TraditionalChinese(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);

} // namespace

QLocale QtTextLocale(const QLocale& user)
{
    return user.language() == QLocale::Chinese ? user : SimplifiedChinese;
}

bool InstallQtTranslations(const QLocale& user, const QString& folder)
{
    const QString place = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    const QLocale wanted = QtTextLocale(user);
    // Qt ships one file per script (zh_CN, zh_TW): a Hong Kong user reads the Traditional one.
    QList<QLocale> tries{wanted};
    if (wanted.script() == QLocale::TraditionalChineseScript)
        tries.append(TraditionalChinese);
    tries.append(SimplifiedChinese);
    // The application owns the translator; loading maps the file rather than reading it.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    for (const QLocale& locale : tries) {
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), place))
            return QCoreApplication::installTranslator(translator.release());
    }
    return false;
}

} // namespace almanova
