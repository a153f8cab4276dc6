// Times the paste of many spreadsheet rows into a kind: reading the text, the preview's table
// and adding the lines, then linking their repayments. Usage: bench_paste [ROWS] [RUNS]
#include "LDateTime.h"
#include "LinesPreview.h"
#include "LinkOldest.h"
#include "PastedLines.h"
#include "TLumrik.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {
// Monthly rows as a Russian spreadsheet copies them: an accrual with its unit and grouping,
// and every other month a repayment that names no accrual.
QString Sheet(int rows)
{
    // Rows end in CRLF with five tab-separated cells; dates advance 15 days per row, even rows use
    // dd.MM.yyyy with a grouped amount and a unit, odd rows d.M.yy with a bare number, so the
    // reader meets both date forms and both amount forms.
    QString text = QStringLiteral("Дата\tНачислено\tВыплачено\tПеня\tНачисление\r\n");
    QDate day(1990, 1, 10);
    for (int i = 0; i < rows; ++i, day = day.addDays(15)) {
        if (i % 2 == 0)
            text += QStringLiteral("%1\t%2 %3,%4 руб.\t\t\t\r\n")
                        .arg(day.toString(QStringLiteral("dd.MM.yyyy")))
                        .arg(10 + i % 90)
                        .arg(100 + i % 900)
                        .arg(i % 100, 2, 10, QLatin1Char('0'));
        else
            text += QStringLiteral("%1\t\t%2\t\t\r\n").arg(day.toString(QStringLiteral("d.M.yy"))).arg(15000 + i);
    }
    return text;
}
} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform is set unless one is already chosen, so the preview widget can be
    // built without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LumrikStartup();
    // A non-numeric or non-positive argument becomes 1; without arguments 1000 rows and 5 runs.
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QString text = Sheet(rows);

    qint64 best = -1, bestRead = -1, bestPreview = -1, bestLink = -1;
    for (int run = 0; run < runs; ++run) {
        // A fresh calc each run, so every run adds its rows to an empty kind.
        TCalc calc;
        calc.Kinds = {TList{QStringLiteral("Зарплата"), {}}};
        QElapsedTimer t;
        t.start();
        const TPastedRows pasted = ReadPastedRows(text, calc.Kinds.at(0));
        const qint64 read = t.elapsed();
        QVector<QStringList> cells;
        QVector<bool> bad;
        for (int i = 0; i < pasted.Rows.size(); ++i) {
            const TPastedRow &r = pasted.Rows.at(i);
            cells.append({QString::number(r.Source), QString::number(pasted.NewID(i, calc.LastID)),
                          Lumrik->DT->Date(r.Line.Date), MoneyText(false, r.Line.Add, calc.Currency),
                          MoneyText(false, r.Line.DelS, calc.Currency), QString(), QString(), r.Error});
            bad.append(!r.Ok());
        }
        {
            TLinesPreview preview(QStringLiteral("Вставка строк"), QString(), QStringList(8, QStringLiteral("столбец")),
                                  cells, bad);
        }
        const qint64 previewed = t.elapsed();
        AppendPastedRows(calc, 0, pasted);
        const qint64 linkStart = t.elapsed();
        LinkOldest(calc);
        const qint64 total = t.elapsed();
        // A row that fails to read ends the benchmark with code 1.
        if (pasted.GoodCount() != rows) {
            std::fprintf(stderr, "%d rows of %d read\n", pasted.GoodCount(), rows);
            return 1;
        }
        // Each figure keeps its own best over all runs, so the phases printed may come from
        // different runs and need not add up to the total.
        const auto keep = [](qint64 &b, qint64 v) { b = b < 0 ? v : std::min(b, v); };
        keep(best, total);
        keep(bestRead, read);
        // The preview's time starts at the end of reading, so it includes building the cells
        // above.
        keep(bestPreview, previewed - read);
        keep(bestLink, total - linkStart);
    }
    std::printf("%d rows: read %lld ms, preview table %lld ms, all with adding and linking %lld ms "
                "(linking %lld ms); best of %d runs\n",
                rows, bestRead, bestPreview, best, bestLink, runs);
    LumrikShutdown();
    return 0;
}
