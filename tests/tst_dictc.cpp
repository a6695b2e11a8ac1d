// The dictionary compiler: what it rejects (with file and line), the odd but
// valid entries it keeps byte for byte, and its command line.
#include "outputs.h"
#include "source_reader.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

using namespace dictc;

class TestDictc : public QObject {
    Q_OBJECT
private slots:
    void rejectsBadInput_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        const QByteArray ok = "{\"keyword\": \"сон\", \"lines\": [\"текст \"]}" "\n";
        QTest::newRow("invalid UTF-8") << ok + "{\"keyword\": \"\xD1\", \"lines\": []}\n" << 2 << "invalid UTF-8";
        QTest::newRow("no Windows-1251 byte")
            << ok + "{\"keyword\": \"луна\", \"lines\": []}" "\n" "{\"keyword\": \"звезда\", \"lines\": [\"☺\"]}" << 3
            << "U+263A";
        QTest::newRow("CR in the file") << QByteArray("{\"keyword\": \"сон\", \"lines\": []}" "\r\n") << 1 << "CR";
        QTest::newRow("CR escaped") << QByteArray("{\"keyword\": \"сон\", \"lines\": [\"a\\r\"]}") << 1 << "CR";
        QTest::newRow("LF inside a line") << QByteArray("{\"keyword\": \"сон\", \"lines\": [\"a\\nb\"]}") << 1
                                          << "line break";
        QTest::newRow("raw TAB") << QByteArray("{\"keyword\": \"сон\", \"lines\": [\"\ta\"]}") << 1 << "\\t";
        QTest::newRow("duplicate") << ok + "# comment\n" + ok << 3 << "first given at t.jsonl:1";
        QTest::newRow("one letter") << QByteArray("{\"keyword\": \"я\", \"lines\": []}") << 1 << "2 to 48";
        QTest::newRow("49 letters") << QByteArray("{\"keyword\": \"") + QString(49, QChar(0x0430)).toUtf8() +
                                           "\", \"lines\": []}"
                                    << 1 << "2 to 48";
        QTest::newRow("leading space") << QByteArray("{\"keyword\": \" сон\", \"lines\": []}") << 1
                                       << "starts with a space";
        QTest::newRow("capital") << QByteArray("{\"keyword\": \"Сон\", \"lines\": []}") << 1 << "lower-case";
        QTest::newRow("yo") << QByteArray("{\"keyword\": \"ёж\", \"lines\": []}") << 1 << "without ё";
        QTest::newRow("latin") << QByteArray("{\"keyword\": \"son\", \"lines\": []}") << 1 << "lower-case";
        QTest::newRow("text too long")
            << QByteArray("{\"keyword\": \"сон\", \"lines\": [\"") + QByteArray(31999, 'x') + "\"]}" << 1
            << "32000 bytes";
        QTest::newRow("unknown member") << QByteArray("{\"keyword\": \"сон\", \"lines\": [], \"x\": 1}") << 1
                                        << "unknown member";
        QTest::newRow("missing lines") << QByteArray("{\"keyword\": \"сон\"}") << 1 << "no \"lines\"";
        QTest::newRow("broken JSON") << QByteArray("{\"keyword\": \"сон\", \"lines\": [\"a\" \"b\"]}") << 1
                                     << "expected ']'";
    }
    void rejectsBadInput()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, line);
        QFETCH(QString, message);
        try {
            const auto entries = ReadSource("t.jsonl", source.toStdString());
            // Duplicates are a matter between entries: check the way the build does.
            QTemporaryDir dir;
            const QString path = dir.filePath("t.jsonl");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(source);
            f.close();
            QDir::setCurrent(dir.path());
            ReadSourceFiles({"t.jsonl"});
            QFAIL("accepted");
        } catch (const SourceError& e) {
            const QString what = QString::fromUtf8(e.what());
            QVERIFY2(what.startsWith(QStringLiteral("t.jsonl:%1: error: ").arg(line)), qPrintable(what));
            QVERIFY2(what.contains(message), qPrintable(what));
        }
    }

    void keepsOddButValidEntriesExactly()
    {
        const QByteArray source = "# heading\n\n"
                                  "{\"keyword\": \"аллея \", \"lines\": [\"  \\t  \", \"\", \"a\\tb \", \"\\u0451\\u2014\"]}" "\n"
                                  "  {\"lines\": [], \"keyword\": \"потопить\"}  " "\n";
        const auto entries = ReadSource("t.jsonl", source.toStdString());
        QCOMPARE(entries.size(), std::size_t{2});
        QCOMPARE(entries[0].keyword, std::string("\xE0\xEB\xEB\xE5\xFF "));
        const std::vector<std::string> lines{"  \t  \n", "\n", "a\tb \n", "\xB8\x97\n"};
        QCOMPARE(entries[0].lines, lines);
        QCOMPARE(entries[0].line, std::size_t{3});
        QVERIFY(entries[1].lines.empty());
        QCOMPARE(entries[1].line, std::size_t{4});
    }

    void commandLineStopsTheBuildAndDumps()
    {
        QTemporaryDir dir;
        QFile bad(dir.filePath("bad.jsonl"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("{\"keyword\": \"сон\", \"lines\": []}\n{\"keyword\": \"сон\", \"lines\": []}\n");
        bad.close();
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(LUNAVEL_DICTC, {"--out", "x.cpp", "bad.jsonl"});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().startsWith("bad.jsonl:2: error: duplicate keyword"));
        QVERIFY(!QFile::exists(dir.filePath("x.cpp")));

        QFile good(dir.filePath("good.jsonl"));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write("{\"keyword\": \"сон2\", \"lines\": [\"\\tА \", \"\"]}\n{\"keyword\": \"бег\", \"lines\": []}\n");
        good.close();
        p.start(LUNAVEL_DICTC, {"--dump", "good.jsonl"});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
                 QString::fromUtf8("{\"keyword\": \"сон2\", \"text\": \"\\tА \\n\\n\"}\n"
                                   "{\"keyword\": \"бег\", \"text\": \"\"}\n"));
        p.start(LUNAVEL_DICTC, {"--stats", "good.jsonl"});
        QVERIFY(p.waitForFinished());
        const QString stats = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(stats.contains(QRegularExpression("total\\s+2\\s+2\\s+5\\s")), qPrintable(stats));
        QVERIFY2(stats.contains(QRegularExpression("\\n2\\s+1\\s+2\\s+5\\s")), qPrintable(stats));
    }
};

QTEST_APPLESS_MAIN(TestDictc)
#include "tst_dictc.moc"
