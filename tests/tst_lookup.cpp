// InterpretDream on a small fixture dictionary: exact whole-string matching,
// empty entries, trailing-space keywords, buffer reuse and the buffer's bound.
#include "dreambook/dictionary.h"

#include <QTest>

#include <cstring>
#include <memory>

using namespace dreambook;

namespace {
// Windows-1251 spellings of the fixture's keywords.
const std::string kLamp = "\xE0\xE1\xE0\xE6\xF3\xF0";                       // абажур
// This keyword begins with kLamp, so a lookup that matched prefixes would confuse the two entries.
const std::string kLampPaper = kLamp + " \xE1\xF3\xEC\xE0\xE6\xED\xFB\xE9"; // абажур бумажный
// The trailing space is part of the keyword, and the lookup must match it byte for byte.
const std::string kAlley = "\xE0\xEB\xEB\xE5\xFF ";                         // "аллея "
const std::string kDrown = "\xEF\xEE\xF2\xEE\xEF\xE8\xF2\xFC";              // потопить

const DictionaryBuilder& Fixture()
{
    // This static builder is made once and shared by every test, so the returned reference stays
    // valid for the whole run.
    static const DictionaryBuilder d({
        {kLampPaper, "paper lamp\n"},
        {kLamp, "first line \n            \tsecond\n             item\n\n"},
        {kDrown, ""},
        {kAlley, "alley with a space \n"},
        {"\xE7\xE5\xEC\xEB\xFF", std::string(40000, 'x')}, // земля: longer than the buffer
    });
    return d;
}

std::string Lookup(const std::string& key)
{
    // A fresh zeroed buffer for each call, so no earlier lookup can leave bytes behind.
    InterpretBuffer buffer{};
    return InterpretDream(Fixture().dictionary(), key.c_str(), buffer);
}
} // namespace

class TestLookup : public QObject {
    Q_OBJECT
private slots:
    void exactMatchOnly_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("keyword") << QByteArray::fromStdString(kLamp)
                                 << QByteArray("first line \n            \tsecond\n             item\n\n");
        QTest::newRow("longer keyword is its own entry")
            << QByteArray::fromStdString(kLampPaper) << QByteArray("paper lamp\n");
        QTest::newRow("prefix") << QByteArray::fromStdString(kLamp.substr(0, 4)) << QByteArray();
        QTest::newRow("capitalised") << QByteArray::fromStdString("\xC0" + kLamp.substr(1)) << QByteArray();
        QTest::newRow("added trailing space") << QByteArray::fromStdString(kLamp + " ") << QByteArray();
        QTest::newRow("missing trailing space")
            << QByteArray::fromStdString(kAlley.substr(0, kAlley.size() - 1)) << QByteArray();
        QTest::newRow("keyword ending in a space")
            << QByteArray::fromStdString(kAlley) << QByteArray("alley with a space \n");
        QTest::newRow("entry without lines") << QByteArray::fromStdString(kDrown) << QByteArray();
        QTest::newRow("empty key") << QByteArray() << QByteArray();
    }
    void exactMatchOnly()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(Lookup(key.toStdString())), expected);
    }

    void bufferReuseLeavesNoTrace()
    {
        InterpretBuffer buffer{};
        // The first lookup writes a longer text; the second writes "paper lamp\n", which is 11
        // bytes. So every byte from index 11 on must have been cleared of the first text.
        InterpretDream(Fixture().dictionary(), kLamp.c_str(), buffer);
        InterpretDream(Fixture().dictionary(), kLampPaper.c_str(), buffer);
        QCOMPARE(QByteArray(buffer), QByteArray("paper lamp\n"));
        QVERIFY(std::all_of(buffer + 11, buffer + kInterpretBufferSize, [](char c) { return c == 0; }));
        // A miss clears the whole buffer instead of leaving the last text in it.
        InterpretDream(Fixture().dictionary(), "missing", buffer);
        QVERIFY(std::all_of(buffer, buffer + kInterpretBufferSize, [](char c) { return c == 0; }));
    }

    void tooLongTextStaysInsideTheBuffer()
    {
        // The guard sits right after the buffer in one object, so any write past the buffer's end
        // would overwrite its 'G' bytes.
        struct Guarded {
            InterpretBuffer buffer;
            char guard[64];
        };
        auto g = std::make_unique<Guarded>();
        std::memset(g->guard, 'G', sizeof g->guard);
        const char* result = InterpretDream(Fixture().dictionary(), "\xE7\xE5\xEC\xEB\xFF", g->buffer);
        // The result points into the caller's buffer rather than at a copy.
        QCOMPARE(result, static_cast<const char*>(g->buffer));
        // The 40000-byte text is cut to kInterpretBufferSize - 1 bytes, so the terminator still
        // fits in the last byte.
        QCOMPARE(std::strlen(result), kInterpretBufferSize - 1);
        QCOMPARE(g->buffer[kInterpretBufferSize - 1], '\0');
        QVERIFY(std::all_of(g->guard, g->guard + sizeof g->guard, [](char c) { return c == 'G'; }));
    }
};

QTEST_APPLESS_MAIN(TestLookup)
#include "tst_lookup.moc"
