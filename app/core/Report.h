#pragma once
// The report document: every item the computation emits, written as lines of HTML.
// Texts that come from the file or the user (titles, the currency unit, the kind text) are
// escaped before they enter the markup.
#include "LTypes.h"
#include "ReportFields.h"

#include <QByteArrayView>
#include <QHash>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

// The kind text in lower case (form 1) or in the genitive (form 2), not escaped.
QString KindWordText(const QString &kindText, int form);

// "погашена" (or "погашены" for a plural kind word) before the kind text in form 1.
QString KindPaidText(const QString &kindText);

// A text from the file or the user as it enters the report: the texts stand in element content
// only, so &, < and > are escaped and quotes stay as typed (company names carry them).
QString ReportEscaped(const QString &s);

// Where the document's lines go, one at a time and in order, each as UTF-8 without its line break.
class TReportSink
{
  public:
    virtual ~TReportSink() = default;
    // line is valid only during the call.
    virtual void Line(QByteArrayView line) = 0;
    // A sink that keeps only the bytes takes many whole lines at a time, each with its CR LF,
    // through Text instead of Line.
    virtual bool TakesText() const { return false; }
    virtual void Text(QByteArrayView lines) { Q_UNUSED(lines) }
};

// Collects the lines in a list.
class TReportLines : public TReportSink
{
  public:
    QStringList Lines;
    void Line(QByteArrayView line) override { Lines.append(QString::fromUtf8(line)); }
};

class LHtmlPieces;
class QIODevice;

// Writes the lines into a device, each followed by CR LF, as the document hands them over.
class TReportUtf8 : public TReportSink
{
  public:
    explicit TReportUtf8(QIODevice &out) : m_out(out) {}
    void Line(QByteArrayView line) override;
    bool TakesText() const override { return true; }
    void Text(QByteArrayView lines) override;
    // False when the device refused any byte so far.
    bool Written() const { return m_ok; }

  private:
    QIODevice &m_out;
    bool m_ok = true;
};

// Hands the lines to a long document's pieces, as the viewer keeps them.
class TReportPieces : public TReportSink
{
  public:
    explicit TReportPieces(LHtmlPieces &pieces) : m_pieces(pieces) {}
    void Line(QByteArrayView line) override;

  private:
    LHtmlPieces &m_pieces;
};

class TReportDocument
{
  public:
    // The lines are collected in Lines.
    TReportDocument(const QString &kindText, const QString &currency);
    // The lines go to sink as they are made; Lines stays empty.
    TReportDocument(TReportSink &sink, const QString &kindText, const QString &currency);
    // Hands a byte sink what is still held.
    ~TReportDocument();
    TReportDocument(const TReportDocument &) = delete;
    TReportDocument &operator=(const TReportDocument &) = delete;

    QStringList Lines;

    void DocumentStart();
    void KindHeading(const QString &title);
    void AccrualHeading(TDateTime date, double add);
    // The debt column is written only when showDebt (the overall table).
    void PeriodRow(TDateTime first, TDateTime last, qint64 days, double rate, bool showDebt, double debt,
                   double amount);
    void RepaymentRow(TDateTime date, double delS, double debt);
    void PenaltyPaymentRow(TDateTime date, double delF);
    void TotalRow(qint64 days, double sum);
    void TableEnd();
    void SectionTotal(const QString &title, double total);
    void GrandTotal(double total);
    void OverallHeading();
    void OverallAccrualRow(TDateTime date, double add, const QString &title);
    void OverallRepaymentRow(TDateTime date, double delS, const QString &title);
    void OverallPenaltyPaymentRow(TDateTime date, double delF, const QString &title);
    void OverallTotalRow(qint64 days, double sum);
    void Signature(const QString &text);

    // Items of a legal rule (ReportRules.cpp).
    // The tables gain the share column after the rate's; called before the first table.
    void UseShareColumn();
    // A period with the share 1/divisor it used.
    void SharePeriodRow(TDateTime first, TDateTime last, qint64 days, double rate, int divisor, bool showDebt,
                        double debt, double amount);
    // A period in which nothing accrued, with the reason.
    void FreePeriodRow(TDateTime first, TDateTime last, qint64 days, const QString &reason, bool showDebt,
                       double debt);
    // Under a table with periods before since: other rates applied then.
    void EarlyRatesNote(TDateTime since);
    // The table by accrual that stands for the overall one when the terms depend on each accrual.
    void SummaryHeading();
    void SummaryRow(TDateTime date, const QString &title, double add, double repaid, qint64 days, double penalty);
    void SummaryTotalRow(double add, double repaid, double penalty);
    // The rule's name and the conditions that took effect.
    void RuleNote(const QString &ruleName, const QStringList &conditions);

  private:
    // The escaped texts lines take, in UTF-8.
    using TText = std::string;

    // A whole line of fixed text.
    void Put(std::string_view line);
    // The line being built: Begin() starts it, End() ends it and sends it on.
    ReportFields::TLineBuffer &Begin();
    void End();
    void Cat(std::initializer_list<std::string_view> parts);
    // title escaped for the markup.
    const TText &Escaped(const QString &title);
    void Date(TDateTime day);
    void Plain(double x);
    // MoneyText of x with the report's currency unit.
    void Money(bool zeroAsUnit, double x);
    void Rate(double rate);
    // A cell line "      <td>" + plain amount + "</td>".
    void PlainCell(double x);
    // The same with a whole number, and with a rate.
    void IntCell(qint64 n);
    void RateCell(double rate);
    // A period row's last cells, the debt's only when showDebt, and the row's end.
    void PeriodRowEnd(bool showDebt, double debt, double amount);
    void TableHead(bool overall);
    // A penalty payment's row: its text cell is in the line being built; then the payment as a
    // negative amount.
    void PenaltyRowEnd(double delF);
    void Total(qint64 days, double sum, bool overall);
    // The cells of a period's days: "first &ndash; last" (or the one day) and the day count.
    void PeriodCells(TDateTime first, TDateTime last, qint64 days);
    // Begins a text cell spanning the columns a row of today's tables spans, plus the share's.
    void SpanCell(int columns);

    // Into a sink that takes text, lines are written one after the other into m_line, each with
    // its CR LF, and handed over a block at a time.
    void TextBlock(bool last);

    TReportSink *m_sink = nullptr; // null: into Lines
    bool m_text = false;           // m_sink takes text
    bool m_share = false;          // the share column of a legal rule
    ReportFields::TLineBuffer m_line;
    char m_sep;       // the separator numbers are written with, read once
    TText m_kindText; // escaped, as typed
    TText m_currency; // escaped
    TText m_word1;    // escaped
    TText m_word2;    // escaped
    TText m_paid;     // "погашена" or "погашены", as the kind word needs
    QHash<quint64, TText> m_rateTexts; // a rate's bits -> its text: a report has few rates
    // The texts of days written lately, by the day's low bits: a report names the same few hundred
    // days again and again.
    struct TDateText {
        TDateTime Day = 0;
        unsigned char Size = 0; // 0: empty
        char Text[23];
    };
    std::array<TDateText, 512> m_dates{};
    QString m_lastTitle;
    TText m_lastTitleEscaped;
    bool m_titleEscaped = false;
};
