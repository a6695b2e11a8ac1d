// The dictionary content check, run as the build runs it: what it finds
// between entries (with file, line and keyword), what it lets pass, and the
// figures it reports.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

namespace {

// One entry as a source line; `lines` are the text lines without their LF.
QByteArray Entry(const QByteArray& keyword, const QByteArrayList& lines)
{
    // Builds one JSON-lines record by splicing keyword and lines in without escaping, so any
    // backslash must already be in JSON form: the C++ text "\\t" in CleanSource reaches the file
    // as backslash-t, which JSON reads as a TAB.
    QByteArray out = "{\"keyword\": \"" + keyword + "\", \"lines\": [";
    // The flag puts ", " before every item but the first: lines {"a", "b"} give ["a", "b"], and an
    // empty list gives "lines": [], as in the row the compiler rejects.
    bool first = true;
    for (const QByteArray& l : lines) {
        out += (first ? "\"" : ", \"") + l + "\"";
        first = false;
    }
    // Each record ends in LF, so records appended one after another are the consecutive lines of
    // t.jsonl, and the line numbers in expected messages count records from 1.
    return out + "]}\n";
}

// A word of three Cyrillic letters for each number: аба, абв, …
QByteArray Code(int n)
{
    // Twenty-eight letters, decoded into a QString so each letter is one QChar; in the UTF-8 bytes
    // each would take two, and indexing would split them.
    static const QString letters = QString::fromUtf8("абвгдежзиклмнопрстуфхцчшщэюя");
    QString word;
    // Writes n in base 28 as exactly three digits, each prepended so the most significant comes
    // first: 0 gives ааа, 1 gives ааб, 28 gives аба (28 % 28 = 0, then 1, then 0). From 28³ =
    // 21952 on, the numbers wrap.
    for (int i = 0; i < 3; ++i, n /= static_cast<int>(letters.size()))
        word.prepend(letters[n % letters.size()]);
    // Returned as UTF-8 bytes so it joins the QByteArray keywords and texts directly.
    return word.toUtf8();
}

// `symbols` symbols «образ ааа», «образ ааб», … each with a source in every
// voice up to `voice`. The entries of `voice` take their text lines from
// `texts` in turn while it lasts (lines split at '|', %1 the symbol's code
// word); every other entry holds one line that opens unlike any other.
QByteArray VoiceSource(int symbols, int voice, const QByteArrayList& texts)
{
    QByteArray out;
    // Symbols form the outer loop, so all voices of symbol 0 come first: with voice 4, record 4 is
    // «образ ааа4», the entry the voice-limit messages name as t.jsonl:4.
    for (int i = 0; i < symbols; ++i) {
        const QByteArray code = Code(i);
        for (int v = 1; v <= voice; ++v) {
            // Voice 1 is the bare keyword and later voices append their number, e.g. «образ ааб3»;
            // no keyword ever carries 1.
            const QByteArray keyword = "образ " + code + (v > 1 ? QByteArray::number(v) : QByteArray());
            // Only the entries of the voice under test for the first texts.size() symbols take a
            // given text. Every other entry gets the filler, which opens with the symbol's own
            // code word, so no two fillers share an opening.
            QByteArray text = v == voice && i < texts.size() ? texts[i] : "%1 снится к переменам. ";
            // Replaces every %1, so whoThen and the moon text get the code word in both of their
            // lines.
            text.replace("%1", code);
            // Each piece split at '|' becomes one text line, so whoThen yields an opening line and
            // a second line indented as a paragraph.
            out += Entry(keyword, text.split('|'));
        }
    }
    return out;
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

// Result of one run of the check program.
struct Run {
    // Stays -1 when the process did not exit normally, so comparisons with 0 or 1 fail after a
    // crash or a signal.
    int exitCode = -1;
    // Standard output followed by standard error, joined rather than interleaved.
    QString output;
};

// On failure, the QTest macros record the failure for the current test function and return from
// this helper only.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Comparing the byte count with the size also catches a short write.
    QCOMPARE(f.write(content), content.size());
}

// Runs the check on `source` (as t.jsonl) in a folder of its own, where
// `queries` is written as q.txt when given. `prepare` sets the process up
// before it starts.
Run Check(const QByteArray& source, const QStringList& options = {}, const QByteArray& queries = {},
          const std::function<void(QProcess&, const QTemporaryDir&)>& prepare = {})
{
    // The directory is removed when Check returns, after the process has finished, so each run
    // starts in an empty folder and no file carries over to the next row.
    QTemporaryDir dir;
    WriteFile(dir.filePath("t.jsonl"), source);
    // isNull tells an absent argument (the default {}) from a given one. Because the missing-file
    // test passes no queries, q.txt is never written and none.txt never exists.
    if (!queries.isNull())
        WriteFile(dir.filePath("q.txt"), queries);
    QProcess p;
    // The relative names t.jsonl, q.txt and big.jsonl resolve in this folder, which is why
    // messages read "t.jsonl:5" rather than carrying a full path.
    p.setWorkingDirectory(dir.path());
    // Runs before start, so redirections and the child-process modifier take effect, and any file
    // an option names can be created first.
    if (prepare)
        prepare(p, dir);
    // The source t.jsonl always comes last, after the options; in the memory test the options
    // carry big.jsonl, so the check reads two sources.
    p.start(LUNAVEL_DICTCHECK, options + QStringList{"t.jsonl"});
    // -1 waits with no timeout, instead of QProcess's default 30 seconds, so a slow run is never
    // cut off and read as a failure.
    p.waitForFinished(-1);
    // When standard output is redirected to a file, it cannot be read back here, so only standard
    // error reaches output; that is where failsWhenTheReportIsLost looks.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

} // namespace

// Each slot runs the check as a separate process; each data-driven slot pairs a _data function
// that builds named rows with a test function that fetches one row per run.
class TestDictcheck : public QObject {
    Q_OBJECT
private slots:
    void cleanSourcePasses()
    {
        const Run r = Check(CleanSource());
        // The whole output is printed on failure, so a wrong exit shows what the check reported.
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        // Five sentences, one in the omen frame; the reference counts apart.
        QVERIFY2(r.output.contains(QRegularExpression("всего\\s+3\\s+1\\s+\\d+\\s+\\d+\\s+20\\.0%")),
                 qPrintable(r.output));
    }

    // In each row, added is appended after CleanSource, and expected is a substring that the
    // output of that run must contain.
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
        // Only a numbered entry exists; no «море» entry comes before it.
        QTest::newRow("further source without its bare keyword")
            << Entry("море3", {"Морская даль зовет в дорогу. "})
            << "«море3»: a further source without its bare keyword «море»";
        // CleanSource holds луна and луна2, so a 4 skips 3.
        QTest::newRow("gap in the numbers") << Entry("луна4", {"Лунная дорожка на воде зовет к примирению. "})
                                            << "«луна4»: a gap in the numbers: «луна3» is missing";
        // The bare keyword is the first source, so numbering starts at 2.
        QTest::newRow("number one") << Entry("луна1", {"Тонкий серп над лесом. "})
                                    << "«луна1»: the first source has no number";
        // «звездочки» matches no keyword; it only begins with one.
        QTest::newRow("reference to nothing") << Entry("звездочка", {"Смотрите «звездочки». "})
                                              << "refers to «звездочки», which is not in the dictionary";
        QTest::newRow("reference to a reference") << Entry("звездный", {"Смотрите «звезда». "})
                                                  << "refers to «звезда», which is itself a reference";
        // The abbreviation and the missing final space both break the one form the message quotes.
        QTest::newRow("malformed reference")
            << Entry("звездный", {"См. «звезды»."}) << "a reference is the one line «Смотрите «keyword». »";
        // The text has the dative «Фрейду»; the expected message names «Фрейд».
        QTest::newRow("named authority")
            << Entry("море", {"По Фрейду, море означает чувства. "}) << "«море»: names «Фрейд»";
        // Here «Юнг» stands alone, while CleanSource's «Юнгфрау» passes in every clean run.
        QTest::newRow("authority as a whole word only")
            << Entry("море", {"Снились горы, и Юнг тут ни при чем. "}) << "names «Юнг»";
        QTest::newRow("indented first line") << Entry("море", {" Море. "}) << "line 1 starts at the margin";
        // A second line with twelve spaces but no TAB.
        QTest::newRow("paragraph without its TAB") << Entry("море", {"Море. ", "            Волны. "})
                                                   << "line 2 starts with twelve spaces and a TAB";
        // Zero trailing spaces here and two in the next row both break the exactly-one rule.
        QTest::newRow("no space at the end")
            << Entry("море", {"Море."}) << "line 1 ends with exactly one space";
        QTest::newRow("two spaces at the end")
            << Entry("море", {"Море.  "}) << "line 1 ends with exactly one space";
        QTest::newRow("trailing space in the keyword")
            << Entry("море ", {"Море. "}) << "a keyword has no space at either end";
        // «звезд» begins «звезды», so a prefix filter typed as the one would also list the other.
        QTest::newRow("reference whose name begins its target")
            << Entry("звезд", {"Смотрите «звезды». "})
            << "t.jsonl:5: «звезд»: refers to «звезды», which begins with this keyword: the filter shows "
               "both";
        QTest::newRow("one symbol as «X (Y)» and «Y X»")
            << Entry("ручка (дверная)", {"Тугая ручка двери — к упрямому гостю. "}) +
                   Entry("дверная ручка", {"Блестящая ручка на двери сулит новоселье. "})
            << "t.jsonl:5: «ручка (дверная)»: one symbol under two headwords, with t.jsonl:6 «дверная ручка»";
        QTest::newRow("«X (Y)» and «Y X» paired without their numbers")
            << Entry("ручка (дверная)", {"Тугая ручка двери — к упрямому гостю. "}) +
                   Entry("ручка (дверная)2", {"Дверь, которую трудно открыть, — о вашей осторожности. "}) +
                   Entry("дверная ручка", {"Блестящая ручка на двери сулит новоселье. "})
            << "«ручка (дверная)»: one symbol under two headwords, with t.jsonl:7 «дверная ручка»";
        QTest::newRow("list item twice in an entry")
            << Entry("море",
                     {"Море во сне зовет в дорогу. ", "             Купить морскую ракушку — к подарку. ",
                      "             Плыть на лодке — к вестям. ",
                      "             КУПИТЬ: морскую ракушку — к трате на рынке. "})
            << "«море»: line 4 repeats the list item of line 2 («купить морскую ракушку к …»)";
        QTest::newRow("short list item twice in an entry")
            << Entry("море", {"Море во сне зовет в дорогу. ", "             Тонуть — к долгам. ",
                              "             Тонуть! — к долгам. "})
            << "«море»: line 3 repeats the list item of line 2 («тонуть к долгам …»)";
        QTest::newRow("an esoteric entry names all four moon phases")
            << Entry("луна3", {"Луна в семье — к тишине. "}) + Entry("луна4", {"Сон о луне к добру. "}) +
                   Entry("луна5", {"В полнолуния сила, в новолунии тайна, на растущую луну начинайте, "
                                   "при убывающей луне отпускайте. "})
            << "t.jsonl:7: «луна5»: names all four moon phases";
        QTest::newRow("source the compiler rejects")
            << QByteArray("{\"keyword\": \"Море\", \"lines\": []}\n") << "t.jsonl:5: error:";
    }
    void findsFaults()
    {
        QFETCH(QByteArray, added);
        QFETCH(QString, expected);
        // Any fault gives exit 1; only the one expected message is checked, so other messages in
        // the same run do not fail a row.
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
        // Uses the check's default lists, under which this source passes.
        const Run withPhrase = Check(source);
        QVERIFY2(withPhrase.exitCode == 0, qPrintable(withPhrase.output));

        // Without the list of set phrases the last two share a run.
        QTemporaryDir lists;
        // Both files are replaced because --lists names a whole folder; each holds only a comment
        // line.
        for (const char* name : {"allowed_phrases.txt", "authorities.txt"}) {
            QFile f(lists.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write("# empty\n");
        }
        const Run without = Check(source, {"--lists", lists.path()});
        // ветер is reported against солнце. The next check shows that the same-symbol allowance
        // for луна3 does not come from the lists.
        QCOMPARE(without.exitCode, 1);
        QVERIFY2(without.output.contains("«ветер»: shares a run of words with t.jsonl:6 «солнце»"),
                 qPrintable(without.output));
        QVERIFY2(!without.output.contains("«луна3»"), qPrintable(without.output));
    }

    void onlyShowsTheLettersAsked()
    {
        // море1 breaks two rules: it has a number of one and no bare «море» entry.
        const QByteArray source = CleanSource() + Entry("море1", {"Море. "});
        // --only limits the report to keywords that begin with the letters given; with «з» the
        // море fault is hidden and the run passes.
        QCOMPARE(Check(source, {"--only", "з"}).exitCode, 0);
        // Letters combine, so «мз» shows м keywords again and the exit turns to 1.
        const Run m = Check(source, {"--only", "мз"});
        QCOMPARE(m.exitCode, 1);
        QVERIFY(m.output.contains("«море1»"));
    }

    void reportsTheVoicesOverTheBar()
    {
        // One voice-4 entry of one opens «Сей сон»: over one in five.
        const QByteArray source = CleanSource() + Entry("луна3", {"Для семьи луна — тишина в доме. "}) +
                                  Entry("луна4", {"Сей сон предвещает перемену погоды. "});
        // Exit 0 although the figure carries «!», because limits count only in a voice of twenty
        // entries or more and this voice has one.
        const Run r = Check(source);
        QCOMPARE(r.exitCode, 0);
        // Matches the per-letter row for «л»: 0/1 and then 1/1, marked over the bar.
        QVERIFY2(r.output.contains(QRegularExpression("\\nл\\s.*0/1\\s+1/1!")), qPrintable(r.output));
    }

    void passes_data()
    {
        QTest::addColumn<QByteArray>("added");
        // A reference in the «Y X» form is allowed, where a second full entry is not.
        QTest::newRow("reference from «Y X» to «X (Y)»")
            << Entry("ручка (дверная)", {"Тугая ручка двери — к упрямому гостю. "}) +
                   Entry("дверная ручка", {"Смотрите «ручка (дверная)». "});
        // «оконная» differs from «дверная», so the two are not paired.
        QTest::newRow("«X (Y)» beside «Z X»")
            << Entry("ручка (дверная)", {"Тугая ручка двери — к упрямому гостю. "}) +
                   Entry("оконная ручка", {"Блестящая ручка на окне сулит новоселье. "});
        QTest::newRow("list items alike in three words") << Entry(
            "море", {"Море во сне зовет в дорогу. ", "             Купить морскую ракушку — к подарку. ",
                     "             Купить морскую звезду — к удаче. "});
        // The repeat rule holds within an entry; the same item in two entries passes.
        QTest::newRow("one list item in two entries")
            << Entry("море", {"Море во сне зовет в дорогу. ", "             Тонуть — к долгам. "}) +
                   Entry("река", {"Река во сне уносит печали. ", "             Тонуть — к долгам. "});
        // The second copy is a paragraph (twelve spaces and a TAB), not a list item, so it does
        // not count as a repeat.
        QTest::newRow("an item repeated as a paragraph")
            << Entry("море", {"Море во сне зовет в дорогу. ", "             Тонуть — к долгам. ",
                              "            \\tТонуть — к долгам, говорят старики. "});
        // Only three of the four phases are named.
        QTest::newRow("three moon phases")
            << Entry("луна3", {"Луна в семье — к тишине. "}) + Entry("луна4", {"Сон о луне к добру. "}) +
                   Entry("луна5", {"В полнолуние сила, в новолуние тайна, на растущей луне начало. "});
    }
    void passes()
    {
        QFETCH(QByteArray, added);
        const Run r = Check(CleanSource() + added);
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    }

    // A family of sentences built on one frame is one fault, however large.
    // (Sentences that keep six words in a row also share a run of words.)
    void reportsATemplateFamilyOnce_data()
    {
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<QString>("expected");
        QByteArrayList family;
        // The thirty sentences differ only in one code word, with four words on each side of it,
        // so no run of six words is shared and the only fault is the template family.
        for (int i = 0; i < 30; ++i)
            family << "Старый дом у реки " + Code(i) + " сулит добрые вести издалека. ";
        // Three partners named plus «26 more» make the 29 others in the 30 entries.
        QTest::newRow("one word swapped in thirty entries")
            << family
            << "t.jsonl:2: «образ аав»: a template sentence (a word or two swapped) with t.jsonl:1 «образ "
               "ааб», "
               "t.jsonl:3 «образ ааг», t.jsonl:4 «образ аад» and 26 more (30 entries): «старый дом у реки … "
               "сулит добрые вести издалека»";
        QTest::newRow("two neighbouring words swapped")
            << QByteArrayList{"Полная луна над крышей сулит спокойный месяц и добрые вести. ",
                              "Яркое солнце над крышей сулит спокойный месяц и добрые вести. ",
                              "Полная звезда над крышей сулит спокойный месяц и добрые вести. "}
            << "with t.jsonl:1 «образ ааб», t.jsonl:3 «образ ааг» (3 entries): «… над крышей сулит";
        // The ellipsis ends the quoted template because the swapped word is last.
        QTest::newRow("the last word swapped")
            << QByteArrayList{"Сон о дороге сулит долгий путь и верных спутников в пути. ",
                              "Сон о дороге сулит долгий путь и верных спутников в жизни. "}
            << "(2 entries): «сон о дороге сулит долгий путь и верных спутников в …»";
        QTest::newRow("families joined by a shared member")
            << QByteArrayList{"Белый гусь на лугу обещает спокойный год без потерь. ",
                              "Серый гусь на лугу обещает спокойный год без потерь. ",
                              "Серый гусь на лугу обещает спокойный месяц без потерь. "}
            << "(3 entries)";
    }
    void reportsATemplateFamilyOnce()
    {
        QFETCH(QByteArrayList, lines);
        QFETCH(QString, expected);
        QByteArray source;
        for (int i = 0; i < lines.size(); ++i)
            source += Entry("образ " + Code(i + 1), {lines[i]});
        // --quiet keeps the figures out; with a clean source it writes nothing to standard output,
        // as failsWhenTheReportIsLost relies on.
        const Run r = Check(source, {"--quiet"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.output.contains(expected), qPrintable(r.output));
        // Exactly one template message, however many entries share the frame.
        QVERIFY2(r.output.count("a template sentence") == 1, qPrintable(r.output));
    }

    // The limits of the voices: a share passes at the limit and fails one
    // entry above it; shares count only in a voice of twenty entries or more.
    void limitsTheVoices_data()
    {
        QTest::addColumn<int>("symbols");
        QTest::addColumn<int>("voice");
        QTest::addColumn<QByteArrayList>("texts");
        // An empty figure always matches, since every string contains the empty string.
        QTest::addColumn<QString>("fault"); // empty: the source passes
        QTest::addColumn<QString>("figure");
        // Returns n copies of text, given to the first n symbols.
        const auto times = [](int n, const QByteArray& text) { return QByteArrayList(n, text); };
        const QByteArray seeing = "Видеть во сне %1 — к добру. ";
        // 5/20 = 25% exceeds the 20% bar, and the report quotes the opening in the check's
        // shortened form «видет во».
        QTest::newRow("opening in 25% of voice 4") << 20 << 4 << times(5, seeing)
                                                   << "t.jsonl:4: «образ ааа4»: the opening «видет во» "
                                                      "stands in 5/20 (25.0%) of the voice-4 entries; no "
                                                      "opening is shared by more than 20% of them"
                                                   << "4          20  «видет во» 25.0%!";
        // 4/20 = 20% sits at the bar and passes; the figure ends in a space, not «!».
        QTest::newRow("opening in 20% of voice 4") << 20 << 4 << times(4, seeing) << ""
                                                   << "4          20  «видет во» 20.0% ";
        // 19/19 = 100% is not marked, because the voice has fewer than twenty entries.
        QTest::newRow("opening in every entry of a voice of 19") << 19 << 4 << times(19, seeing) << ""
                                                                 << "4          19  «видет во» 100.0%\n";
        // Voice 2 has a limit of its own; only the start of the message is checked.
        QTest::newRow("opening in 25% of voice 2")
            << 20 << 2 << times(5, "Сон о %1 говорит о тревоге. ") << "the opening «сон о» stands in 5/20"
            << "";
        QTest::newRow("voice 1 has no limit") << 20 << 1 << times(20, seeing) << ""
                                              << "1          20  «видет во» 100.0%\n";
        // «В семейном» and «В семейных» count as one opening «в семей», 2/20 = 10%, over this
        // opening's own 8% limit.
        QTest::newRow("«В семейном …» and «В семейных …» in 10% of voice 3")
            << 20 << 3
            << QByteArrayList{"В семейном толковании %1 — к миру. ", "В семейных снах %1 — к ладу. "}
            << "the opening «в семей» stands in 2/20 (10.0%) of the voice-3 entries; this one opens at most "
               "8%"
            << "3          20  «в семей» 10.0%!";
        // One entry, 5%, stays under the 8% limit.
        QTest::newRow("«В семейном …» in 5% of voice 3")
            << 20 << 3 << QByteArrayList{"В семейном толковании %1 — к миру. "} << ""
            << "";
        // A two-line text: a filler line and a paragraph whose sentence has the «Кто …, тому …»
        // form.
        const QByteArray whoThen =
            "%1 снится к переменам. |            \\tКто видит %1 во сне, тому повезет. ";
        QTest::newRow("«Кто …, тому …» in 30% of voice 4")
            << 20 << 4 << times(6, whoThen)
            << "t.jsonl:4: «образ ааа4»: a sentence «Кто …, тому …» stands in 6/20 (30.0%) of the voice-4 "
               "entries"
            << "voice 4: «Кто …, тому …» in 6/20 (30.0%)!";
        // 6/20 = 30% fails and 5/20 = 25% passes, so the bar lies between the two.
        QTest::newRow("«Кто …, тому …» in 25% of voice 4") << 20 << 4 << times(5, whoThen) << ""
                                                           << "voice 4: «Кто …, тому …» in 5/20 (25.0%)\n";
        // «Кто» and «Тому» sit in separate sentences, so the count is 0/20.
        QTest::newRow("«Кто» and «тому» in other sentences")
            << 20 << 4
            << times(6, "%1 снится к переменам. |            \\tКто знает %1. Тому, кто видит, повезет. ")
            << ""
            << "voice 4: «Кто …, тому …» in 0/20 (0.0%)\n";
        const QByteArray moon = "%1 снится к переменам. |            \\tВ новолуние %1 таит секрет. ";
        // 9/20 = 45% exceeds 40%; the next row, 8/20 = 40%, passes at the limit.
        QTest::newRow("a moon phase in 45% of voice 5")
            << 20 << 5 << times(9, moon)
            << "a moon phase is named in 9/20 (45.0%) of the voice-5 entries; at most 40% of them"
            << "voice 5: a moon phase in 9/20 (45.0%)!, all four in 0\n";
        QTest::newRow("a moon phase in 40% of voice 5")
            << 20 << 5 << times(8, moon) << ""
            << "voice 5: a moon phase in 8/20 (40.0%), all four in 0\n";
        // «Если вы» counts 2, which fits the first two texts and not «Если выйдет». The word
        // counts group forms by stem: «партнеру» and «партнера» make партнер… 2.
        QTest::newRow("words of voice 2")
            << 20 << 2
            << QByteArrayList{"Если вы видите %1, ищите свои границы. ", "%1: если вы устали, отдохните. ",
                              "Если выйдет %1 к партнеру, проработать ресурс. ", "%1 и границы партнера. "}
            << ""
            << "voice 2: «Если вы» in 2/20 (10.0%); words границ… 2, партнер… 2, ресурс… 1, проработ… 1\n";
    }
    void limitsTheVoices()
    {
        QFETCH(int, symbols);
        QFETCH(int, voice);
        QFETCH(QByteArrayList, texts);
        QFETCH(QString, fault);
        QFETCH(QString, figure);
        const Run r = Check(VoiceSource(symbols, voice, texts));
        if (fault.isEmpty()) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        } else {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.output.contains(fault), qPrintable(r.output));
            // The summary line ending the output shows the row raised exactly one fault.
            QVERIFY2(r.output.endsWith("lunavel-dictcheck: 1 fault(s)\n"), qPrintable(r.output));
        }
        QVERIFY2(r.output.contains(figure), qPrintable(r.output));
    }

    // Each typed query must begin a keyword once lowered as the filter lowers
    // what the user types.
    void checksTypedQueries_data()
    {
        QTest::addColumn<QByteArray>("queries");
        QTest::addColumn<QString>("fault"); // empty: every query shows a keyword
        QTest::addColumn<QString>("figure");
        // Blank and comment lines are skipped, so five queries remain; case, «ё» and the spaces
        // around «зв» still let each begin a keyword.
        QTest::newRow("plain, upper case, «ё», a reference, a comment")
            << QByteArray(
                   "# what people type\n\nлуна\nЗВЕЗДЫ\nзвёзды\nЗвЁзда # a reference is a keyword\n  зв  \n")
            << ""
            << "typed queries: 5, 5 show a keyword\n";
        // «звездочка» only begins with «звезд», so no keyword starts with it.
        QTest::newRow("a query longer than every keyword")
            << QByteArray("луна\nзвездочка\n") << "q.txt:2: «звездочка»: a typed query that shows no keyword"
            << "typed queries: 2, 1 show a keyword!\n";
        // Spaces and a TAB before the comment are dropped, but «луна 2» keeps its inner space and
        // misses «луна2».
        QTest::newRow("a query the filter reads with a space")
            << QByteArray("луна\t  # spaces at the end are not typed\nлуна 2\n")
            << "q.txt:2: «луна 2»: a typed query that shows no keyword"
            << "typed queries: 2, 1 show a keyword!";
    }
    void checksTypedQueries()
    {
        QFETCH(QByteArray, queries);
        QFETCH(QString, fault);
        QFETCH(QString, figure);
        // The queries are written to q.txt, and --queries points the check at it.
        const Run r = Check(CleanSource(), {"--queries", "q.txt"}, queries);
        // The exit code follows the row: 0 when no fault is expected, 1 otherwise.
        QCOMPARE(r.exitCode, fault.isEmpty() ? 0 : 1);
        QVERIFY2(fault.isEmpty() || r.output.contains(fault), qPrintable(r.output));
        QVERIFY2(r.output.contains(figure), qPrintable(r.output));
    }
    void showsQueriesOfTheLettersAsked()
    {
        const QByteArray queries = "Звездочка\nЛунатик\n";
        // Both queries show no keyword, but --only «з» reports only «Звездочка».
        const Run z = Check(CleanSource(), {"--queries", "q.txt", "--only", "з"}, queries);
        QCOMPARE(z.exitCode, 1);
        QVERIFY2(z.output.contains("«Звездочка»") && !z.output.contains("«Лунатик»"), qPrintable(z.output));
        // Under «м» neither query is shown, so the run passes.
        QCOMPARE(Check(CleanSource(), {"--queries", "q.txt", "--only", "м"}, queries).exitCode, 0);
    }
    void refusesAQueryListItCannotRead()
    {
        const Run invalid = Check(CleanSource(), {"--queries", "q.txt"}, "луна\n\xff\n");
        QCOMPARE(invalid.exitCode, 1);
        QVERIFY2(invalid.output.contains("q.txt:2: error: not UTF-8 text"), qPrintable(invalid.output));
        // No queries are given, so none.txt is never created.
        const Run missing = Check(CleanSource(), {"--queries", "none.txt"});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY2(missing.output.contains("none.txt: error: cannot open the file"),
                 qPrintable(missing.output));
    }

    // A report that cannot be written is an error, never a pass.
    void failsWhenTheReportIsLost_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        // A clean run still writes its figures, so the failed write alone must turn the exit to 1.
        QTest::newRow("clean source, figures lost") << CleanSource() << QStringList() << 1;
        QTest::newRow("faults lost") << CleanSource() + Entry("луна1", {"Серп. "}) << QStringList{"--quiet"}
                                     << 1;
        // With --quiet and a clean source, nothing is written, so no write fails and the run
        // passes.
        QTest::newRow("clean source, nothing to write") << CleanSource() << QStringList{"--quiet"} << 0;
    }
    void failsWhenTheReportIsLost()
    {
        QFETCH(QByteArray, source);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        const Run r = Check(source, options, {},
                            [](QProcess& p, const QTemporaryDir&) { p.setStandardOutputFile("/dev/full"); });
        QCOMPARE(r.exitCode, exitCode);
        if (exitCode != 0)
            QVERIFY2(r.output.contains(
                         "lunavel-dictcheck: cannot write the report to standard output: No space left"),
                     qPrintable(r.output));
    }

    // Running out of memory ends the check with a message, not a silent abort.
    void saysWhenMemoryRunsOut()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than the limit leaves");
#else
        // Options carry big.jsonl, so the check is given both sources and reads the large one too.
        const Run r = Check(CleanSource(), {"big.jsonl"}, {}, [](QProcess& p, const QTemporaryDir& dir) {
            // A sparse source of 200 MiB read under a 64 MiB address-space limit.
            QFile big(dir.filePath("big.jsonl"));
            QVERIFY(big.open(QIODevice::WriteOnly));
            // Resizing sets the length without writing data; qint64{200} << 20 is 209715200 bytes.
            QVERIFY(big.resize(qint64{200} << 20));
            // The modifier runs in the child after fork and before exec, so the limit binds only
            // the check, not the test.
            p.setChildProcessModifier([] {
                // 64 << 20 = 67108864 bytes, set as both the soft and the hard limit of the
                // address space.
                const rlimit limit{64 << 20, 64 << 20};
                setrlimit(RLIMIT_AS, &limit);
            });
        });
        QCOMPARE(r.exitCode, 1);
        // The message shows the check caught the failed allocation; a silent abort would exit
        // abnormally, and Check would record -1.
        QVERIFY2(r.output.contains("lunavel-dictcheck: out of memory"), qPrintable(r.output));
#endif
    }
};

// Builds main without an application object; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_APPLESS_MAIN(TestDictcheck)
#include "tst_dictcheck.moc"
