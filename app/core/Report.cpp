/*
 * Writes an HTML calculation report as UTF-8 lines, with per-accrual tables, section totals and an
 * overall table. TReportDocument builds each variable line in m_line between Begin and End, while
 * fixed lines go straight through Put. Without a sink, finished lines collect in Lines as
 * QStrings. A sink that takes text gets CRLF-terminated lines in blocks of about 64 KiB, and the
 * destructor sends the rest. Any other sink gets one line at a time. Titles, dates and rates are
 * formatted once and kept in small caches, because the same few values recur on thousands of rows.
 */
#include "Report.h"

#include "LHtmlPieces.h"
#include "LNumber.h"
#include "TLumrik.h"

#include <QIODevice>
#include <cmath>
#include <cstring>

QString ReportEscaped(const QString &s)
{
    // Only &, < and > are replaced, one character at a time, so an existing "&amp;" becomes
    // "&amp;amp;" rather than being left alone.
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
    // Form 2 turns the three known kind words into the form used after "Расчет" and "размер". For
    // example, "Пеня" becomes "пени". Any other word, or any other form, comes back simply
    // lowercased.
    if (form == 2) {
        if (lower == QStringLiteral("пеня"))
            return QStringLiteral("пени");
        if (lower == QStringLiteral("компенсация"))
            return QStringLiteral("компенсации");
        if (lower == QStringLiteral("проценты"))
            return QStringLiteral("процентов");
    }
    return lower;
}

QString KindPaidText(const QString &kindText)
{
    // "Проценты" are plural: "погашены проценты".
    return kindText.toLower() == QStringLiteral("проценты") ? QStringLiteral("погашены") : QStringLiteral("погашена");
}

namespace
{
// A text sink is handed the buffered lines once they reach this many bytes (65536), or at the end.
constexpr size_t BufferSize = 1 << 16;

std::string Utf8(const QString &text)
{
    return text.toStdString();
}
} // namespace

// The document hands this sink whole blocks of lines; a single line is rare and goes as it comes.
void TReportUtf8::Line(QByteArrayView line)
{
    Text(line);
    Text("\r\n");
}

void TReportUtf8::Text(QByteArrayView lines)
{
    // Once a write falls short, m_ok stays false and every later write is skipped.
    if (m_ok)
        m_ok = m_out.write(lines.data(), lines.size()) == lines.size();
}

void TReportPieces::Line(QByteArrayView line)
{
    m_pieces.AddLine(line);
}

// The kind, currency and word forms are escaped and encoded once here. m_paid needs no escaping,
// because KindPaidText returns one of two fixed words.
TReportDocument::TReportDocument(const QString &kindText, const QString &currency)
    : m_sep(Lumrik->N->WritingSeparator().toLatin1()), m_kindText(Utf8(ReportEscaped(kindText))),
      m_currency(Utf8(ReportEscaped(currency))), m_word1(Utf8(ReportEscaped(KindWordText(kindText, 1)))),
      m_word2(Utf8(ReportEscaped(KindWordText(kindText, 2)))), m_paid(Utf8(KindPaidText(kindText)))
{
}

TReportDocument::TReportDocument(TReportSink &sink, const QString &kindText, const QString &currency)
    : TReportDocument(kindText, currency)
{
    m_sink = &sink;
    // m_text chooses how lines reach the sink: gathered into text blocks, or handed over one by
    // one through Line.
    m_text = sink.TakesText();
}

TReportDocument::~TReportDocument()
{
    // Sends whatever text is still buffered; in line mode, or with nothing buffered, this does
    // nothing.
    TextBlock(true);
}

void TReportDocument::TextBlock(bool last)
{
    const std::string_view text = m_line.View();
    // A block goes out when it reaches BufferSize or when it is the last one. For example, after a
    // Put that brings the buffer to 70000 bytes, all of it is sent and cleared. A 100-byte
    // remainder waits for the destructor.
    if (m_text && !text.empty() && (last || text.size() >= BufferSize)) {
        m_sink->Text(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
        m_line.Clear();
    }
}

void TReportDocument::Put(std::string_view line)
{
    // In text mode m_line is the whole pending block, so Put must come only between an End and the
    // next Begin; otherwise its CRLF would land inside a half-built line.
    if (m_text) {
        m_line += line;
        m_line += "\r\n";
        TextBlock(false);
        return;
    }
    const QByteArrayView bytes(line.data(), static_cast<qsizetype>(line.size()));
    if (m_sink)
        m_sink->Line(bytes);
    else
        Lines.append(QString::fromUtf8(bytes));
}

ReportFields::TLineBuffer &TReportDocument::Begin()
{
    // Text goes on after the lines already made.
    if (!m_text)
        m_line.Clear();
    return m_line;
}

void TReportDocument::End()
{
    // In text mode the built line already sits in the buffer and only needs its line end. In line
    // mode it is sent whole through Put.
    if (m_text) {
        m_line += "\r\n";
        TextBlock(false);
        return;
    }
    Put(m_line.View());
}

void TReportDocument::Cat(std::initializer_list<std::string_view> parts)
{
    for (const std::string_view p : parts)
        m_line += p;
}

const TReportDocument::TText &TReportDocument::Escaped(const QString &title)
{
    // The overall table names the same few kinds on every line.
    if (!m_titleEscaped || title != m_lastTitle) {
        m_lastTitle = title;
        m_lastTitleEscaped = Utf8(ReportEscaped(title));
        m_titleEscaped = true;
    }
    return m_lastTitleEscaped;
}

void TReportDocument::Date(TDateTime day)
{
    // Values of 1e7 or more in magnitude, NaN (which fails the comparison) and DateTimeNow are
    // written without the cache.
    if (!(std::fabs(day) < 1e7) || day == DateTimeNow) {
        ReportFields::AppendDate(m_line, day);
        return;
    }
    // The slot is chosen by the whole day, but a hit needs the full double to match, so a date
    // with a time of day never takes another day's text. Two days whose whole parts differ by the
    // cache size share a slot, and the later one overwrites it. A slot with Size 0 is empty and
    // never matches.
    TDateText &slot = m_dates[static_cast<size_t>(static_cast<qint64>(day)) % m_dates.size()];
    if (slot.Size > 0 && slot.Day == day) {
        m_line.Append(slot.Text, slot.Size);
        return;
    }
    const size_t before = m_line.View().size();
    ReportFields::AppendDate(m_line, day);
    const std::string_view text = m_line.View().substr(before);
    // A text too long for the slot is written but not cached.
    if (text.size() <= sizeof slot.Text) {
        slot.Day = day;
        slot.Size = static_cast<unsigned char>(text.size());
        std::memcpy(slot.Text, text.data(), text.size());
    }
}

void TReportDocument::Plain(double x)
{
    ReportFields::AppendFixed2(m_line, x, m_sep);
}

// As MoneyText: only the unit can carry markup characters; the number part never does.
void TReportDocument::Money(bool zeroAsUnit, double x)
{
    // Amounts under half a hundredth print nothing, or "0 " and the currency when zeroAsUnit is
    // set. For example, 0.004 with zeroAsUnit gives just the zero with the unit.
    if (std::fabs(x) < 0.005) {
        if (zeroAsUnit)
            Cat({"0 ", m_currency});
        return;
    }
    Plain(x);
    m_line += ' ';
    m_line += m_currency;
}

void TReportDocument::Rate(double rate)
{
    // A report uses a few dozen rates in thousands of rows: each is written once.
    quint64 bits = 0;
    std::memcpy(&bits, &rate, sizeof bits);
    auto it = m_rateTexts.constFind(bits);
    if (it == m_rateTexts.constEnd())
        it = m_rateTexts.insert(bits, Utf8(Lumrik->N->FormatReal(rate, 2)));
    m_line += *it;
}

void TReportDocument::PlainCell(double x)
{
    Begin() += "      <td>";
    Plain(x);
    m_line += "</td>";
    End();
}

void TReportDocument::IntCell(qint64 n)
{
    Begin() += "      <td>";
    ReportFields::AppendInt(m_line, n);
    m_line += "</td>";
    End();
}

void TReportDocument::RateCell(double rate)
{
    Begin() += "      <td>";
    Rate(rate);
    m_line += "</td>";
    End();
}

void TReportDocument::PeriodRowEnd(bool showDebt, double debt, double amount)
{
    // The debt column exists only in the overall table, so showDebt must match the table head
    // written.
    if (showDebt)
        PlainCell(debt);
    PlainCell(amount);
    Put("   </tr>");
}

void TReportDocument::DocumentStart()
{
    for (const char *line : {"<style>", "h1{", "   color: blue;", "}", "h2{", "   color: green;", "}",
                                 "h1, h2, td{", "   text-align: center;", "}", "</style>"})
        Put(line);
    Begin();
    Cat({"<h1>Расчет ", m_word2, " за каждое отдельное начисление</h1>"});
    End();
}

void TReportDocument::KindHeading(const QString &title)
{
    Begin();
    Cat({"<h2>", Escaped(title), "</h2>"});
    End();
}

void TReportDocument::TableHead(bool overall)
{
    // The per-accrual table has four columns (period, days, rate, amount) and the overall table
    // five (with debt). Each gains one more when m_share is set.
    for (const char *line : {"<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">", "   <tr>",
                                 "      <th>Период</th>", "      <th>Дни</th>", "      <th>Ставка, %</th>"})
        Put(line);
    if (m_share)
        Put("      <th>Доля ставки</th>");
    if (overall) {
        Begin();
        Cat({"      <th>Задолженность, ", m_currency, "</th>"});
        End();
    }
    Begin();
    Cat({"      <th>", m_kindText, ", ", m_currency, "</th>"});
    End();
    Put("   </tr>");
}

void TReportDocument::AccrualHeading(TDateTime date, double add)
{
    Begin() += "<p>";
    Date(date);
    m_line += " начислено ";
    Money(false, add);
    m_line += "</p>";
    End();
    TableHead(false);
}

void TReportDocument::PeriodRow(TDateTime first, TDateTime last, qint64 days, double rate, bool showDebt, double debt,
                                double amount)
{
    Put("   <tr>");
    PeriodCells(first, last, days);
    RateCell(rate);
    PeriodRowEnd(showDebt, debt, amount);
}

void TReportDocument::PeriodCells(TDateTime first, TDateTime last, qint64 days)
{
    Begin() += "      <td>";
    Date(first);
    // The days count decides the form, so a one-day period shows a single date and any other count
    // shows a range.
    if (days != 1) {
        m_line += " &ndash; ";
        Date(last);
    }
    m_line += "</td>";
    End();
    IntCell(days);
}

void TReportDocument::SpanCell(int columns)
{
    Begin() += "      <td colspan=\"";
    // The line is left open for the caller's text and must be finished with End. For example, a
    // span of 4 becomes 5 when m_share adds the share column.
    ReportFields::AppendInt(m_line, columns + (m_share ? 1 : 0));
    m_line += "\">";
}

void TReportDocument::RepaymentRow(TDateTime date, double delS, double debt)
{
    Put("   <tr>");
    // Spanning 4 fills every column of the per-accrual table.
    SpanCell(4);
    Date(date);
    m_line += " погашена задолженность в размере ";
    Money(false, delS);
    m_line += "<br>Остаток: ";
    Money(true, debt);
    m_line += "</td>";
    End();
    Put("   </tr>");
}

void TReportDocument::PenaltyRowEnd(double delF)
{
    End();
    // The payment shows as a negative amount in the amount column. The span cell before it leaves
    // one column for this amount: 3 + 1 in the per-accrual table, 4 + 1 in the overall one.
    PlainCell(-delF);
    Put("   </tr>");
}

void TReportDocument::PenaltyPaymentRow(TDateTime date, double delF)
{
    Put("   <tr>");
    SpanCell(3);
    Date(date);
    Cat({" ", m_paid, " ", m_word1, " в размере "});
    Money(false, delF);
    m_line += "</td>";
    PenaltyRowEnd(delF);
}

void TReportDocument::Total(qint64 days, double sum, bool overall)
{
    Put("   <tr>");
    Put("      <td style=\"text-align: right;\"><b>Итого:</b></td>");
    Begin() += "      <td><b>";
    ReportFields::AppendInt(m_line, days);
    m_line += "</b></td>";
    End();
    // This blank cell stands under the rate column.
    Put("      <td>&nbsp;</td>");
    // The overall table has one more column, the debt's; a legal rule one more, the share's.
    if (overall)
        Put("      <td>&nbsp;</td>");
    if (m_share)
        Put("      <td>&nbsp;</td>");
    Begin() += "      <td><b>";
    Plain(sum);
    m_line += "</b></td>";
    End();
    Put("   </tr>");
}

void TReportDocument::TotalRow(qint64 days, double sum)
{
    Total(days, sum, false);
}

void TReportDocument::TableEnd()
{
    Put("</table>");
}

void TReportDocument::SectionTotal(const QString &title, double total)
{
    Begin();
    Cat({"<br><i>Итого по разделу \"", Escaped(title), "\": <b>"});
    Money(false, total);
    m_line += "</b></i><br><br>";
    End();
}

void TReportDocument::GrandTotal(double total)
{
    // The span stays open, as the viewer has always been given it.
    Begin();
    Cat({"<b>Общий размер ", m_word2, " составляет <span style=\"color: maroon\">"});
    Money(false, total);
    m_line += "</b><br><br><br>";
    End();
}

void TReportDocument::OverallHeading()
{
    Begin();
    Cat({"<h1>Общий расчет ", m_word2, "</h1>"});
    End();
    TableHead(true);
}

void TReportDocument::OverallAccrualRow(TDateTime date, double add, const QString &title)
{
    Put("   <tr>");
    // Spanning 5 fills every column of the overall table.
    SpanCell(5);
    Date(date);
    m_line += " начислено ";
    Money(false, add);
    Cat({" (", Escaped(title), ")</td>"});
    End();
    Put("   </tr>");
}

void TReportDocument::OverallRepaymentRow(TDateTime date, double delS, const QString &title)
{
    Put("   <tr>");
    SpanCell(5);
    Date(date);
    m_line += " погашена задолженность в размере ";
    Money(false, delS);
    Cat({" (", Escaped(title), ")</td>"});
    End();
    Put("   </tr>");
}

void TReportDocument::OverallPenaltyPaymentRow(TDateTime date, double delF, const QString &title)
{
    Put("   <tr>");
    SpanCell(4);
    Date(date);
    Cat({" ", m_paid, " ", m_word1, " в размере "});
    Money(false, delF);
    Cat({" (", Escaped(title), ")</td>"});
    PenaltyRowEnd(delF);
}

void TReportDocument::OverallTotalRow(qint64 days, double sum)
{
    Total(days, sum, true);
}

void TReportDocument::Signature(const QString &text)
{
    // The text is encoded as it is, without escaping, and goes out as one line.
    Put(Utf8(text));
}
