// The desktop's colour scheme from the settings portal; see desktop_appearance.h.
#include "desktop_appearance.h"

#ifdef LUNAVEL_HAVE_DBUS
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>
#endif

namespace platform {
#ifdef LUNAVEL_HAVE_DBUS
namespace {

// The portal's Read answers with the value in a variant, which older portals
// wrap in one more.
QVariant Unwrapped(QVariant value)
{
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace
#endif

std::optional<bool> PortalPrefersDark(std::chrono::milliseconds timeout)
{
#ifdef LUNAVEL_HAVE_DBUS
    // Without an address the D-Bus library would start a bus of its own.
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty() || address.startsWith("disabled:"))
        return std::nullopt;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage read = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    read.setAutoStartService(false); // a portal that is not running is not started for this
    const QDBusMessage reply = bus.call(read, QDBus::Block, static_cast<int>(timeout.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = Unwrapped(reply.arguments().front());
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    return scheme == 1;
#else
    (void)timeout;
    return std::nullopt;
#endif
}

} // namespace platform
