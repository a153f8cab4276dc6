#include "Computation.h"

#include "Report.h"

#include <QHash>
#include <set>
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double Present = 0.005; // an amount below this counts as absent

qint64 Day(TDateTime d)
{
    return static_cast<qint64>(std::trunc(d));
}

// A line of a kind, by its index in the kind's list, with its whole day number.
struct TDayLine {
    qint64 day;
    int kind;
    int index;
    bool operator<(const TDayLine &o) const
    {
        return day != o.day ? day < o.day : kind != o.kind ? kind < o.kind : index < o.index;
    }
};

// The running state of one table, shared by the per-accrual tables and the overall one, which
// differs in its debt column and in the forms of its rows.
class TPass
{
  public:
    TPass(TReportDocument &doc, const QVector<TZV> &rates, const TReportParams &params)
        : m_doc(doc), m_rates(rates), m_params(params), m_rule(params.Rule), m_legal(!params.Rule.IsFile()),
          m_E(Day(params.EndDay))
    {
        for (int i = 0; i < rates.size(); ++i)
            m_rateDays.push_back({Day(rates.at(i).Date), 0, i});
        std::sort(m_rateDays.begin(), m_rateDays.end());
    }

    // Walks from start to E, visiting only the days on which something can happen: those of the
    // rate changes, of the given lines (sorted by day, then kind and file order) and the end day.
    // Tells whether the end was reached, that is, whether a total row was written.
    template <typename OnLine>
    bool Walk(bool overall, qint64 start, double debt, const TDayLine *first, const TDayLine *last, OnLine onLine)
    {
        m_overall = overall;
        m_rate = RateOnDay(m_rates, static_cast<double>(start));
        m_periodStart = start;
        m_today = start;
        m_penaltySum = 0;
        m_daysCounted = 0;
        m_debt = debt;
        m_repaid = 0;
        m_paidOff = -1;
        m_early = false;

        const TDayLine key{start, -1, -1};
        auto rate = std::lower_bound(m_rateDays.cbegin(), m_rateDays.cend(), key);
        // Under one rate for every day the table's changes close no period.
        const auto rateEnd = m_legal && !m_rule.ByPeriods() ? rate : m_rateDays.cend();
        auto ruleDay = m_ruleDays.cbegin();
        if (m_legal)
            StartRule(overall ? NoAccrual : start - 1, start, ruleDay);
        const TDayLine *line = std::lower_bound(first, last, key);
        // Payments dated on or before the table's day before its first (an accrual's own day) were
        // made in time: the table starts with them, at their own dates, and with the debt they leave.
        if (line != first && start <= m_E) {
            m_today = start - 1;
            for (const TDayLine *early = first; early != line; ++early) {
                m_lineDay = early->day;
                onLine(*early);
            }
            m_today = start;
        }
        for (;;) {
            // Under the file's rule an accrual paid off to the kopeck makes no more period rows,
            // whatever the rates, and its payments can only lower its debt: the rate changes left
            // close nothing.
            if (!m_legal && !overall && m_debt == 0)
                rate = rateEnd;
            qint64 day = m_E;
            if (rate != rateEnd)
                day = std::min(day, rate->day);
            if (line != last)
                day = std::min(day, line->day);
            if (ruleDay != m_ruleDays.cend())
                day = std::min(day, *ruleDay);
            if (day < start || day > m_E)
                return false;
            m_today = day;
            // A day on which the rule's terms may change closes the period when they do.
            if (ruleDay != m_ruleDays.cend() && *ruleDay == day) {
                ++ruleDay;
                Terms(TermsOn(m_rule, day, m_accrual, m_params.Divisor, m_base));
            }
            // Rate entries dated today close the period before them, in table order; the last stays.
            // Under a legal rule only a change of the terms does, so a period without penalty stays whole.
            for (; rate != rateEnd && rate->day == day; ++rate) {
                if (m_legal) {
                    m_base = m_rate = m_rates.at(rate->index).Rate;
                    Terms(TermsOn(m_rule, day, m_accrual, m_params.Divisor, m_base));
                } else {
                    PeriodRow(false);
                    m_rate = m_rates.at(rate->index).Rate;
                }
            }
            for (; line != last && line->day == day; ++line) {
                m_lineDay = day;
                onLine(*line);
            }
            if (m_today >= m_E) {
                PeriodRow(true);
                if (m_overall)
                    m_doc.OverallTotalRow(m_daysCounted, m_penaltySum);
                else
                    m_doc.TotalRow(m_daysCounted, m_penaltySum);
                return true;
            }
        }
    }

    // One line on the current day: its accrual (the overall table only), repayment and penalty
    // payment, each closing the period through today first.
    void Line(const TLine &v, const QString &title)
    {
        const double day = static_cast<double>(m_lineDay);
        if (m_overall && v.Add >= Present) {
            PeriodRow(true);
            m_debt += v.Add;
            m_doc.OverallAccrualRow(day, v.Add, title);
        }
        if (v.DelS >= Present) {
            PeriodRow(true);
            m_debt -= v.DelS;
            m_repaid += v.DelS;
            if (m_paidOff < 0 && !(m_debt >= Present))
                m_paidOff = m_today;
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
    // Of the last walk: the debt repaid, the day it was repaid in full (-1 if never), and whether
    // a period before the rate table's first day was computed.
    double Repaid() const { return m_repaid; }
    qint64 PaidOff() const { return m_paidOff; }
    bool Early() const { return m_early; }
    // The conditions of the rule that took effect in any walk so far.
    const std::set<int> &UsedSteps() const { return m_usedSteps; }
    const std::set<int> &UsedExclusions() const { return m_usedExclusions; }
    const std::set<int> &UsedCaps() const { return m_usedCaps; }

  private:
    // The rule's terms on the first day, and the days on which they may change.
    void StartRule(qint64 accrual, qint64 start, std::vector<qint64>::const_iterator &ruleDay)
    {
        m_accrual = accrual;
        m_base = m_rule.ByPeriods() ? m_rate : RateOnDay(m_rates, m_rule.RateDay);
        m_terms = TermsOn(m_rule, start, m_accrual, m_params.Divisor, m_base);
        std::set<qint64> days;
        AddRuleDays(m_rule, m_accrual, start, m_E, days);
        m_ruleDays.assign(days.begin(), days.end());
        ruleDay = m_ruleDays.cbegin();
    }

    // New terms from today close the period before them.
    void Terms(const TDayTerms &terms)
    {
        if (terms == m_terms)
            return;
        PeriodRow(false);
        m_terms = terms;
    }

    // A period under a legal rule: a row with its share, or a row that says why nothing accrued.
    void RulePeriodRow(qint64 c, qint64 last)
    {
        const double first = static_cast<double>(m_periodStart);
        if (m_terms.Divisor == 0) {
            if (m_debt >= Present) {
                m_doc.FreePeriodRow(first, static_cast<double>(last), c, m_terms.Reason, m_overall, m_debt);
                if (m_terms.Exclusion >= 0)
                    m_usedExclusions.insert(m_terms.Exclusion);
                if (m_terms.Step >= 0)
                    m_usedSteps.insert(m_terms.Step);
            }
            return;
        }
        double amount = PeriodAmount(m_debt, m_terms.Rate, m_terms.Divisor, c);
        if (!(amount >= Present))
            return;
        amount = RoundAmount(amount, m_params.Rounding);
        m_penaltySum += amount;
        m_daysCounted += c;
        m_doc.SharePeriodRow(first, static_cast<double>(last), c, m_terms.Rate, m_terms.Divisor, m_overall, m_debt,
                             amount);
        if (m_terms.Cap >= 0)
            m_usedCaps.insert(m_terms.Cap);
        if (m_terms.Step >= 0)
            m_usedSteps.insert(m_terms.Step);
        if (m_periodStart < Day(m_rule.RatesSince))
            m_early = true;
    }

    // Closes the running period; a period worth less than the threshold leaves no row and its
    // days are not counted.
    void PeriodRow(bool includeToday)
    {
        const qint64 inc = includeToday ? 1 : 0;
        const qint64 c = m_today + inc - m_periodStart;
        if (c > 0 && m_legal) {
            RulePeriodRow(c, m_today + inc - 1);
        } else if (c > 0) {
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

    TReportDocument &m_doc;
    const QVector<TZV> &m_rates;
    const TReportParams &m_params;
    const TRule &m_rule;
    const bool m_legal; // a legal rule rather than the file's own 1/N
    const qint64 m_E;
    std::vector<TDayLine> m_rateDays; // sorted by day, then table order
    bool m_overall = false;
    qint64 m_today = 0;
    qint64 m_lineDay = 0; // the day of the line being taken
    qint64 m_periodStart = 0;
    double m_debt = 0;
    double m_rate = 0;
    double m_penaltySum = 0;
    qint64 m_daysCounted = 0;
    double m_repaid = 0;
    qint64 m_paidOff = -1;
    bool m_early = false;
    // Under a legal rule: the accrual walked (NoAccrual for the overall table), the rate otherwise
    // used, the terms in force and the days on which they may change.
    qint64 m_accrual = NoAccrual;
    double m_base = 0;
    TDayTerms m_terms;
    std::vector<qint64> m_ruleDays;
    std::set<int> m_usedSteps;
    std::set<int> m_usedExclusions;
    std::set<int> m_usedCaps;
};

bool IsTicked(const QVector<bool> &ticked, int k)
{
    return k < ticked.size() && ticked.at(k);
}
} // namespace

QString DivisorZeroText()
{
    return QStringLiteral("Делитель коэффициента \"1 /\" не может быть равен нулю!");
}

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

namespace
{
// Lines that take part in the per-accrual tables: those with a payment, by the accrual they
// belong to, each group sorted by day and file order.
QHash<int, std::vector<TDayLine>> LinkedLines(const TList &kind, int k)
{
    QHash<int, std::vector<TDayLine>> linked;
    for (int i = 0; i < kind.Line.size(); ++i) {
        const TLine &v = kind.Line.at(i);
        if (v.DelS >= Present || v.DelF >= Present)
            linked[v.FID].push_back({Day(v.Date), k, i});
    }
    for (auto &lines : linked)
        std::stable_sort(lines.begin(), lines.end());
    return linked;
}
} // namespace

namespace
{
// One accrual in the table by accrual.
struct TSummaryRow {
    TDateTime date;
    QString title;
    double add;
    double repaid;
    qint64 days;
    double penalty;
};

// The days of delay run from the day after the accrual to its full repayment or to the end.
TSummaryRow SummaryOf(const TPass &pass, const TLine &u, const QString &title, bool ended, qint64 E)
{
    if (!ended)
        return {u.Date, title, u.Add, 0, 0, 0};
    const qint64 last = pass.PaidOff() >= 0 ? pass.PaidOff() : E;
    return {u.Date, title, u.Add, pass.Repaid(), std::max<qint64>(0, last - Day(u.Date)), pass.PenaltySum()};
}

// Its total is the grand total itself, so the two never differ by a rounding.
void WriteSummary(TReportDocument &doc, const std::vector<TSummaryRow> &rows, double grandTotal)
{
    doc.SummaryHeading();
    double add = 0, repaid = 0;
    for (const TSummaryRow &r : rows) {
        doc.SummaryRow(r.date, r.title, r.add, r.repaid, r.days, r.penalty);
        add += r.add;
        repaid += r.repaid;
    }
    doc.SummaryTotalRow(add, repaid, grandTotal);
    doc.TableEnd();
}

} // namespace

void WriteReport(TReportSink &sink, const QVector<TZV> &Rates, const TCalc &calc, const QVector<bool> &ticked,
                 const TReportParams &params, const QString &signature)
{
    const TRule &rule = params.Rule;
    if (params.Divisor == 0 && rule.IsFile())
        return;

    TReportDocument doc(sink, RuleKindText(rule.Id, params.KindText), calc.Currency);
    TPass pass(doc, Rates, params);
    if (!rule.IsFile())
        doc.UseShareColumn();
    // One running debt cannot carry terms that depend on each accrual: a table by accrual instead.
    const bool summary = rule.DependsOnAccrual();
    std::vector<TSummaryRow> summaryRows;
    doc.DocumentStart();
    double grandTotal = 0;

    // Per accrual: each accrual with only the payments of its kind linked to it.
    for (int k = 0; k < calc.Kinds.size(); ++k) {
        if (!IsTicked(ticked, k))
            continue;
        const TList &kind = calc.Kinds.at(k);
        const QHash<int, std::vector<TDayLine>> linked = LinkedLines(kind, k);
        const std::vector<TDayLine> none;

        double sectionTotal = 0;
        doc.KindHeading(kind.Title);
        for (const TLine &u : kind.Line) {
            if (!(u.Add >= Present))
                continue;
            doc.AccrualHeading(u.Date, u.Add);
            const auto it = linked.constFind(u.ID);
            const std::vector<TDayLine> &lines = it == linked.constEnd() ? none : *it;
            // The accrual's own day bears nothing.
            const bool ended = pass.Walk(false, Day(u.Date) + 1, u.Add, lines.data(), lines.data() + lines.size(),
                                         [&](const TDayLine &v) { pass.Line(kind.Line.at(v.index), kind.Title); });
            if (ended)
                sectionTotal += pass.PenaltySum();
            doc.TableEnd();
            if (pass.Early())
                doc.EarlyRatesNote(rule.RatesSince);
            if (summary)
                summaryRows.push_back(SummaryOf(pass, u, kind.Title, ended, Day(params.EndDay)));
        }
        doc.SectionTotal(kind.Title, sectionTotal);
        grandTotal += sectionTotal;
    }
    doc.GrandTotal(grandTotal);

    // Overall: the running debt of all ticked kinds together, from the earliest line of any kind,
    // payments without regard to links.
    bool anyLine = false;
    qint64 start = 0;
    std::vector<TDayLine> lines;
    for (int k = 0; k < calc.Kinds.size(); ++k) {
        const TList &kind = calc.Kinds.at(k);
        for (int i = 0; i < kind.Line.size(); ++i) {
            const qint64 d = Day(kind.Line.at(i).Date);
            start = anyLine ? qMin(start, d) : d;
            anyLine = true;
            if (IsTicked(ticked, k))
                lines.push_back({d, k, i});
        }
    }
    std::stable_sort(lines.begin(), lines.end());
    if (summary) {
        WriteSummary(doc, summaryRows, grandTotal);
    } else {
        doc.OverallHeading();
        pass.Walk(true, start, 0, lines.data(), lines.data() + lines.size(), [&](const TDayLine &v) {
            pass.Line(calc.Kinds.at(v.kind).Line.at(v.index), calc.Kinds.at(v.kind).Title);
        });
        doc.TableEnd();
        if (pass.Early())
            doc.EarlyRatesNote(rule.RatesSince);
    }
    if (!rule.IsFile())
        doc.RuleNote(RuleName(rule.Id),
                     RuleConditions(rule, Rates, pass.UsedSteps(), pass.UsedExclusions(), pass.UsedCaps()));
    doc.Signature(signature);
}

QStringList BuildReport(const QVector<TZV> &Rates, const TCalc &calc, const QVector<bool> &ticked,
                        const TReportParams &params, const QString &signature)
{
    TReportLines lines;
    WriteReport(lines, Rates, calc, ticked, params, signature);
    return lines.Lines;
}
