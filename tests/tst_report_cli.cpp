// zentavo-report end to end: output bytes, files, exit codes and error texts.
#include "CalcFile.h"
#include "Computation.h"
#include "LinkOldest.h"
#include "reportfiles.h"
#include "LStringList.h"
#include "TLumrik.h"
#include "reportrun.h"
#include "testutils.h"

#include <QProcess>

namespace {
using ReportRun::Bin;
// Folder of the test data files, fixed at build time by the ZENTAVO_TEST_DATA macro; Rates16, One
// and the error cases build their paths from it.
const QString Data = QStringLiteral(ZENTAVO_TEST_DATA);

using Result = ReportRun::TResult;

// In the suite's own (Russian) environment, or under lcAll when given.
Result RunReport(const QStringList &args, const QString &lcAll = QString())
{
    // An empty lcAll is the case where the suite's own environment is kept; every slot except
    // fullStandardOutput starts the program through this wrapper.
    return ReportRun::Run(args, lcAll);
}

// Counts days from 30.12.1899, so D(1899, 12, 31) is 1 and D(1900, 1, 1) is 2;
// TReportParams::EndDay takes the date in this form.
double D(int y, int m, int d) { return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

// Writes the lines through LStringList::Encode into a file in the program's folder and returns its
// path, so the program reads the same bytes as a real calculation or rate file.
QString WriteList(const QString &name, const QStringList &lines)
{
    const QString path = TestUtils::InProgramDir(name);
    TestUtils::WriteBytes(path, LStringList::Encode(lines));
    return path;
}

// The worked case: one rate of 16 from 01.01.2024 and 1000 accrued on 10.01.2024.
const QString Rates16 = Data + QStringLiteral("/rates16.txt");
// The calculation file of the worked case; the errors slot checks that no failing run changes its
// bytes.
const QString One = Data + QStringLiteral("/one.zv.txt");

// Two kinds with a linked repayment and a penalty payment, divisor 150 in the header.
const QStringList TwoKinds = {"4|руб.|150",
                              "[Аренда]",
                              "1|10.01.2024|1000,00|0,00|0,00|0",
                              "2|15.01.2024|0,00|400,00|2,00|1",
                              "[Свет <дом>]",
                              "3|12.01.2024|300,00|0,00|0,00|0",
                              "4|18.01.2024|0,00|300,00|0,00|3"};
} // namespace

// Each slot starts the built program with arguments and compares its exit code, standard output,
// standard error or written file with what the same inputs give when the report is built in this
// process.
class TstReportCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Stops the whole suite at once if the program was not built, and prints the path it looked
    // for.
    void initTestCase() { QVERIFY2(QFile::exists(Bin), qPrintable(Bin)); }

    void workedCase()
    {
        // Passing --locale ru_RU pins the decimal comma whatever the environment.
        const Result r = RunReport({"--rates", Rates16, "--end", "20.01.2024", "--locale", "ru_RU", One});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        // Splitting on '\n' leaves the '\r' of each CR LF at the line's end, so every expected
        // line below ends in "\r".
        const QList<QByteArray> lines = r.out.split('\n');
        const int i = lines.indexOf("      <td>11.01.2024 &ndash; 20.01.2024</td>\r");
        // i > 0 guarantees a line before the match, so mid(i - 1, 6) can start at the row's
        // "<tr>".
        QVERIFY(i > 0);
        // The row is 10 days, from the day after the 10.01 accrual through 20.01, at rate 16,
        // giving 5,33. This matches 1000 × 16% × 10 / 300, as zeroDivisorInHeaderMeans300 shows
        // with divisor 300.
        QCOMPARE(lines.mid(i - 1, 6), (QList<QByteArray>{"   <tr>\r", "      <td>11.01.2024 &ndash; 20.01.2024</td>\r",
                                                         "      <td>10</td>\r", "      <td>16</td>\r",
                                                         "      <td>5,33</td>\r", "   </tr>\r"}));
        // The whole output is the document of the computation, each line with CR LF, in UTF-8.
        QStringList rateLines, calcLines;
        // The expected document is built from the same two files, read by the program's own
        // loader.
        QVERIFY(Lumrik->SL->LoadFromFile(rateLines, Rates16));
        QVERIFY(Lumrik->SL->LoadFromFile(calcLines, One));
        TReportParams p;
        p.EndDay = D(2024, 1, 20);
        p.KindText = QStringLiteral("Пеня");
        // {true} ticks the file's one kind; Rounding and Divisor keep their TReportParams values
        // here.
        const QStringList doc = BuildReport(ParseRateLines(rateLines), ParseCalcLines(calcLines), {true}, p,
                                            Lumrik->Form0WebAuthorSignature());
        // Byte equality covers the encoding and line ends as well as the text.
        QCOMPARE(r.out, ReportText(doc).toUtf8());
        // The final line also ends in CR LF.
        QVERIFY(r.out.endsWith("</div>\r\n"));
    }

    // The options reach the computation as the program passes its own choices.
    void optionsMatchComputation_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QVector<bool>>("ticked");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("rounding");
        QTest::addColumn<qint64>("divisor");
        // With no options every kind is ticked, the kind text is "Пеня", rounding is on and the
        // divisor is the header's 150.
        QTest::newRow("defaults: all kinds, the file's divisor") << QStringList{} << QVector<bool>{true, true} << "Пеня"
                                                                << true << qint64(150);
        QTest::newRow("second kind, compensation, no rounding")
            << QStringList{"--kinds", "2", "--kind", "Компенсация", "--no-round"} << QVector<bool>{false, true}
            << "Компенсация" << false << qint64(150);
        // "--kinds=none" uses the '=' form; --divisor 365 overrides the header's 150.
        QTest::newRow("none, divisor given") << QStringList{"--kinds=none", "--divisor", "365"}
                                             << QVector<bool>{false, false} << "Пеня" << true << qint64(365);
        // Repeats in the list collapse, so "2,1,2" ticks both kinds exactly once.
        QTest::newRow("list with repeats") << QStringList{"--kinds", "2,1,2"} << QVector<bool>{true, true} << "Пеня"
                                           << true << qint64(150);
    }
    void optionsMatchComputation()
    {
        QFETCH(QStringList, args);
        QFETCH(QVector<bool>, ticked);
        // The file is written again for each row, so every row starts from the same bytes.
        const QString calcFile = WriteList("two.zv.txt", TwoKinds);
        // The row's options go between the fixed ones and the file name, so the calculation file
        // stays the last argument.
        const Result r =
            RunReport(QStringList{"--rates", Rates16, "--end", "25.01.2024", "--locale", "ru_RU"} + args + QStringList{calcFile});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        TReportParams p;
        p.EndDay = D(2024, 1, 25);
        QFETCH(QString, kind);
        QFETCH(bool, rounding);
        QFETCH(qint64, divisor);
        p.KindText = kind;
        p.Rounding = rounding;
        p.Divisor = divisor;
        // {"01.01.2024 16"} stands for Rates16, the single rate of 16 from 01.01.2024 described
        // above.
        const QStringList doc = BuildReport(ParseRateLines({"01.01.2024 16"}), ParseCalcLines(TwoKinds), ticked, p,
                                            Lumrik->Form0WebAuthorSignature());
        // Comparing as QString makes a failure print readable text rather than bytes.
        QCOMPARE(QString::fromUtf8(r.out), ReportText(doc));
    }

    // The shipped sample as a workbook and as an OpenDocument text: the totals in the files are
    // those of the report, as numbers in the workbook. Under Russian settings, where the C
    // library writes numbers with a comma.
    void sampleAsWorkbookAndOdt_data()
    {
        QTest::addColumn<QString>("name");
        // No format option is passed; only the extension of --output differs between the rows.
        QTest::newRow("xlsx") << "Пример.xlsx";
        QTest::newRow("odt") << "Пример.odt";
    }
    void sampleAsWorkbookAndOdt()
    {
        QFETCH(QString, name);
        const QString out = TestUtils::InProgramDir(name);
        // Removing the old file keeps one left by an earlier run from passing the check.
        QFile::remove(out);
        // Under ru_RU.UTF-8 and without --locale, numbers written through the C library would get
        // a comma, which the workbook must not take as text.
        const Result r = RunReport({"--rates", ZENTAVO_SOURCE_DIR "/data/Zentavo.txt", "--end", "31.12.2025",
                                    "--output", out, ZENTAVO_SOURCE_DIR "/data/Пример.zv.txt"},
                                   QStringLiteral("ru_RU.UTF-8"));
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        // The sample report is built in process for the same end date, and its totals are what the
        // files must hold.
        const QStringList report = ReportFiles::SampleReport(QStringLiteral(ZENTAVO_SOURCE_DIR), "31.12.2025");
        if (name.endsWith(QLatin1String(".xlsx")))
            ReportFiles::VerifyXlsxTotals(out, report);
        else
            ReportFiles::VerifyOdtTotals(TestUtils::ReadBytes(out), report);
    }

    // The sample as a PDF, laid out as the viewer prints it.
    void sampleAsPdf()
    {
        const QString out = TestUtils::InProgramDir(QStringLiteral("Пример.pdf"));
        QFile::remove(out);
        // No lcAll is given, so this runs in the suite's own environment.
        const Result r = RunReport({"--rates", ZENTAVO_SOURCE_DIR "/data/Zentavo.txt", "--end", "31.12.2025",
                                    "--output", out, ZENTAVO_SOURCE_DIR "/data/Пример.zv.txt"});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        const QByteArray bytes = TestUtils::ReadBytes(out);
        QVERIFY(bytes.startsWith("%PDF"));
        // Each pattern ends the type name with a newline, space or CR, so "/Type /Pages" is not
        // counted and at least one real page object must be present.
        QVERIFY(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page\r") >= 1);
    }

    // --link-oldest links for the report only: the output is the report of the linked lines, a
    // 1500 repayment split over two accruals, and the file is left as it was.
    void linkOldest()
    {
        // Two accruals of 1000 and a repayment of 1500, none linked, since the last field is 0 on
        // every line.
        const QStringList unlinked = {"3|руб.|300", "[Аренда]", "1|10.01.2024|1000,00|0,00|0,00|0",
                                      "2|12.01.2024|1000,00|0,00|0,00|0", "3|15.01.2024|0,00|1500,00|0,00|0"};
        const QString calcFile = WriteList("unlinked.zv.txt", unlinked);
        const QByteArray before = TestUtils::ReadBytes(calcFile);
        const QStringList common{"--rates", Rates16, "--end", "25.01.2024", "--locale", "ru_RU"};
        const Result linked = RunReport(common + QStringList{"--link-oldest", calcFile});
        QCOMPARE(linked.err, QByteArray());
        QCOMPARE(linked.code, 0);
        // The file must be byte for byte as before, so the linking touched only the report.
        QCOMPARE(TestUtils::ReadBytes(calcFile), before);

        TCalc calc = ParseCalcLines(unlinked);
        // Oldest first, the 1500 pays all 1000 of the 10.01 accrual and 500 of the 12.01 one,
        // which gives two links.
        QCOMPARE(LinkedCount(LinkOldest(calc)), 2);
        TReportParams p;
        p.EndDay = D(2024, 1, 25);
        p.KindText = QStringLiteral("Пеня");
        const QString expected =
            ReportText(BuildReport(ParseRateLines({"01.01.2024 16"}), calc, {true}, p, Lumrik->Form0WebAuthorSignature()));
        QCOMPARE(QString::fromUtf8(linked.out), expected);
        // This is the 500 left over for the second accrual after the first was paid in full.
        QVERIFY(expected.contains(QStringLiteral("15.01.2024 погашена задолженность в размере 500,00 руб.")));

        const Result plain = RunReport(common + QStringList{calcFile});
        QCOMPARE(plain.code, 0);
        // Without --link-oldest the report differs, which shows the linking took effect.
        QVERIFY(plain.out != linked.out);
    }

    void localeSeparator_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QByteArray>("amount");
        // Under C.UTF-8 with no --locale the separator is a dot.
        QTest::newRow("system C") << QStringList{} << "C.UTF-8" << QByteArray("5.33");
        QTest::newRow("system Russian") << QStringList{} << "ru_RU.UTF-8" << QByteArray("5,33");
        // --locale en_US wins over the Russian system setting.
        QTest::newRow("option over system") << QStringList{"--locale", "en_US"} << "ru_RU.UTF-8" << QByteArray("5.33");
    }
    void localeSeparator()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, lcAll);
        QFETCH(QByteArray, amount);
        // The args come first here, so --locale may precede --rates.
        const Result r = RunReport(args + QStringList{"--rates", Rates16, "--end", "20.01.2024", One}, lcAll);
        QCOMPARE(r.code, 0);
        // The amount is checked twice: in the row's last cell, and in bold with the currency in
        // the total.
        QVERIFY(r.out.contains("      <td>" + amount + "</td>\r\n   </tr>"));
        QVERIFY(r.out.contains("<b>" + amount + " руб.</b>"));
    }

    // The shipped sample gives one document whatever the system's locale; the locale, or
    // --locale over it, only chooses the decimal separator.
    void sampleUnderEveryLocale_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("comma");
        // Each locale name is paired with whether it should give a decimal comma.
        const struct {
            const char *name;
            bool comma;
        } locales[] = {{"C", false},           {"C.UTF-8", false},    {"ru_RU.UTF-8", true},
                       {"en_US.UTF-8", false}, {"de_DE.UTF-8", true}, {"ar_EG.UTF-8", true}};
        // Each locale gives two rows, one as the system sets it and one with --locale ru_RU, which
        // always gives a comma; that makes 12 rows for the 6 locales.
        for (const auto &l : locales) {
            QTest::addRow("%s", l.name) << QString::fromLatin1(l.name) << QStringList{} << l.comma;
            QTest::addRow("%s, --locale ru_RU", l.name) << QString::fromLatin1(l.name) << QStringList{"--locale", "ru_RU"}
                                                       << true;
        }
    }
    void sampleUnderEveryLocale()
    {
        QFETCH(QString, lcAll);
        QFETCH(QStringList, args);
        QFETCH(bool, comma);
        const QString sample = QStringLiteral(ZENTAVO_SOURCE_DIR "/data/Пример.zv.txt");
        const QString shippedRates = QStringLiteral(ZENTAVO_SOURCE_DIR "/data/Zentavo.txt");
        // Only lcAll and the optional --locale change between rows; the sample, rates and end date
        // stay fixed.
        const Result r = RunReport(args + QStringList{"--rates", shippedRates, "--end", "31.12.2025", sample}, lcAll);
        QCOMPARE(QString::fromUtf8(r.err), QString());
        QCOMPARE(r.code, 0);

        QStringList rateLines, calcLines;
        QVERIFY(Lumrik->SL->LoadFromFile(rateLines, shippedRates));
        QVERIFY(Lumrik->SL->LoadFromFile(calcLines, sample));
        const TCalc calc = ParseCalcLines(calcLines);
        // The default QLocale is set before the expected text is built so that the in-process
        // build uses the separator the row expects.
        QLocale::setDefault(comma ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c());
        TReportParams p;
        p.EndDay = D(2025, 12, 31);
        p.KindText = QStringLiteral("Пеня");
        // The sample's own header divisor is passed, as the program takes it when --divisor is
        // absent.
        p.Divisor = calc.Divisor;
        const QString expected = ReportText(BuildReport(ParseRateLines(rateLines), calc,
                                                        QVector<bool>(calc.Kinds.size(), true), p,
                                                        Lumrik->Form0WebAuthorSignature()));
        // The default goes back to Russian, the suite's own setting, so later rows and slots start
        // the same.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(QString::fromUtf8(r.out), expected);
        // Not an empty report: the sample's accruals are there with their penalty.
        QVERIFY(expected.count(QStringLiteral("<table")) > 10);
        QVERIFY(!expected.contains(QStringLiteral("составляет <span style=\"color: maroon\">0 ")));
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("firstLine");
        // This path is never written, so the "not found" message can quote it.
        const QString missing = TestUtils::InProgramDir("missing.zv.txt");
        QTest::newRow("calculation file missing")
            << QStringList{"--rates", Rates16, missing} << 1 << QString("Файл \"%1\" не найден!").arg(missing);
        QTest::newRow("rate file missing") << QStringList{"--rates", missing, One} << 1
                                           << QString("Файл \"%1\" не найден!").arg(missing);
        QTest::newRow("calculation file is a folder")
            << QStringList{"--rates", Rates16, Data} << 1
            << QString("Не удается прочитать файл \"%1\": это папка, а не файл.").arg(Data);
        // A link to an endless device: refused at once instead of read until memory runs out.
        const QString endless = TestUtils::InProgramDir("endless.zv.txt");
        // A link to /dev/zero that exists as a name but never ends; the program must refuse it as
        // not a regular file.
        QFile::link(QStringLiteral("/dev/zero"), endless);
        QTest::newRow("calculation file is a device")
            << QStringList{"--rates", Rates16, endless} << 1
            << QString("Не удается прочитать файл \"%1\": это не обычный файл.").arg(endless);
        // 31.02.2024 is not a real date, so the date is refused rather than rolled over.
        QTest::newRow("end date") << QStringList{"--rates", Rates16, "--end", "31.02.2024", One} << 1
                                  << "Дата \"31.02.2024\" записана неправильно!";
        QTest::newRow("divisor 0") << QStringList{"--rates", Rates16, "--divisor", "0", One} << 1
                                   << "Делитель коэффициента \"1 /\" не может быть равен нулю!";
        // Code 2 marks command-line mistakes and code 1 marks failures of files, dates or numbers.
        QTest::newRow("no calculation file") << QStringList{"--rates", Rates16} << 2 << "Не указан файл расчета.";
        QTest::newRow("unknown option") << QStringList{"--round", One} << 2 << "Неизвестный параметр \"--round\".";
        QTest::newRow("option without value") << QStringList{One, "--end"} << 2
                                              << "После \"--end\" не указано значение.";
        // One given twice is still two calculation files.
        QTest::newRow("two calculation files") << QStringList{One, One} << 2 << "Указано больше одного файла расчета.";
        QTest::newRow("divisor not a number") << QStringList{"--divisor", "abc", One} << 2
                                              << "Делитель \"abc\" должен быть целым числом.";
        QTest::newRow("kinds list") << QStringList{"--rates", Rates16, "--kinds", "1,x", One} << 2
                                    << "Неверный список разделов \"1,x\": ожидается all, none или номера через запятую.";
        // The worked file has one kind, so number 2 is out of range and the message states the
        // count.
        QTest::newRow("kind out of range") << QStringList{"--rates", Rates16, "--kinds", "2", One} << 2
                                           << "Раздела с номером 2 в расчете нет (разделов: 1).";
        QTest::newRow("unknown locale") << QStringList{"--locale", "xx_nowhere", One} << 2
                                        << "Неизвестный язык \"xx_nowhere\".";
        // 10^23 does not fit an integer: one short line with the file, the line and the text.
        const QString huge = WriteList("huge.zv.txt", {"1|руб.|300", "[A]", "1|10.01.2024|1 000,00|0|0|0",
                                                       "2|11.01.2024|0|1E400 руб.|0|1"});
        QTest::newRow("unreadable number in the file")
            << QStringList{"--rates", Rates16, huge} << 1
            << QString("Файл \"%1\", строка 4: не удается прочитать число \"1E400 руб.\".").arg(huge);
        const QString badRates = WriteList("badrates.txt", {"01.01.2024 16", "01.02.2024 1e999"});
        QTest::newRow("unreadable number in the rate table")
            << QStringList{"--rates", badRates, One} << 1
            << QString("Файл \"%1\", строка 2: не удается прочитать число \"1e999\".").arg(badRates);
        // Legal numbers whose computation would overflow: refused before the report, not "inf".
        const QString hugeRate = WriteList("hugerate.txt", {"01.01.2024 16", "15.01.2024 1e308"});
        QTest::newRow("rate too large")
            << QStringList{"--rates", hugeRate, "--end", "20.01.2024", One} << 1
            << "Ставка \"1e308\" от 15.01.2024 слишком велика: расчет с ней выходит за пределы чисел. Исправьте ее "
               "в таблице ставок.";
        // Each amount is legal alone, but together they overflow, and the message names the kind,
        // line, ID and date.
        const QString twoHuge = WriteList("twohuge.zv.txt", {"2|руб.|300", "[Долг]", "1|10.01.2024|1e308|0|0|0",
                                                             "2|11.01.2024|1e308|0|0|0"});
        QTest::newRow("amounts too large")
            << QStringList{"--rates", Rates16, "--end", "20.01.2024", twoHuge} << 1
            << "Вид выплаты \"Долг\", строка 1 (ID 1, 10.01.2024): сумма слишком велика, расчет с ней выходит за "
               "пределы чисел.";
        // --output naming the calculation file itself is a usage error, so the input is never
        // overwritten.
        QTest::newRow("report over an input") << QStringList{"--rates", Rates16, "--output", One, One} << 2
                                              << QString("Отчет нельзя записать в файл \"%1\": это входной файл.").arg(One);
    }
    void errors()
    {
        QFETCH(QStringList, args);
        // The worked file is read before the run and compared after, so no failing run may write
        // into it.
        const QByteArray calcBefore = TestUtils::ReadBytes(One);
        const Result r = RunReport(args);
        // QTEST compares the exit code with the row's "code" column by name.
        QTEST(r.code, "code");
        // A failing run writes nothing to standard output.
        QCOMPARE(r.out, QByteArray());
        QFETCH(QString, firstLine);
        // Only the first line is compared, since usage errors add the usage text after it.
        const QString got = QString::fromUtf8(r.err.split('\n').first());
        // The number message goes on with its reasons; every other text is whole.
        if (firstLine.endsWith(QLatin1String("value.")))
            QVERIFY2(got.startsWith(firstLine), qPrintable(got));
        else
            QCOMPARE(got, firstLine);
        QFETCH(int, code);
        // Errors are one line; usage errors add the usage text.
        if (code == 1)
            QCOMPARE(r.err.count('\n'), 1);
        else
            QVERIFY(r.err.contains("Использование: zentavo-report"));
        // The worked file is unchanged after any error.
        QCOMPARE(TestUtils::ReadBytes(One), calcBefore);
    }

    void zeroDivisorInHeaderMeans300()
    {
        // A header divisor of 0 is read as 300 rather than refused, unlike --divisor 0.
        const QString calcFile = WriteList("zero.zv.txt", {"1|руб.|0", "[A]", "1|10.01.2024|1000,00|0,00|0,00|0"});
        const Result r = RunReport({"--rates", Rates16, "--end", "20.01.2024", calcFile}, QStringLiteral("C.UTF-8"));
        QCOMPARE(r.code, 0);
        // 1000 × 16% × 10 days / 300 = 5.333, shown as 5.33 with a dot under C.UTF-8.
        QVERIFY(r.out.contains("<b>Общий размер пени составляет <span style=\"color: maroon\">5.33 руб.</b>"));
    }

    void htmlFile()
    {
        // With --output set, standard output and standard error must both stay empty.
        const QString out = TestUtils::InProgramDir("report.html");
        const QByteArray ratesBefore = TestUtils::ReadBytes(Rates16);
        const Result r = RunReport({"--rates", Rates16, "--end", "20.01.2024", "--locale", "ru_RU", "--output", out, One});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, QByteArray());
        const QByteArray page = TestUtils::ReadBytes(out);
        // The HTML file gets a page head with a UTF-8 charset, in CR LF lines like the document.
        QVERIFY(page.startsWith("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"));
        QVERIFY(page.endsWith("</body>\r\n</html>\r\n"));
        // The page holds the very document that standard output gets.
        const Result plain = RunReport({"--rates", Rates16, "--end", "20.01.2024", "--locale", "ru_RU", One});
        // The body holds exactly the bytes that standard output gives for the same arguments.
        QVERIFY(page.contains("<body>\r\n" + plain.out));
        // The rate file is only read.
        QCOMPARE(TestUtils::ReadBytes(Rates16), ratesBefore);
    }

    void pdfFile()
    {
        // The upper-case extension ".PDF" still selects PDF output.
        const QString out = TestUtils::InProgramDir("report.PDF");
        const Result r = RunReport({"--rates", Rates16, "--end", "20.01.2024", "--output", out, One});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, QByteArray());
        const QByteArray pdf = TestUtils::ReadBytes(out);
        QVERIFY(pdf.startsWith("%PDF-"));
        // trimmed() allows a trailing newline after the %%EOF marker.
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    }

    void unwritableOutput()
    {
        // The folder does not exist, so opening the output fails.
        const QString out = TestUtils::InProgramDir("no/such/folder/report.html");
        const Result r = RunReport({"--rates", Rates16, "--end", "20.01.2024", "--output", out, One});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QByteArray());
        // The prefix is fixed, and the system's reason follows after ": ", which is why the test
        // checks the start only.
        QVERIFY(QString::fromUtf8(r.err).startsWith(QString("Не удается записать отчет: %1: ").arg(out)));
        QCOMPARE(r.err.count('\n'), 1);
    }

    // --output onto a FIFO or a device writes into it; the special file stays what it was.
    void outputIntoSpecialFiles()
    {
        // The reader drains the FIFO while the program writes into it.
        TestUtils::FifoReader fifo;
        QVERIFY(fifo.Ready());
        const Result r = RunReport({"--rates", Rates16, "--end", "20.01.2024", "--output", fifo.Path(), One});
        QCOMPARE(QString::fromUtf8(r.err), QString());
        QCOMPARE(r.code, 0);
        QVERIFY(fifo.Finish().contains("<td>11.01.2024 &ndash; 20.01.2024</td>"));
        // The FIFO is still a FIFO afterwards, not replaced by a regular file.
        QVERIFY(TestUtils::IsSpecialFile(fifo.Path(), true));

        // /dev/null takes the whole report and must stay the device it was.
        const Result toNull = RunReport({"--rates", Rates16, "--end", "20.01.2024", "--output", "/dev/null", One});
        QCOMPARE(toNull.code, 0);
        QVERIFY(TestUtils::IsSpecialFile(QStringLiteral("/dev/null"), false));
    }

    // A report too big for the disk: exit 1 with the Russian reason, the old report whole.
    void outputOnFullDisk()
    {
        // A small file system, so the report cannot fit in what is left on it.
        TestUtils::SmallDisk disk;
        if (!disk.Mounted())
            QSKIP("a small file system cannot be mounted here (needs root and mount rights)");
        const QString out = disk.Path(QStringLiteral("old.html"));
        // 30000 bytes of 'x' fill most of the disk, and must survive the failed write unchanged.
        const QByteArray old(30000, 'x');
        TestUtils::WriteBytes(out, old);
        // Ten years of monthly accruals make a report far bigger than what is left.
        QStringList lines{"121|руб.|300", "[Долг]"};
        for (int i = 0; i < 120; ++i)
            lines << QStringLiteral("%1|10.%2.%3|1000,00|0|0|0").arg(i + 1).arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(2014 + i / 12);
        const QString calcFile = WriteList("ten.zv.txt", lines);
        // No --rates is passed, so the run uses the default rate table; the only error allowed is
        // the full disk.
        const Result r = RunReport({"--end", "31.12.2025", "--output", out, calcFile});
        QCOMPARE(r.code, 1);
        QCOMPARE(QString::fromUtf8(r.err),
                 QStringLiteral("Не удается записать отчет: %1: недостаточно места на диске\n").arg(out));
        // The old report is intact, so nothing was written over it.
        QCOMPARE(TestUtils::ReadBytes(out), old);
    }

    // A full disk under standard output is an error with its line, not a silent exit.
    void fullStandardOutput()
    {
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        // QProcess is used directly because standard output must go to /dev/full, where every
        // write fails.
        QProcess p;
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(Bin, {"--rates", Rates16, "--end", "20.01.2024", One});
        // Up to 60 seconds are allowed for the run to finish.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        // The whole of standard error is this one line.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 QStringLiteral("Не удается записать отчет в стандартный вывод.\n"));
    }

    void defaultRatesBesideProgram()
    {
        const QString shipped = QStringLiteral(ZENTAVO_BIN_DIR "/Zentavo.txt");
        if (!QFile::exists(shipped))
            QSKIP("no rate table beside the program");
        // Both runs must give the same bytes, which shows the default is the Zentavo.txt beside
        // the program.
        const Result byDefault = RunReport({"--end", "20.01.2024", One});
        const Result given = RunReport({"--rates", shipped, "--end", "20.01.2024", One});
        QCOMPARE(byDefault.code, 0);
        QCOMPARE(byDefault.out, given.out);
    }
};

// Expands to the test's main function for this class.
ZENTAVO_TEST_MAIN(TstReportCli)
#include "tst_report_cli.moc"
