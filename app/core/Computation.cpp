#include "Computation.h"

#include "Report.h"

#include <QMap>
#include <cmath>
#include <set>

namespace {
constexpr double Present = 0.005; // an amount below this counts as absent

qint64 Day(TDateTime d) { return static_cast<qint64>(std::trunc(d)); }

// The running state of one table, shared by the per-accrual tables and the overall one.
class TPass
{
public:
    TPass(TReportDocument &doc, const QVector<TZV> &rates, const TReportParams &params)
        : m_doc(doc), m_rates(rates), m_params(params)
    {
        for (int i = 0; i < rates.size(); ++i)
            m_rateDays[Day(rates.at(i).Date)].append(i);
    }

    void Start(qint64 start, double debt)
    {
        rate = RateOnDay(m_rates, static_cast<double>(start));
        periodStart = start;
        today = start;
        penaltySum = 0;
        daysCounted = 0;
        this->debt = debt;
    }

    // Closes the running period; a period worth less than the threshold leaves no row.
    void PeriodRow(bool showDebt, bool includeToday)
    {
        const qint64 inc = includeToday ? 1 : 0;
        const qint64 c = today + inc - periodStart;
        if (c > 0) {
            double amount = PeriodAmount(debt, rate, m_params.Divisor, c);
            if (amount >= Present) {
                amount = RoundAmount(amount, m_params.Rounding);
                penaltySum += amount;
                daysCounted += c;
                m_doc.PeriodRow(static_cast<double>(periodStart), static_cast<double>(today + inc - 1), c, rate,
                                showDebt, debt, amount);
            }
        }
        periodStart = today + inc;
    }

    // Rate entries dated today close the period before them, in table order.
    void RateChanges(bool showDebt)
    {
        const auto it = m_rateDays.constFind(today);
        if (it == m_rateDays.constEnd())
            return;
        for (const int i : *it) {
            PeriodRow(showDebt, false);
            rate = m_rates.at(i).Rate;
        }
    }

    void AddRateDays(std::set<qint64> &days) const
    {
        for (auto it = m_rateDays.constBegin(); it != m_rateDays.constEnd(); ++it)
            days.insert(it.key());
    }

    qint64 today = 0;
    qint64 periodStart = 0;
    double debt = 0;
    double rate = 0;
    double penaltySum = 0;
    qint64 daysCounted = 0;

private:
    TReportDocument &m_doc;
    const QVector<TZV> &m_rates;
    const TReportParams &m_params;
    QMap<qint64, QVector<int>> m_rateDays; // day -> rate entries of that day, in table order
};

// Lines of one kind by day, in file order.
QMap<qint64, QVector<int>> LinesByDay(const TList &kind)
{
    QMap<qint64, QVector<int>> byDay;
    for (int i = 0; i < kind.Line.size(); ++i)
        byDay[Day(kind.Line.at(i).Date)].append(i);
    return byDay;
}

// The days from start to E on which something can happen; nothing happens on the days between,
// so the walk visits only these, in order.
std::vector<qint64> EventDays(const std::set<qint64> &days, qint64 start, qint64 E)
{
    std::vector<qint64> out;
    for (auto it = days.lower_bound(start); it != days.end() && *it <= E; ++it)
        out.push_back(*it);
    return out;
}

bool IsTicked(const QVector<bool> &ticked, int k) { return k < ticked.size() && ticked.at(k); }
} // namespace

QString DivisorZeroText() { return QStringLiteral("Делитель коэффициента \"1 /\" не может быть равен нулю!"); }

double RoundAmount(double x, bool rounding)
{
    if (!rounding)
        return x;
    const long double hundredths = std::nearbyintl(static_cast<long double>(x) * 100.0L);
    return static_cast<double>(hundredths / 100.0L);
}

double PeriodAmount(double debt, double rate, qint64 divisor, qint64 days)
{
    const long double amount = static_cast<long double>(debt) * rate / 100.0L / static_cast<long double>(divisor) *
                               static_cast<long double>(days);
    return static_cast<double>(amount);
}

QString ReportText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

QStringList BuildReport(const QVector<TZV> &Rates, const TCalc &calc, const QVector<bool> &ticked,
                        const TReportParams &params, const QString &signature)
{
    if (params.Divisor == 0)
        return {};

    const qint64 E = Day(params.EndDay);
    TReportDocument doc(params.KindText, calc.Currency);
    TPass pass(doc, Rates, params);
    std::set<qint64> rateDays;
    pass.AddRateDays(rateDays);

    doc.DocumentStart();
    double grandTotal = 0;

    // Per accrual: each accrual with only the payments linked to it.
    for (int k = 0; k < calc.Kinds.size(); ++k) {
        if (!IsTicked(ticked, k))
            continue;
        const TList &kind = calc.Kinds.at(k);
        const QMap<qint64, QVector<int>> byDay = LinesByDay(kind);
        std::set<qint64> days = rateDays;
        for (auto it = byDay.constBegin(); it != byDay.constEnd(); ++it)
            days.insert(it.key());
        days.insert(E);

        double sectionTotal = 0;
        doc.KindHeading(kind.Title);
        for (const TLine &u : kind.Line) {
            if (!(u.Add >= Present))
                continue;
            doc.AccrualHeading(u.Date, u.Add);
            const qint64 start = Day(u.Date) + 1; // the accrual's own day bears nothing
            pass.Start(start, u.Add);
            for (const qint64 day : EventDays(days, start, E)) {
                pass.today = day;
                pass.RateChanges(false);
                const auto lines = byDay.constFind(day);
                if (lines != byDay.constEnd()) {
                    for (const int i : *lines) {
                        const TLine &v = kind.Line.at(i);
                        if (v.FID != u.ID)
                            continue;
                        if (v.DelS >= Present) {
                            pass.PeriodRow(false, true);
                            pass.debt -= v.DelS;
                            doc.RepaymentRow(static_cast<double>(day), v.DelS, pass.debt);
                        }
                        if (v.DelF >= Present) {
                            pass.PeriodRow(false, true);
                            pass.penaltySum -= v.DelF;
                            doc.PenaltyPaymentRow(static_cast<double>(day), v.DelF);
                        }
                    }
                }
                if (day >= E) {
                    pass.PeriodRow(false, true);
                    doc.TotalRow(pass.daysCounted, pass.penaltySum);
                    sectionTotal += pass.penaltySum;
                }
            }
            doc.TableEnd();
        }
        doc.SectionTotal(kind.Title, sectionTotal);
        grandTotal += sectionTotal;
    }
    doc.GrandTotal(grandTotal);

    // Overall: the running debt of all ticked kinds together, payments without regard to links.
    bool anyLine = false;
    qint64 start = 0;
    std::set<qint64> days = rateDays;
    QVector<QMap<qint64, QVector<int>>> byDay(calc.Kinds.size());
    for (int k = 0; k < calc.Kinds.size(); ++k) {
        for (const TLine &l : calc.Kinds.at(k).Line) {
            const qint64 d = Day(l.Date);
            start = anyLine ? qMin(start, d) : d;
            anyLine = true;
        }
        if (IsTicked(ticked, k)) {
            byDay[k] = LinesByDay(calc.Kinds.at(k));
            for (auto it = byDay[k].constBegin(); it != byDay[k].constEnd(); ++it)
                days.insert(it.key());
        }
    }
    days.insert(E);

    pass.Start(start, 0);
    doc.OverallHeading();
    for (const qint64 day : EventDays(days, start, E)) {
        pass.today = day;
        pass.RateChanges(true);
        for (int k = 0; k < calc.Kinds.size(); ++k) {
            if (!IsTicked(ticked, k))
                continue;
            const TList &kind = calc.Kinds.at(k);
            const auto lines = byDay[k].constFind(day);
            if (lines == byDay[k].constEnd())
                continue;
            for (const int i : *lines) {
                const TLine &v = kind.Line.at(i);
                if (v.Add >= Present) {
                    pass.PeriodRow(true, true);
                    pass.debt += v.Add;
                    doc.OverallAccrualRow(static_cast<double>(day), v.Add, kind.Title);
                }
                if (v.DelS >= Present) {
                    pass.PeriodRow(true, true);
                    pass.debt -= v.DelS;
                    doc.OverallRepaymentRow(static_cast<double>(day), v.DelS, kind.Title);
                }
                if (v.DelF >= Present) {
                    pass.PeriodRow(true, true);
                    pass.penaltySum -= v.DelF;
                    doc.OverallPenaltyPaymentRow(static_cast<double>(day), v.DelF, kind.Title);
                }
            }
        }
        if (day >= E) {
            pass.PeriodRow(true, true);
            doc.OverallTotalRow(pass.daysCounted, pass.penaltySum);
        }
    }
    doc.TableEnd();
    doc.Signature(signature);
    return doc.Lines;
}
