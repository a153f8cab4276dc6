#include "RateTable.h"

#include "LDateTime.h"
#include "LNumber.h"
#include "TLumrik.h"

TZV ParseRateLine(const QString &s)
{
    TZV z;
    // The first blank separates the fields; later blanks belong to the rate text.
    const int p = s.indexOf(QLatin1Char(' '));
    if (p >= 0) {
        z.Key = s.left(p);
        z.Value = s.mid(p + 1);
    } else {
        z.Key = s;
    }
    Lumrik->DT->TestDate(z.Key, z.Date);
    z.Rate = Lumrik->N->StrToFloat(z.Value);
    return z;
}

QVector<TZV> ParseRateLines(const QStringList &lines, QVector<TUnreadable> *unreadable)
{
    QVector<TZV> rates;
    rates.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const int before = Lumrik->ConvertErrorCount();
        rates.append(ParseRateLine(lines.at(i)));
        if (unreadable && Lumrik->ConvertErrorCount() != before)
            unreadable->append({i + 1, rates.last().Value});
    }
    return rates;
}

double RateOnDay(const QVector<TZV> &Rates, double x)
{
    double best = 0;
    double result = 0;
    // Strictly later dates only, so the first of equal dates stays.
    for (const TZV &z : Rates)
        if (z.Date > best && x >= z.Date) {
            best = z.Date;
            result = z.Rate;
        }
    return result;
}
