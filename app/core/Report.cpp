#include "Report.h"

#include "CalcFile.h"
#include "LDateTime.h"
#include "LNumber.h"
#include "TLumrik.h"

#include <QLocale>

namespace {
QString DateText(TDateTime d) { return Lumrik->DT->Date(d); }
QString Plain(double x) { return Lumrik->N->FixedText(x, 2); }
QString Esc(const QString &s) { return s.toHtmlEscaped(); }
} // namespace

QString KindWordText(const QString &kindText, int form)
{
    const QString lower = QLocale().toLower(kindText);
    if (form == 2) {
        if (lower == QStringLiteral("пеня"))
            return QStringLiteral("пени");
        if (lower == QStringLiteral("компенсация"))
            return QStringLiteral("компенсации");
    }
    return lower;
}

TReportDocument::TReportDocument(const QString &kindText, const QString &currency)
    : m_kindText(Esc(kindText)), m_currency(Esc(currency)), m_word1(Esc(KindWordText(kindText, 1))),
      m_word2(Esc(KindWordText(kindText, 2)))
{
}

QString TReportDocument::KindWord(int form) const { return form == 2 ? m_word2 : m_word1; }

// Only the unit can carry markup characters; the number part never does.
QString TReportDocument::Money(bool zeroAsUnit, double x) const { return MoneyText(zeroAsUnit, x, m_currency); }

void TReportDocument::DocumentStart()
{
    Lines << QStringLiteral("<style>") << QStringLiteral("h1{") << QStringLiteral("   color: blue;")
          << QStringLiteral("}") << QStringLiteral("h2{") << QStringLiteral("   color: green;") << QStringLiteral("}")
          << QStringLiteral("h1, h2, td{") << QStringLiteral("   text-align: center;") << QStringLiteral("}")
          << QStringLiteral("</style>")
          << QStringLiteral("<h1>Расчет %1 за каждое отдельное начисление</h1>").arg(m_word2);
}

void TReportDocument::KindHeading(const QString &title) { Lines << QStringLiteral("<h2>%1</h2>").arg(Esc(title)); }

void TReportDocument::TableHead(bool overall)
{
    Lines << QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">")
          << QStringLiteral("   <tr>") << QStringLiteral("      <th>Период</th>") << QStringLiteral("      <th>Дни</th>")
          << QStringLiteral("      <th>Ставка, %</th>");
    if (overall)
        Lines << QStringLiteral("      <th>Задолженность, %1</th>").arg(m_currency);
    Lines << QStringLiteral("      <th>%1, %2</th>").arg(m_kindText, m_currency) << QStringLiteral("   </tr>");
}

void TReportDocument::AccrualHeading(TDateTime date, double add)
{
    Lines << QStringLiteral("<p>%1 начислено %2</p>").arg(DateText(date), Money(false, add));
    TableHead(false);
}

void TReportDocument::PeriodRow(TDateTime first, TDateTime last, qint64 days, double rate, bool showDebt, double debt,
                                double amount)
{
    const QString cell = QStringLiteral("      <td>%1</td>");
    QStringList cells{days == 1 ? cell.arg(DateText(first))
                                : QStringLiteral("      <td>%1 &ndash; %2</td>").arg(DateText(first), DateText(last)),
                      cell.arg(days), cell.arg(Lumrik->N->FormatReal(rate, 2))};
    if (showDebt)
        cells << cell.arg(Plain(debt));
    cells << cell.arg(Plain(amount));
    Row(cells);
}

void TReportDocument::Row(const QStringList &cells)
{
    Lines << QStringLiteral("   <tr>") << cells << QStringLiteral("   </tr>");
}

void TReportDocument::RepaymentRow(TDateTime date, double delS, double debt)
{
    Row({QStringLiteral("      <td colspan=\"4\">%1 погашена задолженность в размере %2<br>Остаток: %3</td>")
             .arg(DateText(date), Money(false, delS), Money(true, debt))});
}

void TReportDocument::PenaltyRow(const QString &cell, double delF)
{
    Row({cell, QStringLiteral("      <td>%1</td>").arg(Plain(-delF))});
}

void TReportDocument::PenaltyPaymentRow(TDateTime date, double delF)
{
    PenaltyRow(QStringLiteral("      <td colspan=\"3\">%1 погашена %2 в размере %3</td>")
                   .arg(DateText(date), m_word1, Money(false, delF)),
               delF);
}

void TReportDocument::Total(qint64 days, double sum, bool overall)
{
    QStringList cells{QStringLiteral("      <td style=\"text-align: right;\"><b>Итого:</b></td>"),
                      QStringLiteral("      <td><b>%1</b></td>").arg(days), QStringLiteral("      <td>&nbsp;</td>")};
    // The overall table has one more column, the debt's.
    if (overall)
        cells << QStringLiteral("      <td>&nbsp;</td>");
    cells << QStringLiteral("      <td><b>%1</b></td>").arg(Plain(sum));
    Row(cells);
}

void TReportDocument::TotalRow(qint64 days, double sum) { Total(days, sum, false); }

void TReportDocument::TableEnd() { Lines << QStringLiteral("</table>"); }

void TReportDocument::SectionTotal(const QString &title, double total)
{
    Lines << QStringLiteral("<br><i>Итого по разделу \"%1\": <b>%2</b></i><br><br>").arg(Esc(title), Money(false, total));
}

void TReportDocument::GrandTotal(double total)
{
    // The span stays open, as the viewer has always been given it.
    Lines << QStringLiteral("<b>Общий размер %1 составляет <span style=\"color: maroon\">%2</b><br><br><br>")
                 .arg(m_word2, Money(false, total));
}

void TReportDocument::OverallHeading()
{
    Lines << QStringLiteral("<h1>Общий расчет %1</h1>").arg(m_word2);
    TableHead(true);
}

void TReportDocument::OverallAccrualRow(TDateTime date, double add, const QString &title)
{
    Row({QStringLiteral("      <td colspan=\"5\">%1 начислено %2 (%3)</td>")
             .arg(DateText(date), Money(false, add), Esc(title))});
}

void TReportDocument::OverallRepaymentRow(TDateTime date, double delS, const QString &title)
{
    Row({QStringLiteral("      <td colspan=\"5\">%1 погашена задолженность в размере %2 (%3)</td>")
             .arg(DateText(date), Money(false, delS), Esc(title))});
}

void TReportDocument::OverallPenaltyPaymentRow(TDateTime date, double delF, const QString &title)
{
    PenaltyRow(QStringLiteral("      <td colspan=\"4\">%1 погашена %2 в размере %3 (%4)</td>")
                   .arg(DateText(date), m_word1, Money(false, delF), Esc(title)),
               delF);
}

void TReportDocument::OverallTotalRow(qint64 days, double sum) { Total(days, sum, true); }

void TReportDocument::Signature(const QString &text) { Lines << text; }
