// Back and Forward through the entries read, as scripts of what the reader
// does: a number opens that entry, < steps back, > steps forward. Each step
// gives the entry it lands on, or "-" at either end.
#include "dreambook/reading_history.h"

#include <QStringList>
#include <QTest>

using dreambook::ReadingHistory;

namespace {
// Only "<" and ">" add a step to the result. Any other token goes through toUInt to Visit, so a
// token that is not a number opens entry 0.
QString Run(ReadingHistory& history, const QString& script)
{
    QStringList steps;
    for (const QString& op : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (op == QLatin1String("<") || op == QLatin1String(">")) {
            const auto landed = op == QLatin1String("<") ? history.Back() : history.Forward();
            steps << (landed ? QString::number(*landed) : QStringLiteral("-"));
        } else {
            history.Visit(op.toUInt());
        }
    }
    return steps.join(QLatin1Char(' '));
}
} // namespace

class TestReadingHistory : public QObject {
    Q_OBJECT
private slots:
    void steps_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("current"); // -1: none
        const auto row = [](const char* name, const char* script, const char* steps, int current) {
            QTest::newRow(name) << QString::fromUtf8(script) << QString::fromUtf8(steps) << current;
        };
        row("nothing read", "< >", "- -", -1);
        row("one entry", "5 < >", "- -", 5);
        row("back and forward", "1 2 3 < < < > > >", "2 1 - 2 3 -", 3);
        // After two Backs the current entry is 1. Opening 4 discards 2 and 3, so ">" finds nothing
        // and "<" returns to 1.
        row("opening drops what lay ahead", "1 2 3 < < 4 > <", "2 1 - 1", 1);
        // Opening the current entry again adds nothing, so a single Back already reaches 1.
        row("the current entry again", "1 2 2 2 <", "1", 1);
        row("stepped to, then opened", "1 2 3 < 2 >", "2 3", 3);
        // An older entry opened anew is added as a new entry, giving 1 2 1, so the Backs land on 2
        // and then 1.
        row("an older entry again", "1 2 1 < <", "2 1", 1);
        // Entry 0 is a real entry, distinct from none, because Current and the steps return
        // optionals.
        row("position 0", "0 7 <", "0", 0);
    }
    void steps()
    {
        QFETCH(QString, script);
        QFETCH(QString, steps);
        QFETCH(int, current);
        ReadingHistory history;
        QCOMPARE(Run(history, script), steps);
        QCOMPARE(history.Current() ? static_cast<int>(*history.Current()) : -1, current);
    }

    // A long run keeps the newest entries only.
    void oldestForgottenPastTheLimit()
    {
        ReadingHistory history;
        // Visiting entries 0 through kLimit+9 pushes the first ten out. The oldest reachable entry
        // is therefore 10, and Forward from it gives 11.
        const auto limit = static_cast<std::uint32_t>(ReadingHistory::kLimit);
        for (std::uint32_t i = 0; i < limit + 10; ++i)
            history.Visit(i);
        QCOMPARE(history.size(), ReadingHistory::kLimit);
        std::uint32_t oldest = 0;
        while (const auto back = history.Back())
            oldest = *back;
        QCOMPARE(oldest, 10u);
        QCOMPARE(history.Forward(), std::optional<std::uint32_t>(11));
    }
};

QTEST_APPLESS_MAIN(TestReadingHistory)
#include "tst_reading_history.moc"
