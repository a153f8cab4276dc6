// zentavo-report under the legal rules: the worked cases, the rule options and their errors.
#include "Computation.h"
#include "LDateTime.h"
#include "LStringList.h"
#include "TLumrik.h"
#include "reportrun.h"
#include "testutils.h"

#include <QProcess>

namespace {
using ReportRun::Bin;
// Compiled in from the source tree, the same rate table goes to the program through --rates and to
// CoreReport, so both sides read identical rates.
const QString Rates = QStringLiteral(ZENTAVO_SOURCE_DIR "/data/Zentavo.txt");
// The rules file is shared the same way: it is passed as --rules to the program and loaded by
// LoadRules in CoreReport.
const QString Rules = QStringLiteral(ZENTAVO_SOURCE_DIR "/data/ZentavoRules.txt");

using Result = ReportRun::TResult;

// Every test starts the program through this one wrapper, so a change to how runs are made stays
// in one place.
Result RunReport(const QStringList &args)
{
    return ReportRun::Run(args);
}

QString WriteCalc(const QStringList &lines)
{
    // The counter makes each call write a new file (case1.zv.txt, case2.zv.txt and so on), so a
    // row never reuses an earlier row's file within one test process.
    static int n = 0;
    const QString path = TestUtils::InProgramDir(QStringLiteral("case%1.zv.txt").arg(++n));
    TestUtils::WriteBytes(path, LStringList::Encode(lines));
    return path;
}

// The shares and amounts of the period rows, in order: "1/300 155,00".
QStringList Shares(const QByteArray &out)
{
    // The split is on CRLF only, so output with bare LF line ends stays one string, the loop never
    // runs and the list comes back empty.
    const QStringList lines = QString::fromUtf8(out).split(QStringLiteral("\r\n"));
    QStringList shares;
    // The loop stops one short of the end because each share line is paired with the line after
    // it, which holds the amount. mid(10, size - 15) drops the 10 characters of "      <td>" and
    // the 5 of "</td>", so "      <td>1/300</td>" gives "1/300".
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines.at(i).startsWith(QStringLiteral("      <td>1/")))
            shares << lines.at(i).mid(10, lines.at(i).size() - 15) + QLatin1Char(' ') +
                          lines.at(i + 1).mid(10, lines.at(i + 1).size() - 15);
    return shares;
}

// The document the core makes of the same file under the given rule.
QString CoreReport(const QStringList &calcLines, const QString &end, const TRuleChoice &choice)
{
    // The reference document is built in-process from the same inputs the program gets, so the
    // tests can compare the two texts character for character.
    QStringList rateLines;
    Lumrik->SL->LoadFromFile(rateLines, Rates);
    TRuleSet rules;
    QString error;
    LoadRules(Rules, rules, error);
    const TCalc calc = ParseCalcLines(calcLines);
    TReportParams p;
    // The end day is parsed from the same dd.mm.yyyy text that is passed to --end.
    Lumrik->DT->TestDate(end, p.EndDay);
    p.KindText = QStringLiteral("Пеня");
    // The divisor is taken from the parsed calculation, not fixed here.
    p.Divisor = calc.Divisor;
    MakeRule(rules, choice, p.EndDay, p.Rule, error);
    // Every kind of the file is marked for inclusion, with one true per entry of calc.Kinds.
    return ReportText(BuildReport(ParseRateLines(rateLines), calc, QVector<bool>(calc.Kinds.size(), true), p,
                                  Lumrik->Form0WebAuthorSignature()));
}

TRuleChoice Choice(TRuleId id, TRateMode mode = TRateMode::EndDay, const QString &day = QString())
{
    // The day stays 0 unless a day text is given, and then TestDate fills RateDay from the
    // dd.mm.yyyy string.
    TRuleChoice c{id, mode, 0};
    if (!day.isEmpty())
        Lumrik->DT->TestDate(day, c.RateDay);
    return c;
}

// This is one debt of 10000,00 from 10.01.2019 with no rule in the header, so the rule comes from
// --rule or, without it, stays File, as the "no rule" row expects.
const QStringList Housing1{"1|руб.|300", "[ЖКУ]", "1|10.01.2019|10000,00|0,00|0,00|0"};
} // namespace

class TstReportCliRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The whole suite stops at once when the program binary is missing, and the path that was
    // looked for is printed.
    void initTestCase() { QVERIFY2(QFile::exists(Bin), qPrintable(Bin)); }

    // The rule from the file's header or from --rule; the amounts as the worked cases give them,
    // and the whole document as the core makes it.
    void workedCases_data()
    {
        QTest::addColumn<QStringList>("calc");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("end");
        // The rule is stored as an int and cast back to TRuleId in workedCases, in the same way as
        // mode in ruleOptions.
        QTest::addColumn<int>("rule");
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<QString>("grand");
        const int H = int(TRuleId::Housing), W = int(TRuleId::Wages), I = int(TRuleId::Interest);
        // In every row the grand total is the sum of the penalty amounts; here 155,00 + 59,62 =
        // 214,62.
        QTest::newRow("housing by option") << Housing1 << QStringList{"--rule", "housing"} << "20.04.2019" << H
                                           << QStringList{"1/300 155,00", "1/130 59,62"} << "214,62";
        // Args are empty here, so the housing rule can come only from the header's fourth field.
        QTest::newRow("housing with the cap, from the header")
            << QStringList{"2|руб.|300|housing", "[ЖКУ]", "1|10.01.2024|5000,00|0,00|0,00|0",
                           "2|10.06.2024|0,00|5000,00|0,00|1"}
            << QStringList{} << "10.06.2024" << H << QStringList{"1/300 95,00", "1/130 226,54"} << "321,54";
        // Shares holds every "1/" row of the output, so the three base rows of 50000,00 follow the
        // three penalty rows, and only those first three add up to 1752,50.
        QTest::newRow("wages")
            << QStringList{"2|руб.|300|wages", "[Зарплата]", "1|15.09.2016|50000,00|0,00|0,00|0",
                           "2|15.11.2016|0,00|50000,00|0,00|1"}
            << QStringList{} << "15.11.2016" << W
            // and the same three periods in the overall table
            << QStringList{"1/300 52,50", "1/300 233,33", "1/150 1466,67", "1/300 50000,00", "1/300 50000,00",
                           "1/150 50000,00"}
            << "1752,50";
        // This row uses the joined form --rule=interest. The periods split at the new year, 1/365
        // for the 2023 days and 1/366 for 2024, and 263,01 + 437,16 = 700,17.
        QTest::newRow("interest")
            << QStringList{"2|руб.|300", "[Долг]", "1|25.12.2023|100000,00|0,00|0,00|0",
                           "2|10.01.2024|0,00|100000,00|0,00|1"}
            << QStringList{"--rule=interest"} << "10.01.2024" << I
            << QStringList{"1/365 263,01", "1/366 437,16", "1/365 100000,00", "1/366 100000,00"} << "700,17";
        // Own cases: thresholds in a moratorium, a cap from mid-period, repayments on days 30/31/90/91, a leap year.
        QTest::newRow("thresholds inside a moratorium")
            << QStringList{"1|руб.|300|housing", "[ЖКУ]", "1|10.03.2020|10000,00|0,00|0,00|0"} << QStringList{}
            << "31.01.2021" << H << QStringList{"1/130 101,35"} << "101,35";
        // The 1/300 stretch is split into two rows, 326,67 and 34,83, before the 1/130 row of
        // 153,46, and together they make 514,96.
        QTest::newRow("cap starting mid-period")
            << QStringList{"1|руб.|300|housing", "[ЖКУ]", "1|10.12.2021|10000,00|0,00|0,00|0"} << QStringList{}
            << "31.03.2022" << H << QStringList{"1/300 326,67", "1/300 34,83", "1/130 153,46"} << "514,96";
        // The first tuple's explicit type fixes the element type of the braced list, so the other
        // three convert to it. A repayment on 09.02.2019 leaves no penalty row and an empty grand,
        // 10.02.2019 adds one 1/300 row of 2,58, and 11.04.2019 adds a 1/130 row of 5,96 to the
        // 155,00.
        for (const auto &[day, shares, grand] :
             {std::tuple<const char *, QStringList, const char *>{"09.02.2019", {}, ""},
              {"10.02.2019", {"1/300 2,58"}, "2,58"},
              {"10.04.2019", {"1/300 155,00"}, "155,00"},
              {"11.04.2019", {"1/300 155,00", "1/130 5,96"}, "160,96"}})
            QTest::newRow(qPrintable(QStringLiteral("repaid on %1").arg(day)))
                << QStringList{"2|руб.|300|housing", "[ЖКУ]", "1|10.01.2019|10000,00|0,00|0,00|0",
                               QStringLiteral("2|%1|0,00|10000,00|0,00|1").arg(day)}
                << QStringList{} << "20.04.2019" << H << shares << QString(grand);
        // This mirrors the interest row across a leap year: 1/366 for the 2024 days, 1/365 for
        // 2025, and 631,15 + 575,34 = 1206,49.
        QTest::newRow("leap year")
            << QStringList{"2|руб.|300|interest", "[Долг]", "1|20.12.2024|100000,00|0,00|0,00|0",
                           "2|10.01.2025|0,00|100000,00|0,00|1"}
            << QStringList{} << "10.01.2025" << I
            << QStringList{"1/366 631,15", "1/365 575,34", "1/366 100000,00", "1/365 100000,00"} << "1206,49";
    }
    void workedCases()
    {
        QFETCH(QStringList, calc);
        QFETCH(QStringList, args);
        QFETCH(QString, end);
        QFETCH(int, rule);
        QFETCH(QString, grand);
        // The fixed options come first, then the row's own args, then the case file as the only
        // positional argument.
        const Result r = RunReport(QStringList{"--rates", Rates, "--rules", Rules, "--end", end, "--locale", "ru_RU"} +
                                   args + QStringList{WriteCalc(calc)});
        // Checking stderr before the exit code puts the program's message into a failure report
        // instead of a bare code mismatch.
        QCOMPARE(r.Err(), QString());
        QCOMPARE(r.code, 0);
        QTEST(Shares(r.out), "shares");
        // An empty grand, as in the repaid-on-09.02.2019 row, leaves the total empty, so the
        // searched text has nothing between the span opening and the closing tag.
        const QString total = grand.isEmpty() ? QString() : grand + QStringLiteral(" руб.");
        QVERIFY(r.out.contains(QStringLiteral("составляет <span style=\"color: maroon\">%1</b>").arg(total).toUtf8()));
        // Choice is given only the rule, so every worked case is compared against the end-day rate
        // mode with no rate day.
        QCOMPARE(QString::fromUtf8(r.out), CoreReport(calc, end, Choice(TRuleId(rule))));
    }

    // --rule file gives today's document for a file that names a rule; the rate options of housing.
    void ruleOptions_data()
    {
        QTest::addColumn<QStringList>("calc");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("day");
        // The header names housing with the day mode and its own day 01.03.2019, and the expected
        // choices below show which options override these.
        const QStringList named{"1|руб.|300|housing|day|01.03.2019", "[ЖКУ]", "1|10.01.2019|10000,00|0,00|0,00|0"};
        const int F = int(TRuleId::File), H = int(TRuleId::Housing);
        const int End = int(TRateMode::EndDay), Day = int(TRateMode::OneDay), Per = int(TRateMode::ByPeriods);
        QTest::newRow("the file's own rule and day") << named << QStringList{} << H << Day << "01.03.2019";
        // --rule file drops the header's rule and its day, leaving the end-day mode.
        QTest::newRow("--rule file") << named << QStringList{"--rule", "file"} << F << End << "";
        // Naming the same rule explicitly keeps the header's day mode and day.
        QTest::newRow("--rule housing keeps the file's day") << named << QStringList{"--rule", "housing"} << H << Day
                                                            << "01.03.2019";
        // Housing1 names no rule or day, so both come from the options.
        QTest::newRow("--rate-day") << Housing1 << QStringList{"--rule", "housing", "--rate-day", "20.06.2019"} << H
                                    << Day << "20.06.2019";
        // --rate-by-periods alone keeps the header's rule but replaces its day mode and clears the
        // day.
        QTest::newRow("--rate-by-periods") << named << QStringList{"--rate-by-periods"} << H << Per << "";
        // Neither the header nor the options name a rule, which gives File with the end-day mode.
        QTest::newRow("no rule") << Housing1 << QStringList{} << F << End << "";
    }
    void ruleOptions()
    {
        QFETCH(QStringList, calc);
        QFETCH(QStringList, args);
        QFETCH(int, rule);
        QFETCH(int, mode);
        QFETCH(QString, day);
        // The end day here must match the 20.04.2019 passed to CoreReport below.
        const Result r = RunReport(QStringList{"--rates", Rates, "--rules", Rules, "--end", "20.04.2019", "--locale", "ru_RU"} + args +
                                   QStringList{WriteCalc(calc)});
        QCOMPARE(r.Err(), QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(QString::fromUtf8(r.out), CoreReport(calc, "20.04.2019", Choice(TRuleId(rule), TRateMode(mode), day)));
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Rows with code 2 reject the options themselves, while rows with code 1 fail on a value
        // or a file.
        QTest::newRow("unknown rule") << QStringList{"--rule", "tax"} << 2
                                      << "Неизвестное правило \"tax\": ожидается file, housing, wages или interest.";
        QTest::newRow("rate day under wages") << QStringList{"--rule", "wages", "--rate-day", "01.03.2019"} << 2
                                              << "Параметры --rate-day и --rate-by-periods относятся только к правилу housing.";
        // There is no --rule and Housing1 names none, so the rule stays File and the housing-only
        // option is refused.
        QTest::newRow("rate by periods under the file's rule") << QStringList{"--rate-by-periods"} << 2
                                                               << "Параметры --rate-day и --rate-by-periods относятся только к правилу housing.";
        QTest::newRow("both rate options") << QStringList{"--rule", "housing", "--rate-day", "01.03.2019", "--rate-by-periods"}
                                           << 2 << "Параметры --rate-day и --rate-by-periods нельзя указать вместе.";
        // The later --rules "" must replace the earlier --rules Rules that errors() always passes,
        // or this message could not appear.
        QTest::newRow("empty rules file name") << QStringList{"--rules", ""} << 2 << "Не указан файл правил.";
        // 31.02.2019 is not a calendar date, and only its quoted text is expected, because the
        // first stderr line need merely contain it.
        QTest::newRow("invalid rate day") << QStringList{"--rule", "housing", "--rate-day", "31.02.2019"} << 1
                                          << "\"31.02.2019\"";
        QTest::newRow("missing rules file")
            << QStringList{"--rule", "housing", "--rules", TestUtils::InProgramDir(QStringLiteral("нет.txt"))} << 1
            << "Не найден файл правил расчета \"" + TestUtils::InProgramDir(QStringLiteral("нет.txt")) + "\"!";
    }
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Every error row runs against Housing1, whose header names no rule.
        const Result r = RunReport(QStringList{"--rates", Rates, "--rules", Rules, "--end", "20.04.2019", "--locale", "ru_RU"} + args +
                                   QStringList{WriteCalc(Housing1)});
        QTEST(r.code, "code");
        // No document may reach stdout on any error.
        QCOMPARE(r.out, QByteArray());
        // Only the first line of stderr is matched, with contains, so later lines may add detail,
        // and the whole stderr is shown on failure.
        QVERIFY2(r.Err().split(QLatin1Char('\n')).first().contains(message), qPrintable(r.Err()));
    }

    void brokenRulesFile()
    {
        const QString path = TestUtils::InProgramDir(QStringLiteral("rules.txt"));
        TestUtils::WriteBytes(path, LStringList::Encode({"[wages]", "доля 01.01.2016 1 1/300"}));
        // Unlike the other tests this run passes no --locale, and the check below compares the
        // whole trimmed stderr.
        const Result r = RunReport({"--rates", Rates, "--rules", path, "--end", "20.04.2019", "--rule", "wages",
                                    WriteCalc(Housing1)});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.Err().trimmed(),
                 QStringLiteral("Строка 2 файла правил расчета не распознана: \"доля 01.01.2016 1 1/300\" (%1)").arg(path));
    }
};

ZENTAVO_TEST_MAIN(TstReportCliRules)
#include "tst_report_cli_rules.moc"
