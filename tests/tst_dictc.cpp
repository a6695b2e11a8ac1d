// The dictionary compiler: what it rejects (with file and line), the odd but
// valid entries it keeps byte for byte, and its command line: unreadable
// sources, failed writes and bad arguments never end in success, a failed
// write leaves the previous output whole, and an output that is a source or
// not a plain file, or a source that is not one, is refused with every file
// left as it was.
#include "outputs.h"
#include "source_reader.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <sstream>

using namespace dictc;

namespace {

// Makes a folder the working directory for as long as it lives.
class CurrentDirectory {
public:
    // Remembers the working directory before moving to `path`, so the destructor can go back to
    // it.
    explicit CurrentDirectory(const QString& path) : previous_(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    // Runs on every way out of the scope, including QFAIL and a thrown SourceError, so a failing
    // row cannot strand the process in the temporary folder.
    ~CurrentDirectory() { QDir::setCurrent(previous_); }
    // Copying is deleted so that only one object ever restores the directory.
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    QString previous_;
};

} // namespace

class TestDictc : public QObject {
    Q_OBJECT
private slots:
    // A test that left the process in a folder it then removed would make
    // every relative path after it fail.
    void cleanup() { QVERIFY2(QFileInfo::exists(QDir::currentPath()), "the working directory is gone"); }

    void rejectsBadInput_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        const QByteArray ok = "{\"keyword\": \"сон\", \"lines\": [\"текст \"]}"
                              "\n";
        // The bad byte comes right after `{"keyword": "`, which is 13 ASCII characters, so it is
        // both column 14 and byte 14.
        QTest::newRow("invalid UTF-8") << ok + "{\"keyword\": \"\xD1\", \"lines\": []}\n"
                                       << 2 << "invalid UTF-8 at column 14 (byte 14)";
        // "сон" and "жук" are six Cyrillic letters of two UTF-8 bytes each. The bad byte is
        // therefore at column 34 but byte 40, 6 bytes further on.
        QTest::newRow("invalid UTF-8 after Cyrillic")
            << QByteArray("{\"keyword\": \"сон\", \"lines\": [\"жук\xFF\"]}") << 1
            << "invalid UTF-8 at column 34 (byte 40)";
        // The third line's ☺ has no byte in Windows-1251, and the message names it by its code
        // point.
        QTest::newRow("no Windows-1251 byte") << ok + "{\"keyword\": \"луна\", \"lines\": []}"
                                                      "\n"
                                                      "{\"keyword\": \"звезда\", \"lines\": [\"☺\"]}"
                                              << 3 << "U+263A";
        QTest::newRow("CR in the file") << QByteArray("{\"keyword\": \"сон\", \"lines\": []}"
                                                      "\r\n")
                                        << 1 << "CR";
        QTest::newRow("CR escaped") << QByteArray("{\"keyword\": \"сон\", \"lines\": [\"a\\r\"]}") << 1
                                    << "CR";
        QTest::newRow("LF inside a line")
            << QByteArray("{\"keyword\": \"сон\", \"lines\": [\"a\\nb\"]}") << 1 << "line break";
        QTest::newRow("raw TAB") << QByteArray("{\"keyword\": \"сон\", \"lines\": [\"\ta\"]}") << 1 << "\\t";
        QTest::newRow("duplicate") << ok + "# comment\n" + ok << 3 << "first given at t.jsonl:1";
        // Keywords must have 2 to 48 letters, so 1 letter and 49 letters are the cases just
        // outside each end.
        QTest::newRow("one letter") << QByteArray("{\"keyword\": \"я\", \"lines\": []}") << 1 << "2 to 48";
        QTest::newRow("49 letters") << QByteArray("{\"keyword\": \"") + QString(49, QChar(0x0430)).toUtf8() +
                                           "\", \"lines\": []}"
                                    << 1 << "2 to 48";
        QTest::newRow("leading space")
            << QByteArray("{\"keyword\": \" сон\", \"lines\": []}") << 1 << "starts with a space";
        QTest::newRow("capital") << QByteArray("{\"keyword\": \"Сон\", \"lines\": []}") << 1 << "lower-case";
        QTest::newRow("yo") << QByteArray("{\"keyword\": \"ёж\", \"lines\": []}") << 1 << "without ё";
        QTest::newRow("latin") << QByteArray("{\"keyword\": \"son\", \"lines\": []}") << 1 << "lower-case";
        QTest::newRow("digits only") << QByteArray("{\"keyword\": \"12\", \"lines\": []}") << 1
                                     << "keyword \"12\" holds no letter";
        QTest::newRow("dots only") << QByteArray("{\"keyword\": \"..\", \"lines\": []}") << 1
                                   << "holds no letter";
        QTest::newRow("punctuation only")
            << QByteArray("{\"keyword\": \"- (,)\", \"lines\": []}") << 1 << "holds no letter";
        // Each line of text gets a newline when it is stored. So 31999 bytes plus that newline
        // make 32000, one more than the 31999 that fit.
        QTest::newRow("text too long")
            << QByteArray("{\"keyword\": \"сон\", \"lines\": [\"") + QByteArray(31999, 'x') + "\"]}" << 1
            << "text too long: the text of \"сон\" reaches 32000 bytes by its line 1; at most 31999 fit";
        // The read stops at the string that passes the limit, not at the end of the line.
        QByteArray manyLines = "{\"keyword\": \"сон\", \"lines\": [\"a\"";
        for (int i = 0; i < 100000; ++i)
            manyLines += ",\"a\"";
        QTest::newRow("text too long, in many short lines")
            << manyLines + "]}" << 1 << "the text of \"сон\" reaches 32000 bytes by its line 16000;";
        // The lines come before the keyword, so the keyword is not yet known and the message names
        // "the entry".
        QTest::newRow("text too long, before the keyword")
            << QByteArray("{\"lines\": [\"") + QByteArray(40000, 'x') + "\"], \"keyword\": \"сон\"}" << 1
            << "the text of the entry reaches 32001 bytes by its line 1;";
        QTest::newRow("unknown member")
            << QByteArray("{\"keyword\": \"сон\", \"lines\": [], \"x\": 1}") << 1 << "unknown member";
        // Messages are UTF-8, whatever the source held, and count columns in characters.
        QTest::newRow("unknown member in Cyrillic")
            << QByteArray("{\"keyword\": \"сон\", \"lines\": [], \"ключ\": 1}") << 1
            << "unknown member \"ключ\";";
        QTest::newRow("unknown escape of a Cyrillic letter")
            << QByteArray("{\"keyword\": \"сон\", \"lines\": [\"\\ё\"]}") << 1 << "unknown escape \\ё";
        // `{"keyword": "` is 13 characters, "абажур" 6 and `", "lines": ` 12. The value "x"
        // therefore starts at column 32, although it is at byte 38.
        QTest::newRow("column after Cyrillic")
            << QByteArray("{\"keyword\": \"абажур\", \"lines\": \"x\"}") << 1 << "expected '[' at column 32";
        // Counting characters, `{"keyword": "сон", "lines": ["а", ` takes 34, so the number 1 is
        // at column 35.
        QTest::newRow("string expected after Cyrillic")
            << QByteArray("{\"keyword\": \"сон\", \"lines\": [\"а\", 1]}") << 1
            << "expected a string at column 35";
        QTest::newRow("missing lines") << QByteArray("{\"keyword\": \"сон\"}") << 1 << "no \"lines\"";
        QTest::newRow("broken JSON") << QByteArray("{\"keyword\": \"сон\", \"lines\": [\"a\" \"b\"]}") << 1
                                     << "expected ']'";
        QTest::newRow("byte-order mark inside")
            << ok + "\xEF\xBB\xBF" + ok << 2 << "byte-order mark (U+FEFF)";
        // Line 0: the message is the whole file's and names no line.
        QTest::newRow("empty file") << QByteArray() << 0 << "the file is empty";
        // A file holding only a byte-order mark counts as empty, not as a file with no entries.
        QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << 0 << "the file is empty";
        QTest::newRow("comments only") << QByteArray("# heading\n\n   \n") << 0 << "holds no entry";
    }
    void rejectsBadInput()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, line);
        QFETCH(QString, message);
        try {
            // ReadSource checks one file by itself. It accepts the duplicate row, so that row can
            // only fail in ReadSourceFiles below.
            const auto entries = ReadSource("t.jsonl", source.toStdString());
            // Duplicates are a matter between entries: check the way the build does.
            QTemporaryDir dir;
            // The file is written under the name the messages must show, and it is read from
            // inside its folder so the name stays relative.
            const QString path = dir.filePath("t.jsonl");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(source);
            f.close();
            // Declared after `dir`, so it is destroyed first. The old working directory is back
            // before the temporary folder is removed, which is what cleanup checks.
            const CurrentDirectory inDir(dir.path());
            ReadSourceFiles({"t.jsonl"});
            // Reached only when both readings accepted the source.
            QFAIL("accepted");
        } catch (const SourceError& e) {
            const QString what = QString::fromUtf8(e.what());
            // QString::fromUtf8 replaces malformed bytes. A message that is not UTF-8 would
            // therefore not encode back to the same bytes.
            QVERIFY2(what.toUtf8() == QByteArray(e.what()), "the message is not UTF-8");
            // A line of 0 means the message is about the whole file, so no line number follows the
            // name.
            const QString where = line > 0 ? QStringLiteral("t.jsonl:%1: error: ").arg(line)
                                           : QStringLiteral("t.jsonl: error: ");
            QVERIFY2(what.startsWith(where), qPrintable(what));
            QVERIFY2(what.contains(message), qPrintable(what));
        }
    }

    void keepsOddButValidEntriesExactly()
    {
        const QByteArray source =
            "\xEF\xBB\xBF# heading\n\n"
            "{\"keyword\": \"аллея \", \"lines\": [\"  \\t  \", \"\", \"a\\tb \", \"\\u0451\\u2014\"]}"
            "\n"
            "  {\"lines\": [], \"keyword\": \"потопить\"}  "
            "\n";
        const auto entries = ReadSource("t.jsonl", source.toStdString());
        QCOMPARE(entries.size(), std::size_t{2});
        // The keyword is stored in Windows-1251 with its trailing space kept, not trimmed.
        QCOMPARE(entries[0].keyword, std::string("\xE0\xEB\xEB\xE5\xFF "));
        // Each stored line ends in a newline. Escapes are decoded before conversion, and an empty
        // line becomes a lone newline.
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
        // A duplicate stops the build with status 1, names the second occurrence, and writes no
        // output file.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().startsWith("bad.jsonl:2: error: duplicate keyword"));
        QVERIFY(!QFile::exists(dir.filePath("x.cpp")));

        QFile good(dir.filePath("good.jsonl"));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(
            "{\"keyword\": \"сон2\", \"lines\": [\"\\tА \", \"\"]}\n{\"keyword\": \"бег\", \"lines\": []}\n");
        good.close();
        // --dump joins each entry's lines into one text with a newline after each line. It writes
        // the text back as UTF-8 with tab and newline escaped, so the empty second line shows as
        // the second "\n".
        p.start(LUNAVEL_DICTC, {"--dump", "good.jsonl"});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
                 QString::fromUtf8("{\"keyword\": \"сон2\", \"text\": \"\\tА \\n\\n\"}\n"
                                   "{\"keyword\": \"бег\", \"text\": \"\"}\n"));
        p.start(LUNAVEL_DICTC, {"--stats", "good.jsonl"});
        QVERIFY(p.waitForFinished());
        const QString stats = QString::fromUtf8(p.readAllStandardOutput());
        // The 5 is the size of сон2's text in Windows-1251: tab, А, space and two newlines, one
        // byte each. бег has no text.
        QVERIFY2(stats.contains(QRegularExpression("total\\s+2\\s+2\\s+5\\s")), qPrintable(stats));
        QVERIFY2(stats.contains(QRegularExpression("\\n2\\s+1\\s+2\\s+5\\s")), qPrintable(stats));
        // Every row of figures is as wide, in characters, whether it is named
        // in Latin letters, in Cyrillic or in digits.
        const QRegularExpression figures("^.{1,12} +\\d+ +\\d+ +\\d+ +\\d+$");
        QList<qsizetype> widths;
        for (const QString& line : stats.split('\n'))
            if (figures.match(line).hasMatch())
                widths << line.size();
        // Exactly five rows must match, and all must have the same length in characters. A width
        // counted in UTF-8 bytes would make the Cyrillic rows longer.
        QVERIFY2(widths.size() == 5 && widths.count(widths.front()) == widths.size(), qPrintable(stats));
    }

    // Every failure exits non-zero with "file[:line]: error: cause", the
    // previous output stays whole and no new file is left behind.
    void commandLineFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("fileSizeLimit"); // bytes; 0 for none
        QTest::addColumn<bool>("stdoutFull");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // what standard error begins with
        const QString out = QStringLiteral("out.cpp");
        // The output is first written to out.cpp.tmp. A failed write names that file, while
        // out.cpp keeps its previous content.
        const QString cannotWrite = QStringLiteral("out.cpp: error: cannot write out.cpp.tmp");
        QTest::newRow("missing source")
            << QStringList{"--out", out, "good.jsonl", "missing.jsonl"} << 0 << false << 1
            << "missing.jsonl: error: cannot open the file: No such file or directory";
        QTest::newRow("source is a folder") << QStringList{"--out", out, "folder.jsonl"} << 0 << false << 1
                                            << "folder.jsonl: error: not read: it is a directory";
        // Reading this process's memory file from its start fails with an input/output error,
        // which gives a read error on a file that opened without trouble.
        QTest::newRow("read error") << QStringList{"--out", out, "/proc/self/mem"} << 0 << false << 1
                                    << "/proc/self/mem: error: cannot read the file: Input/output error";
        QTest::newRow("empty source") << QStringList{"--out", out, "good.jsonl", "empty.jsonl"} << 0 << false
                                      << 1 << "empty.jsonl: error: the file is empty";
        // Mistakes on the command line end with status 2. Failures of files end with status 1.
        QTest::newRow("no sources") << QStringList{"--out", out} << 0 << false << 2
                                    << "lunavel-dictc: error: no dictionary source given";
        QTest::newRow("--out last") << QStringList{"good.jsonl", "--out"} << 0 << false << 2
                                    << "lunavel-dictc: error: --out needs a file name";
        QTest::newRow("--out then an option")
            << QStringList{"--out", "--dump", "good.jsonl"} << 0 << false << 2
            << "lunavel-dictc: error: --out needs a file name, not the option --dump";
        QTest::newRow("two modes") << QStringList{"--stats", "--dump", "good.jsonl"} << 0 << false << 2
                                   << "lunavel-dictc: error: give one of --out, --stats and --dump, once";
        QTest::newRow("unknown option") << QStringList{"--outfile", out, "good.jsonl"} << 0 << false << 2
                                        << "lunavel-dictc: error: unknown option --outfile";
        QTest::newRow("output folder missing")
            << QStringList{"--out", "nowhere/out.cpp", "good.jsonl"} << 0 << false << 1
            << "nowhere/out.cpp: error: cannot create a new file in nowhere: No such file or directory";
        QTest::newRow("output is a folder")
            << QStringList{"--out", "folder.jsonl", "good.jsonl"} << 0 << false << 1
            << "folder.jsonl: error: not written: the output is a directory";
        // Past the limit the write fails while the table is written ...
        QTest::newRow("file-size limit, large output")
            << QStringList{"--out", out, "large.jsonl"} << 8192 << false << 1 << cannotWrite;
        // ... or, for a table that fits the stream's buffer, only when it is flushed.
        QTest::newRow("file-size limit, small output")
            << QStringList{"--out", out, "good.jsonl"} << 16 << false << 1 << cannotWrite;
        // Every write to /dev/full fails with "No space left on device".
        QTest::newRow("standard output full")
            << QStringList{"--dump", "good.jsonl"} << 0 << true << 1
            << "lunavel-dictc: error: cannot write the standard output: No space left on device";
    }
    void commandLineFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, fileSizeLimit);
        QFETCH(bool, stdoutFull);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QByteArray previous = "// the previous tables\n";
        const QByteArray entry = "{\"keyword\": \"сон\", \"lines\": [\"текст \"]}\n";
        QByteArray large;
        // 300 distinct keywords, "сон0" to "сон299", so the large source has no duplicates.
        for (int i = 0; i < 300; ++i)
            large += "{\"keyword\": \"сон" + QByteArray::number(i) + "\", \"lines\": [\"" +
                     QByteArray(60, 'x') + "\"]}\n";
        for (const auto& [name, content] :
             {std::pair{"good.jsonl", entry}, std::pair{"large.jsonl", large},
              std::pair{"empty.jsonl", QByteArray()}, std::pair{"out.cpp", previous}})
            QVERIFY(WriteFile(dir.filePath(name), content));
        // A folder with a source's name serves both as a source that is a directory and as an
        // output that is a directory.
        QVERIFY(QDir(dir.path()).mkdir("folder.jsonl"));
        const QStringList before = Listing(dir.path());

        QProcess p;
        p.setWorkingDirectory(dir.path());
        if (stdoutFull)
            p.setStandardOutputFile("/dev/full");
        if (fileSizeLimit > 0) {
            // Runs in the child before the compiler starts. Soft and hard limits are equal, so the
            // compiler cannot raise them. Past the limit the system sends SIGXFSZ, and a compiler
            // killed by it fails the NormalExit check below.
            p.setChildProcessModifier([fileSizeLimit] {
                const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
                setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        p.start(LUNAVEL_DICTC, arguments);
        QVERIFY(p.waitForFinished());
        const QString errors = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == exitCode, qPrintable(errors));
        QVERIFY2(errors.startsWith(message), qPrintable(errors));
        // The whole tree is compared, so a leftover out.cpp.tmp, or a lost file, fails the row.
        QCOMPARE(Listing(dir.path()), before); // nothing new, nothing lost
        QFile kept(dir.filePath("out.cpp"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), previous);
    }

    // Refused before a byte is read or written: an output that is one of the
    // sources under any name, or anything but a regular file or a new name,
    // and a source that is not a regular file. Every entry of the folder
    // stays what it was: kind, inode, content and link target.
    void refusesWhatIsNotAPlainFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message"); // what standard error begins with
        const QString notWritten = QStringLiteral(": error: not written: the output is ");
        // The same file is reached by its own name, by another spelling, through a hard link, and
        // through a symbolic link that is a source.
        QTest::newRow("output is the source")
            << QStringList{"--out", "a.jsonl", "a.jsonl"}
            << "a.jsonl" + notWritten + "the source a.jsonl (the same file)";
        QTest::newRow("output is a source, spelled another way")
            << QStringList{"--out", "./a.jsonl", "b.jsonl", "a.jsonl"}
            << "./a.jsonl" + notWritten + "the source a.jsonl (the same file)";
        QTest::newRow("output is a hard link to a source")
            << QStringList{"--out", "hard.jsonl", "b.jsonl", "a.jsonl"}
            << "hard.jsonl" + notWritten + "the source a.jsonl (the same file)";
        QTest::newRow("a source is a link to the output")
            << QStringList{"--out", "old.cpp", "a.jsonl", "old-link.jsonl"}
            << "old.cpp" + notWritten + "the source old-link.jsonl (the same file)";
        // A symbolic link as output is refused whatever it points to: a source, another file or
        // nothing.
        QTest::newRow("output is a link to a source") << QStringList{"--out", "link.jsonl", "a.jsonl"}
                                                      << "link.jsonl" + notWritten + "a symbolic link;";
        QTest::newRow("output is a link to another file")
            << QStringList{"--out", "link.cpp", "a.jsonl"} << "link.cpp" + notWritten + "a symbolic link;";
        QTest::newRow("output is a dangling link")
            << QStringList{"--out", "dangling.cpp", "a.jsonl"}
            << "dangling.cpp" + notWritten + "a symbolic link to nothing";
        QTest::newRow("output is a null device")
            << QStringList{"--out", "null", "a.jsonl"} << "null" + notWritten + "a character device";
        QTest::newRow("output is a full device")
            << QStringList{"--out", "full", "a.jsonl"} << "full" + notWritten + "a character device";
        QTest::newRow("output is a FIFO")
            << QStringList{"--out", "fifo", "a.jsonl"} << "fifo" + notWritten + "a FIFO";
        QTest::newRow("source is a FIFO")
            << QStringList{"--out", "new.cpp", "a.jsonl", "fifo"} << "fifo: error: not read: it is a FIFO";
        QTest::newRow("source is the standard input, a pipe")
            << QStringList{"--out", "new.cpp", "/dev/stdin"} << "/dev/stdin: error: not read: it is a FIFO";
        QTest::newRow("statistics of a FIFO")
            << QStringList{"--stats", "a.jsonl", "fifo"} << "fifo: error: not read: it is a FIFO";
    }
    void refusesWhatIsNotAPlainFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Encoded file names for the POSIX calls below.
        const auto at = [&](const char* name) { return QFile::encodeName(dir.filePath(name)); };
        QVERIFY(WriteFile(dir.filePath("a.jsonl"), "{\"keyword\": \"сон\", \"lines\": [\"текст \"]}\n"));
        QVERIFY(WriteFile(dir.filePath("b.jsonl"), "{\"keyword\": \"луна\", \"lines\": []}\n"));
        QVERIFY(WriteFile(dir.filePath("old.cpp"), "// the previous tables\n"));
        // hard.jsonl shares a.jsonl's inode, so the two names are one file.
        QCOMPARE(::link(at("a.jsonl"), at("hard.jsonl")), 0);
        // The link targets are relative to the folder. nowhere.cpp is never made, so dangling.cpp
        // points to nothing.
        for (const auto& [target, name] :
             {std::pair{"a.jsonl", "link.jsonl"}, std::pair{"old.cpp", "link.cpp"},
              std::pair{"old.cpp", "old-link.jsonl"}, std::pair{"nowhere.cpp", "dangling.cpp"}})
            QCOMPARE(::symlink(target, at(name)), 0);
        QCOMPARE(::mkfifo(at("fifo"), 0600), 0);
        // Device nodes of the folder's own, so that a compiler that replaced
        // its output would replace these and not the system's.
        const bool devices = ::mknod(at("null"), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                             ::mknod(at("full"), S_IFCHR | 0666, makedev(1, 7)) == 0;
        // Without the devices, only the rows that use them are skipped. The other rows still run.
        if (!devices && (arguments.contains("null") || arguments.contains("full")))
            QSKIP("device nodes cannot be made here (that needs root)");
        // Taken after every entry is made, so the comparison at the end covers links, the FIFO and
        // the devices too.
        const QStringList before = Snapshot(dir.path());

        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(LUNAVEL_DICTC, arguments); // its standard input is a pipe that stays open
        // A compiler that opened a FIFO would wait on it for ever.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("lunavel-dictc did not finish: it waits on a FIFO or a pipe");
        }
        const QString errors = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 1, qPrintable(errors));
        QVERIFY2(errors.startsWith(message), qPrintable(errors));
        // Equal snapshots mean no entry was replaced, followed, written or read into a different
        // state.
        QCOMPARE(Snapshot(dir.path()), before);
    }

    void acceptsAByteOrderMarkAndRewritesOnlyOnChange()
    {
        QTemporaryDir dir;
        // The byte-order mark must be dropped, not compiled into the keyword.
        QVERIFY(
            WriteFile(dir.filePath("a.jsonl"), "\xEF\xBB\xBF{\"keyword\": \"сон\", \"lines\": [\"а\"]}\n"));
        // Counts as success only with status 0 and nothing at all on standard error.
        auto compile = [&] {
            QProcess p;
            p.setWorkingDirectory(dir.path());
            p.start(LUNAVEL_DICTC, {"--out", "out.cpp", "a.jsonl"});
            return p.waitForFinished() && p.exitCode() == 0 && p.readAllStandardError().isEmpty();
        };
        QVERIFY(compile());
        QFile out(dir.filePath("out.cpp"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray first = out.readAll();
        out.close();
        // сон in Windows-1251 (F1 EE ED), lowest byte first, no mark in front
        QVERIFY2(first.contains("kKeywordWords[] = {\n    0xedeef1,\n}"), first.constData());
        // The time is set an hour back, so a rewrite shows even when both compiles fall within the
        // same second.
        const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
        QVERIFY(out.open(QIODevice::ReadWrite) && out.setFileTime(old, QFileDevice::FileModificationTime));
        out.close();

        QVERIFY(compile()); // unchanged: the file is not touched
        QCOMPARE(QFileInfo(out).lastModified(), old);
        // A different text for the same keyword, so the table changes and out.cpp must be
        // rewritten.
        QVERIFY(WriteFile(dir.filePath("a.jsonl"), "{\"keyword\": \"сон\", \"lines\": [\"б\"]}\n"));
        QVERIFY(compile());
        QVERIFY(QFileInfo(out).lastModified() != old);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QVERIFY(out.readAll() != first);
        // No temporary file is left after either the skipped or the real rewrite.
        QCOMPARE(Listing(dir.path()), (QStringList{"a.jsonl", "out.cpp"}));
    }

private:
    static bool WriteFile(const QString& path, const QByteArray& content)
    {
        QFile f(path);
        // True only when the file opened, every byte was written, and the flush succeeded.
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size() && f.flush();
    }
    // Each entry of a folder as it is on the disk: name, mode, inode and
    // device number, the target of a link, the content of a regular file.
    static QStringList Snapshot(const QString& path)
    {
        QStringList entries;
        const QDir folder(path);
        // QDir::System brings in the FIFO, the device nodes and the dangling link, which would
        // otherwise be left out.
        for (const QString& name : folder.entryList(
                 QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            const QByteArray file = QFile::encodeName(folder.filePath(name));
            struct stat st {};
            // lstat describes a symbolic link itself rather than what it points to, so a replaced
            // link shows up.
            if (::lstat(file.constData(), &st) != 0) {
                entries << name + " (cannot be looked up)";
                continue;
            }
            // The mode is in octal and st_rdev gives the device numbers, so a device node replaced
            // by a regular file changes the entry.
            QString entry = QStringLiteral("%1: mode %2, inode %3, device %4")
                                .arg(name)
                                .arg(st.st_mode, 0, 8)
                                .arg(st.st_ino)
                                .arg(st.st_rdev);
            if (S_ISLNK(st.st_mode)) {
                // readlink writes no terminating zero and returns the length, or -1 on failure.
                // With -1, fromLocal8Bit reads up to the zero, and the zeroed buffer then gives an
                // empty target.
                char target[256] = {};
                entry += " -> " + QString::fromLocal8Bit(target, ::readlink(file.constData(), target, 255));
            } else if (S_ISREG(st.st_mode)) {
                // Only regular files are opened. Opening the FIFO for reading would block.
                QFile f(folder.filePath(name));
                entry +=
                    f.open(QIODevice::ReadOnly) ? ": " + QString::fromUtf8(f.readAll()) : " (unreadable)";
            }
            entries << entry;
        }
        return entries;
    }
    // Every name under a folder, sorted.
    static QStringList Listing(const QString& path)
    {
        QStringList names;
        // Walks into subfolders and gives paths relative to `path`, sorted, so the order of the
        // walk does not matter.
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(path).relativeFilePath(it.next());
        names.sort();
        return names;
    }
};

QTEST_APPLESS_MAIN(TestDictc)
#include "tst_dictc.moc"
