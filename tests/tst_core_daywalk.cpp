// The computation visits only the days on which something happens. Here a plain walk over every
// day, written straight from the rules, runs on many random calculations, and the two reports
// must agree line for line; under a legal rule it looks up the day's terms on every day.
#include "Computation.h"
#include "LDateTime.h"
#include "LNumber.h"
#include "Report.h"
#include "TLumrik.h"
#include "calcfixture.h"
#include "testutils.h"

#include <QRandomGenerator>
#include <cmath>
#include <set>

namespace {
using namespace Fixture;

const QString Sig = QStringLiteral("<p>signature</p>");

bool Present(double x) { return x >= 0.005; }

// Every day from the first to E, every rate entry and every line looked at on each of them.
class TDayByDay
{
public:
    TDayByDay(const QVector<TZV> &rates, const TCalc &calc, const QVector<bool> &ticked, const TReportParams &p)
        : m_rates(rates), m_calc(calc), m_ticked(ticked), m_p(p), m_rule(p.Rule), m_legal(!p.Rule.IsFile()),
          m_doc(m_rule.Id == TRuleId::Wages ? QStringLiteral("Компенсация") : p.KindText, calc.Currency)
    {
        if (m_legal)
            m_doc.UseShareColumn();
    }

    QStringList Run()
    {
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
                Start(static_cast<qint64>(u.Date) + 1, u.Add, static_cast<qint64>(u.Date));
                double repaid = 0;
                qint64 paidOff = -1;
                bool ended = false;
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

        bool any = false;
        double first = 0;
        for (const TList &kind : m_calc.Kinds)
            for (const TLine &l : kind.Line) {
                first = any ? std::min(first, l.Date) : l.Date;
                any = true;
            }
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
    QStringList Finish()
    {
        if (m_legal)
            m_doc.RuleNote(RuleName(m_rule.Id), RuleConditions(m_rule, m_rates, m_steps, m_exclusions, m_caps));
        m_doc.Signature(Sig);
        return m_doc.Lines;
    }

    TDayTerms Terms() const { return TermsOn(m_rule, m_today, m_accrual, m_p.Divisor, m_base); }

    // Whenever today's terms differ from yesterday's, the period closes before today.
    void RuleTerms(bool showDebt)
    {
        if (!m_legal)
            return;
        const TDayTerms t = Terms();
        if (t != m_terms) {
            PeriodRow(showDebt, false);
            m_terms = t;
        }
    }

    bool Ticked(int k) const { return k < m_ticked.size() && m_ticked.at(k); }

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

    void RateChanges(bool showDebt)
    {
        // One rate for every day: the table's changes do nothing.
        if (m_legal && !m_rule.ByPeriods())
            return;
        for (const TZV &z : m_rates)
            if (z.Date == m_today) {
                if (!m_legal)
                    PeriodRow(showDebt, false);
                m_rate = m_base = z.Rate;
                if (m_legal)
                    RuleTerms(showDebt);
            }
    }

    void PeriodRow(bool showDebt, bool includeToday)
    {
        const qint64 inc = includeToday ? 1 : 0;
        const qint64 c = m_today + inc - m_periodStart;
        if (c > 0 && m_legal) {
            RulePeriodRow(showDebt, c);
        } else if (c > 0) {
            const long double x = static_cast<long double>(m_debt) * m_rate / 100 / m_p.Divisor * c;
            double amount = static_cast<double>(x);
            if (Present(amount)) {
                if (m_p.Rounding)
                    amount = static_cast<double>(std::nearbyintl(static_cast<long double>(amount) * 100) / 100);
                m_sum += amount;
                m_counted += c;
                m_doc.PeriodRow(m_periodStart, m_today + inc - 1, c, m_rate, showDebt, m_debt, amount);
            }
        }
        m_periodStart = m_today + inc;
    }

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
        if (m_periodStart < static_cast<qint64>(m_rule.RatesSince))
            m_early = true;
    }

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
    std::set<int> m_steps, m_exclusions, m_caps;
    qint64 m_today = 0, m_periodStart = 0, m_counted = 0;
    double m_debt = 0, m_rate = 0, m_sum = 0;
};

// One random calculation, with a bias towards days on which several things meet.
struct TCase {
    QStringList rateLines;
    TCalc calc;
    QVector<bool> ticked;
    TReportParams params;
};

class TCaseMaker
{
public:
    explicit TCaseMaker(quint32 seed) : m_g(seed) {}

    TCase Make(bool allowDayZero, bool legal = false)
    {
        TCase c;
        m_days.clear();
        const int b = static_cast<int>(D(2023, 1, 1));
        const int rateCount = Int(0, 99) < 5 ? 0 : Int(1, 8);
        double lastRateDay = b;
        for (int i = 0; i < rateCount; ++i) {
            const int r = Int(0, 99);
            if (r < 8) {
                c.rateLines << Pick({QStringLiteral("xx.01.2024 16"), QStringLiteral("31.02.2024 12"),
                                     QStringLiteral("01.01.2024"), QString(), QStringLiteral("16")});
                continue;
            }
            // A second entry on the day of the one before: it closes an empty period.
            const double day = (r < 25 && i > 0) ? lastRateDay : b + (i == 0 ? Int(-90, 30) : Int(-60, 700));
            lastRateDay = day;
            m_days << day;
            c.rateLines << Lumrik->DT->Date(day) + QLatin1Char(' ') + Pick({"16", "7,5", "0", "18.25", "21", "4,25"});
        }

        int id = 0;
        const int kindCount = Int(0, 99) < 5 ? 0 : Int(1, 3);
        for (int k = 0; k < kindCount; ++k) {
            TList kind;
            kind.Title = QStringLiteral("Вид %1").arg(k + 1);
            const int lineCount = Int(0, 7);
            QVector<int> accruals;
            for (int i = 0; i < lineCount; ++i) {
                TLine l;
                l.ID = ++id;
                l.Date = (allowDayZero && Int(0, 99) < 8) ? 0 : Day(b);
                if (Int(0, 99) < 55)
                    l.Add = Amount();
                if (Int(0, 99) < 35)
                    l.DelS = Amount();
                if (Int(0, 99) < 25)
                    l.DelF = Amount() / 10;
                // Linked mostly to an accrual of the kind, sometimes to nothing or to itself.
                const int r = Int(0, 99);
                if (r < 60 && !accruals.isEmpty())
                    l.FID = accruals.at(Int(0, accruals.size() - 1));
                else if (r < 70)
                    l.FID = l.ID;
                else if (r < 80)
                    l.FID = 999;
                if (Present(l.Add))
                    accruals << l.ID;
                m_days << l.Date;
                kind.Line << l;
            }
            c.calc.Kinds << kind;
            c.ticked << (Int(0, 99) < 80);
        }
        if (Int(0, 99) < 10 && !c.ticked.isEmpty())
            c.ticked.removeLast();

        const int r = Int(0, 99);
        c.params.EndDay = r < 10 ? b - Int(1, 100) : r < 40 ? Day(b) : b + Int(300, 800);
        c.params.Rounding = Int(0, 1) == 1;
        c.params.Divisor = Pick<qint64>({300, 300, 150, 365, 1, -300});
        c.params.KindText = QStringLiteral("Пеня");
        if (legal)
            c.params.Rule = Rule(b, c.params.EndDay);
        return c;
    }

private:
    // A rule of every kind the data file can express, its dates among the case's days: shares by
    // date and by day of delay (some without penalty, some by days in the year), days without
    // penalty for some or all accruals, caps, and a first day of the rate table.
    TRule Rule(int b, double end)
    {
        TRule r;
        if (Int(0, 99) < 15)
            return r;
        r.Id = Pick<TRuleId>({TRuleId::Housing, TRuleId::Wages, TRuleId::Interest});
        const auto divisor = [this]() { return Pick<int>({300, 150, 130, YearDays, 0}); };
        const auto reason = [this]() { return Pick({"первые дни", "мораторий", ""}); };
        r.Shares << TShareStep{double(b - 400), 1, divisor(), reason()};
        for (int n = Int(0, 2); n > 0; --n) {
            const double since = Day(b);
            r.Shares << TShareStep{since, 1, divisor(), reason()};
            for (int k = Int(0, 2); k > 0; --k)
                r.Shares << TShareStep{since, Int(2, 120), divisor(), reason()};
        }
        for (int n = Int(0, 2); n > 0; --n) {
            const double from = Day(b);
            r.Exclusions << TExclusion{from, from + Int(0, 90), Int(0, 1) ? Day(b) : 0, reason()};
        }
        for (int n = Int(0, 2); n > 0; --n) {
            const double from = Day(b);
            r.Caps << TCap{from, from + Int(0, 200), Pick<double>({9.5, 7, 5, 3})};
        }
        if (Int(0, 1))
            r.RatesSince = Day(b);
        r.Mode = Pick<TRateMode>({TRateMode::EndDay, TRateMode::OneDay, TRateMode::ByPeriods, TRateMode::ByPeriods});
        r.RateDay = r.Mode == TRateMode::EndDay ? end : r.Mode == TRateMode::OneDay ? Day(b) : 0;
        return r;
    }

    int Int(int lo, int hi) { return lo + static_cast<int>(m_g.bounded(static_cast<quint32>(hi - lo + 1))); }

    template <typename T> T Pick(std::initializer_list<T> items) { return *(items.begin() + Int(0, int(items.size()) - 1)); }
    QString Pick(std::initializer_list<const char *> items) { return QString::fromUtf8(Pick<const char *>(items)); }

    // A day already used (a rate change, another line), one next to it, or any day.
    double Day(int b)
    {
        const int r = Int(0, 99);
        if (r < 50 && !m_days.isEmpty())
            return m_days.at(Int(0, m_days.size() - 1)) + (r < 35 ? 0 : Int(-1, 1));
        return b + Int(-30, 700);
    }

    // Whole and odd amounts, some below the threshold, some negative.
    double Amount()
    {
        const int r = Int(0, 99);
        if (r < 5)
            return 0.004;
        if (r < 10)
            return -Int(1, 50000) / 100.0;
        if (r < 15)
            return 0.005;
        return Int(1, 500000) / 100.0;
    }

    QRandomGenerator m_g;
    QVector<double> m_days;
};
} // namespace

class TstCoreDayWalk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sameAsEveryDayWalk_data()
    {
        QTest::addColumn<bool>("dayZero");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("legal");
        // Lines of day 0 send the overall walk from 30.12.1899, so they get fewer cases.
        QTest::newRow("recent days") << false << 20240120u << 400 << false;
        QTest::newRow("with day-0 lines") << true << 18991230u << 60 << false;
        QTest::newRow("legal rules") << false << 20160101u << 600 << true;
        QTest::newRow("legal rules, day-0 lines") << true << 20200406u << 150 << true;
    }
    void sameAsEveryDayWalk()
    {
        QFETCH(bool, dayZero);
        QFETCH(quint32, seed);
        QFETCH(int, count);
        QFETCH(bool, legal);
        TCaseMaker maker(seed);
        qsizetype rows = 0;
        const QStringList Marks{"<td colspan=\"2\">Без начисления", "<td>1/3", "<td>1/36", "Сводный расчет",
                                "Общий расчет", "действовали другие ставки", "ставка не выше", "ставка на ",
                                "-го дня просрочки", "на начисления до", "<td colspan=\"6\">"};
        QVector<qsizetype> marks(Marks.size());
        for (int i = 0; i < count; ++i) {
            const TCase c = maker.Make(dayZero, legal);
            const QVector<TZV> rates = ParseRateLines(c.rateLines);
            const QStringList got = BuildReport(rates, c.calc, c.ticked, c.params, Sig);
            const QStringList want = TDayByDay(rates, c.calc, c.ticked, c.params).Run();
            if (got != want) {
                for (int j = 0; j < qMax(got.size(), want.size()); ++j)
                    if (got.value(j) != want.value(j)) {
                        qWarning("case %d, line %d: got [%s] want [%s]", i, j, qPrintable(got.value(j)),
                                 qPrintable(want.value(j)));
                        break;
                    }
            }
            QCOMPARE(got, want);
            rows += got.filter(QStringLiteral("&ndash;")).size();
            for (int k = 0; k < Marks.size(); ++k)
                marks[k] += got.filter(Marks.at(k)).size();
        }
        // Under the rules every kind of row and note must have come up many times.
        for (int k = 0; k < Marks.size(); ++k)
            QVERIFY2(!legal || dayZero || marks.at(k) > count / 10, qPrintable(Marks.at(k) + ": " + QString::number(marks.at(k))));
        // The cases must reach period rows, not end before them.
        QVERIFY2(rows > count * 3, qPrintable(QString::number(rows)));
    }
};

ZENTAVO_TEST_MAIN(TstCoreDayWalk)
#include "tst_core_daywalk.moc"
