// The two passes of the computation and every item of the report, compared line by line.
#include "Computation.h"
#include "calcfixture.h"
#include "testutils.h"

// Registers TCalc with Qt's meta-type system so that QTest::addColumn<TCalc> can declare a column
// of it and QFETCH can read it back from a data row; without it workedCases_data and workedCases
// do not compile.
Q_DECLARE_METATYPE(TCalc)

namespace {
using namespace Fixture;

// Passed as the last argument of every BuildReport call here, and appended by Doc::Finish, so each
// expected report ends with this same line; longRange checks that the real report's last line
// equals it.
const QString Sig = QStringLiteral("<p>signature</p>");

// The expected document, written out from the report's templates.
struct Doc {
    // The four wording fields are read only when a builder method formats its line, so a test that
    // changes them (kindWords, markupEscaped) must do so before calling Start, or earlier lines
    // keep the defaults.
    QString kind = QStringLiteral("Пеня");
    QString gen = QStringLiteral("пени");
    QString lower = QStringLiteral("пеня");
    QString cur = QStringLiteral("руб.");
    // Expected report lines in output order; each builder method appends to it and returns *this
    // so calls chain the way the report is laid out.
    QStringList l;

    // Style block and first heading, which uses gen; every expected report starts with these 12
    // lines, even the ticks rows that have no kind tables.
    Doc &Start()
    {
        l << "<style>" << "h1{" << "   color: blue;" << "}" << "h2{" << "   color: green;" << "}" << "h1, h2, td{"
          << "   text-align: center;" << "}" << "</style>"
          << QString("<h1>Расчет %1 за каждое отдельное начисление</h1>").arg(gen);
        return *this;
    }
    // Heading of one kind's table, carrying the kind's title, e.g. "A"; markupEscaped passes the
    // title already escaped.
    Doc &Kind(const QString &t) { l << QString("<h2>%1</h2>").arg(t); return *this; }
    // Opens a kind's table with eight lines: the accrual paragraph, the table tag and a
    // four-column header whose last cell joins kind and cur; End must close it.
    Doc &Accrual(const QString &date, const QString &money)
    {
        l << QString("<p>%1 начислено %2</p>").arg(date, money)
          << "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">" << "   <tr>"
          << "      <th>Период</th>" << "      <th>Дни</th>" << "      <th>Ставка, %</th>"
          << QString("      <th>%1, %2</th>").arg(kind, cur) << "   </tr>";
        return *this;
    }
    // period: "11.01.2024 &ndash; 20.01.2024" or one date; debt empty in accrual tables
    Doc &Period(const QString &period, int days, const QString &rate, const QString &amount,
                const QString &debt = QString())
    {
        // Cell order is period, days, rate, then debt only if given, then amount, so kind-table
        // rows have four cells and overall rows five, matching the Accrual and Overall headers.
        l << "   <tr>" << QString("      <td>%1</td>").arg(period) << QString("      <td>%1</td>").arg(days)
          << QString("      <td>%1</td>").arg(rate);
        // Tests isNull, not isEmpty, so only the default QString() drops the cell; passing ""
        // would still add an empty debt cell.
        if (!debt.isNull())
            l << QString("      <td>%1</td>").arg(debt);
        l << QString("      <td>%1</td>").arg(amount) << "   </tr>";
        return *this;
    }
    // One row spanning four columns with the repayment date, the amount and the debt left; rest
    // arrives fully formatted, e.g. "600,00 руб.", or "0 руб." when the debt is cleared.
    Doc &Repay(const QString &date, const QString &money, const QString &rest)
    {
        l << "   <tr>"
          << QString("      <td colspan=\"4\">%1 погашена задолженность в размере %2<br>Остаток: %3</td>")
                 .arg(date, money, rest)
          << "   </tr>";
        return *this;
    }
    // A payment of the penalty itself: three spanned cells worded with lower, then the signed
    // amount, e.g. "-1,00", in the amount column so it counts in the total.
    Doc &PayF(const QString &date, const QString &money, const QString &neg)
    {
        l << "   <tr>" << QString("      <td colspan=\"3\">%1 погашена %2 в размере %3</td>").arg(date, lower, money)
          << QString("      <td>%1</td>").arg(neg) << "   </tr>";
        return *this;
    }
    // Days sum and amount sum, with a blank rate cell; the days are only those of period rows,
    // e.g. 6 in "no rate in force".
    Doc &Total(int days, const QString &sum)
    {
        l << "   <tr>" << "      <td style=\"text-align: right;\"><b>Итого:</b></td>"
          << QString("      <td><b>%1</b></td>").arg(days) << "      <td>&nbsp;</td>"
          << QString("      <td><b>%1</b></td>").arg(sum) << "   </tr>";
        return *this;
    }
    // Closes either table; endBeforeStart shows a kind table and the overall table closed with no
    // rows at all.
    Doc &End() { l << "</table>"; return *this; }
    // Per-kind subtotal; money is "" when the kind accrued nothing, as in "accrual on the end day"
    // and endBeforeStart.
    Doc &Section(const QString &t, const QString &money)
    {
        l << QString("<br><i>Итого по разделу \"%1\": <b>%2</b></i><br><br>").arg(t, money);
        return *this;
    }
    // Grand total over the ticked kinds, e.g. 5,33 + 1,07 = 6,40 in the ticks "both" row; "" when
    // nothing accrued.
    Doc &Grand(const QString &money)
    {
        l << QString("<b>Общий размер %1 составляет <span style=\"color: maroon\">%2</b><br><br><br>").arg(gen, money);
        return *this;
    }
    // Second heading and the five-column overall header, which adds a debt column before the
    // amount.
    Doc &Overall()
    {
        l << QString("<h1>Общий расчет %1</h1>").arg(gen)
          << "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">" << "   <tr>"
          << "      <th>Период</th>" << "      <th>Дни</th>" << "      <th>Ставка, %</th>"
          << QString("      <th>Задолженность, %1</th>").arg(cur) << QString("      <th>%1, %2</th>").arg(kind, cur)
          << "   </tr>";
        return *this;
    }
    // Overall rows mix kinds, so each accrual names its kind t in brackets and spans all five
    // columns.
    Doc &OAccrual(const QString &date, const QString &money, const QString &t)
    {
        l << "   <tr>" << QString("      <td colspan=\"5\">%1 начислено %2 (%3)</td>").arg(date, money, t) << "   </tr>";
        return *this;
    }
    // Overall repayment row, also naming the kind; it appears here even when the repayment is not
    // linked to an accrual.
    Doc &ORepay(const QString &date, const QString &money, const QString &t)
    {
        l << "   <tr>"
          << QString("      <td colspan=\"5\">%1 погашена задолженность в размере %2 (%3)</td>").arg(date, money, t)
          << "   </tr>";
        return *this;
    }
    // Four spanned cells plus the signed amount, keeping the amount in the fifth column under the
    // overall header.
    Doc &OPayF(const QString &date, const QString &money, const QString &t, const QString &neg)
    {
        l << "   <tr>"
          << QString("      <td colspan=\"4\">%1 погашена %2 в размере %3 (%4)</td>").arg(date, lower, money, t)
          << QString("      <td>%1</td>").arg(neg) << "   </tr>";
        return *this;
    }
    // Like Total but with two blanks, for the rate and debt columns.
    Doc &OTotal(int days, const QString &sum)
    {
        l << "   <tr>" << "      <td style=\"text-align: right;\"><b>Итого:</b></td>"
          << QString("      <td><b>%1</b></td>").arg(days) << "      <td>&nbsp;</td>" << "      <td>&nbsp;</td>"
          << QString("      <td><b>%1</b></td>").arg(sum) << "   </tr>";
        return *this;
    }
    // Appends Sig and returns a copy; calling it twice on one Doc would add Sig twice, so each
    // test finishes its Doc once.
    QStringList Finish() { l << Sig; return l; }
};

// The whole span from the day after a 10.01.2024 accrual to the default end day 20.01.2024, used
// when nothing splits it.
const QString P1120 = QStringLiteral("11.01.2024 &ndash; 20.01.2024");

// Builds a TCalc holding one kind titled title with the given lines; ticks and longRange add kinds
// or lines to the result afterwards.
TCalc Calc(const QVector<TLine> &lines, const QString &title = QStringLiteral("A"))
{
    TCalc c;
    c.Kinds.append(TList{title, lines});
    return c;
}

// Defaults match most tests: end day 20.01.2024, rounding on, divisor 300, the kind text "Пеня";
// oneDayAndDivisor and zeroDivisorGivesNothing vary n.
TReportParams Params(const char *end = "20.01.2024", bool rounding = true, qint64 n = 300,
                     const QString &kind = QStringLiteral("Пеня"))
{
    TReportParams p;
    p.EndDay = D(end);
    p.Rounding = rounding;
    p.Divisor = n;
    p.KindText = kind;
    return p;
}

// Each string is "date rate", e.g. "01.01.2024 16"; entries may share a date, as in "rate entries
// sharing a date".
QVector<TZV> Rates(const QStringList &lines) { return ParseRateLines(lines); }
} // namespace

// QTest runs each private slot as a test, and a slot named X_data supplies the rows that X reads
// with QFETCH or QTEST.
class TstComputation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives rate lines, the calculation, the rounding flag and the full expected report.
    // In these rows Line's fifth argument is a repayment, the sixth a penalty payment, and the
    // last is 1 when the payment is linked to the accrual, 0 when not.
    void workedCases_data()
    {
        QTest::addColumn<QStringList>("rates");
        QTest::addColumn<TCalc>("calc");
        QTest::addColumn<bool>("rounding");
        QTest::addColumn<QStringList>("expected");

        // One rate entry of 16 from 01.01.2024, in force over the whole default span.
        const QStringList r16 = {"01.01.2024 16"};
        // 1000 * 16 / 100 / 300 * 10 = 5.333...
        QTest::newRow("one rate, one accrual")
            << r16 << Calc({Line(1, "10.01.2024", 1000)}) << true
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.").Period(P1120, 10, "16", "5,33")
                   .Total(10, "5,33").End().Section("A", "5,33 руб.").Grand("5,33 руб.").Overall()
                   .OAccrual("10.01.2024", "1000,00 руб.", "A").Period(P1120, 10, "16", "5,33", "1000,00")
                   .OTotal(10, "5,33").End().Finish();

        // 1000 * .16 / 300 * 4 = 2.1333; 1000 * .18 / 300 * 6 = 3.60
        QTest::newRow("rate change")
            << QStringList{"01.01.2024 16", "15.01.2024 18"} << Calc({Line(1, "10.01.2024", 1000)}) << true
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.")
                   .Period("11.01.2024 &ndash; 14.01.2024", 4, "16", "2,13")
                   .Period("15.01.2024 &ndash; 20.01.2024", 6, "18", "3,60").Total(10, "5,73").End()
                   .Section("A", "5,73 руб.").Grand("5,73 руб.").Overall()
                   .OAccrual("10.01.2024", "1000,00 руб.", "A")
                   .Period("11.01.2024 &ndash; 14.01.2024", 4, "16", "2,13", "1000,00")
                   .Period("15.01.2024 &ndash; 20.01.2024", 6, "18", "3,60", "1000,00").OTotal(10, "5,73").End()
                   .Finish();

        // 1000 * .16 / 300 * 5 = 2.6667; 600 * .16 / 300 * 5 = 1.60
        QTest::newRow("linked repayment")
            << r16 << Calc({Line(1, "10.01.2024", 1000), Line(2, "15.01.2024", 0, 400, 0, 1)}) << true
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.")
                   .Period("11.01.2024 &ndash; 15.01.2024", 5, "16", "2,67")
                   .Repay("15.01.2024", "400,00 руб.", "600,00 руб.")
                   .Period("16.01.2024 &ndash; 20.01.2024", 5, "16", "1,60").Total(10, "4,27").End()
                   .Section("A", "4,27 руб.").Grand("4,27 руб.").Overall()
                   .OAccrual("10.01.2024", "1000,00 руб.", "A")
                   .Period("11.01.2024 &ndash; 15.01.2024", 5, "16", "2,67", "1000,00")
                   .ORepay("15.01.2024", "400,00 руб.", "A")
                   .Period("16.01.2024 &ndash; 20.01.2024", 5, "16", "1,60", "600,00").OTotal(10, "4,27").End()
                   .Finish();

        // Not linked: only the overall table sees the repayment.
        QTest::newRow("unlinked repayment")
            << r16 << Calc({Line(1, "10.01.2024", 1000), Line(2, "15.01.2024", 0, 400, 0, 0)}) << true
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.").Period(P1120, 10, "16", "5,33")
                   .Total(10, "5,33").End().Section("A", "5,33 руб.").Grand("5,33 руб.").Overall()
                   .OAccrual("10.01.2024", "1000,00 руб.", "A")
                   .Period("11.01.2024 &ndash; 15.01.2024", 5, "16", "2,67", "1000,00")
                   .ORepay("15.01.2024", "400,00 руб.", "A")
                   .Period("16.01.2024 &ndash; 20.01.2024", 5, "16", "1,60", "600,00").OTotal(10, "4,27").End()
                   .Finish();

        // 2.67 + 2.67 - 1 = 4.34
        QTest::newRow("penalty payment")
            << r16 << Calc({Line(1, "10.01.2024", 1000), Line(2, "15.01.2024", 0, 0, 1, 1)}) << true
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.")
                   .Period("11.01.2024 &ndash; 15.01.2024", 5, "16", "2,67").PayF("15.01.2024", "1,00 руб.", "-1,00")
                   .Period("16.01.2024 &ndash; 20.01.2024", 5, "16", "2,67").Total(10, "4,34").End()
                   .Section("A", "4,34 руб.").Grand("4,34 руб.").Overall()
                   .OAccrual("10.01.2024", "1000,00 руб.", "A")
                   .Period("11.01.2024 &ndash; 15.01.2024", 5, "16", "2,67", "1000,00")
                   .OPayF("15.01.2024", "1,00 руб.", "A", "-1,00")
                   .Period("16.01.2024 &ndash; 20.01.2024", 5, "16", "2,67", "1000,00").OTotal(10, "4,34").End()
                   .Finish();

        // The table starts after E: head and end only. The overall table closes empty periods.
        QTest::newRow("accrual on the end day")
            << r16 << Calc({Line(1, "20.01.2024", 1000)}) << true
            << Doc().Start().Kind("A").Accrual("20.01.2024", "1000,00 руб.").End().Section("A", "").Grand("")
                   .Overall().OAccrual("20.01.2024", "1000,00 руб.", "A").OTotal(0, "0,00").End().Finish();

        // With a single period the unrounded 5.3333 still shows as 5,33, so the expected report
        // equals the first row's; rounding only changes sums over several rows, as
        // roundingChangesSums shows.
        QTest::newRow("no rounding, one period")
            << r16 << Calc({Line(1, "10.01.2024", 1000)}) << false
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.").Period(P1120, 10, "16", "5,33")
                   .Total(10, "5,33").End().Section("A", "5,33 руб.").Grand("5,33 руб.").Overall()
                   .OAccrual("10.01.2024", "1000,00 руб.", "A").Period(P1120, 10, "16", "5,33", "1000,00")
                   .OTotal(10, "5,33").End().Finish();

        // Rate change and repayment on one day: the rate first, so 15.01 alone runs at 18:
        // 1000 * .18 / 300 = 0.60, then 600 * .18 / 300 * 5 = 1.80; 2.13 + 0.60 + 1.80 = 4.53.
        QTest::newRow("rate change and repayment on one day")
            << QStringList{"01.01.2024 16", "15.01.2024 18"}
            << Calc({Line(1, "10.01.2024", 1000), Line(2, "15.01.2024", 0, 400, 0, 1)}) << true
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.")
                   .Period("11.01.2024 &ndash; 14.01.2024", 4, "16", "2,13").Period("15.01.2024", 1, "18", "0,60")
                   .Repay("15.01.2024", "400,00 руб.", "600,00 руб.")
                   .Period("16.01.2024 &ndash; 20.01.2024", 5, "18", "1,80").Total(10, "4,53").End()
                   .Section("A", "4,53 руб.").Grand("4,53 руб.").Overall()
                   .OAccrual("10.01.2024", "1000,00 руб.", "A")
                   .Period("11.01.2024 &ndash; 14.01.2024", 4, "16", "2,13", "1000,00")
                   .Period("15.01.2024", 1, "18", "0,60", "1000,00").ORepay("15.01.2024", "400,00 руб.", "A")
                   .Period("16.01.2024 &ndash; 20.01.2024", 5, "18", "1,80", "600,00").OTotal(10, "4,53").End()
                   .Finish();

        // Two entries on 15.01: the second closes an empty period and stays in force (20):
        // 1000 * .2 / 300 * 6 = 4.00. Two entries on 01.01: the first is in force at the start.
        QTest::newRow("rate entries sharing a date")
            << QStringList{"01.01.2024 16", "01.01.2024 99", "15.01.2024 18", "15.01.2024 20"}
            << Calc({Line(1, "10.01.2024", 1000)}) << true
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.")
                   .Period("11.01.2024 &ndash; 14.01.2024", 4, "16", "2,13")
                   .Period("15.01.2024 &ndash; 20.01.2024", 6, "20", "4,00").Total(10, "6,13").End()
                   .Section("A", "6,13 руб.").Grand("6,13 руб.").Overall()
                   .OAccrual("10.01.2024", "1000,00 руб.", "A")
                   .Period("11.01.2024 &ndash; 14.01.2024", 4, "16", "2,13", "1000,00")
                   .Period("15.01.2024 &ndash; 20.01.2024", 6, "20", "4,00", "1000,00").OTotal(10, "6,13").End()
                   .Finish();

        // No rate before 15.01: nothing accrues, and those days are not counted.
        QTest::newRow("no rate in force")
            << QStringList{"15.01.2024 18"} << Calc({Line(1, "10.01.2024", 1000)}) << true
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.")
                   .Period("15.01.2024 &ndash; 20.01.2024", 6, "18", "3,60").Total(6, "3,60").End()
                   .Section("A", "3,60 руб.").Grand("3,60 руб.").Overall()
                   .OAccrual("10.01.2024", "1000,00 руб.", "A")
                   .Period("15.01.2024 &ndash; 20.01.2024", 6, "18", "3,60", "1000,00").OTotal(6, "3,60").End()
                   .Finish();

        // A full repayment: the rest shows "0 руб.", and the debt-free days make no row.
        QTest::newRow("full repayment")
            << r16 << Calc({Line(1, "10.01.2024", 1000), Line(2, "12.01.2024", 0, 1000, 0, 1)}) << true
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.")
                   .Period("11.01.2024 &ndash; 12.01.2024", 2, "16", "1,07")
                   .Repay("12.01.2024", "1000,00 руб.", "0 руб.").Total(2, "1,07").End()
                   .Section("A", "1,07 руб.").Grand("1,07 руб.").Overall()
                   .OAccrual("10.01.2024", "1000,00 руб.", "A")
                   .Period("11.01.2024 &ndash; 12.01.2024", 2, "16", "1,07", "1000,00")
                   .ORepay("12.01.2024", "1000,00 руб.", "A").OTotal(2, "1,07").End().Finish();

        // Paid on the day it fell due: nothing is late. The table shows the payment and the debt
        // left, which alone bears penalty.
        QTest::newRow("repaid in full on the accrual's day")
            << r16 << Calc({Line(1, "10.01.2024", 1000), Line(2, "10.01.2024", 0, 1000, 0, 1)}) << true
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.")
                   .Repay("10.01.2024", "1000,00 руб.", "0 руб.").Total(0, "0,00").End()
                   .Section("A", "").Grand("").Overall()
                   .OAccrual("10.01.2024", "1000,00 руб.", "A").ORepay("10.01.2024", "1000,00 руб.", "A")
                   .OTotal(0, "0,00").End().Finish();
        // The repayment on the accrual's own day comes before the first late day, so its row
        // precedes the period and all ten days run on 600: 600 * .16 / 300 * 10 = 3.20.
        QTest::newRow("repaid in part on the accrual's day")
            << r16 << Calc({Line(1, "10.01.2024", 1000), Line(2, "10.01.2024", 0, 400, 0, 1)}) << true
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.")
                   .Repay("10.01.2024", "400,00 руб.", "600,00 руб.").Period(P1120, 10, "16", "3,20")
                   .Total(10, "3,20").End()
                   .Section("A", "3,20 руб.").Grand("3,20 руб.").Overall()
                   .OAccrual("10.01.2024", "1000,00 руб.", "A").ORepay("10.01.2024", "400,00 руб.", "A")
                   .Period(P1120, 10, "16", "3,20", "600,00").OTotal(10, "3,20").End().Finish();

        // A payment linked to the accrual and made before its day counts in its table: it opens the
        // table at its own date. Penalty sum 5.33 - 150 - 150 = -294.67, as in the overall table,
        // which starts on 09.01 with debt 0.
        QTest::newRow("payments around the accrual day")
            << r16
            << Calc({Line(2, "09.01.2024", 0, 0, 150, 1), Line(1, "10.01.2024", 1000, 0, 0, 0),
                     Line(3, "20.01.2024", 0, 0, 150, 1)})
            << true
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.")
                   .PayF("09.01.2024", "150,00 руб.", "-150,00").Period(P1120, 10, "16", "5,33")
                   .PayF("20.01.2024", "150,00 руб.", "-150,00").Total(10, "-294,67").End()
                   .Section("A", "-294,67 руб.").Grand("-294,67 руб.").Overall()
                   .OPayF("09.01.2024", "150,00 руб.", "A", "-150,00").OAccrual("10.01.2024", "1000,00 руб.", "A")
                   .Period(P1120, 10, "16", "5,33", "1000,00").OPayF("20.01.2024", "150,00 руб.", "A", "-150,00")
                   .OTotal(10, "-294,67").End().Finish();
    }
    // Runs each workedCases_data row through BuildReport with the one kind ticked ({true}) and the
    // row's rounding flag.
    void workedCases()
    {
        QFETCH(QStringList, rates);
        QFETCH(TCalc, calc);
        QFETCH(bool, rounding);
        QFETCH(QStringList, expected);
        // The end day is fixed at 20.01.2024 here, so each row's expected report spans to that
        // date.
        const QStringList got = BuildReport(Rates(rates), calc, {true}, Params("20.01.2024", rounding), Sig);
        // The report runs to dozens of lines, so before the comparison fails this prints the first
        // index where the two lists differ, with both texts; value() yields an empty string past
        // the end, so a length mismatch shows as a line against an empty one.
        if (got != expected) {
            for (int i = 0; i < qMax(got.size(), expected.size()); ++i)
                if (got.value(i) != expected.value(i)) {
                    qWarning("line %d: got [%s] expected [%s]", i, qPrintable(got.value(i)),
                             qPrintable(expected.value(i)));
                    // Only the first difference is printed; later lines often differ just because
                    // of it.
                    break;
                }
        }
        // The pass or fail comes from this comparison alone; the loop above only prints.
        QCOMPARE(got, expected);
    }

    // Three 10-day periods of 100 * 10 / 100 / 300 * 10 = 0.3333 each: rounded they sum to 0.99,
    // unrounded the sums carry 1.0000 and show 1,00 while each row still shows 0,33.
    void roundingChangesSums_data()
    {
        // Rows differ only in rounding and in the sum that Total, Section, Grand and OTotal must
        // then show.
        QTest::addColumn<bool>("rounding");
        QTest::addColumn<QString>("sum");
        QTest::newRow("rounded") << true << "0,99";
        QTest::newRow("unrounded") << false << "1,00";
    }
    void roundingChangesSums()
    {
        QFETCH(bool, rounding);
        QFETCH(QString, sum);
        // The accrual on 31.12.2023 makes 01.01.2024 the first late day, which is also the first
        // rate entry's date.
        const TCalc calc = Calc({Line(1, "31.12.2023", 100)});
        // Three entries with the same rate of 10 still split 01.01–30.01 into three 10-day rows,
        // so three 0,33 amounts are summed.
        const QStringList got = BuildReport(Rates({"01.01.2024 10", "11.01.2024 10", "21.01.2024 10"}), calc, {true},
                                            Params("30.01.2024", rounding), Sig);
        const QStringList expected =
            Doc().Start().Kind("A").Accrual("31.12.2023", "100,00 руб.")
                .Period("01.01.2024 &ndash; 10.01.2024", 10, "10", "0,33")
                .Period("11.01.2024 &ndash; 20.01.2024", 10, "10", "0,33")
                .Period("21.01.2024 &ndash; 30.01.2024", 10, "10", "0,33").Total(30, sum).End()
                .Section("A", sum + " руб.").Grand(sum + " руб.").Overall()
                .OAccrual("31.12.2023", "100,00 руб.", "A")
                .Period("01.01.2024 &ndash; 10.01.2024", 10, "10", "0,33", "100,00")
                .Period("11.01.2024 &ndash; 20.01.2024", 10, "10", "0,33", "100,00")
                .Period("21.01.2024 &ndash; 30.01.2024", 10, "10", "0,33", "100,00").OTotal(30, sum).End()
                .Finish();
        // Row cells are the same in both cases; only the four sum fields differ, which is what the
        // data rows set.
        QCOMPARE(got, expected);
    }

    void roundAmount_data()
    {
        // x is fed to RoundAmount both with and without rounding; rounded is the expected result
        // with rounding on.
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("rounded");
        // 0.125 is exact in binary, so 12.5 hundredths is a true half and goes to the even 12;
        // 0.375 likewise goes to 38.
        QTest::newRow("0.125 to even below") << 0.125 << 0.12;
        QTest::newRow("0.375 to even above") << 0.375 << 0.38;
        // Negative halves follow the same rule: -12.5 hundredths goes to the even -12.
        QTest::newRow("-0.125") << -0.125 << -0.12;
        // 0.025 is stored as 0.02500000000000000139, just above the half.
        QTest::newRow("0.025 stored above the half") << 0.025 << 0.03;
        // 0.015 is 0.01499999999999999944: in double x*100 rounds up to exactly 1.5 and then to 2,
        // in extended precision it stays below 1.5 and rounds to 1.
        QTest::newRow("extended product") << 0.015 << 0.01;
        // 16 / 3 = 5.3333..., the one-period amount of the first worked case, rounds to 5.33.
        QTest::newRow("5.3333") << 16.0 / 3.0 << 5.33;
    }
    void roundAmount()
    {
        QFETCH(double, x);
        // QTEST compares against the current row's "rounded" column.
        QTEST(RoundAmount(x, true), "rounded");
        // With rounding off the value must come back unchanged, compared exactly.
        QCOMPARE(RoundAmount(x, false), x);
    }

    void kindWords_data()
    {
        // Each row gives the kind text typed and the two word forms the report is expected to use
        // in headings and payment rows.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("gen");
        QTest::addColumn<QString>("lower");
        QTest::newRow("penalty") << "Пеня" << "пени" << "пеня";
        QTest::newRow("compensation") << "Компенсация" << "компенсации" << "компенсация";
        // Case of the typed text does not matter: "ПЕНЯ" yields the same forms as "Пеня", while
        // the kind column header keeps the text as typed.
        QTest::newRow("upper case") << "ПЕНЯ" << "пени" << "пеня";
        // A word outside the known ones is used lowercased for both forms.
        QTest::newRow("typed by hand") << "Неустойка" << "неустойка" << "неустойка";
    }
    void kindWords()
    {
        QFETCH(QString, kind);
        QFETCH(QString, gen);
        QFETCH(QString, lower);
        // Same lines as the "penalty payment" row, so the expected report has a PayF and an OPayF
        // line where lower appears.
        const TCalc calc = Calc({Line(1, "10.01.2024", 1000), Line(2, "15.01.2024", 0, 0, 1, 1)});
        // Only the kind text differs from the default Params, passed through the last argument.
        const QStringList got = BuildReport(Rates({"01.01.2024 16"}), calc, {true}, Params("20.01.2024", true, 300, kind), Sig);
        // The word fields are set before Start, because Start and the later builders read them as
        // they go.
        Doc d;
        d.kind = kind;
        d.gen = gen;
        d.lower = lower;
        d.Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.")
            .Period("11.01.2024 &ndash; 15.01.2024", 5, "16", "2,67").PayF("15.01.2024", "1,00 руб.", "-1,00")
            .Period("16.01.2024 &ndash; 20.01.2024", 5, "16", "2,67").Total(10, "4,34").End()
            .Section("A", "4,34 руб.").Grand("4,34 руб.").Overall().OAccrual("10.01.2024", "1000,00 руб.", "A")
            .Period("11.01.2024 &ndash; 15.01.2024", 5, "16", "2,67", "1000,00")
            .OPayF("15.01.2024", "1,00 руб.", "A", "-1,00")
            .Period("16.01.2024 &ndash; 20.01.2024", 5, "16", "2,67", "1000,00").OTotal(10, "4,34").End();
        // Finish adds Sig after the overall table is closed.
        QCOMPARE(got, d.Finish());
    }

    // Texts from the file and the user enter the markup escaped.
    void markupEscaped()
    {
        // The kind title holds <, >, & and double quotes, which must come out escaped in headings
        // and overall rows.
        TCalc calc = Calc({Line(1, "10.01.2024", 1000), Line(2, "15.01.2024", 0, 0, 1, 1)}, "Долг <2024> & \"Ко\"");
        // The currency comes from the calculation, not from Params, and is escaped too.
        calc.Currency = QStringLiteral("<b>р</b>");
        const QStringList got =
            BuildReport(Rates({"01.01.2024 16"}), calc, {true}, Params("20.01.2024", true, 300, "Пеня <i>"), Sig);
        Doc d;
        // Each of < and > becomes an entity; the kind column header shows the escaped text.
        d.kind = "Пеня &lt;i&gt;";
        // Both forms equal the lowercased, escaped text, as with a word typed by hand in
        // kindWords.
        d.gen = d.lower = "пеня &lt;i&gt;";
        d.cur = "&lt;b&gt;р&lt;/b&gt;";
        // Quotes stay as typed: the texts stand in element content only.
        const QString t = "Долг &lt;2024&gt; &amp; \"Ко\"";
        // Only money shown with the currency gets it; debt cells such as "1000,00" and the signed
        // amounts carry none.
        const QString m1000 = "1000,00 " + d.cur, m1 = "1,00 " + d.cur, m434 = "4,34 " + d.cur;
        d.Start().Kind(t).Accrual("10.01.2024", m1000).Period("11.01.2024 &ndash; 15.01.2024", 5, "16", "2,67")
            .PayF("15.01.2024", m1, "-1,00").Period("16.01.2024 &ndash; 20.01.2024", 5, "16", "2,67")
            .Total(10, "4,34").End().Section(t, m434).Grand(m434).Overall().OAccrual("10.01.2024", m1000, t)
            .Period("11.01.2024 &ndash; 15.01.2024", 5, "16", "2,67", "1000,00").OPayF("15.01.2024", m1, t, "-1,00")
            .Period("16.01.2024 &ndash; 20.01.2024", 5, "16", "2,67", "1000,00").OTotal(10, "4,34").End();
        // One comparison covers every place the three texts appear.
        QCOMPARE(got, d.Finish());
    }

    void ticks_data()
    {
        // One flag per kind, in the order of calc.Kinds; only ticked kinds get their own table.
        QTest::addColumn<QVector<bool>>("ticked");
        QTest::addColumn<QStringList>("expected");
        // Kind A: 1000 on 10.01; kind B: 500 on 16.01 (500 * .16 / 300 * 4 = 1.0667).
        QTest::newRow("none: only the overall total, from the earliest line of any kind")
            << QVector<bool>{false, false}
            << Doc().Start().Grand("").Overall().OTotal(0, "0,00").End().Finish();
        // An empty vector gives the same report as two false flags: no kind tables, an empty grand
        // total and an overall table with only its total row.
        QTest::newRow("missing entries count as unticked") << QVector<bool>{}
                                                           << Doc().Start().Grand("").Overall().OTotal(0, "0,00").End().Finish();
        // Only B's table appears, while the overall table also covers B alone, starting on 16.01
        // with debt 500.
        QTest::newRow("second only")
            << QVector<bool>{false, true}
            << Doc().Start().Kind("B").Accrual("16.01.2024", "500,00 руб.")
                   .Period("17.01.2024 &ndash; 20.01.2024", 4, "16", "1,07").Total(4, "1,07").End()
                   .Section("B", "1,07 руб.").Grand("1,07 руб.").Overall().OAccrual("16.01.2024", "500,00 руб.", "B")
                   .Period("17.01.2024 &ndash; 20.01.2024", 4, "16", "1,07", "500,00").OTotal(4, "1,07").End()
                   .Finish();
        // Overall: 1000 for 11.01-16.01 (6 days, 3.20), then 1500 for 17.01-20.01 (4 days, 3.20).
        QTest::newRow("both")
            << QVector<bool>{true, true}
            << Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.").Period(P1120, 10, "16", "5,33")
                   .Total(10, "5,33").End().Section("A", "5,33 руб.").Kind("B").Accrual("16.01.2024", "500,00 руб.")
                   .Period("17.01.2024 &ndash; 20.01.2024", 4, "16", "1,07").Total(4, "1,07").End()
                   .Section("B", "1,07 руб.").Grand("6,40 руб.").Overall().OAccrual("10.01.2024", "1000,00 руб.", "A")
                   .Period("11.01.2024 &ndash; 16.01.2024", 6, "16", "3,20", "1000,00")
                   .OAccrual("16.01.2024", "500,00 руб.", "B")
                   .Period("17.01.2024 &ndash; 20.01.2024", 4, "16", "3,20", "1500,00").OTotal(10, "6,40").End()
                   .Finish();
    }
    // Two kinds: A with 1000 on 10.01.2024 and B with 500 on 16.01.2024, both under one rate of
    // 16.
    void ticks()
    {
        QFETCH(QVector<bool>, ticked);
        TCalc calc = Calc({Line(1, "10.01.2024", 1000)});
        // The second kind is appended after Calc builds the first, so B is index 1 in ticked.
        calc.Kinds.append(TList{"B", {Line(2, "16.01.2024", 500)}});
        // Params() uses the default end day 20.01.2024; QTEST compares with the row's expected
        // column.
        QTEST(BuildReport(Rates({"01.01.2024 16"}), calc, ticked, Params(), Sig), "expected");
    }

    // The end day 05.01.2024 lies before the only line's date.
    void endBeforeStart()
    {
        // E before every line: tables without rows, and the overall loop never runs.
        const QStringList got =
            BuildReport(Rates({"01.01.2024 16"}), Calc({Line(1, "10.01.2024", 1000)}), {true}, Params("05.01.2024"), Sig);
        // Unlike "accrual on the end day", no OTotal row is expected here: the overall table
        // closes straight after its header.
        QCOMPARE(got, Doc().Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.").End().Section("A", "").Grand("")
                          .Overall().End().Finish());
    }

    // n is the divisor in amount = debt * rate / 100 / n per day; an empty amount means no period
    // row.
    void oneDayAndDivisor_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("amount");
        QTest::newRow("300") << qint64(300) << "0,53";  // 1000 * .16 / 300 = 0.5333
        QTest::newRow("150") << qint64(150) << "1,07";  // 1.0667
        // With a negative divisor no period row is written, the totals show 0 days and 0,00, and
        // the subtotal and grand total are "".
        QTest::newRow("negative N gives no row") << qint64(-300) << QString();
    }
    // The end day 11.01.2024 is one day after the 10.01 accrual, so at most one one-day row
    // appears in each table.
    void oneDayAndDivisor()
    {
        QFETCH(qint64, n);
        QFETCH(QString, amount);
        const QStringList got = BuildReport(Rates({"01.01.2024 16"}), Calc({Line(1, "10.01.2024", 1000)}), {true},
                                            Params("11.01.2024", true, n), Sig);
        Doc d;
        d.Start().Kind("A").Accrual("10.01.2024", "1000,00 руб.");
        // The period row is added only when an amount is expected, so one builder sequence serves
        // all three rows.
        if (!amount.isEmpty())
            d.Period("11.01.2024", 1, "16", amount);
        // The empty-amount case yields 0 days, "0,00" and empty section and grand texts, matching
        // the negative-divisor row.
        d.Total(amount.isEmpty() ? 0 : 1, amount.isEmpty() ? "0,00" : amount).End()
            .Section("A", amount.isEmpty() ? "" : amount + " руб.").Grand(amount.isEmpty() ? "" : amount + " руб.")
            .Overall().OAccrual("10.01.2024", "1000,00 руб.", "A");
        // The overall row repeats the amount and adds the debt 1000,00.
        if (!amount.isEmpty())
            d.Period("11.01.2024", 1, "16", amount, "1000,00");
        d.OTotal(amount.isEmpty() ? 0 : 1, amount.isEmpty() ? "0,00" : amount).End();
        QCOMPARE(got, d.Finish());
    }

    // A divisor of 0 gives an empty report rather than a partial one, and the message text is
    // tested here.
    void zeroDivisorGivesNothing()
    {
        QVERIFY(BuildReport(Rates({"01.01.2024 16"}), Calc({Line(1, "10.01.2024", 1000)}), {true},
                            Params("20.01.2024", true, 0), Sig)
                    .isEmpty());
        QCOMPARE(DivisorZeroText(), QStringLiteral("Делитель коэффициента \"1 /\" не может быть равен нулю!"));
    }

    void rateWithDecimalsAndLocale()
    {
        // 1000 * 7.5 / 100 / 300 * 10 = 2.50; the rate keeps its decimals, trailing zeros dropped.
        const QStringList got = BuildReport(Rates({"01.01.2024 7.50"}), Calc({Line(1, "10.01.2024", 1000)}), {true},
                                            Params(), Sig);
        // Start gives 12 lines, Kind 1 and Accrual 8, so indices 21–26 are the single period row;
        // the rate 7.50 shows as "7,5" and 1000 * 7.5 / 100 / 300 * 10 = 2.50.
        QCOMPARE(got.mid(21, 6), (QStringList{"   <tr>", "      <td>" + P1120 + "</td>", "      <td>10</td>",
                                              "      <td>7,5</td>", "      <td>2,50</td>", "   </tr>"}));
        // With the default locale set to C, the rate typed "7,5" with a comma still yields 7.5,
        // and the numbers are written with a point.
        QLocale::setDefault(QLocale::c());
        const QStringList point = BuildReport(Rates({"01.01.2024 7,5"}), Calc({Line(1, "10.01.2024", 1000)}), {true},
                                              Params(), Sig);
        // The default locale is restored before the comparison, since a failing QCOMPARE leaves
        // the function at once and would leave the C locale for the later tests, whose comma
        // decimals rely on this one.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // Rate and amount cells sit at indices 24 and 25 of the same row, written with a point.
        QCOMPARE(point.mid(24, 2), (QStringList{"      <td>7.5</td>", "      <td>2.50</td>"}));
    }

    void reportText()
    {
        // Each line gets "\r\n" after it, an empty line becomes a blank line, and a line that
        // already holds "\r\n" keeps it.
        QCOMPARE(ReportText({"a", "", "b\r\nc"}), QStringLiteral("a\r\n\r\nb\r\nc\r\n"));
    }

    void longRange()
    {
        // A day-0 line and a far end date: about 3 million days, walked only where something happens.
        TCalc calc = Calc({Line(1, "10.01.2024", 1000)});
        // A default TLine adds a line dated day 0 to the same kind, which moves the overall
        // table's start far back.
        calc.Kinds[0].Line.append(TLine{}); // date 0
        // The end day 31.12.9999 with a day-0 line spans millions of days; the test only finishes
        // in reasonable time if days without events are not walked one by one.
        const QStringList got =
            BuildReport(Rates({"01.01.2024 16"}), calc, {true}, Params("31.12.9999"), Sig);
        // The report must still end with Sig, so it was built to the end.
        QCOMPARE(got.last(), Sig);
        // The accrual's row runs unbroken from 11.01.2024 to the end day, since no other event
        // falls in between.
        QVERIFY(got.contains("      <td>11.01.2024 &ndash; 31.12.9999</td>"));
    }
};

// Supplies main for this test class; the moc include after it is needed because a Q_OBJECT class
// is declared in this .cpp file.
ZENTAVO_TEST_MAIN(TstComputation)
#include "tst_computation.moc"
