// Which session bus the program names before the toolkit starts: the one the
// environment gives, the systemd user session's socket, or none, but never an
// unset address that would make the D-Bus library start a daemon of its own.
#include "platform/session_bus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A listening UNIX socket at `path`, closed (the file stays) when the test ends.
bool MakeSocket(const QString& path)
{
    // Zero-initialised, so the copied path stays NUL-terminated in sun_path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    // The path must be shorter than sun_path so the zero byte after it still fits; a longer path
    // makes the helper fail.
    if (static_cast<std::size_t>(p.size()) >= sizeof address.sun_path)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    std::memcpy(address.sun_path, p.constData(), static_cast<std::size_t>(p.size()));
    // A successful bind creates the socket file. It stays after close, and that file is all the
    // "socket" rows need.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}
} // namespace

// Each row builds a runtime folder in a temporary directory and passes two environment values to
// platform::SessionBusAddressToSet. It then checks whether an address comes back and, if so, which
// one.
class TestSessionBus : public QObject {
    Q_OBJECT
private slots:
    void choosesABusOrNone_data()
    {
        QTest::addColumn<QString>("address");  // "(unset)" for none
        QTest::addColumn<QString>("runtime");  // inside the test's folder; "(unset)" for none
        QTest::addColumn<QString>("bus");      // "socket", "file" or "" in the runtime folder
        QTest::addColumn<QString>("expected"); // "(kept)" when nothing is set
        // When an address is given, even "disabled:" or an empty one, nothing comes back, so the
        // given value is kept.
        QTest::newRow("given") << "unix:path=/run/user/1000/bus"
                               << "run"
                               << "socket"
                               << "(kept)";
        QTest::newRow("given as none") << "disabled:"
                                       << "(unset)"
                                       << ""
                                       << "(kept)";
        QTest::newRow("given empty") << ""
                                     << "run"
                                     << "socket"
                                     << "(kept)";
        // With no address, a socket named bus in the runtime folder yields a unix:path address; %1
        // becomes the escaped folder.
        QTest::newRow("user session socket") << "(unset)"
                                             << "run"
                                             << "socket"
                                             << "unix:path=%1/bus";
        // A space and a comma in the folder name must come back escaped as %20 and %2C.
        QTest::newRow("odd folder name") << "(unset)"
                                         << "run time,1"
                                         << "socket"
                                         << "unix:path=%1/bus";
        QTest::newRow("no socket") << "(unset)"
                                   << "run"
                                   << ""
                                   << "disabled:";
        // A regular file named bus is not accepted as the socket.
        QTest::newRow("a file, not a socket") << "(unset)"
                                              << "run"
                                              << "file"
                                              << "disabled:";
        QTest::newRow("no runtime folder") << "(unset)"
                                           << "(unset)"
                                           << ""
                                           << "disabled:";
    }
    void choosesABusOrNone()
    {
        QFETCH(QString, address);
        QFETCH(QString, runtime);
        QFETCH(QString, bus);
        QFETCH(QString, expected);
        // The temporary directory and everything made in it are removed when the test ends.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // This is computed for every row, but only passed on when runtime is set.
        const QString folder = dir.filePath(runtime);
        if (runtime != "(unset)") {
            QVERIFY(QDir().mkpath(folder));
            if (bus == "socket")
                QVERIFY(MakeSocket(folder + "/bus"));
            if (bus == "file") {
                QFile f(folder + "/bus");
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        }
        // These byte arrays must outlive the call, because the pointers passed point into them.
        const QByteArray a = address.toUtf8();
        const QByteArray r = QFile::encodeName(folder);
        // A null pointer stands for an unset variable; an empty string is a set but empty value.
        const auto chosen = platform::SessionBusAddressToSet(address == "(unset)" ? nullptr : a.constData(),
                                                             runtime == "(unset)" ? nullptr : r.constData());
        if (expected == "(kept)") {
            QVERIFY(!chosen);
            return;
        }
        QVERIFY(chosen);
        QString escaped = folder;
        // For example, a folder ending in "run time,1" is expected as "run%20time%2C1" in the
        // address.
        escaped.replace(' ', "%20").replace(',', "%2C");
        QCOMPARE(QString::fromStdString(*chosen), expected.contains("%1") ? expected.arg(escaped) : expected);
    }
};

// No QApplication is created, so the choice is tested without starting the toolkit.
QTEST_APPLESS_MAIN(TestSessionBus)
#include "tst_session_bus.moc"
