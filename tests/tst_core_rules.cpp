// The legal rules: the shipped data file, the terms of a day, the days on which they change, and
// the rule's fields in the calculation file's header.
#include "CalcFile.h"
#include "LStringList.h"
#include "LString.h"
#include "LegalRule.h"
#include "TLumrik.h"
#include "testutils.h"

namespace {
// Turns a dd.MM.yyyy string into a day number counted from 30.12.1899, so D("01.01.1900") is 2.
// The expected values compare these numbers as doubles. A string that is not a real date gives an
// invalid QDate, and daysTo then returns 0.
qint64 D(const QString &text)
{
    const QDate q = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    return QDate(1899, 12, 30).daysTo(q);
}

// Reads and parses the shipped rules file again on every call. If loading or parsing fails, it
// only logs a warning and returns what was parsed. The size and content checks in shippedFile then
// fail.
TRuleSet Shipped()
{
    QStringList lines;
    TRuleSet rules;
    QString error;
    if (!Lumrik->SL->LoadFromFile(lines, QStringLiteral(ZENTAVO_SOURCE_DIR "/data/ZentavoRules.txt")) ||
        !ParseRuleLines(lines, rules, error))
        qWarning("%s", qPrintable(error));
    return rules;
}

// The reason TermsOn is expected to give for a day in the first 30 days of delay, where the
// divisor and rate are 0.
const QString Free = QStringLiteral("первые 30 дней просрочки");
} // namespace

class TstCoreRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shippedFile()
    {
        const QByteArray bytes = TestUtils::ReadBytes(QStringLiteral(ZENTAVO_SOURCE_DIR "/data/ZentavoRules.txt"));
        // Windows-1251 and CR LF, as the rate table: "доля" is E4 EE EB FF.
        QVERIFY(bytes.contains("\r\n[housing]\r\n\xe4\xee\xeb\xff "));
        // In CR LF form a blank line is "\r\n\r\n", which holds no "\n\n". This pair can only
        // appear where a line ends in a bare LF.
        QVERIFY(!bytes.contains("\n\n"));
        const TRuleSet rules = Shipped();
        QCOMPARE(rules.size(), size_t(3));
        const TRule &h = rules.at(TRuleId::Housing);
        QCOMPARE(h.Shares.size(), 4);
        QCOMPARE(h.Exclusions.size(), 2);
        // The second housing exclusion covers only accruals before 01.04.2022. Its bound is held
        // as a day number.
        QCOMPARE(h.Exclusions.at(1).AccrualsBefore, double(D("01.04.2022")));
        QCOMPARE(h.Caps.size(), 1);
        QCOMPARE(h.Caps.at(0).Rate, 9.5);
        QCOMPARE(h.Caps.at(0).To, double(D("31.12.2026")));
        // Housing terms hang on the accrual day because its thresholds count days of delay from
        // it. Wages terms change by calendar date alone, as the "wages before/after" rows show.
        QVERIFY(h.DependsOnAccrual());
        QVERIFY(!rules.at(TRuleId::Wages).DependsOnAccrual());
        QCOMPARE(rules.at(TRuleId::Interest).RatesSince, double(D("01.08.2016")));
        // YearDays as divisor means the length of the current year. The interest rows expect 365
        // on 31.12.2023 and 366 on 01.01.2024.
        QCOMPARE(rules.at(TRuleId::Interest).Shares.at(0).Divisor, YearDays);
    }

    // Each row gives a rule, an accrual date, a day, the base rate, and the divisor, reason and
    // rate expected on that day. A divisor of 0 with a reason means no penalty that day.
    void terms_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("accrual");
        QTest::addColumn<QString>("day");
        QTest::addColumn<double>("base");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<double>("rate");

        // Enums go into the columns as int and are cast back to TRuleId in terms().
        const int H = int(TRuleId::Housing), W = int(TRuleId::Wages), I = int(TRuleId::Interest);
        const QString m2020 = QStringLiteral("мораторий 2020 года (постановление Правительства РФ от 02.04.2020 № 424)");
        const QString m2022 = QStringLiteral("мораторий 2022 года (постановление Правительства РФ от 28.03.2022 № 497)");
        // Accrued 10.01.2019: day 1 of delay is 11.01, day 30 is 09.02, day 31 10.02, day 90 10.04.
        QTest::newRow("housing day 1") << H << "10.01.2019" << "11.01.2019" << 7.75 << 0 << Free << 0.0;
        QTest::newRow("housing day 30") << H << "10.01.2019" << "09.02.2019" << 7.75 << 0 << Free << 0.0;
        QTest::newRow("housing day 31") << H << "10.01.2019" << "10.02.2019" << 7.75 << 300 << "" << 7.75;
        QTest::newRow("housing day 90") << H << "10.01.2019" << "10.04.2019" << 7.75 << 300 << "" << 7.75;
        // From day 91 of delay the housing share falls to 1/130.
        QTest::newRow("housing day 91") << H << "10.01.2019" << "11.04.2019" << 7.75 << 130 << "" << 7.75;
        // Before 2016 the share is 1/300 from day 1; from 01.01.2016 the new thresholds count.
        QTest::newRow("housing 2015") << H << "01.12.2015" << "31.12.2015" << 8.25 << 300 << "" << 8.25;
        QTest::newRow("housing 2016, day 31") << H << "01.12.2015" << "01.01.2016" << 11.0 << 300 << "" << 11.0;
        // Accrued 15.12.2015, the delay on 01.01.2016 is only at day 17. The new 30 free days
        // apply from that date, so nothing is charged.
        QTest::newRow("housing 2016, day 17") << H << "15.12.2015" << "01.01.2016" << 11.0 << 0 << Free << 0.0;
        QTest::newRow("moratorium 2020") << H << "10.01.2020" << "06.04.2020" << 6.0 << 0 << m2020 << 0.0;
        QTest::newRow("after moratorium 2020") << H << "10.01.2020" << "01.01.2021" << 4.25 << 130 << "" << 4.25;
        // The 2022 moratorium covers accruals before 01.04.2022 only; the cap holds from 28.02.2022.
        QTest::newRow("moratorium 2022") << H << "31.03.2022" << "01.10.2022" << 7.5 << 0 << m2022 << 0.0;
        QTest::newRow("2022, later accrual") << H << "01.04.2022" << "15.04.2022" << 17.0 << 0 << Free << 0.0;
        // Accrued 01.04.2022, so outside the moratorium. 20.05 is day 49 of delay, so 1/300
        // applies, and the cap lowers 17 to 9.5.
        QTest::newRow("2022, later accrual, capped") << H << "01.04.2022" << "20.05.2022" << 17.0 << 300 << "" << 9.5;
        // The 2022 moratorium ends on 01.10.2022. By 02.10 the delay is far past day 90, so 1/130
        // applies at once.
        QTest::newRow("after moratorium 2022") << H << "31.03.2022" << "02.10.2022" << 7.5 << 130 << "" << 7.5;
        // 27.02.2022 is the day before the cap starts, so the base passes through.
        QTest::newRow("cap, day before") << H << "10.10.2021" << "27.02.2022" << 9.5 << 130 << "" << 9.5;
        QTest::newRow("cap, last day") << H << "10.01.2026" << "31.12.2026" << 16.0 << 130 << "" << 9.5;
        QTest::newRow("cap over") << H << "10.01.2026" << "01.01.2027" << 16.0 << 130 << "" << 16.0;
        // Wages switch from 1/300 to 1/150 on 03.10.2016, whatever the accrual day.
        QTest::newRow("wages before") << W << "15.09.2016" << "02.10.2016" << 10.0 << 300 << "" << 10.0;
        QTest::newRow("wages after") << W << "15.09.2016" << "03.10.2016" << 10.0 << 150 << "" << 10.0;
        QTest::newRow("interest 2023") << I << "25.12.2023" << "31.12.2023" << 16.0 << 365 << "" << 16.0;
        QTest::newRow("interest 2024") << I << "25.12.2023" << "01.01.2024" << 16.0 << 366 << "" << 16.0;
    }
    void terms()
    {
        QFETCH(int, rule);
        QFETCH(QString, accrual);
        QFETCH(QString, day);
        QFETCH(double, base);
        // The arguments are the rule, the day, the accrual day, the file's own divisor (300) and
        // the base rate.
        const TDayTerms t = TermsOn(Shipped().at(TRuleId(rule)), D(day), D(accrual), 300, base);
        QTEST(t.Divisor, "divisor");
        QTEST(t.Reason, "reason");
        QTEST(t.Rate, "rate");
        // Cap is set (non-negative) exactly when a charged day's rate was lowered below the base.
        // For example, "cap, last day" lowers 16 to 9.5 and so has a Cap. "cap, day before" keeps
        // 9.5 and has none.
        QCOMPARE(t.Cap >= 0, t.Rate < base && t.Divisor != 0);
    }

    void fileRuleTakesTheFileDivisor()
    {
        // A default TRule is the file rule. It ignores both dates, takes the file divisor 150 and
        // the base rate, and marks no cap with -1.
        const TDayTerms t = TermsOn(TRule(), D("01.01.2024"), D("01.01.2020"), 150, 16);
        QCOMPARE(t.Divisor, 150);
        QCOMPARE(t.Rate, 16.0);
        QCOMPARE(t.Cap, -1);
    }

    // AddRuleDays adds to the set the days within [from, to] on which a rule's terms change. Its
    // arguments are the rule, the accrual day, from, to and the set.
    void ruleDays()
    {
        const TRuleSet rules = Shipped();
        std::set<qint64> days;
        // Accrued 10.01.2024: day 31 of delay is 10.02.2024, day 91 is 10.04.2024.
        AddRuleDays(rules.at(TRuleId::Housing), D("10.01.2024"), D("11.01.2024"), D("10.06.2024"), days);
        // Only the two delay thresholds fall inside the range. The 2020–2022 change days lie
        // before it, and the cap end in 2027 lies after 10.06.2024.
        QCOMPARE(days, (std::set<qint64>{D("10.02.2024"), D("10.04.2024")}));
        days.clear();
        AddRuleDays(rules.at(TRuleId::Housing), D("15.03.2022"), D("16.03.2022"), D("31.12.2027"), days);
        // The end of the cap and of the moratorium count from the day after.
        QVERIFY(days.count(D("01.04.2022")) && days.count(D("02.10.2022")) && days.count(D("01.01.2027")));
        // 28.02.2022, the cap start, lies before the range start. The range start itself is not a
        // change day.
        QVERIFY(!days.count(D("28.02.2022")) && !days.count(D("16.03.2022")));
        days.clear();
        // With NoAccrual, only the year starts where the divisor switches between 365 and 366 are
        // added.
        AddRuleDays(rules.at(TRuleId::Interest), NoAccrual, D("26.12.2022"), D("10.01.2024"), days);
        QCOMPARE(days, (std::set<qint64>{D("01.01.2023"), D("01.01.2024")}));
        days.clear();
        // The file rule has no change days, even over the widest range.
        AddRuleDays(TRule(), D("10.01.2024"), 0, D("31.12.9999"), days);
        QVERIFY(days.empty());
    }

    void badLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("line");
        QTest::newRow("before a section") << QStringList{"доля 01.01.2016 1 300"} << 1;
        QTest::newRow("unknown section") << QStringList{"; note", "[file]"} << 2;
        QTest::newRow("section twice") << QStringList{"[wages]", "[wages]"} << 2;
        QTest::newRow("unknown word") << QStringList{"[wages]", "", "share 01.01.2016 1 300"} << 3;
        QTest::newRow("bad date") << QStringList{"[wages]", "доля 31.02.2016 1 300"} << 2;
        QTest::newRow("day of delay 0") << QStringList{"[wages]", "доля 01.01.2016 0 300"} << 2;
        QTest::newRow("share not a number") << QStringList{"[wages]", "доля 01.01.2016 1 1/300"} << 2;
        QTest::newRow("text after a share") << QStringList{"[wages]", "доля 01.01.2016 1 300 x"} << 2;
        QTest::newRow("range backwards") << QStringList{"[housing]", "без-пени 02.01.2020 01.01.2020 x"} << 2;
        QTest::newRow("cap without rate") << QStringList{"[housing]", "ставка-не-выше 01.01.2020 01.01.2021"} << 2;
        QTest::newRow("cap of words") << QStringList{"[housing]", "ставка-не-выше 01.01.2020 01.01.2021 девять"} << 2;
    }
    void badLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, line);
        TRuleSet rules;
        // The set is filled first, so the test shows that a failed parse leaves it empty.
        rules[TRuleId::Wages] = TRule();
        QString error;
        QVERIFY(!ParseRuleLines(lines, rules, error));
        QVERIFY(rules.empty());
        QVERIFY2(error.startsWith(QStringLiteral("Строка %1 файла правил расчета не распознана").arg(line)),
                 qPrintable(error));
    }

    // By default a choice gives the file rule with no shares. Housing takes EndDay with the end
    // date as its rate day, while OneDay keeps the chosen day.
    void makeRule()
    {
        const TRuleSet rules = Shipped();
        TRule rule;
        QString error;
        TRuleChoice c;
        QVERIFY(MakeRule(rules, c, D("20.04.2019"), rule, error));
        QVERIFY(rule.IsFile() && rule.Shares.isEmpty());
        c.Id = TRuleId::Housing;
        QVERIFY(MakeRule(rules, c, D("20.04.2019"), rule, error));
        QCOMPARE(rule.Mode, TRateMode::EndDay);
        QCOMPARE(rule.RateDay, double(D("20.04.2019")));
        c.Mode = TRateMode::OneDay;
        c.RateDay = D("01.03.2019");
        QVERIFY(MakeRule(rules, c, D("20.04.2019"), rule, error));
        QCOMPARE(rule.RateDay, double(D("01.03.2019")));
        // Only housing takes a rate mode.
        c.Id = TRuleId::Wages;
        QVERIFY(MakeRule(rules, c, D("20.04.2019"), rule, error));
        // Wages is set to periods even though the choice still says OneDay.
        QVERIFY(rule.ByPeriods());
        // A set without the chosen rule fails, and the error names that rule's title.
        QVERIFY(!MakeRule(TRuleSet(), c, D("20.04.2019"), rule, error));
        QCOMPARE(error, QStringLiteral("В файле правил расчета нет правила \"Зарплата (ст. 236 ТК РФ)\"!"));
    }

    // Each row gives a calc header, the rule, mode and rate day parsed from it, and the header
    // written back.
    void headerFields_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("rateDay");
        QTest::addColumn<QString>("written");
        const int F = int(TRuleId::File), H = int(TRuleId::Housing), I = int(TRuleId::Interest);
        const int End = int(TRateMode::EndDay), Day = int(TRateMode::OneDay), Per = int(TRateMode::ByPeriods);
        QTest::newRow("none") << "2|руб.|300" << F << End << "" << "2|руб.|300";
        QTest::newRow("file") << "2|руб.|300|file" << F << End << "" << "2|руб.|300";
        // An unknown rule name falls back to the file rule. The name and everything after it are
        // dropped on writing.
        QTest::newRow("unknown rule") << "2|руб.|300|tax|x" << F << End << "" << "2|руб.|300";
        QTest::newRow("interest") << "2|руб.|300|interest" << I << End << "" << "2|руб.|300|interest";
        // Housing without a mode reads as EndDay and is written with "end" spelled out.
        QTest::newRow("housing alone") << "2|руб.|300|housing" << H << End << "" << "2|руб.|300|housing|end";
        QTest::newRow("housing, end") << "2|руб.|300|housing|end" << H << End << "" << "2|руб.|300|housing|end";
        // The empty currency and zero divisor come back as "руб." and 300 when the header is
        // written.
        QTest::newRow("housing, periods") << "2||0|housing|periods" << H << Per << "" << "2|руб.|300|housing|periods";
        QTest::newRow("housing, day") << "2|руб.|300|housing|day|15.03.2024" << H << Day << "15.03.2024"
                                      << "2|руб.|300|housing|day|15.03.2024";
        // 31.02.2024 is no date, so the day mode falls back to EndDay.
        QTest::newRow("housing, no valid day") << "2|руб.|300|housing|day|31.02.2024" << H << End << ""
                                               << "2|руб.|300|housing|end";
    }
    void headerFields()
    {
        QFETCH(QString, header);
        QFETCH(QString, rateDay);
        // The smallest calc text that parses: a header, one section and one row.
        const TCalc calc = ParseCalcLines({header, "[A]", "1|10.01.2024|1000,00|0,00|0,00|0"});
        QTEST(int(calc.Rule.Id), "rule");
        QTEST(int(calc.Rule.Mode), "mode");
        QCOMPARE(calc.Rule.RateDay, rateDay.isEmpty() ? 0.0 : double(D(rateDay)));
        QCOMPARE(calc.Kinds.size(), 1);
        const QStringList out = CalcToLines(calc, calc.Currency, QString::number(calc.Divisor));
        QTEST(out.first(), "written");
        // What an older version reads of the header: the first three fields.
        QCOMPARE(Lumrik->S->CopyN(out.first(), 3, QLatin1Char('|')), QStringLiteral("300"));
        QCOMPARE(Lumrik->S->CopyN(out.first(), 2, QLatin1Char('|')), QStringLiteral("руб."));
    }
};

ZENTAVO_TEST_MAIN(TstCoreRules)
#include "tst_core_rules.moc"
