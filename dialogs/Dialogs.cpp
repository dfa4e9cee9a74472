#include "dialogs/Dialogs.h"

#include "dialogs/Frm_Box.h"
#include "dialogs/Frm_Set.h"
#include "platform/Desktop.h"

#include <algorithm>
#include <QApplication>

namespace almanova {
namespace {

// A closed window only waits for its deletion; it no longer counts as open.
bool IsOpen(const QString& name)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [&name](const QWidget* w) { return w->objectName() == name && w->isVisible(); });
}

void Open(QWidget* window, bool stayOnTop)
{
    SetStayOnTop(*window, stayOnTop);
    window->show();
}

} // namespace

TFrm_Set* ShowFestivalDialog(TSqlLiteDB& db, bool stayOnTop)
{
    // What the dialog remembers between openings, for the whole run.
    static TFestivalState state;
    if (IsOpen(QStringLiteral("Frm_Set")))
        return nullptr;
    auto* dialog = new TFrm_Set(db, state);
    Open(dialog, stayOnTop);
    return dialog;
}

void ShowNotesWindow(TSqlLiteDB& db, const QString& iniFile, bool stayOnTop)
{
    if (!IsOpen(QStringLiteral("Frm_Box")))
        Open(new TFrm_Box(db, iniFile), stayOnTop);
}

} // namespace almanova
