#include "Computation.h"

#include "Report.h"

#include <QHash>
#include <QMap>
#include <cmath>
#include <set>

namespace {
constexpr double Present = 0.005; // an amount below this counts as absent

qint64 Day(TDateTime d) { return static_cast<qint64>(std::trunc(d)); }

// Lines by day, in file order.
using TDayIndex = QMap<qint64, QVector<int>>;

TDayIndex LinesByDay(const TList &kind)
{
    TDayIndex byDay;
    for (int i = 0; i < kind.Line.size(); ++i)
        byDay[Day(kind.Line.at(i).Date)].append(i);
    return byDay;
}

void AddDays(std::set<qint64> &days, const TDayIndex &byDay)
{
    for (auto it = byDay.constBegin(); it != byDay.constEnd(); ++it)
        days.insert(it.key());
}

// The running state of one table, shared by the per-accrual tables and the overall one, which
// differs in its debt column and in the forms of its rows.
class TPass
{
public:
    TPass(TReportDocument &doc, const QVector<TZV> &rates, const TReportParams &params)
        : m_doc(doc), m_rates(rates), m_params(params), m_E(Day(params.EndDay))
    {
        for (int i = 0; i < rates.size(); ++i)
            m_rateDays[Day(rates.at(i).Date)].append(i);
    }

    // The days on which something can happen: those of the given lines, of the rate changes
    // and the end day. Nothing happens on the days between.
    std::set<qint64> EventDays(std::set<qint64> lineDays) const
    {
        AddDays(lineDays, m_rateDays);
        lineDays.insert(m_E);
        return lineDays;
    }

    // Walks from start to E, visiting only the event days; lineDay(day) handles the day's
    // lines. Tells whether the end was reached, that is, whether a total row was written.
    template <typename LineDay>
    bool Walk(bool overall, qint64 start, double debt, const std::set<qint64> &days, LineDay lineDay)
    {
        m_overall = overall;
        m_rate = RateOnDay(m_rates, static_cast<double>(start));
        m_periodStart = start;
        m_today = start;
        m_penaltySum = 0;
        m_daysCounted = 0;
        m_debt = debt;

        for (auto it = days.lower_bound(start); it != days.end() && *it <= m_E; ++it) {
            m_today = *it;
            RateChanges();
            lineDay(m_today);
            if (m_today >= m_E) {
                PeriodRow(true);
                if (m_overall)
                    m_doc.OverallTotalRow(m_daysCounted, m_penaltySum);
                else
                    m_doc.TotalRow(m_daysCounted, m_penaltySum);
                return true;
            }
        }
        return false;
    }

    // One line on the current day: its accrual (the overall table only), repayment and penalty
    // payment, each closing the period through today first.
    void Line(const TLine &v, const QString &title)
    {
        const double day = static_cast<double>(m_today);
        if (m_overall && v.Add >= Present) {
            PeriodRow(true);
            m_debt += v.Add;
            m_doc.OverallAccrualRow(day, v.Add, title);
        }
        if (v.DelS >= Present) {
            PeriodRow(true);
            m_debt -= v.DelS;
            if (m_overall)
                m_doc.OverallRepaymentRow(day, v.DelS, title);
            else
                m_doc.RepaymentRow(day, v.DelS, m_debt);
        }
        if (v.DelF >= Present) {
            PeriodRow(true);
            m_penaltySum -= v.DelF;
            if (m_overall)
                m_doc.OverallPenaltyPaymentRow(day, v.DelF, title);
            else
                m_doc.PenaltyPaymentRow(day, v.DelF);
        }
    }

    double PenaltySum() const { return m_penaltySum; }

private:
    // Closes the running period; a period worth less than the threshold leaves no row and its
    // days are not counted.
    void PeriodRow(bool includeToday)
    {
        const qint64 inc = includeToday ? 1 : 0;
        const qint64 c = m_today + inc - m_periodStart;
        if (c > 0) {
            double amount = PeriodAmount(m_debt, m_rate, m_params.Divisor, c);
            if (amount >= Present) {
                amount = RoundAmount(amount, m_params.Rounding);
                m_penaltySum += amount;
                m_daysCounted += c;
                m_doc.PeriodRow(static_cast<double>(m_periodStart), static_cast<double>(m_today + inc - 1), c, m_rate,
                                m_overall, m_debt, amount);
            }
        }
        m_periodStart = m_today + inc;
    }

    // Rate entries dated today close the period before them, in table order; the last stays.
    void RateChanges()
    {
        const auto it = m_rateDays.constFind(m_today);
        if (it == m_rateDays.constEnd())
            return;
        for (const int i : *it) {
            PeriodRow(false);
            m_rate = m_rates.at(i).Rate;
        }
    }

    TReportDocument &m_doc;
    const QVector<TZV> &m_rates;
    const TReportParams &m_params;
    const qint64 m_E;
    TDayIndex m_rateDays; // day -> rate entries of that day, in table order
    bool m_overall = false;
    qint64 m_today = 0;
    qint64 m_periodStart = 0;
    double m_debt = 0;
    double m_rate = 0;
    double m_penaltySum = 0;
    qint64 m_daysCounted = 0;
};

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

    TReportDocument doc(params.KindText, calc.Currency);
    TPass pass(doc, Rates, params);
    doc.DocumentStart();
    double grandTotal = 0;

    // Per accrual: each accrual with only the payments of its kind linked to it.
    for (int k = 0; k < calc.Kinds.size(); ++k) {
        if (!IsTicked(ticked, k))
            continue;
        const TList &kind = calc.Kinds.at(k);
        const TDayIndex byDay = LinesByDay(kind);
        // Only the lines linked to an accrual act in its table.
        QHash<int, std::set<qint64>> linkedDays;
        for (const TLine &v : kind.Line)
            linkedDays[v.FID].insert(Day(v.Date));

        double sectionTotal = 0;
        doc.KindHeading(kind.Title);
        for (const TLine &u : kind.Line) {
            if (!(u.Add >= Present))
                continue;
            doc.AccrualHeading(u.Date, u.Add);
            // The accrual's own day bears nothing.
            const std::set<qint64> days = pass.EventDays(linkedDays.value(u.ID));
            const bool ended = pass.Walk(false, Day(u.Date) + 1, u.Add, days, [&](qint64 day) {
                for (const int i : byDay.value(day))
                    if (kind.Line.at(i).FID == u.ID)
                        pass.Line(kind.Line.at(i), kind.Title);
            });
            if (ended)
                sectionTotal += pass.PenaltySum();
            doc.TableEnd();
        }
        doc.SectionTotal(kind.Title, sectionTotal);
        grandTotal += sectionTotal;
    }
    doc.GrandTotal(grandTotal);

    // Overall: the running debt of all ticked kinds together, from the earliest line of any kind,
    // payments without regard to links.
    bool anyLine = false;
    qint64 start = 0;
    std::set<qint64> lineDays;
    QVector<TDayIndex> byDay(calc.Kinds.size());
    for (int k = 0; k < calc.Kinds.size(); ++k) {
        for (const TLine &l : calc.Kinds.at(k).Line) {
            const qint64 d = Day(l.Date);
            start = anyLine ? qMin(start, d) : d;
            anyLine = true;
        }
        if (IsTicked(ticked, k)) {
            byDay[k] = LinesByDay(calc.Kinds.at(k));
            AddDays(lineDays, byDay[k]);
        }
    }
    doc.OverallHeading();
    pass.Walk(true, start, 0, pass.EventDays(lineDays), [&](qint64 day) {
        for (int k = 0; k < calc.Kinds.size(); ++k)
            for (const int i : byDay.at(k).value(day))
                pass.Line(calc.Kinds.at(k).Line.at(i), calc.Kinds.at(k).Title);
    });
    doc.TableEnd();
    doc.Signature(signature);
    return doc.Lines;
}
