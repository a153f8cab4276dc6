// The report's benchmark: generates its cases, then for each prints the report's rows and bytes,
// the computation's time beside the literal day-by-day walk's, zentavo-report's CPU time and peak
// memory beside cat's on the same bytes, and for long reports the viewer's time from the click to
// the first screen, its longest block of the user's input and its memory.
// Usage: bench_report [--quick]   (run offscreen: QT_QPA_PLATFORM=offscreen)
#include "Computation.h"
#include "calcfixture.h"
#include "DayByDay.h"
#include "Form08WebBrowser.h"
#include "LHtmlPieces.h"
#include "LReportPager.h"
#include "LStringList.h"
#include "TLumrik.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <tuple>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
double Day(const QDate &d)
{
    return Fixture::D(d.year(), d.month(), d.day());
}

TLine Accrual(int id, double day, double add)
{
    return Fixture::Line(id, day, add);
}

TLine Repayment(int id, int fid, double day, double delS, double delF = 0)
{
    return Fixture::Line(id, day, 0, delS, delF, fid);
}

// (a) 15 years of monthly accruals, each repaid a month later.
TCalc Monthly(int years, int lastYear)
{
    TCalc calc;
    TList kind;
    kind.Title = QStringLiteral("Квартплата");
    int id = 0;
    for (int m = 0; m < years * 12; ++m) {
        const QDate month = QDate(lastYear - years + 1, 1, 1).addMonths(m);
        const int a = ++id;
        kind.Line.append(Accrual(a, Day(month.addDays(9)), 4321.17 + m));
        kind.Line.append(Repayment(++id, a, Day(month.addMonths(1).addDays(14)), 4321.17 + m, m % 12 == 11 ? 100 : 0));
    }
    calc.Kinds.append(kind);
    return calc;
}

// (b) three kinds, 30 years, each accrual repaid in two parts.
TCalc ThreeKinds(int years)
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
            const int a = ++id;
            kind.Line.append(Accrual(a, Day(month.addDays(9 + k * 5)), amounts[k] + m));
            for (int part = 0; part < 2; ++part)
                kind.Line.append(Repayment(++id, a, Day(month.addMonths(1).addDays(part == 0 ? 4 + k : 19 + k)),
                                           (amounts[k] + m) / 2, m % 12 == 11 && part == 1 ? 100 : 0));
        }
        calc.Kinds.append(kind);
    }
    return calc;
}

// (c) n accruals spread over 2011-2025, each repaid 10 to 60 days late.
TCalc Spread(int n, quint32 seed = 11)
{
    QRandomGenerator g(seed);
    TCalc calc;
    TList kind;
    kind.Title = QStringLiteral("Начисления");
    const int first = static_cast<int>(Day(QDate(2011, 1, 1)));
    const int span = static_cast<int>(Day(QDate(2025, 12, 31))) - first;
    int id = 0;
    for (int i = 0; i < n; ++i) {
        const double day = first + static_cast<int>(static_cast<qint64>(span) * i / std::max(1, n));
        const double add = 100 + g.bounded(100000) / 100.0;
        const int a = ++id;
        kind.Line.append(Accrual(a, day, add));
        kind.Line.append(Repayment(++id, a, day + g.bounded(10, 61), add));
    }
    calc.Kinds.append(kind);
    return calc;
}

// (e) n accruals on one day, their repayments on another.
TCalc OneDay(int n)
{
    TCalc calc;
    TList kind;
    kind.Title = QStringLiteral("Один день");
    int id = 0;
    for (int i = 0; i < n; ++i) {
        const int a = ++id;
        kind.Line.append(Accrual(a, Day(QDate(2020, 3, 10)), 1000 + i));
        kind.Line.append(Repayment(++id, a, Day(QDate(2021, 6, 1)), 1000 + i));
    }
    calc.Kinds.append(kind);
    return calc;
}

int Accruals(const TCalc &calc)
{
    int n = 0;
    for (const TList &k : calc.Kinds)
        for (const TLine &l : k.Line)
            n += l.Add >= 0.005 ? 1 : 0;
    return n;
}

// Takes bytes and keeps only their count.
class TNullDevice : public QIODevice
{
public:
    qint64 Bytes = 0;
    TNullDevice() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        Bytes += len;
        return len;
    }
};

// Takes the bytes a file or standard output would get, the way they get them, and lets them go:
// what is timed is the making of the report alone.
class TBytesSink : public TReportSink
{
public:
    qint64 Bytes = 0;
    void Line(QByteArrayView line) override { Bytes += line.size() + 2; }
    bool TakesText() const override { return true; }
    void Text(QByteArrayView lines) override { Bytes += lines.size(); }
};

// The same, counting the bytes and the table rows.
class TCountingSink : public TReportSink
{
public:
    qint64 Rows = 0;
    qint64 Bytes = 0;
    void Line(QByteArrayView line) override
    {
        if (line == "   <tr>")
            ++Rows;
        m_utf8.Line(line);
    }
    bool TakesText() const override { return true; }
    void Text(QByteArrayView lines) override
    {
        // Whole lines: a row's line starts the block or follows a line break.
        static constexpr QByteArrayView Row("   <tr>\r\n");
        if (lines.startsWith(Row))
            ++Rows;
        for (qsizetype at = lines.indexOf("\n   <tr>\r\n"); at >= 0; at = lines.indexOf("\n   <tr>\r\n", at + 1))
            ++Rows;
        m_utf8.Text(lines);
    }
    void Finish()
    {
        Bytes = m_null.Bytes;
    }

private:
    TNullDevice m_null;
    TReportUtf8 m_utf8{m_null};
};

struct TCase {
    QString name;
    TCalc calc;
    TReportParams params;
    bool rule = false; // under a legal rule: the day walk and the tool's options know none
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs fn until it has taken a quarter of a second (at least three times, at most 15); median ms.
double Time(const std::function<void()> &fn, int maxRuns = 15)
{
    std::vector<double> ms;
    QElapsedTimer total;
    total.start();
    // A run of more than two seconds is measured once.
    while (static_cast<int>(ms.size()) < maxRuns && (ms.size() < 3 || total.elapsed() < 250) &&
           (ms.empty() || total.elapsed() < 2000)) {
        QElapsedTimer t;
        t.start();
        fn();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return Median(ms);
}

struct TUsage {
    double cpuMs = 0;
    long maxRssKb = 0;
    int code = -1;
};

// A program with its standard output into outFile; its CPU time and peak memory, taken by a small
// launcher so that the benchmark's own memory does not count.
TUsage Run(const std::vector<QByteArray> &args, const QByteArray &outFile)
{
    QStringList launcherArgs{QString::fromLocal8Bit(outFile)};
    for (const QByteArray &a : args)
        launcherArgs.append(QString::fromLocal8Bit(a));
    QProcess launcher;
    launcher.start(QStringLiteral(ZENTAVO_BENCH_RUN), launcherArgs);
    TUsage u;
    if (!launcher.waitForFinished(120000))
        return u;
    const QList<QByteArray> figures = launcher.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() == 3) {
        u.cpuMs = figures.at(0).toDouble();
        u.maxRssKb = figures.at(1).toLong();
        u.code = figures.at(2).toInt();
    }
    return u;
}

TUsage MedianRun(const std::vector<QByteArray> &args, const QByteArray &outFile, int runs)
{
    std::vector<double> cpu;
    TUsage last;
    for (int i = 0; i < runs; ++i) {
        last = Run(args, outFile);
        cpu.push_back(last.cpuMs);
    }
    last.cpuMs = Median(cpu);
    return last;
}

long RssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

struct TViewerFigures {
    qint64 rows = 0;
    double firstPaintMs = 0;
    double longestBlockMs = 0;
    double completeMs = 0;
    long rssShownKb = 0;
    long rssClosedKb = 0;
};

// From the click (the computation starts) to the first screen painted, then the longest time the
// event loop was away while the rest arrived, and a scroll to the end and back.
TViewerFigures Viewer(const QVector<TZV> &rates, const TCase &c)
{
    TViewerFigures f;
    const QVector<bool> ticked(c.calc.Kinds.size(), true);
    QElapsedTimer click;
    click.start();
    auto pieces = std::make_shared<LHtmlPieces>();
    {
        TReportPieces sink(*pieces);
        WriteReport(sink, rates, c.calc, ticked, c.params, Lumrik->Form0WebAuthorSignature());
        pieces->Finish();
    }
    f.rows = pieces->Rows();
    {
        auto form = std::make_unique<TWebBrowserForm>(QStringLiteral("Zentavo"), std::move(pieces), 800);
        QWidget *viewport = form->Browser()->viewport();
        bool painted = false;
        struct TPaintWatch : QObject {
            std::function<void()> onPaint;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint && onPaint)
                    onPaint();
                return false;
            }
        } watch;
        watch.onPaint = [&]() {
            if (!painted && form->Pager()->LoadedCount() > 0) {
                painted = true;
                f.firstPaintMs = click.nsecsElapsed() / 1e6;
            }
        };
        viewport->installEventFilter(&watch);
        form->show();
        while (!painted && click.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

        // The user's input waits for whatever runs between two turns of the event loop.
        QElapsedTimer gap;
        gap.start();
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        auto longest = [&]() {
            f.longestBlockMs = std::max(f.longestBlockMs, gap.nsecsElapsed() / 1e6);
            gap.restart();
        };
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, longest);
        tick.start();
        while (!form->Pager()->Complete() && sinceFirst.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        f.completeMs = click.nsecsElapsed() / 1e6;
        // Scrolling through: the end, the middle, the start.
        for (const double at : {1.0, 0.5, 0.0}) {
            auto *bar = form->Browser()->verticalScrollBar();
            bar->setValue(static_cast<int>(bar->maximum() * at));
            QElapsedTimer settle;
            settle.start();
            while (settle.elapsed() < 300)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        tick.stop();
        f.rssShownKb = RssKb();
        viewport->removeEventFilter(&watch);
        form.reset();
    }
    QCoreApplication::processEvents();
    malloc_trim(0);
    f.rssClosedKb = RssKb();
    return f;
}

// About the number of accruals of the spread case that gives the rows wanted.
TCalc SpreadWithRows(const QVector<TZV> &rates, const TReportParams &p, qint64 rows)
{
    const TCalc probe = Spread(1000);
    TCountingSink count;
    WriteReport(count, rates, probe, {true}, p, QString());
    int n = static_cast<int>(std::max<qint64>(1, rows * 1000 / std::max<qint64>(1, count.Rows)));
    // Rows do not grow quite in step with the accruals: correct once.
    TCountingSink second;
    WriteReport(second, rates, Spread(n), {true}, p, QString());
    n = static_cast<int>(std::max<qint64>(1, static_cast<qint64>(n) * rows / std::max<qint64>(1, second.Rows)));
    return Spread(n);
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The table's own figures with a point, whatever the locale.
    std::setlocale(LC_NUMERIC, "C");
    LumrikStartup();
    const bool quick = argc > 1 && QByteArray(argv[1]) == "--quick";
    // --show ROWS: only opens the viewer on a report of about that many rows, to look at it.
    const qint64 show = argc > 2 && QByteArray(argv[1]) == "--show" ? QByteArray(argv[2]).toLongLong() : 0;

    QStringList rateLines;
    if (!Lumrik->SL->LoadFromFile(rateLines, QStringLiteral(ZENTAVO_RATES_FILE))) {
        std::fprintf(stderr, "cannot read the rate table\n");
        return 1;
    }
    const QVector<TZV> rates = ParseRateLines(rateLines);
    QTemporaryDir dir;

    TReportParams p;
    p.EndDay = Day(QDate(2025, 12, 31));
    p.KindText = QStringLiteral("Пеня");
    if (show > 0) {
        auto pieces = std::make_shared<LHtmlPieces>();
        TReportPieces sink(*pieces);
        WriteReport(sink, rates, SpreadWithRows(rates, p, show), {true}, p, Lumrik->Form0WebAuthorSignature());
        pieces->Finish();
        // A third argument scrolls that far down (0 to 1) once the viewer is up.
        const double at = argc > 3 ? QByteArray(argv[3]).toDouble() : 0;
        QTimer::singleShot(1500, [at]() {
            if (auto *viewer = qobject_cast<TWebBrowserForm *>(QApplication::activeModalWidget())) {
                QScrollBar *bar = viewer->Browser()->verticalScrollBar();
                bar->setValue(static_cast<int>(bar->maximum() * at));
            }
        });
        Lumrik->Form08WebBrowser(QString(), std::move(pieces), 800);
        return 0;
    }
    TReportParams far = p;
    far.EndDay = Day(QDate(2500, 12, 31));

    std::vector<TCase> cases = {{QStringLiteral("a 15 years monthly"), Monthly(15, 2025), p},
                                {QStringLiteral("b 3 kinds x 30 years"), ThreeKinds(30), p}};
    for (const int n : {10, 100, 1000, 10000})
        cases.push_back({QStringLiteral("c %1 accruals").arg(n), Spread(n), p});
    cases.push_back({QStringLiteral("d = a, end in 2500"), Monthly(15, 2025), far});
    cases.push_back({QStringLiteral("e 10000 on one day"), OneDay(10000), p});
    // The legal rules add their own change days to the same walk.
    TRuleSet rules;
    QString error;
    if (!LoadRules(QStringLiteral(ZENTAVO_RULES_FILE), rules, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    for (const auto &[id, mode, what] :
         {std::tuple{TRuleId::Housing, TRateMode::EndDay, "b, housing, end day's rate"},
          std::tuple{TRuleId::Housing, TRateMode::ByPeriods, "b, housing, by periods"},
          std::tuple{TRuleId::Wages, TRateMode::ByPeriods, "b, wages"},
          std::tuple{TRuleId::Interest, TRateMode::ByPeriods, "b, interest"}}) {
        TReportParams r = p;
        if (!MakeRule(rules, TRuleChoice{id, mode, 0}, r.EndDay, r.Rule, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        cases.push_back({QString::fromUtf8(what), ThreeKinds(30), r, true});
    }

    std::printf("%d rate entries; times are medians\n\n", int(rates.size()));
    std::printf("| case | rows | bytes | report ms | day walk ms | ratio | zentavo-report CPU ms | cat to a file "
                "CPU ms | cat to /dev/null CPU ms | zentavo-report peak MiB |\n"
                "|---|---|---|---|---|---|---|---|---|---|\n");
    const QByteArray rateFile = dir.filePath(QStringLiteral("rates.txt")).toLocal8Bit();
    Lumrik->SL->SaveToFile(rateLines, QString::fromLocal8Bit(rateFile));
    for (const TCase &c : cases) {
        const QVector<bool> ticked(c.calc.Kinds.size(), true);
        TCountingSink count;
        WriteReport(count, rates, c.calc, ticked, c.params, Lumrik->Form0WebAuthorSignature());
        count.Finish();
        const double fast = Time([&]() {
            TBytesSink s;
            WriteReport(s, rates, c.calc, ticked, c.params, Lumrik->Form0WebAuthorSignature());
        });
        QString walk = QStringLiteral("-"), ratio = QStringLiteral("-");
        if (Accruals(c.calc) <= 1000 && !quick && !c.rule) {
            const double slow = Time([&]() { DayByDay::TDayByDay(rates, c.calc, ticked, c.params).Run(); }, 3);
            walk = QString::number(slow, 'f', 1);
            ratio = QString::number(slow / fast, 'f', 0) + QStringLiteral("×");
        }
        // The command line tool on the same case, written to a file; cat of those bytes.
        TUsage tool, cat, catFile;
        if (!c.rule) {
            const QString calcFile = dir.filePath(QStringLiteral("case.zv.txt"));
            Lumrik->SL->SaveToFile(CalcToLines(c.calc, c.calc.Currency, QString::number(c.calc.Divisor)), calcFile);
            const QByteArray out = dir.filePath(QStringLiteral("out.html")).toLocal8Bit();
            const QByteArray end = c.params.EndDay == far.EndDay ? "31.12.2500" : "31.12.2025";
            const int runs = quick ? 1 : 9;
            tool = MedianRun({ZENTAVO_REPORT_EXE, "--rates", rateFile, "--end", end, "--locale", "ru_RU",
                              calcFile.toLocal8Bit()},
                             out, runs);
            catFile = MedianRun({"/bin/cat", out}, dir.filePath(QStringLiteral("copy.html")).toLocal8Bit(), runs);
            cat = MedianRun({"/bin/cat", out}, "/dev/null", runs);
        }
        const QString toolText = c.rule ? QStringLiteral("- | - | - | -")
                                        : QStringLiteral("%1 | %2 | %3 | %4")
                                              .arg(tool.cpuMs, 0, 'f', 1)
                                              .arg(catFile.cpuMs, 0, 'f', 1)
                                              .arg(cat.cpuMs, 0, 'f', 1)
                                              .arg(tool.maxRssKb / 1024.0, 0, 'f', 1);
        std::printf("| %s | %lld | %lld | %.2f | %s | %s | %s |\n", qPrintable(c.name),
                    static_cast<long long>(count.Rows), static_cast<long long>(count.Bytes), fast, qPrintable(walk),
                    qPrintable(ratio), qPrintable(toolText));
        std::fflush(stdout);
    }

    std::printf("\n| viewer | rows | click to first screen ms | longest input block ms | all arrived ms | "
                "memory shown MiB | after closing MiB |\n|---|---|---|---|---|---|---|\n");
    std::printf("| (before opening) | | | | | %.1f | |\n", RssKb() / 1024.0);
    for (const qint64 rows : {1000, 10000, 50000, 100000}) {
        const TCase c{QStringLiteral("%1 rows").arg(rows), SpreadWithRows(rates, p, rows), p};
        const TViewerFigures f = Viewer(rates, c);
        std::printf("| %s | %lld | %.0f | %.0f | %.0f | %.1f | %.1f |\n", qPrintable(c.name),
                    static_cast<long long>(f.rows), f.firstPaintMs, f.longestBlockMs, f.completeMs,
                    f.rssShownKb / 1024.0, f.rssClosedKb / 1024.0);
        std::fflush(stdout);
        if (quick)
            break;
    }
    LumrikShutdown();
    return 0;
}
