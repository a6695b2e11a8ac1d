// The dictionary content check, run as the build runs it: what it finds
// between entries (with file, line and keyword), what it lets pass, and the
// figures it reports.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One entry as a source line; `lines` are the text lines without their LF.
QByteArray Entry(const char* keyword, std::initializer_list<const char*> lines)
{
    QByteArray out = QByteArray("{\"keyword\": \"") + keyword + "\", \"lines\": [";
    bool first = true;
    for (const char* l : lines) {
        out += (first ? "\"" : ", \"") + QByteArray(l) + "\"";
        first = false;
    }
    return out + "]}\n";
}

// A small dictionary that passes: two symbols, a further source, a reference.
QByteArray CleanSource()
{
    return Entry("луна", {"Полная луна над крышей сулит спокойный месяц и добрые вести из дальних краев. ",
                          "             Месяц в тумане — к неясному ответу на давний вопрос. "}) +
           Entry("луна2", {"Луна над Юнгфрау среди цветков говорит о чувствах, которые вы прячете. "}) +
           Entry("звезды",
                 {"Яркие звезды на чистом небе обещают исполнение желания, загаданного давно. ",
                  "            \\tПадающая звезда предвещает встречу, которая запомнится надолго. "}) +
           Entry("звезда", {"Смотрите «звезды». "});
}

struct Run {
    int exitCode = -1;
    QString output;
};

Run Check(const QByteArray& source, const QStringList& options = {})
{
    QTemporaryDir dir;
    QFile f(dir.filePath("t.jsonl"));
    f.open(QIODevice::WriteOnly);
    f.write(source);
    f.close();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(LUNAVEL_DICTCHECK, options + QStringList{"t.jsonl"});
    p.waitForFinished();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

} // namespace

class TestDictcheck : public QObject {
    Q_OBJECT
private slots:
    void cleanSourcePasses()
    {
        const Run r = Check(CleanSource());
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        // Five sentences, one in the omen frame; the reference counts apart.
        QVERIFY2(r.output.contains(QRegularExpression("всего\\s+3\\s+1\\s+\\d+\\s+\\d+\\s+20\\.0%")),
                 qPrintable(r.output));
    }

    void findsFaults_data()
    {
        QTest::addColumn<QByteArray>("added");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shared sentence")
            << Entry("море", {"Яркие звезды на чистом небе обещают исполнение желания, загаданного давно. "})
            << "t.jsonl:5: «море»: shares a sentence with t.jsonl:3 «звезды»";
        QTest::newRow("run of six words between symbols")
            << Entry("море", {"Волны у берега: падающая звезда предвещает встречу, которая запомнится вам. "})
            << "«море»: shares a run of words with t.jsonl:3 «звезды»: «падающая звезда предвещает встречу "
               "которая запомнится»";
        QTest::newRow("template with the symbol swapped")
            << Entry("солнце",
                     {"Полное солнце над крышей сулит спокойный месяц и добрые вести из дальних краев. "})
            << "«солнце»: a template sentence (a word or two swapped) with t.jsonl:1 «луна»";
        QTest::newRow("further source without its bare keyword")
            << Entry("море3", {"Морская даль зовет в дорогу. "})
            << "«море3»: a further source without its bare keyword «море»";
        QTest::newRow("gap in the numbers") << Entry("луна4", {"Лунная дорожка на воде зовет к примирению. "})
                                            << "«луна4»: a gap in the numbers: «луна3» is missing";
        QTest::newRow("number one") << Entry("луна1", {"Тонкий серп над лесом. "})
                                    << "«луна1»: the first source has no number";
        QTest::newRow("reference to nothing") << Entry("звездочка", {"Смотрите «звездочки». "})
                                              << "refers to «звездочки», which is not in the dictionary";
        QTest::newRow("reference to a reference") << Entry("звездный", {"Смотрите «звезда». "})
                                                  << "refers to «звезда», which is itself a reference";
        QTest::newRow("malformed reference")
            << Entry("звездный", {"См. «звезды»."}) << "a reference is the one line «Смотрите «keyword». »";
        QTest::newRow("named authority")
            << Entry("море", {"По Фрейду, море означает чувства. "}) << "«море»: names «Фрейд»";
        QTest::newRow("authority as a whole word only")
            << Entry("море", {"Снились горы, и Юнг тут ни при чем. "}) << "names «Юнг»";
        QTest::newRow("indented first line") << Entry("море", {" Море. "}) << "line 1 starts at the margin";
        QTest::newRow("paragraph without its TAB") << Entry("море", {"Море. ", "            Волны. "})
                                                   << "line 2 starts with twelve spaces and a TAB";
        QTest::newRow("no space at the end")
            << Entry("море", {"Море."}) << "line 1 ends with exactly one space";
        QTest::newRow("two spaces at the end")
            << Entry("море", {"Море.  "}) << "line 1 ends with exactly one space";
        QTest::newRow("trailing space in the keyword")
            << Entry("море ", {"Море. "}) << "a keyword has no space at either end";
        QTest::newRow("source the compiler rejects")
            << QByteArray("{\"keyword\": \"Море\", \"lines\": []}\n") << "t.jsonl:5: error:";
    }
    void findsFaults()
    {
        QFETCH(QByteArray, added);
        QFETCH(QString, expected);
        const Run r = Check(CleanSource() + added);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.output.contains(expected), qPrintable(r.output));
    }

    void sameSymbolAndSetPhrasesMayShareWords()
    {
        const QByteArray source =
            CleanSource() +
            Entry("луна3",
                  {"Полная луна над крышей сулит спокойный месяц, говорят в семьях, где ждут ребенка. "}) +
            Entry("солнце", {"Говорят, сон с четверга на пятницу сбывается. "}) +
            Entry("ветер", {"Старики знают: сон с четверга на пятницу сбывается. "});
        const Run withPhrase = Check(source);
        QVERIFY2(withPhrase.exitCode == 0, qPrintable(withPhrase.output));

        // Without the list of set phrases the last two share a run.
        QTemporaryDir lists;
        for (const char* name : {"allowed_phrases.txt", "authorities.txt"}) {
            QFile f(lists.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write("# empty\n");
        }
        const Run without = Check(source, {"--lists", lists.path()});
        QCOMPARE(without.exitCode, 1);
        QVERIFY2(without.output.contains("«ветер»: shares a run of words with t.jsonl:6 «солнце»"),
                 qPrintable(without.output));
        QVERIFY2(!without.output.contains("«луна3»"), qPrintable(without.output));
    }

    void onlyShowsTheLettersAsked()
    {
        const QByteArray source = CleanSource() + Entry("море1", {"Море. "});
        QCOMPARE(Check(source, {"--only", "з"}).exitCode, 0);
        const Run m = Check(source, {"--only", "мз"});
        QCOMPARE(m.exitCode, 1);
        QVERIFY(m.output.contains("«море1»"));
    }

    void reportsTheVoicesOverTheBar()
    {
        // One voice-4 entry of one opens «Сей сон»: over one in five.
        const QByteArray source = CleanSource() + Entry("луна3", {"Для семьи луна — тишина в доме. "}) +
                                  Entry("луна4", {"Сей сон предвещает перемену погоды. "});
        const Run r = Check(source);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.output.contains(QRegularExpression("\\nл\\s.*0/1\\s+1/1!")), qPrintable(r.output));
    }
};

QTEST_APPLESS_MAIN(TestDictcheck)
#include "tst_dictcheck.moc"
