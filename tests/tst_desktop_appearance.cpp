// The desktop's colour scheme read from the settings portal, on a private
// session bus (the test runs inside dbus-run-session) where a stand-in portal
// answers as it is told: dark only for 1; nothing when there is no portal, no
// answer in time, an answer that is no scheme, or no bus to ask on (then the
// D-Bus library is never asked to find or start one).
#include "platform/desktop_appearance.h"

#include <QProcess>
#include <QTest>

#include <optional>

namespace {
// "dark", "light" or "unknown".
QString Said(std::optional<bool> dark)
{
    return dark ? (*dark ? QStringLiteral("dark") : QStringLiteral("light")) : QStringLiteral("unknown");
}
} // namespace

class TestDesktopAppearance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        address_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        if (address_.isEmpty() || address_.startsWith("disabled:"))
            QSKIP("no private session bus: run inside dbus-run-session");
    }
    void cleanup() { qputenv("DBUS_SESSION_BUS_ADDRESS", address_); }

    void portalAnswer_data()
    {
        QTest::addColumn<QString>("portal");     // the stand-in's answer; empty: no portal on the bus
        QTest::addColumn<QByteArray>("address"); // the address the program keeps to; empty: the bus's
        QTest::addColumn<QString>("said");
        QTest::newRow("prefers dark") << "1" << QByteArray() << "dark";
        QTest::newRow("prefers light") << "2" << QByteArray() << "light";
        QTest::newRow("no preference") << "0" << QByteArray() << "light";
        QTest::newRow("no portal") << "" << QByteArray() << "unknown";
        QTest::newRow("no answer in time") << "silent" << QByteArray() << "unknown";
        QTest::newRow("not a scheme") << "text" << QByteArray() << "unknown";
        QTest::newRow("bus disabled") << "1" << QByteArray("disabled:") << "unknown";
        QTest::newRow("no address") << "1" << QByteArray("(unset)") << "unknown";
    }
    void portalAnswer()
    {
        QFETCH(QString, portal);
        QFETCH(QByteArray, address);
        QFETCH(QString, said);
        QProcess fake;
        if (!portal.isEmpty()) {
            fake.start(QStringLiteral(LUNAVEL_FAKE_PORTAL), {portal});
            QVERIFY(fake.waitForReadyRead(10000));
            QCOMPARE(fake.readLine().trimmed(), QByteArray("ready"));
        }
        if (address == "(unset)")
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else if (!address.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QCOMPARE(Said(platform::PortalPrefersDark(std::chrono::milliseconds(200))), said);
        if (!portal.isEmpty()) {
            fake.kill();
            fake.waitForFinished();
        }
    }

private:
    QByteArray address_;
};

QTEST_GUILESS_MAIN(TestDesktopAppearance)
#include "tst_desktop_appearance.moc"
