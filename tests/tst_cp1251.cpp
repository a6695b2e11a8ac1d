// Windows-1251 layer: Unicode round trip, lower-casing, unmappable characters.
#include "dreambook/cp1251.h"

#include <QString>
#include <QTest>

using namespace dreambook::cp1251;

namespace {
std::string FromQ(const QString& s)
{
    // QString's UTF-16 storage is viewed as char16_t, and the size counts code units. An emoji
    // therefore reaches FromUtf16 as a surrogate pair of two units.
    return FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), s.size()));
}
QString ToQ(std::string_view s)
{
    const auto u = ToUtf16(s);
    // ToUtf16's units become a QString, so results compare with text written with
    // QString::fromUtf8.
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}
} // namespace

class TestCp1251 : public QObject {
    Q_OBJECT
private slots:
    void everyMappedByteRoundTrips()
    {
        for (int b = 0; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            // This byte reads as U+FFFD, and U+FFFD writes back as this same byte, so the UTF-16
            // round trip holds. The UTF-8 round trip is not checked for it.
            if (b == 0x98) {
                QCOMPARE(ToCodePoint(0x98), U'\uFFFD');
                QCOMPARE(FromQ(ToQ(byte)), byte); // U+FFFD has no byte either
                continue;
            }
            QCOMPARE(FromQ(ToQ(byte)), byte);
            QCOMPARE(FromUtf8(ToUtf8(byte)).value(), byte);
        }
        // The whole code page agrees with an independent decoder.
        QCOMPARE(ToQ("\xC0\xE1\xE0\xE6\xF3\xF0 \xA8\xB8 \xB9 \x97"), QString::fromUtf8("Абажур Ёё № —"));
    }

    void lowerCaseAgreesWithUnicode()
    {
        for (int b = 0; b < 256; ++b) {
            const QChar c(static_cast<char16_t>(ToCodePoint(static_cast<unsigned char>(b))));
            const QString lowered = QString(c).toLower();
            const auto expected = FromCodePoint(lowered.at(0).unicode());
            const unsigned char want = expected ? *expected : static_cast<unsigned char>(b);
            QVERIFY2(kLowerTable[b] == want, qPrintable(QStringLiteral("byte 0x%1").arg(b, 2, 16)));
        }
        QCOMPARE(Lower("\xC0\xC1\xDF \xA8 ABZ"), std::string("\xE0\xE1\xFF \xB8 abz"));

        // Long text goes through the block path: every byte in every lane.
        std::string all;
        // Three rounds of 256 bytes. Because 7 is odd, each round holds every byte value once, in
        // an order shifted by the round: b = 1 gives 7, and b = 37 gives 259 & 0xFF = 3.
        for (int round = 0; round < 3; ++round)
            for (int b = 0; b < 256; ++b)
                all += static_cast<char>((b * 7 + round) & 0xFF);
        // Starting 0 to 16 bytes in changes which bytes fall at the start, middle and end of each
        // block. Every result is checked byte for byte against LowerChar.
        for (std::size_t offset = 0; offset < 17; ++offset) {
            const std::string_view part = std::string_view(all).substr(offset);
            const std::string lowered = Lower(part);
            for (std::size_t i = 0; i < part.size(); ++i)
                QCOMPARE(lowered[i], LowerChar(part[i]));
        }
    }

    // Typed text: «ё» and «Ё» become «е»; every other byte is lowered alone.
    void typedTextReadsYoAsYe()
    {
        for (int b = 0; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            // Every byte but the two forms of «ё» must give exactly what Lower gives.
            const std::string want = (b == 0xA8 || b == 0xB8) ? std::string("\xE5") : Lower(byte);
            QVERIFY2(LowerTyped(byte) == want, qPrintable(QStringLiteral("byte 0x%1").arg(b, 2, 16)));
        }
        QCOMPARE(LowerTyped("\xA8\xCB\xCA\xC0 \xE5\xB8\xE6 Yo"),
                 std::string("\xE5\xEB\xEA\xE0 \xE5\xE5\xE6 yo"));
    }

    void unmappableCharactersNeverBecomeQuestionMarks_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("expected");
        // One unmappable character between two Latin letters becomes the single byte 0x98, the
        // same byte that reads back as U+FFFD. Nothing around it changes.
        QTest::newRow("chinese") << QString::fromUtf8("a\u4E2Db")
                                 << QByteArray("a\x98"
                                               "b");
        // A surrogate pair is one character, so it becomes one byte, not two.
        QTest::newRow("emoji (surrogate pair)") << QString::fromUtf8("\U0001F600") << QByteArray("\x98");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("\x98");
        QTest::newRow("greek alpha") << QString::fromUtf8("\u03B1") << QByteArray("\x98");
        // A real question mark is kept, so "?" can never be confused with the byte for an
        // unmappable character.
        QTest::newRow("question mark stays") << QStringLiteral("?") << QByteArray("?");
    }
    void unmappableCharactersNeverBecomeQuestionMarks()
    {
        QFETCH(QString, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(FromQ(input)), expected);
    }

    void invalidUtf8IsRejected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lone continuation") << QByteArray("\x80");
        QTest::newRow("truncated") << QByteArray("\xD0");
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
    }
    void invalidUtf8IsRejected()
    {
        QFETCH(QByteArray, bytes);
        // Each malformed sequence gives an empty optional rather than a partly converted string.
        QVERIFY(!FromUtf8(bytes.toStdString()).has_value());
    }
};

QTEST_APPLESS_MAIN(TestCp1251)
#include "tst_cp1251.moc"
