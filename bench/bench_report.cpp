// Times BuildReport on a long calculation: 30 years of monthly accruals and repayments in three
// kinds, with the shipped rate table. Usage: bench_report [RATES_FILE] [RUNS]
#include "Computation.h"
#include "LDateTime.h"
#include "LStringList.h"
#include "TLumrik.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {
double Day(const QDate &d) { return static_cast<double>(QDate(1899, 12, 30).daysTo(d)); }

// Each kind accrues on its own day of every month; the accrual is repaid in two parts the next
// month, and every year some penalty is paid.
TCalc LongCalc(int years)
{
    TCalc calc;
    int id = 0;
    const QDate first(2026 - years, 1, 1);
    const double amounts[] = {15000.00, 4321.17, 980.50};
    for (int k = 0; k < 3; ++k) {
        TList kind;
        kind.Title = QStringLiteral("Вид %1").arg(k + 1);
        for (int m = 0; m < years * 12; ++m) {
            const QDate month = first.addMonths(m);
            TLine add;
            add.ID = ++id;
            add.Date = Day(month.addDays(9 + k * 5));
            add.Add = amounts[k] + m;
            kind.Line.append(add);
            for (int part = 0; part < 2; ++part) {
                TLine pay;
                pay.ID = ++id;
                pay.FID = add.ID;
                pay.Date = Day(month.addMonths(1).addDays(part == 0 ? 4 + k : 19 + k));
                pay.DelS = add.Add / 2;
                if (m % 12 == 11 && part == 1)
                    pay.DelF = 100;
                kind.Line.append(pay);
            }
        }
        calc.Kinds.append(kind);
    }
    return calc;
}

void Measure(const char *what, const QVector<TZV> &rates, const TCalc &calc, const TReportParams &p, int runs)
{
    const QVector<bool> ticked(calc.Kinds.size(), true);
    std::vector<double> ms;
    qsizetype lines = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const QStringList report = BuildReport(rates, calc, ticked, p, QString());
        ms.push_back(t.nsecsElapsed() / 1e6);
        lines = report.size();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s %8lld lines  min %8.2f ms  median %8.2f ms  max %8.2f ms\n", what,
                static_cast<long long>(lines), ms.front(), ms[ms.size() / 2], ms.back());
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    LumrikStartup();
    const QString ratesFile = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZENTAVO_RATES_FILE);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;

    QStringList rateLines;
    if (!Lumrik->SL->LoadFromFile(rateLines, ratesFile) || rateLines.isEmpty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(ratesFile));
        return 1;
    }
    const QVector<TZV> rates = ParseRateLines(rateLines);
    const TCalc calc = LongCalc(30);
    int lineCount = 0;
    for (const TList &k : calc.Kinds)
        lineCount += k.Line.size();
    std::printf("%d rate entries, %d kinds, %d lines, %d runs each\n", int(rates.size()), int(calc.Kinds.size()),
                lineCount, runs);

    TReportParams p;
    p.EndDay = Day(QDate(2025, 12, 31));
    p.KindText = QStringLiteral("Пеня");
    p.Divisor = 300;
    p.Rounding = true;
    Measure("30 years, rounded", rates, calc, p, runs);
    p.Rounding = false;
    Measure("30 years, unrounded", rates, calc, p, runs);
    // A far end date: the walk's length grows, the days with something on them do not.
    p.EndDay = Day(QDate(2525, 12, 31));
    Measure("30 years, end in 2525", rates, calc, p, runs);

    // The legal rules add their own change days to the same walk.
    TRuleSet rules;
    QString error;
    if (!LoadRules(QStringLiteral(ZENTAVO_RULES_FILE), rules, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    p.Rounding = true;
    p.EndDay = Day(QDate(2025, 12, 31));
    for (const auto &[id, mode, what] :
         {std::tuple{TRuleId::Housing, TRateMode::EndDay, "30 years, housing, end day's rate"},
          std::tuple{TRuleId::Housing, TRateMode::ByPeriods, "30 years, housing, by periods"},
          std::tuple{TRuleId::Wages, TRateMode::ByPeriods, "30 years, wages"},
          std::tuple{TRuleId::Interest, TRateMode::ByPeriods, "30 years, interest"}}) {
        if (!MakeRule(rules, TRuleChoice{id, mode, 0}, p.EndDay, p.Rule, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        Measure(what, rates, calc, p, runs);
    }

    LumrikShutdown();
    return 0;
}
