#pragma once
// The report document: every item the computation emits, written as lines of HTML.
// Texts that come from the file or the user (titles, the currency unit, the kind text) are
// escaped before they enter the markup.
#include "LTypes.h"

// The kind text in lower case (form 1) or in the genitive (form 2), not escaped.
QString KindWordText(const QString &kindText, int form);

class TReportDocument
{
public:
    TReportDocument(const QString &kindText, const QString &currency);

    QStringList Lines;

    // KindWord(1) / KindWord(2), escaped for the markup.
    QString KindWord(int form) const;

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

private:
    QString Money(bool zeroAsUnit, double x) const;
    void TableHead(bool overall);
    // One table row of the given cell lines.
    void Row(const QStringList &cells);
    // A penalty payment: its text cell, then the payment as a negative amount.
    void PenaltyRow(const QString &cell, double delF);
    void Total(qint64 days, double sum, bool overall);

    QString m_kindText;  // escaped, as typed
    QString m_currency;  // escaped
    QString m_word1;     // escaped
    QString m_word2;     // escaped
};
