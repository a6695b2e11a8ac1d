// A display that cannot be used: the platforms the toolkit would try, worked
// out as it does; the real program, started where its window has nowhere to
// go, ends with status 1 and its own message naming the display and the cause,
// never with the toolkit's abort; and where a display works, the check lets
// the window through. The test starts an Xvfb of its own, which lets in only
// holders of a key it made, for the cases that need a live X server.
#include "dead_display.h"
#include "platform/display_check.h"

#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <optional>
#include <vector>

namespace {

// An X authority file holding one MIT-MAGIC-COOKIE-1 key for any display.
bool WriteAuthority(const QString& path, const QByteArray& cookie)
{
    QByteArray record;
    // Builds one authority record: a two-byte family, then four fields, each preceded by its
    // length as two bytes, high byte first, as field() appends them. For example, the 18-byte name
    // "MIT-MAGIC-COOKIE-1" goes out as 0x00 0x12 and then the name.
    const auto field = [&record](const QByteArray& bytes) {
        record.append(char(bytes.size() >> 8)).append(char(bytes.size() & 0xff)).append(bytes);
    };
    record.append("\xff\xff", 2); // any address family
    field({});                    // any address
    field({});                    // any display number
    field("MIT-MAGIC-COOKIE-1");
    field(cookie);
    // Gives false if the file cannot be opened or the write comes up short; initTestCase turns
    // that into a failed QVERIFY.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(record) == record.size();
}

QByteArray RandomCookie()
{
    QByteArray cookie(16, '\0');
    for (char& c : cookie)
        c = char(QRandomGenerator::global()->bounded(256));
    return cookie;
}

// Sets the environment for one case and puts back what was there.
class ScopedEnvironment {
public:
    // For each name, first records whether it was set and what it held, then applies the new
    // value. A null QByteArray unsets the variable and any other value sets it.
    explicit ScopedEnvironment(const std::map<QByteArray, QByteArray>& values)
    {
        for (const auto& [name, value] : values) {
            saved_[name] = qEnvironmentVariableIsSet(name.constData())
                               ? std::optional<QByteArray>(qgetenv(name.constData()))
                               : std::nullopt;
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }
    // Goes through every saved name: a variable that had a value gets it back, and one that was
    // unset before is removed again.
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }
    // Copying is deleted so two objects can never both restore the same saved values.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // nullopt means the variable was unset before the scope, which is not the same as set to an
    // empty value.
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

// The variables that pick a platform and a display.
constexpr const char* kDisplayVariables[] = {
    "DISPLAY",          "WAYLAND_DISPLAY",     "WAYLAND_SOCKET",      "QT_QPA_PLATFORM",
    "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "XAUTHORITY"};

// Those variables all unset, then `set` ("NAME=value" each).
std::map<QByteArray, QByteArray> DisplayEnvironment(const QStringList& set)
{
    // Every listed variable starts as a null QByteArray, which ScopedEnvironment unsets. An
    // assignment for the same name then overrides it, and other names such as XDG_RUNTIME_DIR are
    // added. section('=', 1) keeps everything after the first '=': "DISPLAY=:3" gives key
    // "DISPLAY" and value ":3".
    std::map<QByteArray, QByteArray> values;
    for (const char* name : kDisplayVariables)
        values[name] = QByteArray();
    for (const QString& assignment : set)
        values[assignment.section('=', 0, 0).toUtf8()] = assignment.section('=', 1).toUtf8();
    return values;
}

} // namespace

// Covers three kinds of case: PlatformsToTry as a function of four strings, the built program run
// as a child against displays it cannot use, and DisplayCheck in this process against usable ones.
// All three share the state that initTestCase sets up once.
class TestDisplayCheck : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Runs for the whole test and is stopped in cleanupTestCase.
    QProcess xvfb_;
    QString live_; // the Xvfb's display, ":N"; empty without Xvfb
    // Display name from DeadDisplay(), put in for @DEAD@; the rows expect no X server there.
    QString dead_;
    // Paths of two authority files in dir_: goodKey_ holds the key Xvfb is started with, wrongKey_
    // holds another random key.
    QString goodKey_, wrongKey_;

    // A case's assignments with @LIVE@, @DEAD@, @GOOD@, @WRONG@, @DIR@ filled in.
    QStringList Filled(QStringList assignments) const
    {
        // Each placeholder is replaced as plain text in every string. For example,
        // "DISPLAY=@LIVE@.5" with live_ ":3" becomes "DISPLAY=:3.5". Because live_ is empty
        // without Xvfb, rows naming @LIVE@ must be skipped through NeedsXvfb before this is used.
        for (QString& a : assignments)
            a.replace("@LIVE@", live_)
                .replace("@DEAD@", dead_)
                .replace("@GOOD@", goodKey_)
                .replace("@WRONG@", wrongKey_)
                .replace("@DIR@", dir_.path());
        return assignments;
    }
    bool NeedsXvfb(const QStringList& assignments) const
    {
        // Joining the list lets a placeholder in any entry count. The result is true only when a
        // row names the live display and there is none.
        return assignments.join(' ').contains("@LIVE@") && live_.isEmpty();
    }

private slots:
    void initTestCase()
    {
        // The key files have to exist before Xvfb starts, because it is given goodKey_ through
        // -auth.
        QVERIFY(dir_.isValid());
        dead_ = DeadDisplay();
        QVERIFY(!dead_.isEmpty());
        goodKey_ = dir_.filePath("good.Xauthority");
        wrongKey_ = dir_.filePath("wrong.Xauthority");
        QVERIFY(WriteAuthority(goodKey_, RandomCookie()));
        QVERIFY(WriteAuthority(wrongKey_, RandomCookie()));
        // Xvfb writes the display number it took to standard output. -noreset:
        // with its last client gone, a server resets, and refuses connections
        // made meanwhile.
        xvfb_.start("Xvfb", {"-displayfd", "1", "-auth", goodKey_, "-noreset", "-nolisten", "tcp", "-screen",
                             "0", "320x240x24"});
        // If Xvfb is missing or fails to start, live_ stays empty and the @LIVE@ rows become skips
        // instead of failures.
        if (xvfb_.waitForStarted(10000)) {
            // Waits until a whole line is available, since the number may arrive in pieces; 10 s
            // without new data ends the loop.
            while (!xvfb_.canReadLine() && xvfb_.waitForReadyRead(10000)) {
            }
            // With -displayfd the number comes without a colon, for example "3\n", which becomes
            // ":3".
            const QByteArray number = xvfb_.readLine().trimmed();
            if (!number.isEmpty())
                live_ = ":" + QString::fromLatin1(number);
        }
        if (live_.isEmpty())
            qWarning("Xvfb could not be started: the cases that need a live X server are skipped");
    }
    void cleanupTestCase()
    {
        // Only stops a server that is still running, and waits up to 10 s for it to exit.
        if (xvfb_.state() != QProcess::NotRunning) {
            xvfb_.terminate();
            xvfb_.waitForFinished(10000);
        }
    }

    void platformsToTry_data()
    {
        // Columns in order: the -platform argument, QT_QPA_PLATFORM, the session type, and the
        // desktops string as the rows spell it, colon-separated.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<QString>("desktops");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing set") << ""
                                     << ""
                                     << ""
                                     << "" << QStringList{"xcb"};
        // An X11 session gives xcb alone.
        QTest::newRow("X11 session") << ""
                                     << ""
                                     << "x11"
                                     << "KDE:" << QStringList{"xcb"};
        // A Wayland session outside GNOME tries wayland first, then falls back to xcb.
        QTest::newRow("Wayland session") << ""
                                         << ""
                                         << "wayland"
                                         << "KDE:plasma" << QStringList{"wayland", "xcb"};
        // GNOME in the desktops string gives xcb alone even in a Wayland session, in either letter
        // case and in either part of the string.
        QTest::newRow("GNOME's Wayland session") << ""
                                                 << ""
                                                 << "wayland"
                                                 << "ubuntu:GNOME:" << QStringList{"xcb"};
        QTest::newRow("GNOME as session desktop") << ""
                                                  << ""
                                                  << "wayland"
                                                  << ":gnome" << QStringList{"xcb"};
        // QT_QPA_PLATFORM wins over the session type.
        QTest::newRow("QT_QPA_PLATFORM") << ""
                                         << "offscreen"
                                         << "wayland"
                                         << "" << QStringList{"offscreen"};
        // ';' separates platforms, and anything after a ':' in an entry is dropped.
        QTest::newRow("a list with options") << ""
                                             << "wayland-egl;xcb:nograb"
                                             << ""
                                             << "" << QStringList{"wayland-egl", "xcb"};
        QTest::newRow("capitals") << ""
                                  << "XCB"
                                  << ""
                                  << "" << QStringList{"xcb"};
        // The -platform argument beats QT_QPA_PLATFORM.
        QTest::newRow("-platform over QT_QPA_PLATFORM") << "xcb"
                                                        << "offscreen"
                                                        << ""
                                                        << "" << QStringList{"xcb"};
        // Empty entries are dropped, and an empty list results instead of a default.
        QTest::newRow("only separators") << ""
                                         << ";;"
                                         << ""
                                         << "" << QStringList{};
    }
    void platformsToTry()
    {
        QFETCH(QString, argument);
        QFETCH(QString, environment);
        QFETCH(QString, sessionType);
        QFETCH(QString, desktops);
        QFETCH(QStringList, expected);
        // The four strings go to PlatformsToTry in the same order as the columns, and the result
        // is compared entry by entry, in order.
        const auto platforms = platform::PlatformsToTry({argument.toStdString(), environment.toStdString(),
                                                         sessionType.toStdString(), desktops.toStdString()});
        QStringList actual;
        for (const std::string& p : platforms)
            actual << QString::fromStdString(p);
        QCOMPARE(actual, expected);
    }

    // The real program where its window has nowhere to go.
    void programSaysWhyAndEnds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        // Each fragment must be found after the end of the one before it.
        QTest::addColumn<QStringList>("message"); // fragments, in order
        // The program's message when neither DISPLAY nor WAYLAND_DISPLAY is set; three rows reuse
        // it.
        const QString noDisplay =
            "lunavel: не задан дисплей: нет ни DISPLAY (X11), ни WAYLAND_DISPLAY (Wayland).";
        QTest::newRow("no display at all")
            << QStringList{} << QStringList{} << QStringList{noDisplay, "sudo"};
        QTest::newRow("QT_QPA_PLATFORM=xcb, no DISPLAY")
            << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb"} << QStringList{noDisplay};
        // -platform xcb overrides QT_QPA_PLATFORM=offscreen, so the check still requires DISPLAY.
        QTest::newRow("-platform xcb, no DISPLAY")
            << QStringList{"-platform", "xcb"} << QStringList{"QT_QPA_PLATFORM=offscreen"}
            << QStringList{noDisplay};
        QTest::newRow("WAYLAND_DISPLAY only, X11 tried")
            << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-0"}
            << QStringList{"не задан дисплей X11: переменная DISPLAY пуста", "QT_QPA_PLATFORM=wayland"};
        // Placeholders in the expected message are filled too, so the message must name the exact
        // display.
        QTest::newRow("DISPLAY with no server") << QStringList{} << QStringList{"DISPLAY=@DEAD@"}
                                                << QStringList{"на дисплее «@DEAD@» (DISPLAY) нет X-сервера"};
        // -display takes precedence over a working DISPLAY with the right key.
        QTest::newRow("-display with no server")
            << QStringList{"-display", "@DEAD@"} << QStringList{"DISPLAY=@LIVE@", "XAUTHORITY=@GOOD@"}
            << QStringList{"на дисплее «@DEAD@» (ключ -display) нет X-сервера"};
        QTest::newRow("display name not understood") << QStringList{} << QStringList{"DISPLAY=nonsense"}
                                                     << QStringList{"неверное имя дисплея X11 «nonsense»"};
        // Both the Wayland socket and X are tried, and their reasons must appear in that order.
        QTest::newRow("Wayland session, neither server there")
            << QStringList{}
            << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=lunavel-none",
                           "XDG_RUNTIME_DIR=@DIR@", "DISPLAY=@DEAD@"}
            << QStringList{"нет Wayland-сервера «lunavel-none» (WAYLAND_DISPLAY; сокет @DIR@/lunavel-none)",
                           "на дисплее «@DEAD@» (DISPLAY) нет X-сервера"};
        // "XDG_RUNTIME_DIR=" gives the child the variable with an empty value.
        QTest::newRow("Wayland without a runtime folder")
            << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR="}
            << QStringList{"не задан XDG_RUNTIME_DIR"};
        QTest::newRow("wrong key in XAUTHORITY")
            << QStringList{} << QStringList{"DISPLAY=@LIVE@", "XAUTHORITY=@WRONG@"}
            << QStringList{"X-сервер дисплея «@LIVE@» (DISPLAY) не разрешает этой программе подключиться",
                           "XAUTHORITY («@WRONG@»)", "sudo"};
        QTest::newRow("XAUTHORITY names no file")
            << QStringList{} << QStringList{"DISPLAY=@LIVE@", "XAUTHORITY=@DIR@/none"}
            << QStringList{"не разрешает этой программе подключиться", "XAUTHORITY («@DIR@/none»)"};
        // ".5" asks for screen 5 on a server started with only screen 0.
        QTest::newRow("screen the server lacks")
            << QStringList{} << QStringList{"DISPLAY=@LIVE@.5", "XAUTHORITY=@GOOD@"}
            << QStringList{"у X-сервера дисплея «@LIVE@.5» (DISPLAY) нет экрана 5"};
    }
    void programSaysWhyAndEnds()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(QStringList, message);
        if (NeedsXvfb(environment))
            QSKIP("no Xvfb");
        // Starts from the runner's environment without any display variable, so the runner's own
        // display cannot leak in. HOME points at dir_ so that no authority file under the real
        // home is found.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : kDisplayVariables)
            env.remove(name);
        env.insert("HOME", dir_.path());
        for (const QString& a : Filled(environment))
            env.insert(a.section('=', 0, 0), a.section('=', 1));
        QProcess p;
        p.setProcessEnvironment(env);
        // Arguments are filled too, because -display rows name @DEAD@.
        p.start(LUNAVEL_PROGRAM, Filled(arguments));
        // Allows 20 s; a hang fails here.
        QVERIFY(p.waitForFinished(20000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // NormalExit rules out a crash or an abort signal. The exit code must then be exactly 1,
        // and stderr is printed when it is not.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit); // no abort, no core
        QVERIFY2(p.exitCode() == 1, qPrintable(QString("exit %1: %2").arg(p.exitCode()).arg(err)));
        // Nothing may be printed to standard output.
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        QVERIFY2(err.startsWith("lunavel: "), qPrintable(err));
        // from moves past each match, so "sudo" in the first row only counts if it comes after the
        // full message.
        qsizetype from = 0;
        for (const QString& fragment : Filled(message)) {
            const qsizetype at = err.indexOf(fragment, from);
            QVERIFY2(at >= 0, qPrintable("«" + fragment + "» not in:\n" + err));
            from = at + fragment.size();
        }
        // Any of these strings in stderr means the toolkit reported the problem itself, which
        // fails the case.
        for (const char* toolkit : {"qt.qpa", "Reinstalling", "Could not"})
            QVERIFY2(!err.contains(toolkit), qPrintable(err));
    }

    // Where the window can go, or the platform is the toolkit's business, the
    // check says nothing.
    void letsAUsableDisplayThrough_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("X server with the right key")
            << QStringList{} << QStringList{"DISPLAY=@LIVE@", "XAUTHORITY=@GOOD@"};
        QTest::newRow("-display over a dead DISPLAY")
            << QStringList{"-display", "@LIVE@"} << QStringList{"DISPLAY=@DEAD@", "XAUTHORITY=@GOOD@"};
        QTest::newRow("Wayland compositor listening")
            << QStringList{}
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=lunavel-wl", "XDG_RUNTIME_DIR=@DIR@"};
        QTest::newRow("Wayland by absolute socket path")
            << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=@DIR@/lunavel-wl"};
        QTest::newRow("no compositor, then X")
            << QStringList{}
            << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR=@DIR@", "DISPLAY=@LIVE@",
                           "XAUTHORITY=@GOOD@"};
        QTest::newRow("offscreen") << QStringList{}
                                   << QStringList{"QT_QPA_PLATFORM=offscreen", "DISPLAY=@DEAD@"};
        QTest::newRow("-platform offscreen")
            << QStringList{"-platform", "offscreen"} << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=@DEAD@"};
        QTest::newRow("a platform tried before xcb")
            << QStringList{} << QStringList{"QT_QPA_PLATFORM=vnc;xcb", "DISPLAY=@DEAD@"};
    }
    void letsAUsableDisplayThrough()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        // Both lists are checked, because a row may name @LIVE@ only in the -display argument.
        if (NeedsXvfb(environment) || NeedsXvfb(arguments))
            QSKIP("no Xvfb");
        QLocalServer compositor; // stands in for a Wayland compositor's socket
        // Opens a listening socket at dir_/lunavel-wl, which the Wayland rows reach through
        // XDG_RUNTIME_DIR plus the name or through the absolute path. It closes when the function
        // returns.
        QVERIFY(compositor.listen(dir_.filePath("lunavel-wl")));
        // The scope puts the runner's environment back when the case ends, including an early
        // return from a failed QCOMPARE.
        const ScopedEnvironment scope(DisplayEnvironment(Filled(environment)));
        // argv[0] is "lunavel". bytes must outlive argv, since argv holds pointers into it.
        QByteArrayList bytes{"lunavel"};
        for (const QString& a : Filled(arguments))
            bytes << a.toLocal8Bit();
        std::vector<const char*> argv;
        for (const QByteArray& b : bytes)
            argv.push_back(b.constData());
        // A trailing null pointer ends the list as in a C argv, and the count passed leaves it
        // out.
        argv.push_back(nullptr);
        const platform::DisplayCheck check(int(bytes.size()), argv.data());
        // An empty problem() means the check raises no objection.
        QCOMPARE(QString::fromStdString(check.problem()), QString());
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, so the test process opens no display of its own.
QTEST_GUILESS_MAIN(TestDisplayCheck)
#include "tst_display_check.moc"
