// The program's command line as a user meets it: --version and --help answer
// on standard output and exit 0 with no display at all; any other argument is
// left to the window.
#include "app/command_line.h"
#include "lunavel/product.h"

#include <QProcess>
#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("firstLine");
        for (const char* o : {"--version", "-v"})
            QTest::newRow(o) << o << LUNAVEL_TITLE " " LUNAVEL_VERSION;
        for (const char* o : {"--help", "-h"})
            QTest::newRow(o) << o << "Использование: lunavel [--help | --version]";
        QTest::newRow("after other arguments") << "--version" << LUNAVEL_TITLE " " LUNAVEL_VERSION;
    }
    void answersWithoutADisplay()
    {
        QFETCH(QString, option);
        QFETCH(QString, firstLine);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(name);
        p.setProcessEnvironment(env);
        const QStringList arguments = QString(QTest::currentDataTag()) == "after other arguments"
                                          ? QStringList{"-platform", "xcb", "сон.txt", option}
                                          : QStringList{option};
        p.start(LUNAVEL_PROGRAM, arguments);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(out.section('\n', 0, 0), firstLine);
        QVERIFY(out.endsWith('\n'));
        QCOMPARE(p.readAllStandardError(), QByteArray());
    }

    void leavesOtherArgumentsToTheWindow()
    {
        for (const QStringList& args :
             {QStringList{"lunavel"}, QStringList{"lunavel", "--bogus", "сон"},
              QStringList{"lunavel", "-platform", "offscreen"}, QStringList{"lunavel", "--", "--help"}})
            QVERIFY2(!lunavel::AnswerCommandLine(args, stdout), qPrintable(args.join(' ')));
    }
};

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
