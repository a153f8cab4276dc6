#include "Report.h"

#include "LHtmlPieces.h"
#include "LNumber.h"
#include "ReportFields.h"
#include "TLumrik.h"

#include <QIODevice>
#include <QStringEncoder>
#include <cmath>
#include <cstring>

QString ReportEscaped(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar ch : s) {
        if (ch == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (ch == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (ch == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += ch;
    }
    return out;
}

QString KindWordText(const QString &kindText, int form)
{
    // Not the locale's rules: a Turkish locale would turn a Latin I into a dotless ı.
    const QString lower = kindText.toLower();
    if (form == 2) {
        if (lower == QStringLiteral("пеня"))
            return QStringLiteral("пени");
        if (lower == QStringLiteral("компенсация"))
            return QStringLiteral("компенсации");
    }
    return lower;
}

namespace
{
constexpr qsizetype BufferSize = 1 << 16;
} // namespace

TReportUtf8::TReportUtf8(QIODevice &out) : m_out(out), m_buffer(BufferSize, Qt::Uninitialized) {}

void TReportUtf8::Line(QStringView line)
{
    // A UTF-16 unit never takes more than three bytes.
    const qsizetype most = line.size() * 3 + 2;
    if (m_used + most > m_buffer.size()) {
        Flush();
        if (most > m_buffer.size())
            m_buffer.resize(most);
    }
    char *const start = m_buffer.data() + m_used;
    char *end = m_utf8.appendToBuffer(start, line);
    *end++ = '\r';
    *end++ = '\n';
    m_used += end - start;
}

bool TReportUtf8::Flush()
{
    if (m_used > 0 && m_ok)
        m_ok = m_out.write(m_buffer.constData(), m_used) == m_used;
    m_used = 0;
    return m_ok;
}

void TReportPieces::Line(QStringView line)
{
    m_pieces.AddLine(line);
}

TReportDocument::TReportDocument(const QString &kindText, const QString &currency)
    : m_sep(Lumrik->N->WritingSeparator()), m_kindText(ReportEscaped(kindText)), m_currency(ReportEscaped(currency)),
      m_word1(ReportEscaped(KindWordText(kindText, 1))), m_word2(ReportEscaped(KindWordText(kindText, 2)))
{
}

TReportDocument::TReportDocument(TReportSink &sink, const QString &kindText, const QString &currency)
    : TReportDocument(kindText, currency)
{
    m_sink = &sink;
}

QString TReportDocument::KindWord(int form) const
{
    return form == 2 ? m_word2 : m_word1;
}

void TReportDocument::Put(QStringView line)
{
    if (m_sink)
        m_sink->Line(line);
    else
        Lines.append(line.toString());
}

QString &TReportDocument::Begin()
{
    // resize keeps the buffer; clear() would give it back every line.
    m_line.resize(0);
    return m_line;
}

void TReportDocument::End()
{
    Put(m_line);
}

void TReportDocument::Cat(std::initializer_list<QStringView> parts)
{
    for (const QStringView p : parts)
        m_line += p;
}

const QString &TReportDocument::Escaped(const QString &title)
{
    // The overall table names the same few kinds on every line.
    if (m_lastTitleEscaped.isNull() || title != m_lastTitle) {
        m_lastTitle = title;
        m_lastTitleEscaped = ReportEscaped(title);
    }
    return m_lastTitleEscaped;
}

void TReportDocument::Date(TDateTime day)
{
    ReportFields::AppendDate(m_line, day);
}

void TReportDocument::Plain(double x)
{
    ReportFields::AppendFixed2(m_line, x, m_sep);
}

// As MoneyText: only the unit can carry markup characters; the number part never does.
void TReportDocument::Money(bool zeroAsUnit, double x)
{
    if (std::fabs(x) < 0.005) {
        if (zeroAsUnit)
            Cat({u"0 ", m_currency});
        return;
    }
    Plain(x);
    m_line += QLatin1Char(' ');
    m_line += m_currency;
}

void TReportDocument::Rate(double rate)
{
    // A report uses a few dozen rates in thousands of rows: each is written once.
    quint64 bits = 0;
    std::memcpy(&bits, &rate, sizeof bits);
    auto it = m_rateTexts.constFind(bits);
    if (it == m_rateTexts.constEnd())
        it = m_rateTexts.insert(bits, Lumrik->N->FormatReal(rate, 2));
    m_line += *it;
}

void TReportDocument::PlainCell(double x)
{
    Begin() += u"      <td>";
    Plain(x);
    m_line += u"</td>";
    End();
}

void TReportDocument::DocumentStart()
{
    for (const char16_t *line : {u"<style>", u"h1{", u"   color: blue;", u"}", u"h2{", u"   color: green;", u"}",
                                 u"h1, h2, td{", u"   text-align: center;", u"}", u"</style>"})
        Put(line);
    Begin();
    Cat({u"<h1>Расчет ", m_word2, u" за каждое отдельное начисление</h1>"});
    End();
}

void TReportDocument::KindHeading(const QString &title)
{
    Begin();
    Cat({u"<h2>", Escaped(title), u"</h2>"});
    End();
}

void TReportDocument::TableHead(bool overall)
{
    for (const char16_t *line : {u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">", u"   <tr>",
                                 u"      <th>Период</th>", u"      <th>Дни</th>", u"      <th>Ставка, %</th>"})
        Put(line);
    if (m_share)
        Put(u"      <th>Доля ставки</th>");
    if (overall) {
        Begin();
        Cat({u"      <th>Задолженность, ", m_currency, u"</th>"});
        End();
    }
    Begin();
    Cat({u"      <th>", m_kindText, u", ", m_currency, u"</th>"});
    End();
    Put(u"   </tr>");
}

void TReportDocument::AccrualHeading(TDateTime date, double add)
{
    Begin() += u"<p>";
    Date(date);
    m_line += u" начислено ";
    Money(false, add);
    m_line += u"</p>";
    End();
    TableHead(false);
}

void TReportDocument::PeriodRow(TDateTime first, TDateTime last, qint64 days, double rate, bool showDebt, double debt,
                                double amount)
{
    Put(u"   <tr>");
    PeriodCells(first, last, days);
    Begin() += u"      <td>";
    Rate(rate);
    m_line += u"</td>";
    End();
    if (showDebt)
        PlainCell(debt);
    PlainCell(amount);
    Put(u"   </tr>");
}

void TReportDocument::PeriodCells(TDateTime first, TDateTime last, qint64 days)
{
    Begin() += u"      <td>";
    Date(first);
    if (days != 1) {
        m_line += u" &ndash; ";
        Date(last);
    }
    m_line += u"</td>";
    End();
    Begin() += u"      <td>";
    ReportFields::AppendInt(m_line, days);
    m_line += u"</td>";
    End();
}

void TReportDocument::SpanCell(int columns)
{
    Begin() += u"      <td colspan=\"";
    ReportFields::AppendInt(m_line, columns + (m_share ? 1 : 0));
    m_line += u"\">";
}

void TReportDocument::RepaymentRow(TDateTime date, double delS, double debt)
{
    Put(u"   <tr>");
    SpanCell(4);
    Date(date);
    m_line += u" погашена задолженность в размере ";
    Money(false, delS);
    m_line += u"<br>Остаток: ";
    Money(true, debt);
    m_line += u"</td>";
    End();
    Put(u"   </tr>");
}

void TReportDocument::PenaltyRowEnd(double delF)
{
    End();
    PlainCell(-delF);
    Put(u"   </tr>");
}

void TReportDocument::PenaltyPaymentRow(TDateTime date, double delF)
{
    Put(u"   <tr>");
    SpanCell(3);
    Date(date);
    Cat({u" погашена ", m_word1, u" в размере "});
    Money(false, delF);
    m_line += u"</td>";
    PenaltyRowEnd(delF);
}

void TReportDocument::Total(qint64 days, double sum, bool overall)
{
    Put(u"   <tr>");
    Put(u"      <td style=\"text-align: right;\"><b>Итого:</b></td>");
    Begin() += u"      <td><b>";
    ReportFields::AppendInt(m_line, days);
    m_line += u"</b></td>";
    End();
    Put(u"      <td>&nbsp;</td>");
    // The overall table has one more column, the debt's; a legal rule one more, the share's.
    if (overall)
        Put(u"      <td>&nbsp;</td>");
    if (m_share)
        Put(u"      <td>&nbsp;</td>");
    Begin() += u"      <td><b>";
    Plain(sum);
    m_line += u"</b></td>";
    End();
    Put(u"   </tr>");
}

void TReportDocument::TotalRow(qint64 days, double sum)
{
    Total(days, sum, false);
}

void TReportDocument::TableEnd()
{
    Put(u"</table>");
}

void TReportDocument::SectionTotal(const QString &title, double total)
{
    Begin();
    Cat({u"<br><i>Итого по разделу \"", Escaped(title), u"\": <b>"});
    Money(false, total);
    m_line += u"</b></i><br><br>";
    End();
}

void TReportDocument::GrandTotal(double total)
{
    // The span stays open, as the viewer has always been given it.
    Begin();
    Cat({u"<b>Общий размер ", m_word2, u" составляет <span style=\"color: maroon\">"});
    Money(false, total);
    m_line += u"</b><br><br><br>";
    End();
}

void TReportDocument::OverallHeading()
{
    Begin();
    Cat({u"<h1>Общий расчет ", m_word2, u"</h1>"});
    End();
    TableHead(true);
}

void TReportDocument::OverallAccrualRow(TDateTime date, double add, const QString &title)
{
    Put(u"   <tr>");
    SpanCell(5);
    Date(date);
    m_line += u" начислено ";
    Money(false, add);
    Cat({u" (", Escaped(title), u")</td>"});
    End();
    Put(u"   </tr>");
}

void TReportDocument::OverallRepaymentRow(TDateTime date, double delS, const QString &title)
{
    Put(u"   <tr>");
    SpanCell(5);
    Date(date);
    m_line += u" погашена задолженность в размере ";
    Money(false, delS);
    Cat({u" (", Escaped(title), u")</td>"});
    End();
    Put(u"   </tr>");
}

void TReportDocument::OverallPenaltyPaymentRow(TDateTime date, double delF, const QString &title)
{
    Put(u"   <tr>");
    SpanCell(4);
    Date(date);
    Cat({u" погашена ", m_word1, u" в размере "});
    Money(false, delF);
    Cat({u" (", Escaped(title), u")</td>"});
    PenaltyRowEnd(delF);
}

void TReportDocument::OverallTotalRow(qint64 days, double sum)
{
    Total(days, sum, true);
}

void TReportDocument::Signature(const QString &text)
{
    Put(text);
}
