/*
 * Recomputes the penalty report by brute force, walking every day and scanning every rate entry
 * and every line on each day, so the tests and the benchmark can compare it with the real
 * computation. Run builds one table for each accrual of each ticked kind. It then adds either a
 * per-accrual summary, when the rule depends on accrual, or one overall table that covers all
 * ticked kinds from the earliest line. Both walks share running fields that Start resets. Each
 * day, RuleTerms and RateChanges may close the open period before that day, and payments close it
 * through that day. PeriodRow and RulePeriodRow turn each closed period into an amount and a row
 * of m_doc, and Finish appends the rule note and the signature.
 */
#pragma once
// The computation written straight from its rules: every day from the first to the end, every rate
// entry and every line looked at on each of them, under every rule. The tests compare the real
// computation with it; the benchmark runs both side by side.
#include "Computation.h"
#include "LDateTime.h"
#include "LNumber.h"
#include "Report.h"
#include "TLumrik.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace DayByDay
{
// An amount counts only from 0.005 up, so zero, rounding dust and any negative value are treated
// as absent.
inline bool Present(double x) { return x >= 0.005; }

// Every day from the first to E, every rate entry and every line looked at on each of them.
class TDayByDay
{
public:
    // Holds references to rates, calc, ticked, p and p.Rule, so all of them must outlive the
    // object. A rule that is not a file rule selects the legal mode, whose report carries the
    // share column.
    TDayByDay(const QVector<TZV> &rates, const TCalc &calc, const QVector<bool> &ticked, const TReportParams &p,
              const QString &signature = QString())
        : m_sig(signature), m_rates(rates), m_calc(calc), m_ticked(ticked), m_p(p), m_rule(p.Rule), m_legal(!p.Rule.IsFile()),
          m_doc(RuleKindText(m_rule.Id, p.KindText), calc.Currency)
    {
        if (m_legal)
            m_doc.UseShareColumn();
    }

    QStringList Run()
    {
        // The end day is cut to a whole day, and both walks run through E inclusive.
        const qint64 E = static_cast<qint64>(std::trunc(m_p.EndDay));
        const bool summary = m_rule.DependsOnAccrual();
        struct TRow {
            double date, add, repaid;
            QString title;
            qint64 days;
            double penalty;
        };
        QVector<TRow> rows;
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
                // Counting starts the day after the accrual, with the accrued amount as the debt,
                // and m_accrual keeps the accrual day for the rule's terms. If the accrual is on
                // or after E, the day loop does not run and the line gets an empty summary row.
                Start(static_cast<qint64>(u.Date) + 1, u.Add, static_cast<qint64>(u.Date));
                double repaid = 0;
                // The first day the debt drops below 0.005, used to cut the summary's day count;
                // it stays -1 until then.
                qint64 paidOff = -1;
                bool ended = false;
                // Its payments dated on or before its day, by date, come first with the debt they leave.
                if (static_cast<qint64>(u.Date) < E) {
                    QVector<TLine> early;
                    for (const TLine &v : kind.Line)
                        if (v.FID == u.ID && v.Date <= u.Date && (Present(v.DelS) || Present(v.DelF)))
                            early.append(v);
                    // stable_sort keeps the file order among payments that share a date.
                    std::stable_sort(early.begin(), early.end(),
                                     [](const TLine &a, const TLine &b) { return a.Date < b.Date; });
                    for (const TLine &v : early) {
                        if (Present(v.DelS)) {
                            m_debt -= v.DelS;
                            repaid += v.DelS;
                            if (paidOff < 0 && !Present(m_debt))
                                paidOff = static_cast<qint64>(u.Date);
                            m_doc.RepaymentRow(v.Date, v.DelS, m_debt);
                        }
                        if (Present(v.DelF)) {
                            m_sum -= v.DelF;
                            m_doc.PenaltyPaymentRow(v.Date, v.DelF);
                        }
                    }
                }
                // Terms and rate changes close the period before today. Each payment then closes
                // it through today before lowering the debt, so the payment day is still counted
                // on the old debt.
                while (m_today <= E) {
                    RuleTerms(false);
                    RateChanges(false);
                    for (const TLine &v : kind.Line) {
                        if (v.Date != m_today || v.FID != u.ID)
                            continue;
                        if (Present(v.DelS)) {
                            PeriodRow(false, true);
                            m_debt -= v.DelS;
                            repaid += v.DelS;
                            if (paidOff < 0 && !Present(m_debt))
                                paidOff = m_today;
                            m_doc.RepaymentRow(m_today, v.DelS, m_debt);
                        }
                        if (Present(v.DelF)) {
                            PeriodRow(false, true);
                            m_sum -= v.DelF;
                            m_doc.PenaltyPaymentRow(m_today, v.DelF);
                        }
                    }
                    if (m_today >= E) {
                        PeriodRow(false, true);
                        m_doc.TotalRow(m_counted, m_sum);
                        sectionTotal += m_sum;
                        ended = true;
                    }
                    ++m_today;
                }
                m_doc.TableEnd();
                if (m_early)
                    m_doc.EarlyRatesNote(m_rule.RatesSince);
                // Example: an accrual on day 100 with E at 130 and no payoff gives days = 130 -
                // 100 = 30, covering days 101 to 130; a payoff on day 110 gives 10.
                const qint64 lastDay = paidOff >= 0 ? paidOff : E;
                if (ended)
                    rows.append({u.Date, u.Add, repaid, kind.Title,
                                 std::max<qint64>(0, lastDay - static_cast<qint64>(u.Date)), m_sum});
                else
                    rows.append({u.Date, u.Add, 0, kind.Title, 0, 0});
            }
            m_doc.SectionTotal(kind.Title, sectionTotal);
            grandTotal += sectionTotal;
        }
        m_doc.GrandTotal(grandTotal);

        // first is the earliest date of any line of any kind, ticked or not; with no lines it
        // stays 0.
        bool any = false;
        double first = 0;
        for (const TList &kind : m_calc.Kinds)
            for (const TLine &l : kind.Line) {
                first = any ? std::min(first, l.Date) : l.Date;
                any = true;
            }
        // Rules that depend on the accrual are reported per accrual only, so the summary ends the
        // report without the overall table.
        if (summary) {
            m_doc.SummaryHeading();
            double add = 0, repaid = 0;
            for (const TRow &r : rows) {
                m_doc.SummaryRow(r.date, r.title, r.add, r.repaid, r.days, r.penalty);
                add += r.add;
                repaid += r.repaid;
            }
            m_doc.SummaryTotalRow(add, repaid, grandTotal);
            m_doc.TableEnd();
            return Finish();
        }
        // The overall walk starts with no debt and no accrual. Each accrual raises the debt only
        // after the period through its own day is closed, so counting on it begins the next day.
        Start(static_cast<qint64>(first), 0, NoAccrual);
        m_doc.OverallHeading();
        while (m_today <= E) {
            RuleTerms(true);
            RateChanges(true);
            for (int k = 0; k < m_calc.Kinds.size(); ++k) {
                if (!Ticked(k))
                    continue;
                const TList &kind = m_calc.Kinds.at(k);
                for (const TLine &v : kind.Line) {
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
        if (m_early)
            m_doc.EarlyRatesNote(m_rule.RatesSince);
        return Finish();
    }

private:
    // In legal mode the note lists the conditions whose indexes the period rows collected in
    // m_steps, m_exclusions and m_caps.
    QStringList Finish()
    {
        if (m_legal)
            m_doc.RuleNote(RuleName(m_rule.Id), RuleConditions(m_rule, m_rates, m_steps, m_exclusions, m_caps));
        m_doc.Signature(m_sig);
        return m_doc.Lines;
    }

    TDayTerms Terms() const { return TermsOn(m_rule, m_today, m_accrual, m_p.Divisor, m_base); }

    // Whenever today's terms differ from yesterday's, the period closes before today.
    void RuleTerms(bool showDebt)
    {
        // File-rate mode has no terms; there, RateChanges closes the periods.
        if (!m_legal)
            return;
        const TDayTerms t = Terms();
        if (t != m_terms) {
            // The period is closed through yesterday (includeToday is false), so today opens a
            // period under the new terms.
            PeriodRow(showDebt, false);
            m_terms = t;
        }
    }

    // A kind beyond the end of the ticked vector counts as not ticked.
    bool Ticked(int k) const { return k < m_ticked.size() && m_ticked.at(k); }

    // Resets the running fields for a new walk. m_base is the rate on the start day when the rule
    // goes by periods; otherwise it is the rate on the rule's fixed RateDay. m_terms is taken on
    // the start day, so the first RuleTerms call sees no change.
    void Start(qint64 start, double debt, qint64 accrual)
    {
        m_rate = RateOnDay(m_rates, static_cast<double>(start));
        m_periodStart = m_today = start;
        m_sum = 0;
        m_counted = 0;
        m_debt = debt;
        m_early = false;
        m_accrual = accrual;
        m_base = m_rule.ByPeriods() ? m_rate : RateOnDay(m_rates, m_rule.RateDay);
        m_terms = Terms();
    }

    // In file mode, an entry dated today closes the period through yesterday and switches the
    // rate. In legal mode by periods, it only moves the base, and RuleTerms decides whether the
    // terms changed.
    void RateChanges(bool showDebt)
    {
        // One rate for every day: the table's changes do nothing.
        if (m_legal && !m_rule.ByPeriods())
            return;
        for (const TZV &z : m_rates)
            if (z.Date == m_today) {
                if (!m_legal)
                    PeriodRow(showDebt, false);
                // When several entries share today's date, the last one in the table wins.
                m_rate = m_base = z.Rate;
                if (m_legal)
                    RuleTerms(showDebt);
            }
    }

    // Closes the open period at yesterday, or at today when includeToday is set. m_periodStart
    // always moves past it, even when the period had no days or no amount.
    void PeriodRow(bool showDebt, bool includeToday)
    {
        const qint64 inc = includeToday ? 1 : 0;
        const qint64 c = m_today + inc - m_periodStart;
        if (c > 0 && m_legal) {
            RulePeriodRow(showDebt, c);
        } else if (c > 0) {
            // Example: a debt of 10000 at rate 16 with Divisor 300 over c = 30 days gives 10000 *
            // 16 / 100 / 300 * 30 = 160. An amount below 0.005, as with no debt, adds no row, no
            // sum and no days.
            const long double x = static_cast<long double>(m_debt) * m_rate / 100 / m_p.Divisor * c;
            double amount = static_cast<double>(x);
            if (Present(amount)) {
                // Rounds to cents with nearbyintl in the current rounding mode, which by default
                // sends halves to even.
                if (m_p.Rounding)
                    amount = static_cast<double>(std::nearbyintl(static_cast<long double>(amount) * 100) / 100);
                m_sum += amount;
                m_counted += c;
                m_doc.PeriodRow(m_periodStart, m_today + inc - 1, c, m_rate, showDebt, m_debt, amount);
            }
        }
        m_periodStart = m_today + inc;
    }

    // A terms divisor of 0 marks a span with no penalty, shown as a free row only while some debt
    // remains. An index of -1 means no step, exclusion or cap; the other indexes are collected for
    // the rule note.
    void RulePeriodRow(bool showDebt, qint64 c)
    {
        const qint64 last = m_periodStart + c - 1;
        if (m_terms.Divisor == 0) {
            if (Present(m_debt)) {
                m_doc.FreePeriodRow(m_periodStart, last, c, m_terms.Reason, showDebt, m_debt);
                if (m_terms.Exclusion >= 0)
                    m_exclusions.insert(m_terms.Exclusion);
                if (m_terms.Step >= 0)
                    m_steps.insert(m_terms.Step);
            }
            return;
        }
        const long double x = static_cast<long double>(m_debt) * m_terms.Rate / 100 / m_terms.Divisor * c;
        double amount = static_cast<double>(x);
        if (!Present(amount))
            return;
        if (m_p.Rounding)
            amount = static_cast<double>(std::nearbyintl(static_cast<long double>(amount) * 100) / 100);
        m_sum += amount;
        m_counted += c;
        m_doc.SharePeriodRow(m_periodStart, last, c, m_terms.Rate, m_terms.Divisor, showDebt, m_debt, amount);
        if (m_terms.Cap >= 0)
            m_caps.insert(m_terms.Cap);
        if (m_terms.Step >= 0)
            m_steps.insert(m_terms.Step);
        // A counted period that starts before RatesSince makes the table end with the early-rates
        // note.
        if (m_periodStart < static_cast<qint64>(m_rule.RatesSince))
            m_early = true;
    }

    const QString m_sig;

    const QVector<TZV> &m_rates;
    const TCalc &m_calc;
    const QVector<bool> &m_ticked;
    const TReportParams &m_p;
    const TRule &m_rule;
    const bool m_legal;
    TReportDocument m_doc;
    bool m_early = false;
    qint64 m_accrual = NoAccrual;
    double m_base = 0;
    TDayTerms m_terms;
    // These are filled over the whole report, because Start does not clear them.
    std::set<int> m_steps, m_exclusions, m_caps;
    // m_periodStart is the first day not yet closed, and m_counted holds the days of rows that had
    // an amount.
    qint64 m_today = 0, m_periodStart = 0, m_counted = 0;
    // m_sum is the penalty counted so far, less penalty payments.
    double m_debt = 0, m_rate = 0, m_sum = 0;
};
} // namespace DayByDay
