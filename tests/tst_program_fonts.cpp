// The program's own font configuration: made only of the folders of the fonts
// the windows name, with every family found there, or not made at all (the
// desktop's configuration stays); and with it, the toolkit finds each family
// the windows ask for. Where a family and its stand-in are both missing, the
// program (its start-up, run as a process) names them once on stderr and goes
// on.
#include "platform/program_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <filesystem>

class TestProgramFonts : public QObject {
    Q_OBJECT
private slots:
    // Each row lists folders that cannot supply every family asked for: a folder that does not
    // exist, a DejaVu folder asked also for Liberation Sans, and a folder name carrying
    // configuration markup. UseFontFolders must refuse each of them.
    void refusedWithoutEveryFamily_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("families");
        QTest::newRow("no such folder")
            << QStringList{"/nonexistent/fonts"} << QStringList{"Liberation Sans"};
        QTest::newRow("a family elsewhere") << QStringList{"/usr/share/fonts/truetype/dejavu"}
                                            << QStringList{"DejaVu Sans", "Liberation Sans"};
        QTest::newRow("markup in a folder name")
            << QStringList{"</dir><dir>/usr/share/fonts"} << QStringList{"DejaVu Sans"};
    }
    void refusedWithoutEveryFamily()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, families);
        platform::FontFolders fonts;
        for (const QString& f : folders)
            fonts.folders.push_back(f.toStdString());
        for (const QString& f : families)
            fonts.families.push_back(f.toStdString());
        // FcConfigReference(nullptr) returns the current configuration and takes a reference to
        // it. Equal pointers before and after the call show that the desktop's configuration was
        // never replaced. The last two lines release both references.
        FcConfig* before = FcConfigReference(nullptr);
        QVERIFY(!platform::UseFontFolders(fonts));
        FcConfig* after = FcConfigReference(nullptr);
        QCOMPARE(after, before);
        FcConfigDestroy(after);
        FcConfigDestroy(before);
    }

    void windowsFindTheirFamilies()
    {
        // If any of the program's folders is absent, UseFontFolders would refuse, and the test
        // would be checking this machine rather than the code, so it skips.
        for (const auto& folder : platform::ProgramFontFolders().folders)
            if (!std::filesystem::is_directory(folder))
                QSKIP("the program's fonts are not installed here");
        // The configuration is switched before the QGuiApplication exists, so the fonts the
        // toolkit loads come from these folders only.
        QVERIFY(platform::UseFontFolders(platform::ProgramFontFolders()));
        // QGuiApplication keeps references to argc and argv, so both live for the whole test; the
        // name is a writable array because argv holds char*.
        int argc = 1;
        char name[] = "tst_program_fonts";
        char* argv[] = {name, nullptr};
        QGuiApplication app(argc, argv);
        for (const char* family : {"Liberation Sans", "Liberation Mono", "Z003", "DejaVu Sans"}) {
            QFont font(QString::fromLatin1(family), 12);
            font.setStyleStrategy(QFont::NoFontMerging);
            QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(family));
        }
        // Only the program's fonts are known, and Cyrillic is written with them.
        QVERIFY(QFontDatabase::families().size() < 40);
        QVERIFY(QFontDatabase::families(QFontDatabase::Cyrillic).contains("Liberation Mono"));
        // The toolkit's own texts find a font through the generic names.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("sans-serif"))).family(), QStringLiteral("DejaVu Sans"));
    }

    void missingFontsAreNamedOnce_data()
    {
        QTest::addColumn<bool>("ownConfiguration"); // else the desktop's
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("missing");
        const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu");
        const QString liberation = QStringLiteral("/usr/share/fonts/truetype/liberation2");
        QTest::newRow("no fonts at all")
            << true << QStringList{}
            << QStringList{"Liberation Sans (or DejaVu Sans)", "Liberation Mono (or DejaVu Sans Mono)",
                           "Z003 (or DejaVu Serif)"};
        QTest::newRow("DejaVu stands in for every family") << true << QStringList{dejavu} << QStringList{};
        // The Liberation folder gives the sans and mono families but neither Z003 nor DejaVu
        // Serif, so exactly that one pair is named.
        QTest::newRow("no calligraphic font")
            << true << QStringList{liberation} << QStringList{"Z003 (or DejaVu Serif)"};
        // No FONTCONFIG_FILE is set here; the folders serve only for the skip check below.
        QTest::newRow("the desktop's fonts") << false << QStringList{dejavu, liberation} << QStringList{};
    }
    void missingFontsAreNamedOnce()
    {
        QFETCH(bool, ownConfiguration);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, missing);
        for (const QString& folder : folders)
            if (!std::filesystem::is_directory(folder.toStdString()))
                QSKIP("the program's fonts are not installed here");
        // The temporary directory holds both the written configuration and fontconfig's cache
        // directory, and both are removed when it goes out of scope.
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (ownConfiguration) {
            QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n");
            for (const QString& folder : folders)
                xml += QStringLiteral("<dir>%1</dir>\n").arg(folder);
            xml += QStringLiteral("<cachedir>%1</cachedir>\n</fontconfig>\n").arg(dir.filePath("cache"));
            QFile file(dir.filePath("fonts.conf"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(xml.toUtf8());
            file.close();
            // In the child process, FONTCONFIG_FILE makes fontconfig read this file instead of the
            // desktop's configuration.
            env.insert(QStringLiteral("FONTCONFIG_FILE"), file.fileName());
        }
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(LUNAVEL_FONT_PROBE), {});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0); // it goes on
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QStringList warnings;
        // Only lines starting with "lunavel:" count as the program's warnings; any other stderr
        // output is ignored.
        for (const QString& line : err.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("lunavel:")))
                warnings << line;
        // "Once" means a single warning line holds every missing pair, and no line appears when
        // nothing is missing.
        QCOMPARE(warnings.size(), missing.isEmpty() ? 0 : 1);
        if (missing.isEmpty())
            return;
        qInfo("%s", qPrintable(warnings.front()));
        // Each window family's pair must appear in the warning exactly when the row expects it.
        // For example, in "no calligraphic font", "Z003 (or DejaVu Serif)" must appear and
        // "Liberation Sans (or DejaVu Sans)" must not.
        for (const platform::WindowFamily& f : platform::kWindowFamilies) {
            const QString pair =
                QStringLiteral("%1 (or %2)").arg(QLatin1String(f.family), QLatin1String(f.standIn));
            QCOMPARE(warnings.front().contains(pair), missing.contains(pair));
        }
    }
};

// The appless main creates no application, which lets windowsFindTheirFamilies switch the
// configuration first and then construct its own QGuiApplication.
QTEST_APPLESS_MAIN(TestProgramFonts)
#include "tst_program_fonts.moc"
