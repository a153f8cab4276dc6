/*
 * Works in whole kopecks so that sums are exact. LinkOldest runs LinkKind on each kind in turn,
 * and every kind adds its steps to one shared vector. LinkKind first works out what is left of
 * each accrual once the repayments already linked by FID are taken off. It then gives each
 * unlinked repayment, in date order, to the accruals in date order. The extra parts a repayment
 * splits into are held aside and only put into the kind's lines at the end.
 */
#include "LinkOldest.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {
constexpr double Present = 0.005; // an amount below this counts as absent

// Amounts are kept to hundredths; whole kopecks keep the sums exact.
qint64 Cents(double x) { return std::llround(x * 100.0); }
double Amount(qint64 cents) { return static_cast<double>(cents) / 100.0; }

qint64 Day(TDateTime d) { return static_cast<qint64>(std::trunc(d)); }

// Line indexes of the kind that pass, by date and then file order.
template <typename Pred> QVector<int> ByDate(const TList &kind, Pred pred)
{
    QVector<int> idx;
    for (int i = 0; i < kind.Line.size(); ++i)
        if (pred(kind.Line.at(i)))
            idx.append(i);
    // stable_sort keeps file order among lines of the same day.
    std::stable_sort(idx.begin(), idx.end(),
                     [&kind](int a, int b) { return Day(kind.Line.at(a).Date) < Day(kind.Line.at(b).Date); });
    return idx;
}

void LinkKind(TCalc &calc, int k, QVector<TLinkStep> &steps)
{
    TList &kind = calc.Kinds[k];
    const QVector<int> accruals = ByDate(kind, [](const TLine &l) { return l.Add >= Present; });
    // When two accruals share an ID, only the first in date order is recorded.
    QHash<int, int> accrualByID; // ID -> position in accruals
    for (int a = 0; a < accruals.size(); ++a)
        if (!accrualByID.contains(kind.Line.at(accruals.at(a)).ID))
            accrualByID.insert(kind.Line.at(accruals.at(a)).ID, a);

    // Starts at each accrual's amount, less what linked repayments already took; it can go below
    // zero, and such an accrual counts as settled.
    QVector<qint64> left(accruals.size());
    for (int a = 0; a < accruals.size(); ++a)
        left[a] = Cents(kind.Line.at(accruals.at(a)).Add);
    const auto isRepayment = [](const TLine &l) { return l.DelS >= Present; };
    for (const TLine &l : kind.Line)
        if (isRepayment(l) && accrualByID.contains(l.FID))
            left[accrualByID.value(l.FID)] -= Cents(l.DelS);

    // Only repayments whose FID names no accrual of the kind are linked anew; the rest keep their
    // links.
    const QVector<int> repayments =
        ByDate(kind, [&](const TLine &l) { return isRepayment(l) && !accrualByID.contains(l.FID); });
    QHash<int, QVector<TLine>> parts; // line index -> the parts split off it
    // The left amounts only ever fall, so accruals skipped as settled stay settled, and the next
    // repayment can start its search here.
    int first = 0;                    // no accrual before this one has debt left
    for (const int r : repayments) {
        TLine &line = kind.Line[r];
        qint64 rest = Cents(line.DelS);
        bool firstPart = true;
        int a = first;
        while (rest > 0) {
            while (a < accruals.size() && left.at(a) <= 0)
                ++a;
            if (firstPart)
                first = a;
            // The accruals are in date order, so once the oldest one with debt is dated after the
            // repayment, no accrual qualifies. Example: 150.00 repaid on day 10, with accruals of
            // 100.00 on day 1 and day 20. The first part takes 100.00 from day 1, and a split part
            // of 50.00 gets FID 0.
            const bool found = a < accruals.size() && Day(kind.Line.at(accruals.at(a)).Date) <= Day(line.Date);
            TLinkStep step;
            step.Kind = k;
            step.Date = line.Date;
            // When nothing is found, the whole rest goes into one step, which ends the loop.
            const qint64 take = found ? std::min(rest, left.at(a)) : rest;
            step.Amount = Amount(take);
            if (found) {
                const TLine &accrual = kind.Line.at(accruals.at(a));
                left[a] -= take;
                step.FID = accrual.ID;
                step.AccrualDate = accrual.Date;
                step.Left = Amount(left.at(a));
            }
            // The first part rewrites the repayment in place, so its DelS drops to what this
            // accrual took; when nothing is found, the line keeps its own FID and amount.
            if (firstPart) {
                if (found) {
                    line.FID = step.FID;
                    line.DelS = step.Amount;
                }
                step.ID = line.ID;
            } else {
                TLine part;
                part.ID = ++calc.LastID;
                part.Date = line.Date;
                part.DelS = step.Amount;
                part.FID = step.FID;
                // Parts are not put into kind.Line yet, because that would shift the line indexes
                // held in accruals and repayments.
                parts[r].append(part);
                step.ID = part.ID;
                step.Split = true;
            }
            steps.append(step);
            rest -= take;
            firstPart = false;
        }
    }
    if (parts.isEmpty())
        return;
    QVector<TLine> lines;
    lines.reserve(kind.Line.size() + parts.size());
    // Each split part is placed right after the line it came from.
    for (int i = 0; i < kind.Line.size(); ++i) {
        lines.append(kind.Line.at(i));
        lines += parts.value(i);
    }
    kind.Line = lines;
}
} // namespace

QVector<TLinkStep> LinkOldest(TCalc &calc)
{
    QVector<TLinkStep> steps;
    for (int k = 0; k < calc.Kinds.size(); ++k)
        LinkKind(calc, k, steps);
    return steps;
}

int LinkedCount(const QVector<TLinkStep> &steps)
{
    // A first part with FID 0 changed nothing and is not counted.
    return static_cast<int>(std::count_if(steps.begin(), steps.end(),
                                          [](const TLinkStep &s) { return s.FID != 0 || s.Split; }));
}
