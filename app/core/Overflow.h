#pragma once
// Refusing numbers so large that the computation would overflow and put "inf" into the report.
#include "Computation.h"

// The message naming the rate or the line that makes the computation of this report overflow;
// empty when every sum it can reach stays far inside the range of a double.
QString OverflowText(const QVector<TZV> &Rates, const TCalc &calc, const QVector<bool> &ticked,
                     const TReportParams &params);
