/*
 * Keeps a widget's role in a dynamic property and registers one accessibility factory for the
 * whole process, which reads the property back when Qt needs an interface for the widget.
 */
#include "platform/AccessibleRole.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace almanova {
namespace {

constexpr char RoleProperty[] = "almanovaAccessibleRole";

QAccessibleInterface* RoleAccess(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(RoleProperty);
    // Null passes the object on, so widgets without the property keep Qt's usual interface.
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void SetAccessibleRole(QWidget& widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(RoleAccess);
        return true;
    }();
    Q_UNUSED(installed);
    widget.setProperty(RoleProperty, static_cast<int>(role));
}

} // namespace almanova
