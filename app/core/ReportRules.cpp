// The report items only a legal rule writes; under the file's own rule none of them appears.
#include "Report.h"

#include "ReportFields.h"

void TReportDocument::UseShareColumn()
{
    // Only sets the flag: the legal-rule items below take the share column into account through
    // m_share.
    m_share = true;
}

// Writes the cells in the column order of a share table: days, rate, "1/divisor" (for example,
// divisor 300 gives "1/300"), then the debt and amount through PeriodRowEnd.
void TReportDocument::SharePeriodRow(TDateTime first, TDateTime last, qint64 days, double rate, int divisor,
                                     bool showDebt, double debt, double amount)
{
    Put("   <tr>");
    PeriodCells(first, last, days);
    RateCell(rate);
    Begin() += "      <td>1/";
    ReportFields::AppendInt(m_line, divisor);
    m_line += "</td>";
    End();
    PeriodRowEnd(showDebt, debt, amount);
}

void TReportDocument::FreePeriodRow(TDateTime first, TDateTime last, qint64 days, const QString &reason,
                                    bool showDebt, double debt)
{
    Put("   <tr>");
    PeriodCells(first, last, days);
    // The reason stands in the rate's and the share's columns.
    Begin() += "      <td colspan=\"2\">Без начисления";
    if (!reason.isEmpty())
        Cat({": ", ReportEscaped(reason).toStdString()});
    m_line += "</td>";
    End();
    // The amount is passed as 0, so the row's amount cell shows a zero accrual next to the debt.
    PeriodRowEnd(showDebt, debt, 0);
}

void TReportDocument::EarlyRatesNote(TDateTime since)
{
    Begin() += "<p><i>До ";
    // The date goes through Date into the same line buffer, between the two fixed parts.
    Date(since);
    m_line += " действовали другие ставки, а не ставки из таблицы: расчет за эту часть срока нужно проверить.</i></p>";
    End();
}

void TReportDocument::SummaryHeading()
{
    Begin();
    // m_word2 is the genitive kind word, already escaped when the document was constructed.
    Cat({"<h1>Сводный расчет ", m_word2, " по начислениям</h1>"});
    End();
    // Header cells with fixed text go out as whole lines through Put. The cells carrying the
    // currency unit are built with Begin, Cat and End.
    for (const char *line : {"<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">", "   <tr>",
                                 "      <th>Дата начисления</th>", "      <th>Вид выплаты</th>"})
        Put(line);
    Begin();
    Cat({"      <th>Начислено, ", m_currency, "</th>"});
    End();
    Begin();
    Cat({"      <th>Погашено, ", m_currency, "</th>"});
    End();
    Put("      <th>Дни просрочки</th>");
    Begin();
    Cat({"      <th>", m_kindText, ", ", m_currency, "</th>"});
    End();
    Put("   </tr>");
}

void TReportDocument::SummaryRow(TDateTime date, const QString &title, double add, double repaid, qint64 days,
                                 double penalty)
{
    Put("   <tr>");
    Begin() += "      <td>";
    Date(date);
    m_line += "</td>";
    End();
    Begin();
    // The title is escaped through Escaped, unlike the reason and rule texts, which go through
    // ReportEscaped each time.
    Cat({"      <td>", Escaped(title), "</td>"});
    End();
    // These cells follow SummaryHeading's columns: accrued, repaid, days overdue, penalty.
    PlainCell(add);
    PlainCell(repaid);
    IntCell(days);
    PlainCell(penalty);
    Put("   </tr>");
}

void TReportDocument::SummaryTotalRow(double add, double repaid, double penalty)
{
    Put("   <tr>");
    Put("      <td style=\"text-align: right;\"><b>Итого:</b></td>");
    // These are blank cells under the payment-kind column and, further down, under the days
    // column, which the total does not sum.
    Put("      <td>&nbsp;</td>");
    for (const double x : {add, repaid}) {
        Begin() += "      <td><b>";
        Plain(x);
        m_line += "</b></td>";
        End();
    }
    Put("      <td>&nbsp;</td>");
    Begin() += "      <td><b>";
    Plain(penalty);
    m_line += "</b></td>";
    End();
    Put("   </tr>");
}

void TReportDocument::RuleNote(const QString &ruleName, const QStringList &conditions)
{
    Begin();
    // The rule name is escaped and closed with a full stop inside the italic paragraph.
    Cat({"<p><i>Правило расчета: ", ReportEscaped(ruleName).toStdString(), "."});
    if (!conditions.isEmpty())
        Cat({" Учтено: ", ReportEscaped(conditions.join(QStringLiteral("; "))).toStdString(), "."});
    m_line += "</i></p>";
    End();
}
