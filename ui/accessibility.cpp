// Accessibility; see accessibility.h.
#include "accessibility.h"

#include "announcer.h"
#include "list_box.h"
#include "list_box_accessible.h"
#include "web_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QMenu>

namespace ui {
namespace {

// A widget without the property gives an invalid QVariant, which converts to false, so only
// widgets that set "accessibilityIgnored" to true are left out.
bool Ignored(const QWidget* w)
{
    return w->property("accessibilityIgnored").toBool();
}

// The children Qt would report for a widget, less the ignored ones.
QList<QWidget*> ReportedChildren(const QWidget* parent)
{
    // The order here defines the child indices, so childCount, child and indexOfChild must all go
    // through this one function to agree; besides ignored widgets it drops separate windows, focus
    // frames, menus and Qt's internal widgets named with the "qt_" prefix.
    QList<QWidget*> out;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || qobject_cast<QFocusFrame*>(w) || qobject_cast<QMenu*>(w) || Ignored(w) ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        out.append(w);
    }
    return out;
}

class ContainerInterface final : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    // The list is computed again on every call rather than cached, so children added, removed or
    // marked later are seen without any invalidation.
    int childCount() const override { return static_cast<int>(ReportedChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = ReportedChildren(widget());
        // An index outside the filtered list gives no interface.
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        // An ignored child, or one whose object is not a widget, is absent from the list, so
        // indexOf gives -1.
        return static_cast<int>(ReportedChildren(widget()).indexOf(qobject_cast<QWidget*>(child->object())));
    }
};

// Reported with the Link role, so the address is announced as a link rather than as plain text.
class LinkInterface final : public QAccessibleWidget {
public:
    explicit LinkInterface(WebLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<const WebLabel*>(widget());
        // The name falls back to the address itself when the label has no accessible name; the
        // value is always the address.
        if (t == QAccessible::Name)
            return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        if (t == QAccessible::Value)
            return label->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        // The press action comes first in the list, ahead of the widget's own actions.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        // Pressing through a screen reader calls the label's activate(); any other action goes to
        // Qt's widget handling.
        if (action == pressAction())
            qobject_cast<WebLabel*>(widget())->activate();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    // The announcer is a plain QObject, so it is matched before the widget cast below would turn
    // it away.
    if (className == QLatin1String("ui::Announcer"))
        return Announcer::interfaceFor(static_cast<Announcer*>(object));
    auto* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    if (className == QLatin1String("ListBox"))
        return ListBoxInterface(static_cast<ListBox*>(w));
    if (className == QLatin1String("WebLabel"))
        return new LinkInterface(qobject_cast<WebLabel*>(w));
    // Only plain QWidget and QFrame containers are replaced; any other class falls through to Qt's
    // own interfaces by returning nullptr.
    if (className != QLatin1String("QWidget") && className != QLatin1String("QFrame"))
        return nullptr;
    // Only a container with at least one ignored direct child gets the filtering interface: a
    // QFrame with one gets the Border role, a QWidget the Client role, and a container with none
    // keeps Qt's default.
    for (QObject* o : w->children()) {
        if (auto* child = qobject_cast<QWidget*>(o); child && Ignored(child))
            return new ContainerInterface(w, className == QLatin1String("QFrame") ? QAccessible::Border
                                                                                  : QAccessible::Client);
    }
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    // A function-local static is initialised once, so the factory is registered on the first call
    // only and later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

} // namespace ui
