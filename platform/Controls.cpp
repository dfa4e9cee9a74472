/*
 * Builds and adjusts small Qt widgets with shared settings; whatever is created here belongs to
 * the parent passed in.
 */
#include "platform/Controls.h"

#include <QLabel>
#include <QToolButton>

namespace almanova {

QToolButton* NewToolButton(QWidget* parent, const QString& name, const QString& hint, const QSize& size)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleName(hint); // many show a picture only; the hint says what they do
    button->setAutoRaise(true);
    button->resize(size);
    return button;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetLabelColor(QLabel& label, const QColor& color)
{
    // Works on a copy of the label's own palette, so its other colours survive.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString PlainToolTip(const QString& text)
{
    if (text.isEmpty())
        return text; // no tooltip at all
    // The paragraph tag makes Qt treat every non-empty hint as rich text, which is why the text
    // must be escaped: "a < b" becomes "a &lt; b" and shows as written. The pre style keeps its
    // line breaks.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace almanova
