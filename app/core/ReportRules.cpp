// The report items only a legal rule writes; under the file's own rule none of them appears.
#include "Report.h"

#include "ReportFields.h"

void TReportDocument::UseShareColumn()
{
    m_share = true;
}

void TReportDocument::SharePeriodRow(TDateTime first, TDateTime last, qint64 days, double rate, int divisor,
                                     bool showDebt, double debt, double amount)
{
    Put(u"   <tr>");
    PeriodCells(first, last, days);
    Begin() += u"      <td>";
    Rate(rate);
    m_line += u"</td>";
    End();
    Begin() += u"      <td>1/";
    ReportFields::AppendInt(m_line, divisor);
    m_line += u"</td>";
    End();
    if (showDebt)
        PlainCell(debt);
    PlainCell(amount);
    Put(u"   </tr>");
}

void TReportDocument::FreePeriodRow(TDateTime first, TDateTime last, qint64 days, const QString &reason,
                                    bool showDebt, double debt)
{
    Put(u"   <tr>");
    PeriodCells(first, last, days);
    // The reason stands in the rate's and the share's columns.
    Begin() += u"      <td colspan=\"2\">Без начисления";
    if (!reason.isEmpty())
        Cat({u": ", ReportEscaped(reason)});
    m_line += u"</td>";
    End();
    if (showDebt)
        PlainCell(debt);
    PlainCell(0);
    Put(u"   </tr>");
}

void TReportDocument::EarlyRatesNote(TDateTime since)
{
    Begin() += u"<p><i>До ";
    Date(since);
    m_line += u" действовали другие ставки, а не ставки из таблицы: расчет за эту часть срока нужно проверить.</i></p>";
    End();
}

void TReportDocument::SummaryHeading()
{
    Begin();
    Cat({u"<h1>Сводный расчет ", m_word2, u" по начислениям</h1>"});
    End();
    for (const char16_t *line : {u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">", u"   <tr>",
                                 u"      <th>Дата начисления</th>", u"      <th>Вид выплаты</th>"})
        Put(line);
    Begin();
    Cat({u"      <th>Начислено, ", m_currency, u"</th>"});
    End();
    Begin();
    Cat({u"      <th>Погашено, ", m_currency, u"</th>"});
    End();
    Put(u"      <th>Дни просрочки</th>");
    Begin();
    Cat({u"      <th>", m_kindText, u", ", m_currency, u"</th>"});
    End();
    Put(u"   </tr>");
}

void TReportDocument::SummaryRow(TDateTime date, const QString &title, double add, double repaid, qint64 days,
                                 double penalty)
{
    Put(u"   <tr>");
    Begin() += u"      <td>";
    Date(date);
    m_line += u"</td>";
    End();
    Begin();
    Cat({u"      <td>", Escaped(title), u"</td>"});
    End();
    PlainCell(add);
    PlainCell(repaid);
    Begin() += u"      <td>";
    ReportFields::AppendInt(m_line, days);
    m_line += u"</td>";
    End();
    PlainCell(penalty);
    Put(u"   </tr>");
}

void TReportDocument::SummaryTotalRow(double add, double repaid, double penalty)
{
    Put(u"   <tr>");
    Put(u"      <td style=\"text-align: right;\"><b>Итого:</b></td>");
    Put(u"      <td>&nbsp;</td>");
    for (const double x : {add, repaid}) {
        Begin() += u"      <td><b>";
        Plain(x);
        m_line += u"</b></td>";
        End();
    }
    Put(u"      <td>&nbsp;</td>");
    Begin() += u"      <td><b>";
    Plain(penalty);
    m_line += u"</b></td>";
    End();
    Put(u"   </tr>");
}

void TReportDocument::RuleNote(const QString &ruleName, const QStringList &conditions)
{
    Begin();
    Cat({u"<p><i>Правило расчета: ", ReportEscaped(ruleName), u"."});
    if (!conditions.isEmpty())
        Cat({u" Учтено: ", ReportEscaped(conditions.join(QStringLiteral("; "))), u"."});
    m_line += u"</i></p>";
    End();
}
