// Russian typing where the keyboard cannot be switched to the Russian layout:
// keys typed on a Latin layout into the filter or the search field give the
// letters the Russian layout has in their places, until a click has switched
// the layout; a Russian layout's own letters, other keys and other controls
// are left alone. Runs offscreen with the switch replaced, and (see
// CMakeLists.txt) as a client of a real Wayland compositor, where keys typed
// on the compositor's keyboard must reach the filter as Russian letters.
#include "brute_force.h"
#include "gui_helpers.h"

#include "main_window.h"
#include "platform/keyboard_layout.h"
#include "platform/local_time.h"
#include "platform/russian_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QScopeGuard>

#include <optional>

using namespace testing_gui;

namespace {

// XKB keycodes (Linux input event codes plus 8) of a few keys, by their place
// on a US keyboard.
constexpr quint32 kPlaceQ = 24, kPlaceA = 38, kPlaceY = 29, kPlaceSemicolon = 47, kPlaceM = 58;

// One key as a Latin layout sends it without a scan code: the key's code
// (the capital for a letter), Shift for a capital or a shifted symbol.
void TypeLatin(QWidget* widget, const QString& text)
{
    static const QString shifted = QStringLiteral("{}:\"<>~");
    for (const QChar ch : text) {
        const bool shift = ch.isUpper() || shifted.contains(ch);
        const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(ch),
                            shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

QStringList Listed(const QString& typed)
{
    QStringList out;
    const auto& d = dreambook::BuiltinDictionary();
    for (const std::uint32_t i : brute_force::FilterMatches(d, ui::FromQString(typed)))
        out << Q(d.masterList[i]);
    return out;
}

} // namespace

class TestRussianTyping : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::SetDayOfMonthSource([] { return 1; });
    }
    void cleanup() { platform::SetRussianLayoutSwitch({}); }

    void lettersByPlace_data()
    {
        QTest::addColumn<uint>("scanCode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("russian"); // empty: none
        // Without a scan code the text's place on the US layout counts.
        QTest::newRow("q") << 0u << "q"
                           << "й";
        QTest::newRow("Q") << 0u << "Q"
                           << "Й";
        QTest::newRow("every small letter") << 0u << "qwertyuiop[]asdfghjkl;'`zxcvbnm,."
                                            << "";
        QTest::newRow("every capital") << 0u << "QWERTYUIOP{}ASDFGHJKL:\"~ZXCVBNM<>"
                                       << "";
        QTest::newRow("slash stays") << 0u << "/"
                                     << "";
        QTest::newRow("digit stays") << 0u << "1"
                                     << "";
        QTest::newRow("space stays") << 0u << " "
                                     << "";
        QTest::newRow("backslash stays") << 0u << "\\"
                                         << "";
        QTest::newRow("Russian letter stays") << 0u << "й"
                                              << "";
        QTest::newRow("control character stays") << 0u << "\x03"
                                                 << "";
        QTest::newRow("no text") << 0u << ""
                                 << "";
        // With one, the key's place counts, whatever Latin layout is active.
        QTest::newRow("US q") << kPlaceQ << "q"
                              << "й";
        QTest::newRow("AZERTY a on the place of q") << kPlaceQ << "a"
                                                    << "й";
        QTest::newRow("AZERTY q on the place of a") << kPlaceA << "q"
                                                    << "ф";
        QTest::newRow("QWERTZ z on the place of y") << kPlaceY << "z"
                                                    << "н";
        QTest::newRow("Dvorak s on the place of ;") << kPlaceSemicolon << "s"
                                                    << "ж";
        QTest::newRow("Dvorak capital S there") << kPlaceSemicolon << "S"
                                                << "Ж";
        QTest::newRow("AZERTY , on the place of m") << kPlaceM << ","
                                                    << "ь";
        QTest::newRow("unknown place: by the text") << 200u << "d"
                                                    << "в";
        QTest::newRow("letter place, digit text") << kPlaceQ << "1"
                                                  << "";
        QTest::newRow("letter place, Russian text") << kPlaceQ << "й"
                                                    << "";
    }
    void lettersByPlace()
    {
        QFETCH(uint, scanCode);
        QFETCH(QString, text);
        QFETCH(QString, russian);
        if (text.size() > 1) { // the whole layout, key by key
            const QString layout = text.front().isLower()
                                       ? QStringLiteral("йцукенгшщзхъфывапролджэёячсмитьбю")
                                       : QStringLiteral("ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЁЯЧСМИТЬБЮ");
            QCOMPARE(text.size(), layout.size());
            for (int i = 0; i < text.size(); ++i)
                QCOMPARE(platform::RussianLetter(scanCode, QStringView(text).mid(i, 1)), layout.at(i));
            return;
        }
        const std::optional<QChar> expected =
            russian.isEmpty() ? std::nullopt : std::optional<QChar>(russian.front());
        QCOMPARE(platform::RussianLetter(scanCode, text), expected);
    }

    // The real window, with a click into the field first (or none), typed
    // into key by key as a Latin layout sends the keys.
    void typingIntoTheFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("switchWorks");
        QTest::addColumn<bool>("russianKeys"); // the Russian layout is active already
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        const QString filter = QStringLiteral("filterEdit"), search = QStringLiteral("searchEdit");
        QTest::newRow("filter") << filter << true << false << false << "djlf"
                                << "вода";
        QTest::newRow("filter before any click") << filter << false << false << false << "djlf"
                                                 << "вода";
        QTest::newRow("filter, capitals") << filter << true << false << false << "Djlf"
                                          << "Вода";
        QTest::newRow("filter, punctuation keys") << filter << true << false << false << "[];',.`"
                                                  << "хъжэбюё";
        QTest::newRow("filter, shifted punctuation") << filter << true << false << false << "{}:\"<>~"
                                                     << "ХЪЖЭБЮЁ";
        QTest::newRow("filter, other keys stay") << filter << true << false << false << "1 /-"
                                                 << "1 /-";
        QTest::newRow("filter, Russian layout") << filter << true << false << true << "вода"
                                                << "вода";
        QTest::newRow("filter, switch worked") << filter << true << true << false << "djlf"
                                               << "djlf";
        QTest::newRow("search") << search << true << false << false << "djlf"
                                << "вода";
        QTest::newRow("search before any click") << search << false << false << false << "djlf"
                                                 << "вода";
        QTest::newRow("search, switch worked") << search << true << true << false << "djlf"
                                               << "djlf";
    }
    void typingIntoTheFields()
    {
        QFETCH(QString, field);
        QFETCH(bool, click);
        QFETCH(bool, switchWorks);
        QFETCH(bool, russianKeys);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        int switches = 0;
        platform::SetRussianLayoutSwitch([&] {
            ++switches;
            return switchWorks;
        });
        ShownWindows w;
        auto* edit = w.form->findChild<QLineEdit*>(field);
        edit->setFocus();
        if (click)
            QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(switches, click ? 1 : 0);
        if (russianKeys)
            TypeText(edit, typed);
        else
            TypeLatin(edit, typed);
        QCOMPARE(edit->text(), shown);
        if (field == QLatin1String("filterEdit"))
            QCOMPARE(Items(w.form->findChild<QListView*>("resultList")), Listed(shown));
    }

    // A key with a scan code: its place decides, as on X11 and Wayland.
    void scanCodeDecides()
    {
        platform::SetRussianLayoutSwitch([] { return false; });
        ShownWindows w;
        auto* filter = w.form->findChild<QLineEdit*>("filterEdit");
        QTest::mouseClick(filter, Qt::LeftButton);
        for (const auto& [code, text] : {std::pair{kPlaceQ, "a"}, std::pair{kPlaceA, "q"}}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key(QChar(text[0]).toUpper().unicode()), Qt::NoModifier,
                            code, 0, 0, QString::fromLatin1(text));
            QApplication::sendEvent(filter, &press);
        }
        QCOMPARE(filter->text(), QStringLiteral("йф"));
    }

    // Other controls keep their keys: the list's type-ahead on a Latin key
    // finds no keyword, where the same key on the Russian layout chooses one.
    void otherControlsKeepTheirKeys_data()
    {
        QTest::addColumn<bool>("russianKeys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("Latin f") << false << "f" << false;
        QTest::newRow("Russian а") << true << "а" << true;
    }
    void otherControlsKeepTheirKeys()
    {
        QFETCH(bool, russianKeys);
        QFETCH(QString, typed);
        QFETCH(bool, chosen);
        platform::SetRussianLayoutSwitch([] { return false; });
        ShownWindows w;
        auto* filter = w.form->findChild<QLineEdit*>("filterEdit");
        auto* list = w.form->findChild<QListView*>("resultList");
        QTest::mouseClick(filter, Qt::LeftButton);
        list->setFocus();
        if (russianKeys)
            TypeText(list, typed);
        else
            TypeLatin(list, typed);
        QCOMPARE(list->selectionModel()->hasSelection(), chosen);
    }

    // Under a real compositor (us,ru with us active): keys typed on its
    // keyboard reach the filter, which has the focus from the start.
    void typedThroughTheCompositor_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("вода") << "djlf"
                              << "вода";
        QTest::newRow("capital") << "Djlf"
                                 << "Вода";
        QTest::newRow("ёж") << "`;"
                            << "ёж";
    }
    void typedThroughTheCompositor()
    {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            QSKIP("needs a Wayland compositor (the test command runs this under weston)");
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        ShownWindows w;
        auto* filter = w.form->findChild<QLineEdit*>("filterEdit");
        QTRY_VERIFY(filter->hasFocus());
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {"type", "--delay", "40", keys}), 0);
        QTRY_COMPARE(filter->text(), shown);
        const QStringList listed = Items(w.form->findChild<QListView*>("resultList"));
        QVERIFY(!listed.isEmpty());
        QCOMPARE(listed, Listed(shown));
        qInfo("typed «%s» on the compositor's keyboard: the filter shows «%s» and lists «%s» first",
              qPrintable(keys), qPrintable(filter->text()), qPrintable(listed.front()));
    }
};

LUNAVEL_GUI_TEST_MAIN(TestRussianTyping)
#include "tst_russian_typing.moc"
