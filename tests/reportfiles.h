#pragma once
// Reading a report's totals back: from its lines, from a saved workbook and from a saved
// OpenDocument text, so that a test compares the files with the report they came from.
#include "Computation.h"
#include "LDateTime.h"
#include "LStringList.h"
#include "TLumrik.h"
#include "XlsxReader.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtTest>
#include <quazip.h>
#include <quazipfile.h>

namespace ReportFiles {

// The amounts of the report's "Итого:" rows, in order, as the report writes them ("12,34").
inline QStringList ReportTotals(const QStringList &lines)
{
    static const QRegularExpression bold(QStringLiteral("^\\s*<td><b>(-?\\d+,\\d\\d)</b></td>\\s*$"));
    QStringList totals;
    bool inTotal = false;
    for (const QString &l : lines) {
        if (l.contains(QStringLiteral("<b>Итого:</b>")))
            inTotal = true;
        const QRegularExpressionMatch m = bold.match(l);
        if (inTotal && m.hasMatch()) {
            totals << m.captured(1);
            inTotal = false;
        }
    }
    return totals;
}

// The grand total as the report writes it.
inline QString GrandTotal(const QStringList &lines)
{
    static const QRegularExpression grand(QStringLiteral("составляет <span[^>]*>(-?\\d+,\\d\\d) "));
    for (const QString &l : lines) {
        const QRegularExpressionMatch m = grand.match(l);
        if (m.hasMatch())
            return m.captured(1);
    }
    return QString();
}

// A report's number ("12,50") as a value.
inline double Number(const QString &reportText) { return QString(reportText).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); }

inline QByteArray ZipPart(const QByteArray &zipBytes, const QString &name)
{
    QBuffer buffer;
    buffer.setData(zipBytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name))
        return QByteArray();
    QuaZipFile part(&zip);
    if (!part.open(QIODevice::ReadOnly))
        return QByteArray();
    return part.readAll();
}

// The last filled cell of every "Итого:" row of the workbook's sheet, and the number beside the
// grand total's text, as the file writes them ("12.5": a number, never a text with a comma).
struct TSheetTotals {
    QStringList Totals;
    QString Grand;
    QString Error;
};
inline TSheetTotals XlsxTotals(const QString &file)
{
    TSheetTotals t;
    QVector<QStringList> rows;
    if (!ReadXlsxSheet(file, 0, rows, &t.Error))
        return t;
    for (const QStringList &row : rows) {
        if (row.value(0) == QStringLiteral("Итого:")) {
            QString last;
            for (const QString &c : row)
                if (!c.isEmpty())
                    last = c;
            t.Totals << last;
        }
        if (row.value(0).startsWith(QStringLiteral("Общий размер")))
            t.Grand = row.value(3);
    }
    return t;
}

// The texts of the paragraphs of an OpenDocument text, spans joined.
inline QStringList OdtParagraphs(const QByteArray &odt)
{
    const QString content = QString::fromUtf8(ZipPart(odt, QStringLiteral("content.xml")));
    static const QRegularExpression para(QStringLiteral("<text:p[^>]*>(.*?)</text:p>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QStringList texts;
    for (auto it = para.globalMatch(content); it.hasNext();) {
        QString t = it.next().captured(1).remove(tag);
        t.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&lt;"), QLatin1String("<"));
        t.replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        texts << t.simplified();
    }
    return texts;
}

// The amount of every "Итого:" row of an OpenDocument text: the first amount after it.
inline QStringList OdtTotals(const QByteArray &odt)
{
    const QStringList texts = OdtParagraphs(odt);
    QStringList totals;
    for (int i = 0; i < texts.size(); ++i)
        if (texts.at(i) == QStringLiteral("Итого:"))
            for (int j = i + 1; j < texts.size() && j <= i + 4; ++j)
                if (texts.at(j).contains(QLatin1Char(','))) {
                    totals << texts.at(j);
                    break;
                }
    return totals;
}

// Compares a saved workbook's totals with the report's.
inline void VerifyXlsxTotals(const QString &file, const QStringList &report)
{
    const TSheetTotals sheet = XlsxTotals(file);
    QVERIFY2(sheet.Error.isEmpty(), qPrintable(sheet.Error));
    const QStringList totals = ReportTotals(report);
    QVERIFY(!totals.isEmpty());
    QCOMPARE(sheet.Totals.size(), totals.size());
    for (int i = 0; i < totals.size(); ++i) {
        QVERIFY2(!sheet.Totals.at(i).contains(QLatin1Char(',')), qPrintable(sheet.Totals.at(i)));
        QCOMPARE(sheet.Totals.at(i).toDouble(), Number(totals.at(i)));
    }
    QVERIFY(!GrandTotal(report).isEmpty());
    QCOMPARE(sheet.Grand.toDouble(), Number(GrandTotal(report)));
}

// Compares a saved OpenDocument text's totals with the report's.
inline void VerifyOdtTotals(const QByteArray &odt, const QStringList &report)
{
    QCOMPARE(ZipPart(odt, QStringLiteral("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
    QVERIFY(!ReportTotals(report).isEmpty());
    QCOMPARE(OdtTotals(odt), ReportTotals(report));
    const QString grand = QStringLiteral("составляет ") + GrandTotal(report);
    bool found = false;
    for (const QString &p : OdtParagraphs(odt))
        found = found || p.contains(grand);
    QVERIFY2(found, qPrintable(grand));
}

// The report of the shipped sample with the shipped rates, every kind ticked, to end (dd.mm.yyyy).
inline QStringList SampleReport(const QString &sourceDir, const QString &end)
{
    QStringList rateLines, calcLines;
    Lumrik->SL->LoadFromFile(rateLines, sourceDir + QStringLiteral("/data/Zentavo.txt"));
    Lumrik->SL->LoadFromFile(calcLines, sourceDir + QStringLiteral("/data/Пример.zv.txt"));
    const TCalc calc = ParseCalcLines(calcLines);
    TReportParams p;
    Lumrik->DT->TestDate(end, p.EndDay);
    p.KindText = QStringLiteral("Пеня");
    p.Divisor = calc.Divisor;
    return BuildReport(ParseRateLines(rateLines), calc, QVector<bool>(calc.Kinds.size(), true), p,
                       Lumrik->Form0WebAuthorSignature());
}

} // namespace ReportFiles
