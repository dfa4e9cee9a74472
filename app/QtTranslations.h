#pragma once

#include <QLocale>
#include <QString>

namespace almanova {

// The language of Qt's own texts (standard buttons, the file dialog): the user's Chinese if the locale
// is a Chinese one, else Simplified Chinese, the language of the program's texts.
QLocale QtTextLocale(const QLocale& user = QLocale::system());

// Loads Qt's translations of its own texts for QtTextLocale(user) from folder (by default Qt's
// translations folder) into the application, once the application object exists. Without a file for
// that Chinese it takes the one of its script, then the Simplified one. False when none is there: Qt
// then speaks English.
bool InstallQtTranslations(const QLocale& user = QLocale::system(), const QString& folder = {});

} // namespace almanova
