#pragma once
// The central bank's rate table: one entry per line "date rate" of Zentavo.txt.
#include "Unreadable.h"

struct TZV {
    QString Key;     // date text as stored
    QString Value;   // rate text as stored
    TDateTime Date = 0; // day from which the rate is in force; 0 when Key is no valid date
    double Rate = 0;    // percent per year; 0 when Value is empty or no number
};

TZV ParseRateLine(const QString &s);
// The numbers that could not be read are added to unreadable when given.
QVector<TZV> ParseRateLines(const QStringList &lines, QVector<TUnreadable> *unreadable = nullptr);
// The rate of the entry with the latest Date not after x; the earlier line wins a tie; 0 when none.
double RateOnDay(const QVector<TZV> &Rates, double x);
