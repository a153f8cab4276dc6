// The legal rules worked through on the shipped rate table and rule data: every row of the
// per-accrual tables, the table by accrual, the totals and the closing note.
#include "Computation.h"
#include "LDateTime.h"
#include "LStringList.h"
#include "TLumrik.h"
#include "testutils.h"

#include <QRegularExpression>

namespace {
// The signature passed to BuildReport; each report test expects it as the document's last line.
const QString Sig = QStringLiteral("<p>signature</p>");
// The source tree's data directory, holding the shipped rate table and the rules file.
const QString Data = QStringLiteral(ZENTAVO_SOURCE_DIR "/data/");

// The cell text of a free period: the label joined to the amount 0,00 with '|', as Rows joins
// cells.
const QString Free = QStringLiteral("Без начисления: первые 30 дней просрочки|0,00");
const QString M2020 =
    QStringLiteral("Без начисления: мораторий 2020 года (постановление Правительства РФ от 02.04.2020 № 424)|0,00");
const QString M2022 =
    QStringLiteral("Без начисления: мораторий 2022 года (постановление Правительства РФ от 28.03.2022 № 497)|0,00");

// A period cell: the first and last day joined by the HTML dash entity, as the report writes them.
QString P(const char *first, const char *last) { return QStringLiteral("%1 &ndash; %2").arg(first, last); }
// The text of a full-repayment paragraph after Rows has stripped its tags.
QString Repaid(const char *date, const char *amount)
{
    return QStringLiteral("%1 погашена задолженность в размере %2 руб.Остаток: 0 руб.").arg(date, amount);
}
// A totals row: "Итого:", the days charged, two empty cells written as &nbsp;, and the sum.
QString Total(int days, const char *sum) { return QStringLiteral("Итого:|%1|&nbsp;|&nbsp;|%2").arg(days).arg(sum); }

// The document of a calculation file under the rule its header names, computed as the window does.
QStringList Report(const QStringList &calcLines, const QString &end, qint64 divisor = -1)
{
    QStringList rateLines;
    Lumrik->SL->LoadFromFile(rateLines, Data + QStringLiteral("Zentavo.txt"));
    TRuleSet rules;
    QString error;
    // A rules file that fails to load only produces a warning, so the report is still built and
    // the comparisons show the consequence.
    if (!LoadRules(Data + RuleFileTitle(), rules, error))
        qWarning("%s", qPrintable(error));
    const TCalc calc = ParseCalcLines(calcLines);
    TReportParams params;
    Lumrik->DT->TestDate(end, params.EndDay);
    params.KindText = QStringLiteral("Пеня");
    // A negative divisor means using the calculation file's own; divisorZeroUnderARule passes 0
    // and 300 explicitly.
    params.Divisor = divisor >= 0 ? divisor : calc.Divisor;
    // MakeRule fills params.Rule from the rule the calculation file names, as it stands on the end
    // day; a failure only warns.
    if (!MakeRule(rules, calc.Rule, params.EndDay, params.Rule, error))
        qWarning("%s", qPrintable(error));
    // Every kind of accrual is selected, and the rate lines are parsed fresh for each report.
    return BuildReport(ParseRateLines(rateLines), calc, QVector<bool>(calc.Kinds.size(), true), params, Sig);
}

// The rows of the tables from line `from` to line `to`: the cells' texts joined by "|", and the
// paragraphs between the tables.
QStringList Rows(const QStringList &doc, int from, int to)
{
    // Matches any single tag, so removing it leaves a cell's or paragraph's text with its entities
    // intact.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList rows;
    QString row;
    for (int i = from; i < to; ++i) {
        const QString l = doc.at(i).trimmed();
        // Relies on the report putting each tag on its own line: <tr> opens a row, each <td...>
        // line adds its stripped text after a '|', and </tr> closes the row.
        if (l == QLatin1String("<tr>")) {
            row.clear();
        } else if (l == QLatin1String("</tr>")) {
            // A row without <td> cells, such as a header row of <th> cells, is dropped.
            if (!row.isEmpty())
                rows << row;
        } else if (l.startsWith(QLatin1String("<td"))) {
            row += (row.isEmpty() ? QString() : QStringLiteral("|")) + QString(l).remove(tag);
        } else if (l.startsWith(QLatin1String("<p>"))) {
            // Each paragraph line becomes a row of its own, so accrual and repayment notes appear
            // among the period rows in document order.
            rows << QString(l).remove(tag);
        }
    }
    return rows;
}

// Returns the index of the first line starting with start, or -1; the tests use it to find where
// sections begin.
int LineStarting(const QStringList &doc, const QString &start)
{
    for (int i = 0; i < doc.size(); ++i)
        if (doc.at(i).startsWith(start))
            return i;
    return -1;
}
} // namespace

// Builds reports from calculation lines under the shipped rules and rate table and compares their
// tables, totals and closing notes with values worked out by hand.
class TstCoreRuleCases : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row's own comment works out its sums with the rates the shipped table holds on those
    // days.
    void cases_data()
    {
        // The lines of a calculation file: a header naming the rule and, where needed, how the
        // rate is chosen (end, periods, or day with a date), a bracketed kind, then numbered
        // accrual and payment lines.
        QTest::addColumn<QStringList>("calc");
        QTest::addColumn<QString>("end");
        // The per-accrual tables as Rows gives them: an accrual paragraph, period rows of dates,
        // days, rate, share and sum, any repayment paragraph and a totals row, in document order.
        QTest::addColumn<QStringList>("tables"); // the per-accrual tables
        // The grand total as it appears inside the bold element of the "Общий размер" line.
        QTest::addColumn<QString>("grand");
        // Under the housing rule the summary has one row per accrual, with date, kind, accrued,
        // paid, days and sum, followed by a totals row; wages and interest expect the overall
        // table instead.
        QTest::addColumn<QStringList>("summary"); // the table by accrual; empty: the overall table
        // A piece of the closing note that must appear somewhere within it.
        QTest::addColumn<QString>("note");

        // 10000 * 7.75 / 100 / 300 * 60 = 155.00; / 130 * 10 = 59.615
        QTest::newRow("housing, rate of the end day")
            << QStringList{"1|руб.|300|housing", "[ЖКУ]", "1|10.01.2019|10000,00|0,00|0,00|0"} << "20.04.2019"
            << QStringList{"10.01.2019 начислено 10000,00 руб.", P("11.01.2019", "09.02.2019") + "|30|" + Free,
                           P("10.02.2019", "10.04.2019") + "|60|7,75|1/300|155,00",
                           P("11.04.2019", "20.04.2019") + "|10|7,75|1/130|59,62", Total(70, "214,62")}
            << "214,62 руб." << QStringList{"10.01.2019|ЖКУ|10000,00|0,00|100|214,62", "Итого:|&nbsp;|10000,00|0,00|&nbsp;|214,62"}
            << "Правило расчета: Квартплата и взносы на капремонт (ч. 14 ст. 155 ЖК РФ). Учтено: с 01.01.2016 без "
               "начисления (первые 30 дней просрочки); с 01.01.2016 с 31-го дня просрочки 1/300 ставки; с 01.01.2016 "
               "с 91-го дня просрочки 1/130 ставки; ставка на 20.04.2019 (7,75 %).";

        // 16 % on 10.06.2024 capped at 9.5: 5000 * .095 / 300 * 60 = 95.00; / 130 * 62 = 226.538
        QTest::newRow("housing with the cap")
            << QStringList{"2|руб.|300|housing|end", "[ЖКУ]", "1|10.01.2024|5000,00|0,00|0,00|0",
                           "2|10.06.2024|0,00|5000,00|0,00|1"}
            << "10.06.2024"
            << QStringList{"10.01.2024 начислено 5000,00 руб.", P("11.01.2024", "09.02.2024") + "|30|" + Free,
                           P("10.02.2024", "09.04.2024") + "|60|9,5|1/300|95,00",
                           P("10.04.2024", "10.06.2024") + "|62|9,5|1/130|226,54", Repaid("10.06.2024", "5000,00"),
                           Total(122, "321,54")}
            << "321,54 руб." << QStringList{"10.01.2024|ЖКУ|5000,00|5000,00|152|321,54", "Итого:|&nbsp;|5000,00|5000,00|&nbsp;|321,54"}
            << "ставка не выше 9,5 % с 28.02.2022 по 31.12.2026; ставка на 10.06.2024 (16 %).";

        // 50000 * .105 / 300 * 3 = 52.50; * .10 / 300 * 14 = 233.33; * .10 / 150 * 44 = 1466.67
        QTest::newRow("wages")
            << QStringList{"2|руб.|300|wages", "[Зарплата]", "1|15.09.2016|50000,00|0,00|0,00|0",
                           "2|15.11.2016|0,00|50000,00|0,00|1"}
            << "15.11.2016"
            << QStringList{"15.09.2016 начислено 50000,00 руб.", P("16.09.2016", "18.09.2016") + "|3|10,5|1/300|52,50",
                           P("19.09.2016", "02.10.2016") + "|14|10|1/300|233,33",
                           P("03.10.2016", "15.11.2016") + "|44|10|1/150|1466,67", Repaid("15.11.2016", "50000,00"),
                           Total(61, "1752,50")}
            << "1752,50 руб." << QStringList{}
            << "Правило расчета: Зарплата (ст. 236 ТК РФ). Учтено: 1/300 ставки; с 03.10.2016 1/150 ставки; ставка по "
               "периодам.";

        // 100000 * .16 / 365 * 6 = 263.01; / 366 * 10 = 437.16
        QTest::newRow("interest")
            << QStringList{"2|руб.|300|interest", "[Долг]", "1|25.12.2023|100000,00|0,00|0,00|0",
                           "2|10.01.2024|0,00|100000,00|0,00|1"}
            << "10.01.2024"
            << QStringList{"25.12.2023 начислено 100000,00 руб.", P("26.12.2023", "31.12.2023") + "|6|16|1/365|263,01",
                           P("01.01.2024", "10.01.2024") + "|10|16|1/366|437,16", Repaid("10.01.2024", "100000,00"),
                           Total(16, "700,17")}
            << "700,17 руб." << QStringList{}
            << "Учтено: 1/365 или 1/366 ставки по числу дней в году; ставка по периодам.";

        // From the leap year into a common one: 100000 * .21 / 366 * 11 = 631.15; / 365 * 10 = 575.34
        QTest::newRow("interest, leap year")
            << QStringList{"2|руб.|300|interest", "[Долг]", "1|20.12.2024|100000,00|0,00|0,00|0",
                           "2|10.01.2025|0,00|100000,00|0,00|1"}
            << "10.01.2025"
            << QStringList{"20.12.2024 начислено 100000,00 руб.", P("21.12.2024", "31.12.2024") + "|11|21|1/366|631,15",
                           P("01.01.2025", "10.01.2025") + "|10|21|1/365|575,34", Repaid("10.01.2025", "100000,00"),
                           Total(21, "1206,49")}
            << "1206,49 руб." << QStringList{} << "ставка по периодам.";

        // Before 01.08.2016 the table's key rate did not apply: 10000 * .105 / 366 * 40 = 114.75
        QTest::newRow("interest before the key rate")
            << QStringList{"1|руб.|300|interest", "[Долг]", "1|01.07.2016|10000,00|0,00|0,00|0"} << "10.08.2016"
            << QStringList{"01.07.2016 начислено 10000,00 руб.", P("02.07.2016", "10.08.2016") + "|40|10,5|1/366|114,75",
                           Total(40, "114,75"),
                           "До 01.08.2016 действовали другие ставки, а не ставки из таблицы: расчет за эту часть срока "
                           "нужно проверить."}
            << "114,75 руб." << QStringList{} << "ставка по периодам.";

        // Day 31 (10.04.2020) and day 91 (09.06.2020) fall in the 2020 moratorium, which still counts them;
        // from 01.01.2021 (day 297): 10000 * .0425 / 130 * 31 = 101.35
        QTest::newRow("thresholds inside a moratorium")
            << QStringList{"1|руб.|300|housing", "[ЖКУ]", "1|10.03.2020|10000,00|0,00|0,00|0"} << "31.01.2021"
            << QStringList{"10.03.2020 начислено 10000,00 руб.", P("11.03.2020", "05.04.2020") + "|26|" + Free,
                           P("06.04.2020", "31.12.2020") + "|270|" + M2020,
                           P("01.01.2021", "31.01.2021") + "|31|4,25|1/130|101,35", Total(31, "101,35")}
            << "101,35 руб." << QStringList{"10.03.2020|ЖКУ|10000,00|0,00|327|101,35", "Итого:|&nbsp;|10000,00|0,00|&nbsp;|101,35"}
            << "без начисления с 06.04.2020 по 31.12.2020 (мораторий 2020 года (постановление Правительства РФ от "
               "02.04.2020 № 424)); ставка на 31.01.2021 (4,25 %).";

        // The 2022 moratorium only for debts accrued before 01.04.2022: 31.03 waits until 02.10 (day 185,
        // 1000 * .075 / 130 * 30 = 17.31); 01.04 runs 30 free days, then 1000 * .075 / 300 * 60 = 15.00
        // and / 130 * 123 = 70.96.
        QTest::newRow("moratorium 2022 by accrual date")
            << QStringList{"2|руб.|300|housing", "[ЖКУ]", "1|31.03.2022|1000,00|0,00|0,00|0",
                           "2|01.04.2022|1000,00|0,00|0,00|0"}
            << "31.10.2022"
            << QStringList{"31.03.2022 начислено 1000,00 руб.", P("01.04.2022", "01.10.2022") + "|184|" + M2022,
                           P("02.10.2022", "31.10.2022") + "|30|7,5|1/130|17,31", Total(30, "17,31"),
                           "01.04.2022 начислено 1000,00 руб.", P("02.04.2022", "01.05.2022") + "|30|" + Free,
                           P("02.05.2022", "30.06.2022") + "|60|7,5|1/300|15,00",
                           P("01.07.2022", "31.10.2022") + "|123|7,5|1/130|70,96", Total(183, "85,96")}
            << "103,27 руб."
            << QStringList{"31.03.2022|ЖКУ|1000,00|0,00|214|17,31", "01.04.2022|ЖКУ|1000,00|0,00|213|85,96",
                           "Итого:|&nbsp;|2000,00|0,00|&nbsp;|103,27"}
            << "на начисления до 01.04.2022";

        // The end day's rate of 20 % is capped from 28.02.2022, in the middle of the 1/300 days:
        // 10000 * .20 / 300 * 49 = 326.67; * .095 / 300 * 11 = 34.83; * .095 / 130 * 21 = 153.46
        QTest::newRow("cap starting mid-period")
            << QStringList{"1|руб.|300|housing|end", "[ЖКУ]", "1|10.12.2021|10000,00|0,00|0,00|0"} << "31.03.2022"
            << QStringList{"10.12.2021 начислено 10000,00 руб.", P("11.12.2021", "09.01.2022") + "|30|" + Free,
                           P("10.01.2022", "27.02.2022") + "|49|20|1/300|326,67",
                           P("28.02.2022", "10.03.2022") + "|11|9,5|1/300|34,83",
                           P("11.03.2022", "31.03.2022") + "|21|9,5|1/130|153,46", Total(81, "514,96")}
            << "514,96 руб." << QStringList{"10.12.2021|ЖКУ|10000,00|0,00|111|514,96", "Итого:|&nbsp;|10000,00|0,00|&nbsp;|514,96"}
            << "ставка не выше 9,5 % с 28.02.2022 по 31.12.2026; ставка на 31.03.2022 (20 %).";

        // By periods the rate changes of 20.12.2021 leave the free days whole; 9.5 from 14.02, and the
        // cap from 28.02 splits a period of the same rate: 99.17 + 44.33 + 34.83 + 153.46 = 331.79
        QTest::newRow("cap, rate by periods")
            << QStringList{"1|руб.|300|housing|periods", "[ЖКУ]", "1|10.12.2021|10000,00|0,00|0,00|0"} << "31.03.2022"
            << QStringList{"10.12.2021 начислено 10000,00 руб.", P("11.12.2021", "09.01.2022") + "|30|" + Free,
                           P("10.01.2022", "13.02.2022") + "|35|8,5|1/300|99,17",
                           P("14.02.2022", "27.02.2022") + "|14|9,5|1/300|44,33",
                           P("28.02.2022", "10.03.2022") + "|11|9,5|1/300|34,83",
                           P("11.03.2022", "31.03.2022") + "|21|9,5|1/130|153,46", Total(81, "331,79")}
            << "331,79 руб." << QStringList{"10.12.2021|ЖКУ|10000,00|0,00|111|331,79", "Итого:|&nbsp;|10000,00|0,00|&nbsp;|331,79"}
            << "ставка не выше 9,5 % с 28.02.2022 по 31.12.2026; ставка по периодам.";

        // A chosen day's rate: 01.03.2019 had 7.75 as well, 20.06.2019 had 7.5:
        // 10000 * .075 / 300 * 60 = 150.00; / 130 * 10 = 57.69
        QTest::newRow("housing, rate of a chosen day")
            << QStringList{"1|руб.|300|housing|day|20.06.2019", "[ЖКУ]", "1|10.01.2019|10000,00|0,00|0,00|0"}
            << "20.04.2019"
            << QStringList{"10.01.2019 начислено 10000,00 руб.", P("11.01.2019", "09.02.2019") + "|30|" + Free,
                           P("10.02.2019", "10.04.2019") + "|60|7,5|1/300|150,00",
                           P("11.04.2019", "20.04.2019") + "|10|7,5|1/130|57,69", Total(70, "207,69")}
            << "207,69 руб." << QStringList{"10.01.2019|ЖКУ|10000,00|0,00|100|207,69", "Итого:|&nbsp;|10000,00|0,00|&nbsp;|207,69"}
            << "ставка на 20.06.2019 (7,5 %).";
    }
    void cases()
    {
        QFETCH(QStringList, calc);
        QFETCH(QString, end);
        QFETCH(QStringList, tables);
        QFETCH(QString, grand);
        QFETCH(QStringList, summary);
        QFETCH(QString, note);
        const QStringList doc = Report(calc, end);
        // The grand total line ends the per-accrual tables; it must exist and cannot be the
        // document's first line.
        const int grandLine = LineStarting(doc, QStringLiteral("<b>Общий размер"));
        QVERIFY(grandLine > 0);
        QCOMPARE(Rows(doc, 0, grandLine), tables);
        // The sum must appear directly before a closing </b>, inside a bold element whose opening
        // tag ends with a quoted attribute.
        QVERIFY2(doc.at(grandLine).contains(QStringLiteral("\">%1</b>").arg(grand)), qPrintable(doc.at(grandLine)));
        const int summaryLine = LineStarting(doc, QStringLiteral("<h1>Сводный расчет"));
        // Exactly one of the two headings is expected: the summary by accrual when summary rows
        // are given, otherwise the overall table.
        QCOMPARE(summaryLine > 0, !summary.isEmpty());
        QCOMPARE(LineStarting(doc, QStringLiteral("<h1>Общий расчет")) > 0, summary.isEmpty());
        if (summaryLine > 0)
            QCOMPARE(Rows(doc, summaryLine, doc.size() - 2), summary);
        // The closing note, just before the signature.
        QCOMPARE(doc.last(), Sig);
        // The note must be an italic paragraph starting with "Правило расчета: ", and the expected
        // piece must appear within it.
        QVERIFY2(doc.at(doc.size() - 2).startsWith(QStringLiteral("<p><i>Правило расчета: ")), qPrintable(doc.at(doc.size() - 2)));
        QVERIFY2(doc.at(doc.size() - 2).contains(note), qPrintable(doc.at(doc.size() - 2)));
    }

    // Under the housing rule a repayment in full on day 30, 31, 90 or 91 of delay.
    void repaymentDays_data()
    {
        // Columns: the repayment day, the rows of the accrual's table after its opening paragraph,
        // and the first row of the summary.
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("summary");
        const QString repay = QStringLiteral("%1 погашена задолженность в размере 10000,00 руб.Остаток: 0 руб.");
        // Day 30 is still free: nothing accrues, the totals row shows 0 days, and the summary
        // still counts 30 days of delay.
        QTest::newRow("day 30") << "09.02.2019"
                                << QStringList{P("11.01.2019", "09.02.2019") + "|30|" + Free, repay.arg("09.02.2019"),
                                               Total(0, "0,00")}
                                << "10.01.2019|ЖКУ|10000,00|10000,00|30|0,00";
        // 10000 * .0775 / 300 = 2.58
        QTest::newRow("day 31") << "10.02.2019"
                                << QStringList{P("11.01.2019", "09.02.2019") + "|30|" + Free, "10.02.2019|1|7,75|1/300|2,58",
                                               repay.arg("10.02.2019"), Total(1, "2,58")}
                                << "10.01.2019|ЖКУ|10000,00|10000,00|31|2,58";
        // Day 90 is the last 1/300 day, so it closes the 60-day period without any 1/130 row.
        QTest::newRow("day 90") << "10.04.2019"
                                << QStringList{P("11.01.2019", "09.02.2019") + "|30|" + Free,
                                               P("10.02.2019", "10.04.2019") + "|60|7,75|1/300|155,00",
                                               repay.arg("10.04.2019"), Total(60, "155,00")}
                                << "10.01.2019|ЖКУ|10000,00|10000,00|90|155,00";
        // 10000 * .0775 / 130 = 5.96
        QTest::newRow("day 91") << "11.04.2019"
                                << QStringList{P("11.01.2019", "09.02.2019") + "|30|" + Free,
                                               P("10.02.2019", "10.04.2019") + "|60|7,75|1/300|155,00",
                                               "11.04.2019|1|7,75|1/130|5,96", repay.arg("11.04.2019"),
                                               Total(61, "160,96")}
                                << "10.01.2019|ЖКУ|10000,00|10000,00|91|160,96";
    }
    void repaymentDays()
    {
        QFETCH(QString, day);
        QFETCH(QStringList, rows);
        QFETCH(QString, summary);
        // The accrual is on 10.01.2019 and is repaid in full on the chosen day; the end day,
        // 20.04.2019, falls after every repayment day tested.
        const QStringList doc = Report({"2|руб.|300|housing", "[ЖКУ]", "1|10.01.2019|10000,00|0,00|0,00|0",
                                        "2|" + day + "|0,00|10000,00|0,00|1"},
                                       "20.04.2019");
        const int grandLine = LineStarting(doc, QStringLiteral("<b>Общий размер"));
        // mid(1, ...) skips the accrual paragraph and compares only as many rows as expected, so
        // later lines are ignored.
        QCOMPARE(Rows(doc, 0, grandLine).mid(1, rows.size()), rows);
        const int summaryLine = LineStarting(doc, QStringLiteral("<h1>Сводный расчет"));
        // value(0) gives an empty text when there is no summary row, so a missing summary fails
        // the comparison.
        QCOMPARE(Rows(doc, summaryLine, doc.size() - 2).value(0), summary);
    }

    // The file's own rule writes no share column, no summary and no note: today's document.
    void fileRuleIsToday()
    {
        // The header names no rule, so the calculation falls under the file's own rule.
        const QStringList calc{"1|руб.|300", "[ЖКУ]", "1|10.01.2019|10000,00|0,00|0,00|0"};
        const QStringList doc = Report(calc, "20.04.2019");
        QVERIFY(!doc.join('\n').contains(QStringLiteral("Доля")));
        QVERIFY(doc.contains(QStringLiteral("<h1>Общий расчет пени</h1>")));
        // Without a note, the line before the signature is the end of the last table.
        QCOMPARE(doc.at(doc.size() - 2), QStringLiteral("</table>"));
        // 10000 * .0775 / 300 * 100 = 258.33
        QVERIFY(doc.contains(QStringLiteral("      <td>258,33</td>")));
    }

    // The shipped sample (copied with the rate table of its day) under the file's own rule: the
    // document recorded before the rules came, byte for byte, the signature left out.
    void sampleUnderTheFileRule()
    {
        QStringList rateLines, calcLines;
        // The rate table and calculation file are read from the test data directory, not the
        // shipped data, so the recorded document stays reproducible.
        QVERIFY(Lumrik->SL->LoadFromFile(rateLines, QStringLiteral(ZENTAVO_TEST_DATA "/sample-rates.txt")));
        QVERIFY(Lumrik->SL->LoadFromFile(calcLines, QStringLiteral(ZENTAVO_TEST_DATA "/sample.zv.txt")));
        const TCalc calc = ParseCalcLines(calcLines);
        // The sample must parse to the file's own rule; otherwise the recorded document would not
        // describe it.
        QCOMPARE(calc.Rule.Id, TRuleId::File);
        TReportParams p;
        Lumrik->DT->TestDate(QStringLiteral("31.12.2025"), p.EndDay);
        p.KindText = QStringLiteral("Пеня");
        p.Divisor = calc.Divisor;
        QStringList doc = BuildReport(ParseRateLines(rateLines), calc, QVector<bool>(calc.Kinds.size(), true), p, Sig);
        QCOMPARE(doc.takeLast(), Sig);
        // ReportText joins the lines into the document text, and its UTF-8 bytes must equal the
        // recorded file exactly.
        QCOMPARE(ReportText(doc).toUtf8(), TestUtils::ReadBytes(QStringLiteral(ZENTAVO_TEST_DATA "/sample-31.12.2025.html")));
    }

    // Wages speak of compensation whatever kind the dialog gives.
    void wagesSpeakOfCompensation()
    {
        // Report passes the kind "Пеня" and the section is "[З]", yet the headings must speak of
        // compensation.
        const QStringList doc = Report({"1|руб.|300|wages", "[З]", "1|15.09.2016|100,00|0,00|0,00|0"}, "15.11.2016");
        QVERIFY(doc.contains(QStringLiteral("<h1>Расчет компенсации за каждое отдельное начисление</h1>")));
        QVERIFY(doc.contains(QStringLiteral("      <th>Компенсация, руб.</th>")));
    }

    // Money withheld bears interest, plural in Russian: "погашены проценты".
    void interestSpeaksOfInterest()
    {
        // The payment line repays 500,00 of interest and nothing of the debt, so the repayment
        // text must use the plural for interest.
        const QStringList doc = Report({"2|руб.|300|interest", "[Долг]", "1|15.09.2024|100000,00|0,00|0,00|0",
                                        "2|15.10.2024|0,00|0,00|500,00|1"},
                                       "15.11.2024");
        QVERIFY(doc.contains(QStringLiteral("<h1>Расчет процентов за каждое отдельное начисление</h1>")));
        QVERIFY(doc.contains(QStringLiteral("      <th>Проценты, руб.</th>")));
        QVERIFY(!doc.filter(QStringLiteral("15.10.2024 погашены проценты в размере 500,00 руб.")).isEmpty());
        QVERIFY(!doc.filter(QStringLiteral("<b>Общий размер процентов составляет")).isEmpty());
        // No line may contain "пени", even though Report passes that kind.
        QVERIFY(doc.filter(QStringLiteral("пени")).isEmpty());
    }

    // Under a legal rule "1 /" is not used, so N = 0 still gives a report.
    void divisorZeroUnderARule()
    {
        const QStringList calc{"1|руб.|300|wages", "[З]", "1|15.09.2016|100,00|0,00|0,00|0"};
        // Under the wages rule the divisor does not enter the result: N = 0 and N = 300 must give
        // identical documents.
        QCOMPARE(Report(calc, "15.11.2016", 0), Report(calc, "15.11.2016", 300));
        // Under the file's own rule, where the divisor is used, N = 0 gives an empty document.
        QVERIFY(Report({"1|руб.|300", "[З]", "1|15.09.2016|100,00|0,00|0,00|0"}, "15.11.2016", 0).isEmpty());
    }
};

ZENTAVO_TEST_MAIN(TstCoreRuleCases)
#include "tst_core_rule_cases.moc"
