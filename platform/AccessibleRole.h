#pragma once

#include <QAccessible>

class QWidget;

namespace almanova {

// Gives a plain widget the role assistive technology should know it by (a reminder bar is a
// notification, not a panel); its name is its accessible name. Set before the widget is first asked for.
void SetAccessibleRole(QWidget& widget, QAccessible::Role role);

} // namespace almanova
