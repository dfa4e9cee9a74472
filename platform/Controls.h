#pragma once

#include <QMessageBox>
#include <QSize>
#include <QString>

class QColor;
class QLabel;
class QToolButton;
class QWidget;

namespace almanova {

// The small controls every window builds, made one way.

// A flat button, raised only under the pointer, with its control name, hint and size.
QToolButton* NewToolButton(QWidget* parent, const QString& name, const QString& hint, const QSize& size);

// A label that shows its text as it stands, never as markup (texts come from the user and the database).
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text = QString());

// A tooltip that shows text as it stands, line breaks kept: Qt renders a tooltip as markup whenever
// it looks like markup, and tooltips here carry festival names and weather texts.
QString PlainToolTip(const QString& text);

// The colour of a label's text.
void SetLabelColor(QLabel& label, const QColor& color);

// A modal message with an OK button, its text shown as it stands; returns when it is closed.
void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

} // namespace almanova
