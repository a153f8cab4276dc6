#pragma once
// The day-by-day computation of the penalty and the report document it produces.
#include "CalcFile.h"
#include "LegalRule.h"
#include "RateTable.h"
#include "Report.h"

struct TReportParams {
    TDateTime EndDay = 0; // last day of the computation, included (whole day number)
    QString KindText;     // "Пеня", "Компенсация" or whatever the user typed
    bool Rounding = true; // round every period amount to hundredths
    qint64 Divisor = 300; // N of 1/N; must not be 0 under the file's own rule
    TRule Rule;           // the file's own 1/N unless a legal rule is chosen (MakeRule)
};

// Writes the report's lines (without line breaks) into sink, signature last. ticked[k] tells
// whether calc.Kinds[k] takes part; a missing entry counts as not ticked. A Divisor of 0 has no
// report: nothing is written, and callers refuse it beforehand with DivisorZeroText().
void WriteReport(TReportSink &sink, const QVector<TZV> &Rates, const TCalc &calc, const QVector<bool> &ticked,
                 const TReportParams &params, const QString &signature);

// The report lines (without line breaks), signature last. ticked[k] tells whether calc.Kinds[k]
// takes part; a missing entry counts as not ticked. A Divisor of 0 has no report: the result is
// empty, and callers refuse it beforehand with DivisorZeroText().
QStringList BuildReport(const QVector<TZV> &Rates, const TCalc &calc, const QVector<bool> &ticked,
                        const TReportParams &params, const QString &signature);

// The message that refuses N = 0.
QString DivisorZeroText();

// x to hundredths, halves to the even neighbour, when rounding; x itself otherwise.
double RoundAmount(double x, bool rounding);

// The amount of a period: debt * rate / 100 / N * days, in extended precision, stored as a double.
double PeriodAmount(double debt, double rate, qint64 divisor, qint64 days);

// The document's text as the viewer and the files get it: every line followed by CR LF.
QString ReportText(const QStringList &lines);
