#pragma once
// The day-by-day computation of the penalty and the report document it produces.
#include "CalcFile.h"
#include "RateTable.h"

struct TReportParams {
    TDateTime EndDay = 0;  // last day of the computation, included (whole day number)
    QString KindText;      // "Пеня", "Компенсация" or whatever the user typed
    bool Rounding = true;  // round every period amount to hundredths
    qint64 Divisor = 300;  // N of 1/N; must not be 0
};

// The report lines (without line breaks), signature last. ticked[k] tells whether calc.Kinds[k]
// takes part; a missing entry counts as not ticked.
QStringList BuildReport(const QVector<TZV> &Rates, const TCalc &calc, const QVector<bool> &ticked,
                        const TReportParams &params, const QString &signature);
