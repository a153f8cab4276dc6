/*
 * Run builds the report in two passes into one TReportDocument and returns its lines: first one
 * table per accrual of each ticked kind, then one overall table for all ticked kinds together.
 * Both passes share the walking state that Start resets: the current day, the start of the open
 * period, the debt, the rate, the summed amount and the days counted. Each event on a day (a rate
 * change, a repayment, a penalty payment, the end day) first closes the open period through
 * PeriodRow at the old debt and rate, then changes the state, so every period row covers days on
 * which neither moved. The constructor keeps references, so the rates, calc, ticks and params must
 * outlive the object.
 */
#pragma once
// The computation written straight from its rules, for the benchmark to run side by side with the
// real one: every day from the first to the end, every rate entry and every line looked at on
// each of them.
#include "Computation.h"
#include "Report.h"

#include <cmath>

namespace DayByDay
{
// An amount counts only from 0.005 up, so zero, negative amounts and tiny leftovers are treated as
// absent: 0.004 is skipped, 0.005 is kept.
inline bool Present(double x)
{
    return x >= 0.005;
}

// Every day from the first to E, every rate entry and every line looked at on each of them.
class TDayByDay
{
  public:
    TDayByDay(const QVector<TZV> &rates, const TCalc &calc, const QVector<bool> &ticked, const TReportParams &p)
        : m_rates(rates), m_calc(calc), m_ticked(ticked), m_p(p), m_doc(p.KindText, calc.Currency)
    {
    }

    QStringList Run()
    {
        // Only the whole part of EndDay is used, so an end of 45000.7 walks through day 45000.
        const qint64 E = static_cast<qint64>(std::trunc(m_p.EndDay));
        double grandTotal = 0;
        m_doc.DocumentStart();
        for (int k = 0; k < m_calc.Kinds.size(); ++k) {
            if (!Ticked(k))
                continue;
            const TList &kind = m_calc.Kinds.at(k);
            double sectionTotal = 0;
            m_doc.KindHeading(kind.Title);
            for (const TLine &u : kind.Line) {
                if (!Present(u.Add))
                    continue;
                m_doc.AccrualHeading(u.Date, u.Add);
                // The accrual starts earning the day after its date: an accrual on day 100 opens
                // its first period on day 101, with the accrued amount as the debt.
                Start(static_cast<qint64>(u.Date) + 1, u.Add);
                while (m_today <= E) {
                    // A rate dated today closes the period through yesterday at the old rate, so
                    // the new rate applies from today.
                    RateChanges(false);
                    for (const TLine &v : kind.Line) {
                        // Only lines linked to this accrual by FID and dated today lower its debt;
                        // each payment first closes the period through today, so the payment day
                        // itself is still charged at the old debt.
                        if (v.Date != m_today || v.FID != u.ID)
                            continue;
                        if (Present(v.DelS)) {
                            PeriodRow(false, true);
                            m_debt -= v.DelS;
                            m_doc.RepaymentRow(m_today, v.DelS, m_debt);
                        }
                        if (Present(v.DelF)) {
                            PeriodRow(false, true);
                            // A penalty payment lowers the summed amount, not the debt the
                            // interest is computed on.
                            m_sum -= v.DelF;
                            m_doc.PenaltyPaymentRow(m_today, v.DelF);
                        }
                    }
                    // If the accrual starts after E the loop never runs, so no total row is
                    // written and the section total gets nothing from it, yet its table is still
                    // ended.
                    if (m_today >= E) {
                        PeriodRow(false, true);
                        m_doc.TotalRow(m_counted, m_sum);
                        sectionTotal += m_sum;
                    }
                    ++m_today;
                }
                m_doc.TableEnd();
            }
            m_doc.SectionTotal(kind.Title, sectionTotal);
            grandTotal += sectionTotal;
        }
        m_doc.GrandTotal(grandTotal);

        // The overall walk starts on the earliest date of any line in any kind, ticked or not;
        // with no lines at all it starts at day 0.
        bool any = false;
        double first = 0;
        for (const TList &kind : m_calc.Kinds)
            for (const TLine &l : kind.Line) {
                first = any ? std::min(first, l.Date) : l.Date;
                any = true;
            }
        // Here the debt starts at zero and grows on each accrual's own date after the period
        // through that day is closed, so, as in the per-accrual tables, its debt counts from the
        // next day.
        Start(static_cast<qint64>(first), 0);
        m_doc.OverallHeading();
        while (m_today <= E) {
            RateChanges(true);
            for (int k = 0; k < m_calc.Kinds.size(); ++k) {
                if (!Ticked(k))
                    continue;
                const TList &kind = m_calc.Kinds.at(k);
                for (const TLine &v : kind.Line) {
                    // Repayments are not matched by FID here: every one lowers the one shared
                    // debt.
                    if (v.Date != m_today)
                        continue;
                    if (Present(v.Add)) {
                        PeriodRow(true, true);
                        m_debt += v.Add;
                        m_doc.OverallAccrualRow(m_today, v.Add, kind.Title);
                    }
                    if (Present(v.DelS)) {
                        PeriodRow(true, true);
                        m_debt -= v.DelS;
                        m_doc.OverallRepaymentRow(m_today, v.DelS, kind.Title);
                    }
                    if (Present(v.DelF)) {
                        PeriodRow(true, true);
                        m_sum -= v.DelF;
                        m_doc.OverallPenaltyPaymentRow(m_today, v.DelF, kind.Title);
                    }
                }
            }
            if (m_today >= E) {
                PeriodRow(true, true);
                m_doc.OverallTotalRow(m_counted, m_sum);
            }
            ++m_today;
        }
        m_doc.TableEnd();
        m_doc.Signature(QString());
        return m_doc.Lines;
    }

  private:
    // Kinds beyond the end of the ticked list count as unticked.
    bool Ticked(int k) const { return k < m_ticked.size() && m_ticked.at(k); }

    void Start(qint64 start, double debt)
    {
        // The rate in force on the start day comes from RateOnDay; later changes are picked up day
        // by day by RateChanges.
        m_rate = RateOnDay(m_rates, static_cast<double>(start));
        m_periodStart = m_today = start;
        m_sum = 0;
        m_counted = 0;
        m_debt = debt;
    }

    // Two entries dated the same day both close a period, but the second is empty, so the later
    // entry in m_rates sets the rate.
    void RateChanges(bool showDebt)
    {
        for (const TZV &z : m_rates)
            if (z.Date == m_today) {
                PeriodRow(showDebt, false);
                m_rate = z.Rate;
            }
    }

    // Example: debt 1000, rate 7.5, Divisor 300 and 10 days give 1000 × 7.5 / 100 / 300 × 10 =
    // 2.5.
    void PeriodRow(bool showDebt, bool includeToday)
    {
        const qint64 inc = includeToday ? 1 : 0;
        const qint64 c = m_today + inc - m_periodStart;
        // A span of zero days writes nothing but still moves the period start below.
        if (c > 0) {
            const long double x = static_cast<long double>(m_debt) * m_rate / 100 / m_p.Divisor * c;
            double amount = static_cast<double>(x);
            // Amounts under 0.005 are dropped and their days are not added to m_counted; with
            // Rounding the amount goes to two decimals, 1.2349 becoming 1.23.
            if (Present(amount)) {
                if (m_p.Rounding)
                    amount = static_cast<double>(std::nearbyintl(static_cast<long double>(amount) * 100) / 100);
                m_sum += amount;
                m_counted += c;
                m_doc.PeriodRow(m_periodStart, m_today + inc - 1, c, m_rate, showDebt, m_debt, amount);
            }
        }
        // The next period starts the day after today when today was included, otherwise today.
        m_periodStart = m_today + inc;
    }

    const QVector<TZV> &m_rates;
    const TCalc &m_calc;
    const QVector<bool> &m_ticked;
    const TReportParams &m_p;
    TReportDocument m_doc;
    qint64 m_today = 0, m_periodStart = 0, m_counted = 0;
    double m_debt = 0, m_rate = 0, m_sum = 0;
};
} // namespace DayByDay
