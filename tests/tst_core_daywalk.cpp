// The computation visits only the days on which something happens. Here a plain walk over every
// day, written straight from the rules, runs on many random calculations, and the two reports
// must agree line for line; under a legal rule it looks up the day's terms on every day.
#include "Computation.h"
#include "LDateTime.h"
#include "LNumber.h"
#include "Report.h"
#include "TLumrik.h"

#include "DayByDay.h"
#include "calcfixture.h"
#include "testutils.h"

#include <QRandomGenerator>
#include <cmath>
#include <set>

namespace {
using namespace Fixture;
using DayByDay::Present;
using DayByDay::TDayByDay;

const QString Sig = QStringLiteral("<p>signature</p>");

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
            const QStringList want = TDayByDay(rates, c.calc, c.ticked, c.params, Sig).Run();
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
        // Lines of day 0 are mostly payments made before their accruals, which lower the debt from
        // the start: fewer periods are left.
        QVERIFY2(rows * 2 > count * (dayZero ? 5 : 6), qPrintable(QString::number(rows)));
    }
};

ZENTAVO_TEST_MAIN(TstCoreDayWalk)
#include "tst_core_daywalk.moc"
