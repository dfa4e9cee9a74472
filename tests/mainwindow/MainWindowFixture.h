#pragma once

#include "core/Clock.h"
#include "mainwindow/Frm_ToolBar.h"
#include "platform/ShapeEffect.h"
#include "storage/IniFile.h"
#include "storage/SqlLiteDB.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Frm_ToolBarTest.h"

#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace almanova::test {

// Stands in for the web browser: records the address it was asked to open.
class TUrlRecorder : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void Open(const QUrl& url) { Opened = url; }
    QUrl Opened;
};

// A month button's opacity, as its effect draws it.
inline qreal ButtonOpacity(const QToolButton& button)
{
    const auto* effect = qobject_cast<const TShapeEffect*>(button.graphicsEffect());
    return effect ? effect->Opacity() : 1.0;
}

// The main window on a fresh database in a private program directory, with the clock fixed.
class TMainWindowFixture : public TDbFixture {
protected:
    explicit TMainWindowFixture(const QDateTime& now = QDateTime(QDate(2019, 12, 15), QTime(10, 0)))
        : Clock(now)
    {
        // No test reaches the holiday feed's public source; those that test the feed serve their own.
        SetIni(QStringLiteral("Holiday"), QStringLiteral("Source"), QString());
    }

    void SetIni(const QString& section, const QString& key, const QString& value)
    {
        WriteIni(section, key, value, IniFile());
    }
    QString Ini(const QString& section, const QString& key) const { return ReadIni(section, key, IniFile()); }
    QString IniFile() const { return Dir.File(QStringLiteral("Almanova.ini")); }

    // Creates and shows the window, as the program does at start.
    TFrm_ToolBar& Start()
    {
        Window = std::make_unique<TFrm_ToolBar>(Db, IniFile());
        Window->show();
        return *Window;
    }
    // Closes it as "退出" does.
    void Quit()
    {
        Inside(*Window).Menu_CloseClick();
        Window.reset();
    }

    TScopedClock Clock;
    std::unique_ptr<TFrm_ToolBar> Window;
};

} // namespace almanova::test
