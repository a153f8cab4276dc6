/*
 * Checks the date service reached through Lumrik->DT and the static LDateTime helpers. It covers
 * reading typed day.month.year text into day numbers, writing day numbers back as text, the
 * checking call that reports bad input through CoreMessageHook, Julian Day conversion in both
 * directions, and the weekday and month word tables. Each data-driven slot reads the rows its
 * _data twin builds. The hook is shared state, so the one test that replaces it puts the saved one
 * back before it returns.
 */
#include "LDateTime.h"
#include "TLumrik.h"
#include "testutils.h"

// Day numbers below count from 30.12.1899: 01.01.2024 is 45292.
class TstCoreDates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("day");
        QTest::newRow("plain") << "05.01.2024" << true << 45296.0;
        QTest::newRow("short parts") << "5.1.2024" << true << 45296.0;
        QTest::newRow("blanks inside") << " 5 . 1 . 2024" << true << 45296.0;
        QTest::newRow("trailing stop belongs to the year") << "05.01.2024." << true << 45296.0;
        QTest::newRow("two-digit year is year 24") << "01.01.24" << true << -685193.0;
        QTest::newRow("leap day") << "29.02.2024" << true << 45351.0;
        QTest::newRow("no leap day") << "29.02.2023" << false << 0.0;
        QTest::newRow("April 31") << "31.04.2024" << false << 0.0;
        QTest::newRow("month 13") << "01.13.2024" << false << 0.0;
        QTest::newRow("one stop") << "12.2024" << false << 0.0;
        QTest::newRow("empty month") << "1..2024" << false << 0.0;
        QTest::newRow("empty mask field") << "  .  .    " << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("day zero of the scale") << "30.12.1899" << true << 0.0;
        // 31.12.9999 is the last accepted day, and the next row shows that a five-digit year is
        // refused.
        QTest::newRow("last day") << "31.12.9999" << true << 2958465.0;
        QTest::newRow("year 10000") << "01.01.10000" << false << 0.0;
    }
    void testDate()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, day);
        TDateTime dt = 12345; // a failed check must reset it
        QCOMPARE(Lumrik->DT->TestDate(text, dt), valid);
        // On failure the day must be 0 and not the 12345 set before the call, so a caller can rely
        // on the value even when the check fails.
        QCOMPARE(dt, day);
    }

    void dateWritesTwoDigitDayAndMonth()
    {
        QCOMPARE(Lumrik->DT->Date(45296), QStringLiteral("05.01.2024"));
        QCOMPARE(Lumrik->DT->Date(0), QStringLiteral("30.12.1899"));
        // The fraction is the time of day. Date drops it, so 45296.75 still writes 05.01.2024.
        QCOMPARE(Lumrik->DT->Date(45296.75), QStringLiteral("05.01.2024"));
        QCOMPARE(Lumrik->DT->Date(-685193), QStringLiteral("01.01.0024"));
    }

    void dateOfNowIsToday()
    {
        const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        const QString got = Lumrik->DT->Date(DateTimeNow);
        // Midnight may pass between the two readings.
        QVERIFY2(got == today || got == QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), qPrintable(got));
    }

    void testDateMsgTellsTheUserWhatWasTyped()
    {
        QStringList seen;
        const auto saved = Lumrik->CoreMessageHook;
        // This QCOMPARE sits inside the lambda, so a failure returns only from the lambda. The
        // test then goes on and fails at the comparison of seen.
        Lumrik->CoreMessageHook = [&](TCoreMessage kind, const QString &caption, const QString &text) {
            QCOMPARE(kind, TCoreMessage::DateError);
            seen << caption << text;
        };
        TDateTime dt = 1;
        // A failed check clears dt to 0 and sends one caption and one text to the hook.
        QVERIFY(!Lumrik->DT->TestDateMsg(QStringLiteral("  .  .    "), dt));
        QCOMPARE(dt, 0.0);
        QVERIFY(Lumrik->DT->TestDateMsg(QStringLiteral("05.01.2024")));
        Lumrik->CoreMessageHook = saved;
        QCOMPARE(seen, (QStringList{QStringLiteral("Ввод даты"), QStringLiteral("Дата \"  .  .    \" записана неправильно!")}));
    }

    void julian_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("jd");
        // Julian Days start at noon, so each midnight ends in .5 and 2000-01-01 at noon (time 0.5)
        // is a whole number.
        QTest::newRow("J2000 noon") << 2000 << 1 << 1 << 0.5 << 2451545.0;
        QTest::newRow("MJD zero") << 1858 << 11 << 17 << 0.0 << 2400000.5;
        QTest::newRow("day zero of the scale") << 1899 << 12 << 30 << 0.0 << 2415018.5;
        QTest::newRow("last Julian day") << 1582 << 10 << 4 << 0.0 << 2299159.5;
        // 4 and 15 October 1582 get consecutive Julian Days, so dates before the switch are
        // counted in the Julian calendar.
        QTest::newRow("first Gregorian day") << 1582 << 10 << 15 << 0.0 << 2299160.5;
        QTest::newRow("leap day evening") << 2024 << 2 << 29 << 0.75 << 2460370.25;
    }
    void julian()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(double, time);
        QFETCH(double, jd);
        QCOMPARE(Lumrik->DT->DateTimeToJD(year, month, day, time), jd);
        std::uint16_t y = 0, m = 0, d = 0;
        // -1 is not a valid time of day, so a call that never writes t fails the closeness check.
        TDateTime t = -1;
        Lumrik->DT->JDToDateTime(jd, y, m, d, t);
        QCOMPARE(int(y), year);
        QCOMPARE(int(m), month);
        QCOMPARE(int(d), day);
        // The time of day goes through floating-point arithmetic in both directions, so it is
        // compared within a tolerance rather than exactly.
        QVERIFY(qAbs(t - time) < 1e-9);
    }

    void wordTables()
    {
        QCOMPARE(LDateTime::WeekdayShort(1), QStringLiteral("Пн"));
        QCOMPARE(LDateTime::WeekdayShort(7), QStringLiteral("Вс"));
        // An index outside 1..7 gives an empty string rather than a word.
        QCOMPARE(LDateTime::WeekdayShort(8), QString());
        QCOMPARE(LDateTime::MonthName(1), QStringLiteral("Январь"));
        QCOMPARE(LDateTime::MonthName(12), QStringLiteral("Декабрь"));
        // 01.01.2024 was a Monday, 30.12.1899 a Saturday.
        QCOMPARE(LDateTime::DayOfTheWeek(45292), 1);
        QCOMPARE(LDateTime::DayOfTheWeek(0), 6);
        // Weekdays run 1 for Monday to 7 for Sunday and also hold for negative day numbers: the
        // day before Saturday 0 is Friday, 5.
        QCOMPARE(LDateTime::DayOfTheWeek(-1), 5);
    }
};

ZENTAVO_TEST_MAIN(TstCoreDates)
#include "tst_core_dates.moc"
