#include "Overflow.h"

#include "LDateTime.h"
#include "LNumber.h"
#include "TLumrik.h"

#include <cfloat>
#include <cmath>

namespace {
// Headroom for the sums of rounded amounts on top of the bound below.
constexpr long double Limit = DBL_MAX / 16.0L;

bool IsTicked(const QVector<bool> &ticked, int k) { return k < ticked.size() && ticked.at(k); }

long double Magnitude(const TLine &l)
{
    return std::fabs(static_cast<long double>(l.Add)) + std::fabs(static_cast<long double>(l.DelS)) +
           std::fabs(static_cast<long double>(l.DelF));
}

// A bound of every debt, period amount and total of the report: each table's debt never exceeds
// the sum of all amounts, a day's share is at most the rate (the divisor is a whole number other
// than 0), and the grand total adds one table per accrual and the overall one.
long double Bound(long double amounts, long double ratePercent, long double days, long double tables)
{
    return amounts * std::max(ratePercent / 100.0L, 1.0L) * days * tables;
}
} // namespace

QString OverflowText(const QVector<TZV> &Rates, const TCalc &calc, const QVector<bool> &ticked,
                     const TReportParams &params)
{
    long double amounts = 0;
    long double tables = 1;
    bool anyLine = false;
    double first = 0;
    for (int k = 0; k < calc.Kinds.size(); ++k)
        for (const TLine &l : calc.Kinds.at(k).Line) {
            first = anyLine ? std::min(first, std::trunc(l.Date)) : std::trunc(l.Date);
            anyLine = true;
            if (IsTicked(ticked, k)) {
                amounts += Magnitude(l);
                tables += l.Add >= 0.005 ? 1 : 0;
            }
        }
    const long double days = std::max(1.0L, static_cast<long double>(std::trunc(params.EndDay)) - first + 1);
    long double rate = 0;
    int rateIndex = -1;
    for (int i = 0; i < Rates.size(); ++i)
        if (std::fabs(static_cast<long double>(Rates.at(i).Rate)) > rate) {
            rate = std::fabs(static_cast<long double>(Rates.at(i).Rate));
            rateIndex = i;
        }
    if (Bound(amounts, rate, days, tables) < Limit)
        return QString();

    // With an ordinary rate the amounts are still fine: the rate is too large.
    if (rateIndex >= 0 && Bound(amounts, 100, days, tables) < Limit) {
        const TZV &z = Rates.at(rateIndex);
        return QStringLiteral("Ставка \"%1\" от %2 слишком велика: расчет с ней выходит за пределы чисел. "
                              "Исправьте ее в таблице ставок.")
            .arg(z.Value, z.Key);
    }
    // Otherwise the line at which the amounts grow too large.
    long double running = 0;
    for (int k = 0; k < calc.Kinds.size(); ++k) {
        if (!IsTicked(ticked, k))
            continue;
        const QVector<TLine> &lines = calc.Kinds.at(k).Line;
        for (int i = 0; i < lines.size(); ++i) {
            running += Magnitude(lines.at(i));
            if (Bound(running, 100, days, tables) >= Limit)
                return QStringLiteral("Вид выплаты \"%1\", строка %2 (ID %3, %4): сумма слишком велика, расчет с ней "
                                      "выходит за пределы чисел.")
                    .arg(calc.Kinds.at(k).Title)
                    .arg(i + 1)
                    .arg(lines.at(i).ID)
                    .arg(Lumrik->DT->Date(lines.at(i).Date));
        }
    }
    // Only the number of days is left: an end date thousands of years away with huge amounts.
    return QStringLiteral("Суммы расчета слишком велики для такого срока: расчет выходит за пределы чисел.");
}
