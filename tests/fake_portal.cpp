// A stand-in for the freedesktop settings portal on a private session bus:
//   lunavel-fake-portal ANSWER
// owns org.freedesktop.portal.Desktop and answers Read("org.freedesktop.appearance",
// "color-scheme") with ANSWER: a number (as the portal does, a variant in a
// variant), "text" (a string, which no scheme is), or "silent" (no answer
// ever). Any other setting is unknown, as it is to the portal. Prints "ready"
// once the name is its own, and runs until it is ended.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <cstdio>

namespace {

class Settings final : public QDBusVirtualObject {
public:
    explicit Settings(QString answer) : answer_(std::move(answer)) {}

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QLatin1String("org.freedesktop.portal.Settings") ||
            message.member() != QLatin1String("Read"))
            return false;
        const QVariantList args = message.arguments();
        if (args.size() != 2 || args[0].toString() != QLatin1String("org.freedesktop.appearance") ||
            args[1].toString() != QLatin1String("color-scheme")) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                     QStringLiteral("Requested setting not found")));
            return true;
        }
        if (answer_ == QLatin1String("silent"))
            return true; // the caller waits for nothing
        bool number = false;
        const uint scheme = answer_.toUInt(&number);
        const QVariant value = number ? QVariant(scheme) : QVariant(answer_);
        connection.send(
            message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(value))))));
        return true;
    }

private:
    QString answer_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QDBusConnection bus = QDBusConnection::sessionBus();
    Settings settings(QString::fromLocal8Bit(argv[1]));
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &settings) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
