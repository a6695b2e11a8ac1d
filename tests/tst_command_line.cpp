// The program's command line as a user meets it: --version and --help answer
// on standard output and exit 0 with no display at all; the toolkit's own
// options are left to the window; anything else is named on standard error
// with a pointer to --help, status 2, before any display is looked for.
#include "app/command_line.h"
#include "dead_display.h"
#include "lunavel/product.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// What one run of the program left behind. When the program did not finish in time or did not exit
// normally, RunProgram returns this default: exit code -1 and empty streams. Any comparison with 0
// or with kUsageError then fails.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The real program with `arguments`, no display (or DISPLAY set to `display`).
Run RunProgram(const QStringList& arguments, const QString& display = {})
{
    QProcess p;
    // The child gets a copy of this process's environment with DISPLAY, WAYLAND_DISPLAY,
    // QT_QPA_PLATFORM and the session bus address taken out. It can find no display through any of
    // them, so an answer it gives cannot have come from a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(name);
    // An empty `display` leaves DISPLAY unset, not set to an empty string; only the rows with a
    // dead display bring it back.
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    // The arguments go to the program as a list, with no shell in between. An empty string or a
    // word like "сон.txt" therefore arrives as exactly one argument.
    p.start(LUNAVEL_PROGRAM, arguments);
    // A timeout after ten seconds, or a crash or signal, gives the default Run rather than partial
    // output.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    // Both streams are read only after the program has ended, so they hold everything it wrote.
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// AnswerCommandLine in this process, with what it writes on each stream.
struct Answer {
    // Empty when AnswerCommandLine leaves the arguments to the window; set when it answered by
    // itself and the program would exit with that status.
    std::optional<int> exitCode;
    QByteArray out;
    QByteArray err;
};

// Rewinds the temporary file AnswerCommandLine wrote into, then reads all of it through a QFile
// opened on the same FILE. A file that cannot be opened reads as "<unreadable>", so it can never
// pass for the empty output a test expects.
QByteArray ReadBack(std::FILE* file)
{
    // Without the rewind, the read would start where the writing ended and always return nothing,
    // making every stream look empty.
    std::rewind(file);
    QFile f;
    if (!f.open(file, QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

Answer AnswerInProcess(const QStringList& arguments)
{
    // std::tmpfile gives an anonymous file, and fclose as the deleter closes it when the function
    // returns, after ReadBack has read it.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(std::tmpfile(), &std::fclose);
    Answer answer;
    // "lunavel" is put in front as the program's own name, so `arguments` are only what follows
    // it, as on a real command line.
    answer.exitCode = lunavel::AnswerCommandLine(QStringList{"lunavel"} + arguments, out.get(), err.get());
    answer.out = ReadBack(out.get());
    answer.err = ReadBack(err.get());
    return answer;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        // Adjacent string literals are joined at compile time, so LUNAVEL_TITLE and
        // LUNAVEL_VERSION must both expand to string literals.
        const QString version = LUNAVEL_TITLE " " LUNAVEL_VERSION;
        const QString usage = "Использование: lunavel [--help | --version]";
        QTest::newRow("--version") << QStringList{"--version"} << version;
        QTest::newRow("-v") << QStringList{"-v"} << version;
        QTest::newRow("--help") << QStringList{"--help"} << usage;
        QTest::newRow("-h") << QStringList{"-h"} << usage;
        // Toolkit options, their values and a stray file name all come before "--version", and the
        // version is still the whole answer with status 0. The next row shows the same for an
        // unknown option before "--help".
        QTest::newRow("after other arguments")
            << QStringList{"-platform", "xcb", "сон.txt", "--version"} << version;
        QTest::newRow("after an unknown option") << QStringList{"--frobnicate", "--help"} << usage;
    }
    void answersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        const Run run = RunProgram(arguments);
        QCOMPARE(run.exitCode, 0);
        const QString out = QString::fromUtf8(run.out);
        // Only the first line is compared, since the help may go on. The whole output must still
        // end with a newline.
        QCOMPARE(out.section('\n', 0, 0), firstLine);
        QVERIFY(out.endsWith('\n'));
        QCOMPARE(run.err, QByteArray());
    }

    // What the program does not understand is named, with no display at all
    // and with a display that has no server (were it looked for, the message
    // would be about the display).
    void refusesWhatItDoesNotUnderstand_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("display");
        // DeadDisplay must give a name. An empty one would make every "DISPLAY with no server" row
        // the same as its "no display" twin.
        const QString dead = DeadDisplay();
        QVERIFY(!dead.isEmpty());
        const struct {
            const char* tag;
            QStringList arguments;
            QString fault;
        } cases[] = {
            {"unknown long option", {"--frobnicate"}, "неизвестный ключ «--frobnicate»"},
            {"unknown short option", {"-x"}, "неизвестный ключ «-x»"},
            {"value given to --version", {"--version=2"}, "неизвестный ключ «--version=2»"},
            {"help with one dash", {"-help"}, "неизвестный ключ «-help»"},
            {"toolkit option with =", {"--platform=xcb"}, "неизвестный ключ «--platform=xcb»"},
            {"stray word", {"сон"}, "лишний аргумент «сон»"},
            {"lone dash", {"-"}, "лишний аргумент «-»"},
            {"empty argument", {""}, "лишний аргумент «»"},
            {"after --", {"--", "--help"}, "лишний аргумент «--help»"},
            {"after a toolkit option's value",
             {"-platform", "offscreen", "сон.txt"},
             "лишний аргумент «сон.txt»"},
            {"toolkit option without its value", {"-style"}, "ключу «-style» не хватает значения"},
            {"the first fault of two", {"--frobnicate", "сон"}, "неизвестный ключ «--frobnicate»"},
        };
        // Each case is added twice, so the message has to be identical whether DISPLAY is unset or
        // names a display with no server.
        for (const auto& c : cases) {
            QTest::addRow("%s, no display", c.tag) << c.arguments << c.fault << QString();
            QTest::addRow("%s, DISPLAY with no server", c.tag) << c.arguments << c.fault << dead;
        }
    }
    void refusesWhatItDoesNotUnderstand()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fault);
        QFETCH(QString, display);
        const Run run = RunProgram(arguments, display);
        QCOMPARE(run.exitCode, lunavel::kUsageError);
        QCOMPARE(run.out, QByteArray());
        // The whole of standard error is compared: the program's name, the fault, and one line
        // pointing to --help. Any extra message, such as one about the display, makes the row
        // fail.
        QCOMPARE(QString::fromUtf8(run.err), "lunavel: " + fault + "\nСправка: lunavel --help\n");
    }

    // The toolkit's own options, as it reads them, start the window.
    void leavesTheToolkitsOptionsToTheWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
        QTest::newRow("--platform") << QStringList{"--platform", "offscreen"};
        QTest::newRow("-style=") << QStringList{"-style=fusion"};
        QTest::newRow("-style and flags") << QStringList{"-style", "fusion", "-reverse", "--nograb"};
        QTest::newRow("X11 options") << QStringList{"-display", ":1",        "-name",
                                                    "сонник",   "-geometry", "800x600"};
        // "-x" here is the value of -qwindowtitle, so it must not be refused as an unknown short
        // option, the way a lone "-x" is.
        QTest::newRow("value that looks like an option") << QStringList{"-qwindowtitle", "-x"};
        // A lone "--" is accepted. "--" followed by "--help" is refused, because the word after it
        // is a stray argument.
        QTest::newRow("a lone --") << QStringList{"--"};
    }
    void leavesTheToolkitsOptionsToTheWindow()
    {
        QFETCH(QStringList, arguments);
        // Checked in this process, with AnswerCommandLine alone, because running the real program
        // with these arguments would go on to start the window.
        const Answer answer = AnswerInProcess(arguments);
        QVERIFY(!answer.exitCode);
        QCOMPARE(answer.out, QByteArray());
        QCOMPARE(answer.err, QByteArray());
    }
};

// No QApplication is made, so AnswerCommandLine is shown to decide without one.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
