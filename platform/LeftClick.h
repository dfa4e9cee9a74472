#pragma once

#include <functional>

class QWidget;

namespace almanova {

// Gives a widget without a clicked signal (a label, a read-only edit field) a click: onClick runs
// when the left button is released over the widget. Other buttons, and a release that lands outside
// the widget, do nothing. Enter or Space while the widget has the focus clicks it too, so a
// focusable one is reached by keyboard. The mouse's events still reach the widget; the filter belongs to it.
void OnLeftClick(QWidget& widget, std::function<void()> onClick);

} // namespace almanova
