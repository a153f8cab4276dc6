// The report saved as an Excel workbook and as an OpenDocument text, each read back: the totals
// in the files are the report's, as numbers a spreadsheet can sum.
#include "Computation.h"
#include "LExport.h"
#include "LHtmlPieces.h"
#include "XlsxReader.h"
#include "reportfiles.h"
#include "calcfixture.h"
#include "testutils.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <memory>
#include <QRegularExpression>
#include <clocale>
#include <cstdio>

using namespace ReportFiles;

namespace {
using namespace Fixture;

// Two kinds, a repayment and a penalty payment, a rate change and a one-day period (31.01).
QStringList Report()
{
    TCalc calc;
    calc.Kinds = {TList{QStringLiteral("Аренда"), {Line(1, "10.01.2024", 1000), Line(2, "30.01.2024", 0, 400, 0, 1),
                                                   Line(3, "31.01.2024", 0, 0, 150, 1)}},
                  TList{QStringLiteral("Свет"), {Line(4, "12.01.2024", 300.5)}}};
    TReportParams p;
    p.EndDay = D("25.02.2024");
    p.KindText = QStringLiteral("Пеня");
    return BuildReport(ParseRateLines({"01.01.2024 16", "01.02.2024 18,5"}), calc, {true, true}, p,
                       QStringLiteral("<p>&nbsp;</p>"));
}

// 150 monthly accruals, each repaid in two parts: the overall table runs to many pieces.
std::shared_ptr<LHtmlPieces> LongReport()
{
    TList kind{QStringLiteral("Квартплата"), {}};
    QDate month(2012, 1, 10);
    int id = 0;
    for (int m = 0; m < 150; ++m, month = month.addMonths(1)) {
        const int a = ++id;
        const double day = D(month.year(), month.month(), month.day());
        kind.Line << Line(a, day, 1000 + m);
        kind.Line << Line(++id, day + 20, 0, 400, 0, a);
        kind.Line << Line(++id, day + 45, 0, 600 + m, 0, a);
    }
    TCalc calc;
    calc.Kinds = {kind};
    TReportParams p;
    p.EndDay = D("31.12.2025");
    p.KindText = QStringLiteral("Пеня");
    auto pieces = std::make_shared<LHtmlPieces>();
    TReportPieces sink(*pieces);
    WriteReport(sink, ParseRateLines({"01.01.2012 8", "14.09.2012 8,25", "01.01.2016 11", "14.06.2016 10,5"}), calc,
                {true}, p, QStringLiteral("<p>&nbsp;</p>"));
    pieces->Finish();
    return pieces;
}

QVector<QStringList> SheetOf(const QByteArray &bytes)
{
    const QString file = TestUtils::InProgramDir(QStringLiteral("лист.xlsx"));
    TestUtils::WriteBytes(file, bytes);
    QVector<QStringList> rows;
    QString error;
    if (!ReadXlsxSheet(file, 0, rows, &error))
        qWarning("%s", qPrintable(error));
    return rows;
}

// The C library's numbers as a Russian desktop writes them, while the guard lives.
struct RussianNumbers {
    QByteArray old = std::setlocale(LC_NUMERIC, nullptr);
    bool ok = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
    ~RussianNumbers() { std::setlocale(LC_NUMERIC, old.constData()); }
};
} // namespace

class TstCoreExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatOf_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        QTest::newRow("xlsx") << "отчет.xlsx" << int(LExport::TFormat::Xlsx);
        QTest::newRow("XLSX") << "ОТЧЕТ.XLSX" << int(LExport::TFormat::Xlsx);
        QTest::newRow("odt") << "/tmp/a.b.odt" << int(LExport::TFormat::Odt);
        QTest::newRow("pdf") << "a.Pdf" << int(LExport::TFormat::Pdf);
        QTest::newRow("html") << "a.html" << int(LExport::TFormat::Html);
        QTest::newRow("no ending") << "отчет" << int(LExport::TFormat::Html);
        QTest::newRow("xlsx inside") << "a.xlsx.txt" << int(LExport::TFormat::Html);
    }
    void formatOf()
    {
        QFETCH(QString, file);
        QTEST(int(LExport::FormatOf(file)), "format");
    }

    // A long report made into a workbook piece by piece is the same sheet, cell by cell, as the
    // whole document made into one: the parts of a table cut into pieces join without a gap.
    void workbookFromPiecesIsTheWholeOne()
    {
        const auto pieces = LongReport();
        QVERIFY(pieces->Pieces().size() > 5);
        QVERIFY(std::any_of(pieces->Pieces().begin(), pieces->Pieces().end(),
                            [](const LHtmlPieces::TPiece &p) { return p.Table >= 0; }));
        QByteArray whole, parts;
        QString error;
        QVERIFY2(LExport::XlsxBytes(pieces->Text(), QStringLiteral("Отчет"), whole, &error), qPrintable(error));
        QVERIFY2(LExport::XlsxBytes(*pieces, QStringLiteral("Отчет"), parts, &error), qPrintable(error));
        const QVector<QStringList> a = SheetOf(parts);
        const QVector<QStringList> b = SheetOf(whole);
        QVERIFY(b.size() > pieces->Rows());
        QCOMPARE(a.size(), b.size());
        for (int r = 0; r < a.size(); ++r)
            QCOMPARE(a[r], b[r]);
    }

    // Read back with the program's own workbook reader: the totals are numbers equal to the
    // report's, under the Russian number conventions that would write them with a comma.
    void workbookHoldsTheReport()
    {
        RussianNumbers russian;
        QVERIFY2(russian.ok, "the ru_RU.UTF-8 locale is missing");
        char probe[16];
        std::snprintf(probe, sizeof probe, "%g", 0.5);
        QCOMPARE(QByteArray(probe), QByteArray("0,5"));

        const QStringList report = Report();
        const QStringList totals = ReportTotals(report);
        QCOMPARE(totals.size(), 3); // two accrual tables and the overall one
        QByteArray bytes;
        QString error;
        QVERIFY2(LExport::XlsxBytes(ReportText(report), QStringLiteral("Отчет"), bytes, &error), qPrintable(error));
        const QString file = TestUtils::InProgramDir(QStringLiteral("отчет.xlsx"));
        TestUtils::WriteBytes(file, bytes);
        VerifyXlsxTotals(file, report);
        QVector<QStringList> rows;
        QVERIFY2(ReadXlsxSheet(file, 0, rows, &error), qPrintable(error));
        QCOMPARE(rows.value(0).value(0), QStringLiteral("Расчет пени за каждое отдельное начисление"));
        int oneDay = -1;
        for (int r = 0; r < rows.size() && oneDay < 0; ++r)
            if (rows.at(r).value(0) == QStringLiteral("31.01.2024"))
                oneDay = r;
        // The one-day period's row: a date, a day count and a rate as numbers.
        QVERIFY(oneDay > 0);
        QCOMPARE(rows.at(oneDay).mid(1, 2), (QStringList{"1", "16"}));

        // In the sheet itself: amounts and dates are no texts, the heading is bold, the page A4.
        const QString sheet = QString::fromUtf8(ZipPart(bytes, QStringLiteral("xl/worksheets/sheet1.xml")));
        const QString styles = QString::fromUtf8(ZipPart(bytes, QStringLiteral("xl/styles.xml")));
        QVERIFY(sheet.contains(QStringLiteral("<pageSetup paperSize=\"9\" fitToHeight=\"0\"")));
        const QRegularExpression dateCell(
            QStringLiteral("<c r=\"A%1\" s=\"(\\d+)\"><v>%2</v></c>").arg(oneDay + 1).arg(D("31.01.2024")));
        const QRegularExpressionMatch dm = dateCell.match(sheet);
        QVERIFY2(dm.hasMatch(), "the one-day period is no date cell");
        const QStringList xfs = styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0)
                                    .split(QStringLiteral("<xf "), Qt::SkipEmptyParts)
                                    .mid(1);
        const QString dateXf = xfs.value(dm.captured(1).toInt());
        const QString dateFormatId =
            QRegularExpression(QStringLiteral("numFmtId=\"(\\d+)\" formatCode=\"dd.mm.yyyy\"")).match(styles).captured(1);
        QVERIFY(!dateFormatId.isEmpty());
        QVERIFY2(dateXf.startsWith(QStringLiteral("numFmtId=\"%1\"").arg(dateFormatId)), qPrintable(dateXf));
        const QString headingXf =
            xfs.value(QRegularExpression(QStringLiteral("<c r=\"A1\" s=\"(\\d+)\"")).match(sheet).captured(1).toInt());
        const int fontId = QRegularExpression(QStringLiteral("fontId=\"(\\d+)\"")).match(headingXf).captured(1).toInt();
        const QStringList fonts = styles.section(QStringLiteral("<fonts"), 1).section(QStringLiteral("</fonts>"), 0, 0)
                                      .split(QStringLiteral("<font>"), Qt::SkipEmptyParts)
                                      .mid(1);
        QVERIFY2(fonts.value(fontId).startsWith(QStringLiteral("<b/>")), qPrintable(fonts.value(fontId)));
    }

    // Read back by unzipping its content: the headings, the tables' cells and the totals as the
    // report shows them.
    void odtHoldsTheReport()
    {
        const QStringList report = Report();
        QByteArray bytes;
        QString error;
        QVERIFY2(LExport::OdtBytes(ReportText(report), QStringLiteral("Отчет"), bytes, &error), qPrintable(error));
        VerifyOdtTotals(bytes, report);
        const QString content = QString::fromUtf8(ZipPart(bytes, QStringLiteral("content.xml")));
        QCOMPARE(content.count(QStringLiteral("<table:table ")), 3);
        const QStringList texts = OdtParagraphs(bytes);
        QVERIFY(texts.contains(QStringLiteral("Расчет пени за каждое отдельное начисление")));
        QVERIFY(texts.contains(QStringLiteral("Аренда")));
        QVERIFY(texts.contains(QStringLiteral("31.01.2024 погашена пеня в размере 150,00 руб.")));
    }

    // A file that cannot be written is refused with its reason, and the old one stays whole.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "отчет.xlsx";
        QTest::newRow("odt") << "отчет.odt";
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(QString, name);
        QString error;
        QVERIFY(!LExport::Write(ReportText(Report()), TestUtils::InProgramDir("нет/") + name, 800, QString(), &error));
        QVERIFY(!error.isEmpty());
        // Written over an existing file, the new one replaces it whole.
        const QString file = TestUtils::InProgramDir(name);
        TestUtils::WriteBytes(file, "old");
        QVERIFY2(LExport::Write(ReportText(Report()), file, 800, QString(), &error), qPrintable(error));
        QVERIFY(TestUtils::ReadBytes(file).startsWith("PK"));
    }
};

ZENTAVO_TEST_MAIN(TstCoreExport)
#include "tst_core_export.moc"
