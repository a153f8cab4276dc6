// Lines pasted from a spreadsheet or read from a .csv/.txt file, before they join a kind.
#include "Computation.h"
#include "PastedLines.h"
#include "calcfixture.h"
#include "testutils.h"

#include <QStringEncoder>

namespace {
using namespace Fixture;

// A kind holding an accrual of 1000 on 10.01.2024 (ID 1) and a repayment (ID 2).
TList Kind()
{
    // The repayment's last argument links it to accrual 1. ID 2 therefore exists in the kind but
    // is no accrual, which the "link to a repayment's ID" row relies on.
    return TList{QStringLiteral("Аренда"), {Line(1, D(2024, 1, 10), 1000), Line(2, D(2024, 2, 1), 0, 300, 0, 1)}};
}

// What a row became: "date|add|delS|delF|fid|linkRow" or "error text".
QString Outcome(const TPastedRow &r)
{
    // A bad row prints as "! " plus its error, so expected lists can mix good and bad rows.
    if (!r.Ok())
        return QStringLiteral("! ") + r.Error;
    // The line's Date counts days from 30.12.1899, so adding it to that day gives back the
    // calendar date.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(QDate(1899, 12, 30).addDays(static_cast<qint64>(r.Line.Date)).toString(QStringLiteral("dd.MM.yyyy")))
        .arg(r.Line.Add)
        .arg(r.Line.DelS)
        .arg(r.Line.DelF)
        .arg(r.Line.FID)
        .arg(r.LinkRow);
}
} // namespace

class TstCorePaste : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("date");
        QTest::newRow("dd.mm.yyyy") << "01.02.2024" << D(2024, 2, 1);
        QTest::newRow("d.m.yy") << "1.2.24" << D(2024, 2, 1);
        // Two-digit years as the spreadsheets read them: 00-29 in this century, 30-99 in the last.
        QTest::newRow("yy 29") << "31.12.29" << D(2029, 12, 31);
        QTest::newRow("yy 30") << "1.1.30" << D(1930, 1, 1);
        QTest::newRow("iso") << "2024-02-01" << D(2024, 2, 1);
        QTest::newRow("iso with time") << "2024-02-01T00:00:00" << D(2024, 2, 1);
        QTest::newRow("time of day") << "01.02.2024 0:00:00" << D(2024, 2, 1);
        // A time of day or the year word "г." may follow the date.
        QTest::newRow("year word") << "01.02.2024 г." << D(2024, 2, 1);
        QTest::newRow("blanks around") << "  29.02.2024 " << D(2024, 2, 29);
        // A day that does not exist, slashes, a three-digit year or a month name are all refused
        // with 0.
        QTest::newRow("no such day") << "31.02.2024" << 0.0;
        QTest::newRow("slashes") << "01/02/2024" << 0.0;
        QTest::newRow("three-digit year") << "1.2.124" << 0.0;
        QTest::newRow("words") << "февраль 2024" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void readDate()
    {
        QFETCH(QString, text);
        QFETCH(double, date);
        // got starts at -1 so the test proves a failed reading writes 0. Success is expected
        // exactly when the row's date is nonzero.
        TDateTime got = -1;
        QCOMPARE(ReadPastedDate(text, got), date != 0);
        QCOMPARE(got, date);
    }

    void readAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("blank groups") << "1 234,56" << true << 1234.56;
        // U+00A0 no-break spaces group digits just as plain blanks do.
        QTest::newRow("no-break groups") << QString::fromUtf8("1\u00A0234\u00A0567,50") << true << 1234567.5;
        QTest::newRow("point") << "1234.56" << true << 1234.56;
        QTest::newRow("unit after") << "1234,56 руб." << true << 1234.56;
        // The point of "руб." before the number is no decimal separator.
        QTest::newRow("unit before") << "руб. 1 000,50" << true << 1000.5;
        // Apostrophes also group digits, and an exponent may carry a plus sign.
        QTest::newRow("apostrophe groups") << "1'234.50" << true << 1234.5;
        QTest::newRow("exponent") << "1,23E+05" << true << 123000.0;
        QTest::newRow("zero") << "0" << true << 0.0;
        // An empty cell is an accepted zero, unlike text without digits.
        QTest::newRow("empty") << "" << true << 0.0;
        QTest::newRow("no number") << "abc" << false << 0.0;
        // Negative amounts are refused, also after a unit.
        QTest::newRow("negative") << "-100" << false << 0.0;
        QTest::newRow("negative with unit") << "руб. -100" << false << 0.0;
        // Both marks: 1,234.56 or 1.234,56 cannot be told from a typing slip, so neither is guessed.
        QTest::newRow("comma groups") << "1,234.56" << false << 0.0;
        QTest::newRow("point groups") << "1.234.567" << false << 0.0;
        QTest::newRow("letters inside") << "12abc34" << false << 0.0;
        // Sixteen digits are refused, while every accepted reading above has at most ten.
        QTest::newRow("16 digits") << "1234567890123456" << false << 0.0;
    }
    void readAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        // x starts at -1 so the test shows each failure leaves 0. The error text is empty exactly
        // on success.
        double x = -1;
        QString error;
        QCOMPARE(ReadPastedAmount(text, x, error), ok);
        QCOMPARE(error.isEmpty(), ok);
        QTEST(x, "value");
    }

    void splitTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<QStringList>>("rows");
        // Rows split on CR LF or on LF alone, and a final line break adds no empty row.
        QTest::newRow("tabs, CR LF") << "a\tb\r\nc\td\r\n" << QVector<QStringList>{{"a", "b"}, {"c", "d"}};
        QTest::newRow("semicolons, no last break") << "a;b\nc;d" << QVector<QStringList>{{"a", "b"}, {"c", "d"}};
        // With a tab anywhere, semicolons are text.
        QTest::newRow("tabs win") << "a;b\tc" << QVector<QStringList>{{"a;b", "c"}};
        // Inside quotes, a tab and a line break stay in the cell and a doubled quote becomes one
        // quote, giving one row of two cells.
        QTest::newRow("quoted cell") << "\"x\ty\n\"\"z\"\"\"\t1\n" << QVector<QStringList>{{"x\ty\n\"z\"", "1"}};
        // Two semicolons make three empty cells, not none.
        QTest::newRow("empty cells kept") << ";;\n" << QVector<QStringList>{{"", "", ""}};
        // Blanks around cells and a lone trailing CR are removed.
        QTest::newRow("cells trimmed") << " a ; b \r" << QVector<QStringList>{{"a", "b"}};
    }
    void splitTable()
    {
        QFETCH(QString, text);
        QTEST(SplitTable(text), "rows");
    }

    void readRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("outcomes");
        QTest::addColumn<bool>("heading");
        // Columns are date, accrued, paid sum, paid penalty and accrual link. The penalty "12,5"
        // shows as 12.5 because arg prints a double with a point. LinkRow -1 means no link to a
        // pasted row.
        QTest::newRow("accrual and payments")
            << "10.03.2024\t2 000,00\t\t\n15.03.2024\t\t500\t12,5\n"
            << QStringList{"10.03.2024|2000|0|0|0|-1", "15.03.2024|0|500|12.5|0|-1"} << false;
        // A first line that is no data row is taken as a heading, left out and flagged.
        QTest::newRow("heading line left out") << "Дата;Начислено;Оплачено\n10.03.2024;100;\n"
                                               << QStringList{"10.03.2024|100|0|0|0|-1"} << true;
        // A payment's last cell names its accrual by date or by ID, and both forms reach the
        // kind's accrual with ID 1.
        QTest::newRow("link by date to the kind") << "20.02.2024;;100;;10.01.2024"
                                                  << QStringList{"20.02.2024|0|100|0|1|-1"} << false;
        QTest::newRow("link by ID to the kind") << "20.02.2024;;100;;1" << QStringList{"20.02.2024|0|100|0|1|-1"}
                                                << false;
        // A link to an accrual pasted below leaves FID 0 and sets LinkRow to that row's zero-based
        // index, 1.
        QTest::newRow("link by date to a later pasted row")
            << "20.03.2024;;100;;01.03.2024\n01.03.2024;700;;"
            << QStringList{"20.03.2024|0|100|0|0|1", "01.03.2024|700|0|0|0|-1"} << false;
        QTest::newRow("link to a repayment's ID")
            << "20.02.2024;;100;;2" << QStringList{"! нет начисления с ID 2"} << false;
        QTest::newRow("link to a date without accrual")
            << "20.02.2024;;100;;11.01.2024" << QStringList{"! нет начисления от 11.01.2024"} << false;
        QTest::newRow("link unreadable") << "20.02.2024;;100;;январь"
                                         << QStringList{"! начисление \"январь\" не распознано: ожидается его дата или ID"}
                                         << false;
        QTest::newRow("bad date") << "31.02.2024;100" << QStringList{"! дата \"31.02.2024\" не распознана"} << false;
        QTest::newRow("no date") << ";100" << QStringList{"! нет даты"} << false;
        QTest::newRow("no amount") << "01.03.2024;;0;" << QStringList{"! нет ни одной суммы"} << false;
        // Every bad cell in a row is reported, with the reports joined by "; ".
        QTest::newRow("two bad cells") << "01.03.2024;x;-5"
                                       << QStringList{"! начислено: сумма \"x\" не распознана; выплачено (сумма): "
                                                      "отрицательная сумма \"-5\""}
                                       << false;
        QTest::newRow("extra column")
            << "01.03.2024;100;;;;примечание"
            << QStringList{"! лишний столбец \"примечание\": ожидаются дата, начислено, выплачено (сумма), "
                           "выплачено (пеня), начисление"}
            << false;
        // The accrual the payment names is itself bad, so the payment cannot be added either.
        QTest::newRow("linked to a bad row")
            << "01.03.2024;100;;;99\n05.03.2024;;50;;01.03.2024"
            << QStringList{"! нет начисления с ID 99", "! начисление от 01.03.2024 записано с ошибкой"} << false;
        // Empty lines produce no rows at all, not even bad ones.
        QTest::newRow("blank lines skipped") << "\n\n01.03.2024;100\n\n" << QStringList{"01.03.2024|100|0|0|0|-1"}
                                             << false;
    }
    void readRows()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, outcomes);
        // The kind is passed so links can be checked against its existing lines.
        const TPastedRows rows = ReadPastedRows(text, Kind());
        QStringList got;
        for (const TPastedRow &r : rows.Rows)
            got << Outcome(r);
        QCOMPARE(got, outcomes);
        QTEST(rows.HeadingSkipped, "heading");
    }

    // Good rows get IDs after LastID in their order; a link to a pasted accrual becomes its ID;
    // bad rows are left out and take no ID.
    void appendRows()
    {
        TCalc calc;
        calc.LastID = 5; // an ID deleted earlier is not reused
        calc.Kinds = {TList{QStringLiteral("Другой"), {}}, Kind()};
        // Row 0 links by date to row 2, row 1 has an unreadable date, row 2 is an accrual and row
        // 3 links to the kind's ID 1.
        const TPastedRows rows = ReadPastedRows(QStringLiteral("05.03.2024;;100;;01.03.2024\n"
                                                               "x;1\n"
                                                               "01.03.2024;700\n"
                                                               "06.03.2024;;50;;1\n"),
                                                calc.Kinds[1]);
        QCOMPARE(rows.BadCount(), 1);
        // With LastID 5 and row 1 bad, rows 0, 2 and 3 take 6, 7 and 8. The bad row gets 0 and
        // leaves no gap.
        QCOMPARE(rows.NewID(0, 5), 6);
        QCOMPARE(rows.NewID(1, 5), 0);
        QCOMPARE(rows.NewID(2, 5), 7);
        // Row 0's link resolves to 7, the ID its linked pasted row 2 will receive.
        QCOMPARE(rows.LinkID(0, 5), 7);
        // Only the three good rows are appended, and only to kind 1.
        QCOMPARE(AppendPastedRows(calc, 1, rows), 3);
        QCOMPARE(calc.LastID, 8);
        QVERIFY(calc.Kinds[0].Line.isEmpty());
        const QVector<TLine> &l = calc.Kinds[1].Line;
        QCOMPARE(l.size(), 5);
        QCOMPARE(l[1].ID, 2); // the kind's own lines stay first and unchanged
        QCOMPARE(l[2].ID, 6);
        QCOMPARE(l[2].FID, 7);
        QCOMPARE(l[2].DelS, 100.0);
        QCOMPARE(l[3].ID, 7);
        QCOMPARE(l[3].Add, 700.0);
        QCOMPARE(l[4].ID, 8);
        QCOMPARE(l[4].FID, 1);
    }

    void decodeImportedText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each row encodes the same Cyrillic text differently, and each must decode to exactly
        // this text, with any leading mark removed.
        const QString text = QStringLiteral("Дата;Сумма\r\n01.02.2024;1 000,00 руб.\r\n");
        QStringEncoder utf16le(QStringConverter::Utf16LE);
        QStringEncoder utf16be(QStringConverter::Utf16BE);
        QStringEncoder cp1251("windows-1251");
        QTest::newRow("utf-8") << text.toUtf8();
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QTest::newRow("utf-16le with mark") << QByteArray("\xFF\xFE") + QByteArray(utf16le.encode(text));
        QTest::newRow("utf-16be with mark") << QByteArray("\xFE\xFF") + QByteArray(utf16be.encode(text));
        // The windows-1251 row carries no mark, so decoding must work without one.
        QTest::newRow("windows-1251") << QByteArray(cp1251.encode(text));
    }
    void decodeImportedText()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(DecodeImportedText(bytes), QStringLiteral("Дата;Сумма\r\n01.02.2024;1 000,00 руб.\r\n"));
    }

    // 15 years of months, as a sheet gives them: each month's row accrues the month's pay and
    // repays the month before, naming its accrual. Read and added in one step, they make the
    // same report as the lines typed one by one.
    void monthlySheetMakesTheTypedReport()
    {
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        // A heading line opens the sheet. Its tab-separated columns are date, accrued, paid,
        // penalty and accrual link.
        QString sheet = QStringLiteral("Дата\tНачислено\tВыплачено\tПеня\tНачисление\r\n");
        TCalc typed;
        typed.Kinds = {TList{QStringLiteral("Зарплата"), {}}};
        // Starting on the 5th keeps addMonths on the same day in every month.
        QDate day(2010, 1, 5);
        double lastAdd = 0;
        for (int i = 0; i < 180; ++i, day = day.addMonths(1)) {
            // Accruals cycle over seven amounts; i = 3 gives 10000 + 150.25 × 3 = 10450.75. Each
            // payment is the previous accrual less 0, 1000 or 2000, by i % 3.
            const double add = 10000 + 150.25 * (i % 7);
            const double paid = i == 0 ? 0 : lastAdd - 1000 * (i % 3);
            const QString link = i == 0 ? QString() : day.addMonths(-1).toString(QStringLiteral("yyyy-MM-dd"));
            // Dates alternate between d.M.yy and dd.MM.yyyy, accruals use Russian marks and a
            // unit, payments use a point and links are ISO dates. Two-digit years 10 to 24 land in
            // this century by the 00-29 rule.
            sheet += QStringLiteral("%1\t%2 руб.\t%3\t\t%4\r\n")
                         .arg(day.toString(i % 2 ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("d.M.yy")),
                              russian.toString(add, 'f', 2), i == 0 ? QString() : QString::number(paid, 'f', 2), link);
            // The typed calculation gets IDs 1 to 180 in order. Each payment's FID, id - 1, is the
            // previous month's line, which holds that month's accrual.
            const int id = ++typed.LastID;
            typed.Kinds[0].Line.append(Line(id, D(day.year(), day.month(), day.day()), add, paid, 0, i == 0 ? 0 : id - 1));
            lastAdd = add;
        }
        TCalc pasted;
        pasted.Kinds = {TList{QStringLiteral("Зарплата"), {}}};
        const TPastedRows rows = ReadPastedRows(sheet, pasted.Kinds[0]);
        QVERIFY(rows.HeadingSkipped);
        QCOMPARE(rows.Rows.size(), 180);
        QCOMPARE(rows.BadCount(), 0);
        QCOMPARE(AppendPastedRows(pasted, 0, rows), 180);
        // Both calculations must end at LastID 180.
        QCOMPARE(pasted.LastID, typed.LastID);

        // Three rate changes, each a date and a rate, cover the period up to the report's end.
        const QVector<TZV> rates = ParseRateLines({QStringLiteral("01.01.2010 8,75"), QStringLiteral("01.06.2015 11,5"),
                                                   QStringLiteral("01.01.2020 6,25")});
        TReportParams params;
        params.EndDay = D(2025, 1, 1);
        params.KindText = QStringLiteral("Пеня");
        const QStringList report = BuildReport(rates, pasted, {true}, params, QString());
        // Requiring a long report keeps two empty reports from passing as equal.
        QVERIFY(report.size() > 1000);
        QCOMPARE(report, BuildReport(rates, typed, {true}, params, QString()));
    }
};

ZENTAVO_TEST_MAIN(TstCorePaste)
#include "tst_core_paste.moc"
