// Announcer; see announcer.h.
#include "announcer.h"

#include <QAccessible>
#include <QAccessibleObject>

namespace ui {
namespace {

// Its parent is the window it speaks for, which does not list it among its
// children: nothing reaches it but the events it sends.
class NotificationInterface final : public QAccessibleObject {
public:
    explicit NotificationInterface(Announcer* announcer) : QAccessibleObject(announcer) {}

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<const Announcer*>(object())->message() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    // Shown, enabled, not focusable: a screen reader ignores an object
    // without any state.
    QAccessible::State state() const override { return {}; }
};

} // namespace

Announcer::Announcer(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("announcer"));
}

void Announcer::say(const QString& message)
{
    message_ = message;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface* Announcer::interfaceFor(Announcer* announcer)
{
    return new NotificationInterface(announcer);
}

} // namespace ui
