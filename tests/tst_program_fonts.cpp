// The program's own font configuration: made only of the folders of the fonts
// the windows name, with every family found there, or not made at all (the
// desktop's configuration stays); and with it, the toolkit finds each family
// the windows ask for.
#include "platform/program_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <filesystem>

class TestProgramFonts : public QObject {
    Q_OBJECT
private slots:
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
        FcConfig* before = FcConfigReference(nullptr);
        QVERIFY(!platform::UseFontFolders(fonts));
        FcConfig* after = FcConfigReference(nullptr);
        QCOMPARE(after, before);
        FcConfigDestroy(after);
        FcConfigDestroy(before);
    }

    void windowsFindTheirFamilies()
    {
        for (const auto& folder : platform::ProgramFontFolders().folders)
            if (!std::filesystem::is_directory(folder))
                QSKIP("the program's fonts are not installed here");
        QVERIFY(platform::UseFontFolders(platform::ProgramFontFolders()));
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
};

QTEST_APPLESS_MAIN(TestProgramFonts)
#include "tst_program_fonts.moc"
