// Reading a published rate table (text, .csv, .txt, .xlsx) and comparing it with the rate file.
#include "testutils.h"

#include "keyratefixture.h"
#include "xlsxfixture.h"

#include "LDateTime.h"
#include "LStringList.h"
#include "PastedLines.h"
#include "RateImport.h"
#include "TLumrik.h"
#include "XlsxReader.h"

#include <QFile>
#include <QStringEncoder>

Q_DECLARE_METATYPE(QVector<QStringList>)

namespace {
// Reads a dd.mm.yyyy text into a TDateTime through TestDate, starting from 0.
TDateTime Day(const QString &s)
{
    TDateTime d = 0;
    Lumrik->DT->TestDate(s, d);
    return d;
}

// "dd.mm.yyyy rate" for each day read, so the tables below compare texts.
QStringList DayTexts(const QVector<TRatePoint> &days)
{
    QStringList out;
    for (const TRatePoint &p : days)
        out << Lumrik->DT->Date(p.Date) + QLatin1Char(' ') + RateText(p.Rate);
    return out;
}

// Renders a conflict as "from-to tableRate/importRate", with dates in dd.mm.yyyy and rates through
// RateText; "01.07.2024-28.07.2024 16/17" is the form the conflicts column of compare_data
// expects.
QString ConflictText(const TRateConflict &c)
{
    return QStringLiteral("%1-%2 %3/%4")
        .arg(Lumrik->DT->Date(c.From), Lumrik->DT->Date(c.To), RateText(c.TableRate), RateText(c.ImportRate));
}

// Loads the rate file shipped in the source tree's data directory, one entry per line; the
// shipped-table tests rely on it ending with "16.02.2026 15,5".
QStringList ShippedLines()
{
    QStringList lines;
    Lumrik->SL->LoadFromFile(lines, QStringLiteral(ZENTAVO_SOURCE_DIR "/data/Zentavo.txt"));
    return lines;
}

// The lines after an import of `text` into `lines`, with the given conflicts taken.
QStringList Imported(const QStringList &lines, const QString &text, const QVector<bool> &take = {})
{
    // Compares the parsed lines with the days read from text, then writes the chosen edits back
    // into the original lines; a second call on its own result shows whether the import is
    // idempotent.
    const TRateImport import(ParseRateLines(lines), ReadRateRows(SplitTable(text)).Days);
    return ApplyRateEdits(lines, import.Edits(take));
}

// Replaces the decimal comma in the second cell of each row with a point, as a workbook stores
// numbers; every row must have at least two cells, or row[1] is out of range.
QVector<QStringList> PointDecimals(QVector<QStringList> rows)
{
    for (QStringList &row : rows)
        row[1].replace(QLatin1Char(','), QLatin1Char('.'));
    return rows;
}
} // namespace

// Tests reading rate rows from pasted text, text files and workbooks, comparing them with a rate
// table and writing the chosen edits back into the table's lines.
class TstCoreRateImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Columns: the text to read, the days expected as "dd.mm.yyyy rate" in ascending date order,
    // and the number of rows ReadRateRows rejects as faulty.
    void readRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<int>("skipped");
        // Rows given newest first come back oldest first, "15,50" is written as 15,5, and the
        // undated header row is dropped without counting as skipped.
        QTest::newRow("newest first, header") << QStringLiteral("Дата\tСтавка\n17.02.2026\t15,50\n16.02.2026\t15,50\n"
                                                                "13.02.2026\t16,00\n")
                                              << QStringList{"13.02.2026 16", "16.02.2026 15,5", "17.02.2026 15,5"} << 0;
        // An unquoted comma list: the rate is the first number after the date, decimals included.
        QTest::newRow("comma list, point and comma")
            << QStringLiteral("16.02.2026,15,50\n2026-02-13,16.25\n\"12.02.2026\",\"16,00\"\n")
            << QStringList{"12.02.2026 16", "13.02.2026 16,25", "16.02.2026 15,5"} << 0;
        // The time after a date is no rate; nor is a second date in the row.
        QTest::newRow("time and second date")
            << QStringLiteral("16.02.2026 00:00:00;15,5\nс 01.01.2024 по 31.01.2024 16 %\n")
            << QStringList{"01.01.2024 16", "16.02.2026 15,5"} << 0;
        // The rate may stand before the date in a row; the only other number in that row is then
        // taken as the rate.
        QTest::newRow("rate before date") << QStringLiteral("7,25\t01.02.2024") << QStringList{"01.02.2024 7,25"} << 0;
        // A leading number before the date is not taken for the rate: only the number after the
        // date, 7,25, is.
        QTest::newRow("row number before date")
            << QStringLiteral("1;01.02.2024;7,25") << QStringList{"01.02.2024 7,25"} << 0;
        // A dated row without a rate, a day given twice with another rate, an impossible date and
        // an absurd digit run; a repeated equal row is no fault.
        QTest::newRow("faults counted")
            << QStringLiteral("Данные на 16.02.2026\n16.02.2026\t15,5\n16.02.2026\t16\n16.02.2026\t15,50\n"
                              "31.02.2026\t9\n17.02.2026\t123456789012345678901\n")
            << QStringList{"16.02.2026 15,5"} << 3;
        // Lines without a date give no days and count no faults, even when one of them holds a
        // bare rate.
        QTest::newRow("nothing dated") << QStringLiteral("Ключевая ставка\n15,5\n") << QStringList{} << 0;
    }
    void readRows()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, days);
        QFETCH(int, skipped);
        // SplitTable cuts the text into rows of cells, and ReadRateRows takes one date and one
        // rate from each row, counting the rows it rejects.
        const TRateRows read = ReadRateRows(SplitTable(text));
        QCOMPARE(DayTexts(read.Days), days);
        QCOMPARE(read.Skipped, skipped);
    }

    // Checks that ChangePoints keeps only the days on which the rate differs from the day before,
    // after sorting by date.
    void changePoints()
    {
        const TRateRows read = ReadRateRows(SplitTable(
            QStringLiteral("05.01.2024 16\n01.01.2024 16\n29.07.2024 18\n30.07.2024 18\n02.08.2024 16\n")));
        // 05.01 repeats the 16 of 01.01 and 30.07 repeats the 18 of 29.07, so both drop out; 02.08
        // returns to 16 and stays.
        QCOMPARE(DayTexts(ChangePoints(read.Days)), (QStringList{"01.01.2024 16", "29.07.2024 18", "02.08.2024 16"}));
    }

    // Columns: the table's lines, the import text, one '0' or '1' per conflict choosing whether to
    // take it, the conflicts expected, and the table's lines after the edits.
    void compare_data()
    {
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("take");
        QTest::addColumn<QStringList>("conflicts");
        QTest::addColumn<QStringList>("result");
        const QStringList table{"01.01.2024 16", "29.07.2024 18"};
        // With an empty table every change point is added: 01.02.2024 repeats 16 and is not, so
        // only 03.01 and 29.07 appear.
        QTest::newRow("empty table takes every change")
            << QStringList{} << "03.01.2024 16\n01.02.2024 16\n29.07.2024 18" << "" << QStringList{}
            << QStringList{"03.01.2024 16", "29.07.2024 18"};
        // 15.01.2024 repeats the table's 16 and adds nothing; the two later changes are appended
        // after the existing lines rather than merged into them.
        QTest::newRow("agreeing table, later changes added")
            << table << "15.01.2024 16\n29.07.2024 18\n16.09.2024 19\n28.10.2024 18" << "" << QStringList{}
            << table + QStringList{"16.09.2024 19", "28.10.2024 18"};
        // Days before the table's first rate are no conflict: the table has no rate there.
        QTest::newRow("earlier history added")
            << table << "01.06.2023 7,5\n24.07.2023 8,5\n01.01.2024 16" << "" << QStringList{}
            << table + QStringList{"01.06.2023 7,5", "24.07.2023 8,5"};
        // 01.07.2024-28.07.2024: the table says 16, the import 17.
        const QString missing = QStringLiteral("01.01.2024 16\n01.07.2024 17\n29.07.2024 18\n16.09.2024 19");
        // With "0" the conflict is kept: July keeps the table's 16, yet the import's new 16.09
        // change is still appended.
        QTest::newRow("conflict kept") << table << missing << "0" << QStringList{"01.07.2024-28.07.2024 16/17"}
                                       << table + QStringList{"16.09.2024 19"};
        // Taking it appends a line for the conflict's first day; the table's own 29.07.2024 line
        // already brings back 18 afterwards, so no closing line is needed.
        QTest::newRow("conflict taken") << table << missing << "1" << QStringList{"01.07.2024-28.07.2024 16/17"}
                                        << table + QStringList{"01.07.2024 17", "16.09.2024 19"};
        // A different rate on a day the table has a line for replaces that line's rate: a second
        // line of the same day would lose the tie.
        const QString wrong = QStringLiteral("01.01.2024 16\n29.07.2024 18,5\n16.09.2024 19");
        // The conflict runs 29.07-15.09, ending the day before the import's next change on 16.09;
        // taken, the 29.07 line's rate becomes 18,5 in place.
        QTest::newRow("same-day conflict taken")
            << table << wrong << "1" << QStringList{"29.07.2024-15.09.2024 18/18,5"}
            << QStringList{"01.01.2024 16", "29.07.2024 18,5", "16.09.2024 19"};
        // The import changes later than the table: taking it moves the change, so the table's rate
        // must come back on the import's day.
        const QString late = QStringLiteral("01.01.2024 16\n05.08.2024 18\n16.09.2024 19");
        // Between 29.07 and 04.08 the table already has 18 while the import still has 16; taken,
        // the 29.07 line becomes 16 and the import's 05.08 change is added after it.
        QTest::newRow("late change taken")
            << table << late << "1" << QStringList{"29.07.2024-04.08.2024 18/16"}
            << QStringList{"01.01.2024 16", "29.07.2024 16", "05.08.2024 18", "16.09.2024 19"};
        // An import that ends inside the table changes nothing after its last day.
        QTest::newRow("import ends inside the table")
            << QStringList{"01.01.2024 16", "29.07.2024 18", "16.09.2024 19"} << "01.01.2024 16\n01.07.2024 17"
            << "1" << QStringList{"01.07.2024-01.07.2024 16/17"}
            << QStringList{"01.01.2024 16", "29.07.2024 18", "16.09.2024 19", "01.07.2024 17", "02.07.2024 16"};
        // A conflict running past the table's last change: kept, the table's last rate goes on.
        const QString tail = QStringLiteral("01.01.2024 16\n29.07.2024 19\n16.09.2024 21");
        // The conflict is bounded by the import's 16.09.2024 change, which lies after the table's
        // last line and so is new rather than in conflict.
        QTest::newRow("conflict into the new days kept")
            << table << tail << "0" << QStringList{"29.07.2024-15.09.2024 18/19"}
            << table + QStringList{"16.09.2024 21"};
        // Taken, the 29.07 line's rate is replaced by 19, so no line with 18 remains, and 16.09
        // follows as a new change.
        QTest::newRow("conflict into the new days taken")
            << table << tail << "1" << QStringList{"29.07.2024-15.09.2024 18/19"}
            << QStringList{"01.01.2024 16", "29.07.2024 19", "16.09.2024 21"};
        // Two separate disagreements, only the second taken.
        const QStringList three = table + QStringList{"16.09.2024 19"};
        // "01" applies to the conflicts in order: the March dip to 15 is kept, and the one-day dip
        // on 01.08.2024 is taken together with the import's 02.08 return to 18, which the table
        // needs because its next line is 16.09.
        QTest::newRow("two conflicts, second taken")
            << three
            << "01.01.2024 16\n01.03.2024 15\n01.04.2024 16\n29.07.2024 18\n01.08.2024 17\n02.08.2024 18\n"
               "16.09.2024 19"
            << "01" << QStringList{"01.03.2024-31.03.2024 16/15", "01.08.2024-01.08.2024 18/17"}
            << three + QStringList{"01.08.2024 17", "02.08.2024 18"};
        // After the table's last change a differing rate is new, not a conflict.
        QTest::newRow("difference after the last change is new")
            << table << "01.01.2024 16\n29.07.2024 18\n01.08.2024 17" << "" << QStringList{}
            << table + QStringList{"01.08.2024 17"};
        // A broken line of the table stays as it is and counts for nothing.
        QTest::newRow("broken line left alone")
            << QStringList{"abc", "01.01.2024 16"} << "01.01.2024 16\n01.02.2024 17" << "" << QStringList{}
            << QStringList{"abc", "01.01.2024 16", "01.02.2024 17"};
    }
    // Beyond matching the expected lines, checks that the edited table gives each imported day the
    // rate it should, and that importing the same text again changes nothing.
    void compare()
    {
        QFETCH(QStringList, table);
        QFETCH(QString, text);
        QFETCH(QString, take);
        QFETCH(QStringList, conflicts);
        QFETCH(QStringList, result);
        // The conflicts come from the parsed table and the imported days alone; the choices matter
        // only to Edits.
        const TRateImport import(ParseRateLines(table), ReadRateRows(SplitTable(text)).Days);
        QStringList found;
        for (const TRateConflict &c : import.Conflicts())
            found << ConflictText(c);
        QCOMPARE(found, conflicts);
        QVector<bool> chosen;
        // Each character of take chooses the conflict at the same position, and only '1' takes it;
        // an empty take gives an empty vector.
        for (const QChar ch : take)
            chosen << (ch == QLatin1Char('1'));
        const QStringList after = ApplyRateEdits(table, import.Edits(chosen));
        QCOMPARE(after, result);

        // After the import the table agrees with every day the import covers, as chosen.
        const QVector<TZV> rates = ParseRateLines(after);
        const TRateRows read = ReadRateRows(SplitTable(text));
        for (const TRatePoint &p : read.Days) {
            double want = p.Rate;
            // A day keeps the import's rate unless it lies inside a conflict that was not taken;
            // chosen.value(i) gives false past the vector's end, so a conflict with no character
            // counts as kept.
            for (int i = 0; i < import.Conflicts().size(); ++i) {
                const TRateConflict &c = import.Conflicts().at(i);
                if (p.Date >= c.From && p.Date <= c.To && !chosen.value(i))
                    want = c.TableRate;
            }
            QVERIFY2(SameRate(RateOnDay(rates, p.Date), want), qPrintable(Lumrik->DT->Date(p.Date)));
        }
        // And a second import of the same table adds nothing.
        const TRateImport again(rates, read.Days);
        // Every conflict of the second comparison is declined, so any edit still produced would be
        // a change point the first import failed to add.
        QVector<bool> keep(again.Conflicts().size(), false);
        QCOMPARE(again.Edits(keep).size(), 0);
    }

    void shippedTableGetsOnlyTheNewChanges()
    {
        const QStringList shipped = ShippedLines();
        // The shipped file must be substantial and end on 16.02.2026 at 15,5; the fixture's daily
        // text must then agree with every shipped line, since no conflict is allowed.
        QVERIFY(shipped.size() > 20);
        QCOMPARE(shipped.last(), QStringLiteral("16.02.2026 15,5"));
        const QString text = KeyRateFixture::DailyText(QLatin1Char('\t'));
        const TRateImport import(ParseRateLines(shipped), ReadRateRows(SplitTable(text)).Days);
        QVERIFY(import.Conflicts().isEmpty());
        const QStringList after = ApplyRateEdits(shipped, import.Edits());
        // The import must add exactly the fixture's synthetic lines after the shipped ones.
        QCOMPARE(after, shipped + KeyRateFixture::SyntheticLines());
        // Importing the same text into the updated lines must leave them unchanged.
        QCOMPARE(Imported(after, text), after);
    }

    // RateText writes a rate with a decimal comma and without trailing zeros.
    void rateText_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 16.0 << "16";
        QTest::newRow("half") << 15.5 << "15,5";
        QTest::newRow("quarter") << 7.25 << "7,25";
        // Noise of a binary fraction in a workbook disappears at six decimals.
        QTest::newRow("noise") << 15.500000000000002 << "15,5";
        // Three decimals are kept in full, so 8.125 is not cut to two.
        QTest::newRow("eighth") << 8.125 << "8,125";
    }
    void rateText()
    {
        QFETCH(double, rate);
        QFETCH(QString, text);
        QCOMPARE(RateText(rate), text);
    }

    // The same semicolon table with CRLF line ends, in three encodings: Windows-1251 without a
    // mark, UTF-8 with its byte order mark added by hand, and UTF-16LE with the mark the encoder
    // writes.
    void textFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("Дата;Ставка\r\n16.02.2026;15,50\r\n13.02.2026;16,00\r\n");
        QStringEncoder cp1251("windows-1251");
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QTest::newRow("csv in Windows-1251") << "ставки.csv" << QByteArray(cp1251.encode(text));
        QTest::newRow("csv in UTF-8 with mark") << "ставки.csv" << QByteArray("\xEF\xBB\xBF" + text.toUtf8());
        QTest::newRow("txt in UTF-16 with mark") << "ставки.txt" << QByteArray(utf16.encode(text));
    }
    // ReadRateTableFile must recognise each encoding, drop the mark and the carriage returns, and
    // split the cells at ';' while leaving values such as "15,50" as they are.
    void textFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // The file is written into the program's directory, under a Cyrillic name with the
        // extension that selects the reader.
        const QString path = TestUtils::InProgramDir(name);
        TestUtils::WriteBytes(path, bytes);
        QVector<QStringList> rows;
        QVERIFY(ReadRateTableFile(path, rows));
        QCOMPARE(rows, (QVector<QStringList>{{"Дата", "Ставка"}, {"16.02.2026", "15,50"}, {"13.02.2026", "16,00"}}));
    }

    void unreadableFiles()
    {
        // rows starts out non-empty, so the check after the first failed read shows that a failure
        // clears it.
        QVector<QStringList> rows{{"x"}};
        QVERIFY(!ReadRateTableFile(TestUtils::InProgramDir(QStringLiteral("нет.csv")), rows));
        QVERIFY(rows.isEmpty());
        // A directory is not a readable table either.
        QVERIFY(!ReadRateTableFile(TestUtils::ProgramDir(), rows));
        const QString fake = TestUtils::InProgramDir(QStringLiteral("не книга.xlsx"));
        TestUtils::WriteBytes(fake, "16.02.2026;15,50\r\n");
        // Text bytes under a .xlsx name are refused rather than read as a text table.
        QVERIFY(!ReadRateTableFile(fake, rows));
        QString error;
        // Read directly as a workbook, the same file fails and fills in an error message.
        QVERIFY(!ReadXlsxSheet(fake, 0, rows, &error));
        QVERIFY(!error.isEmpty());
    }

    // Columns: whether the zip's part names are absolute, whether cells carry inline strings
    // instead of shared ones, and how many empty columns stand before the table.
    void xlsxSheet_data()
    {
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<bool>("inlineStrings");
        QTest::addColumn<int>("skipColumns");
        QTest::newRow("shared strings") << false << false << 0;
        QTest::newRow("inline strings, absolute part names") << true << true << 0;
        QTest::newRow("table two columns to the right") << false << false << 2;
    }
    void xlsxSheet()
    {
        QFETCH(bool, absolute);
        QFETCH(bool, inlineStrings);
        QFETCH(int, skipColumns);
        // The rows include an empty row and a text needing XML escapes, so both must survive a
        // write and a read.
        const QVector<QStringList> rows{{"Дата", "Ставка"}, {"16.02.2026", "15.5"}, {"29.02.2024", "16"}, {}, {"a & <b>"}};
        const QString path = TestUtils::InProgramDir(QStringLiteral("книга.xlsx"));
        QVERIFY(XlsxFixture::Write(path, rows, {absolute, inlineStrings, skipColumns}));
        QVector<QStringList> read;
        QString error;
        QVERIFY2(ReadXlsxSheet(path, 0, read, &error), qPrintable(error));
        QVector<QStringList> expected = rows;
        // A table moved to the right reads back with that many empty cells before each non-empty
        // row, while an empty row stays empty.
        for (QStringList &row : expected)
            for (int i = 0; i < skipColumns && !row.isEmpty(); ++i)
                row.prepend(QString());
        QCOMPARE(read, expected);
        // Sheet index 1 does not exist in this one-sheet workbook: the read fails and leaves the
        // output empty.
        QVERIFY(!ReadXlsxSheet(path, 1, read, &error));
        QVERIFY(read.isEmpty());
    }

    // Columns: the styles part, text inserted before <sheets> in the workbook part, the number
    // stored in the cell, and the text expected from reading it.
    void xlsxSerialDates_data()
    {
        QTest::addColumn<QByteArray>("styles");
        QTest::addColumn<QString>("workbookPr");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("text");
        // The second cell format uses built-in format 14, a date format in the spreadsheet
        // standard, so a cell with s="1" is read as a date.
        const QByteArray builtIn = "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";
        // The second cell format uses custom format 170, whose code has letters only inside a
        // quoted literal.
        const QByteArray quoted = "<styleSheet><numFmts><numFmt numFmtId=\"170\" formatCode=\"0.00&quot; day&quot;\"/>"
                                  "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"170\"/></cellXfs></styleSheet>";
        // 46069 days after 30.12.1899 is 16.02.2026.
        QTest::newRow("built-in date format") << builtIn << "" << "46069" << "16.02.2026";
        QTest::newRow("time of day dropped") << builtIn << "" << "46069.75" << "16.02.2026";
        // The 1900 system counts a 29.02.1900 that never was: serial 60 is that day, 59 is 28.02.1900.
        QTest::newRow("before the phantom leap day") << builtIn << "" << "59" << "28.02.1900";
        // With date1904 the serial counts from a later start: 44607 + 1462 = 46069 gives the same
        // day as the 1900 system.
        QTest::newRow("1904 system") << builtIn << "<workbookPr date1904=\"1\"/>" << "44607" << "16.02.2026";
        // Day letters only inside quotes make no date format.
        QTest::newRow("quoted letters are no date") << quoted << "" << "46069" << "46069";
    }
    void xlsxSerialDates()
    {
        QFETCH(QByteArray, styles);
        QFETCH(QString, workbookPr);
        QFETCH(QString, serial);
        QFETCH(QString, text);
        // Starts from the default parts of a small workbook, then replaces the styles, the
        // workbook header and the sheet.
        auto parts = XlsxFixture::Parts({{"x"}}, {});
        parts[QStringLiteral("xl/styles.xml")] = styles;
        parts[QStringLiteral("xl/workbook.xml")].replace("<sheets>", workbookPr.toUtf8() + "<sheets>");
        // The sheet's only cell is B2 with style 1, so the read must give an empty first row and a
        // second row whose first cell is empty.
        parts[QStringLiteral("xl/worksheets/sheet1.xml")] =
            QStringLiteral("<worksheet><sheetData><row r=\"2\"><c r=\"B2\" s=\"1\"><v>%1</v></c></row></sheetData>"
                           "</worksheet>")
                .arg(serial)
                .toUtf8();
        const QString path = TestUtils::InProgramDir(QStringLiteral("даты.xlsx"));
        QVERIFY(XlsxFixture::WriteZip(path, parts));
        QVector<QStringList> read;
        QVERIFY(ReadXlsxSheet(path, 0, read));
        QCOMPARE(read, (QVector<QStringList>{{}, {QString(), text}}));
    }

    void xlsxRefusesHugeSheets()
    {
        // One cell at the far right of many rows would make every row that wide.
        QString sheet = QStringLiteral("<worksheet><sheetData>");
        // 200 rows each hold one cell in column XFD, the last column a sheet can have.
        for (int r = 1; r <= 200; ++r)
            sheet += QStringLiteral("<row r=\"%1\"><c r=\"XFD%1\"><v>1</v></c></row>").arg(r);
        sheet += QStringLiteral("</sheetData></worksheet>");
        auto parts = XlsxFixture::Parts({{"x"}}, {});
        parts[QStringLiteral("xl/worksheets/sheet1.xml")] = sheet.toUtf8();
        const QString path = TestUtils::InProgramDir(QStringLiteral("широкая.xlsx"));
        QVERIFY(XlsxFixture::WriteZip(path, parts));
        QVector<QStringList> read;
        QString error;
        // The reader must refuse the workbook, leave the rows empty and mention cells in its
        // error.
        QVERIFY(!ReadXlsxSheet(path, 0, read, &error));
        QVERIFY(read.isEmpty());
        QVERIFY(error.contains(QStringLiteral("cells")));
    }

    // The fixture's daily rows, with decimal points as a workbook stores numbers and a header in
    // front, are saved as a workbook; read back through the file reader, they must import into the
    // shipped table as the text form does in shippedTableGetsOnlyTheNewChanges.
    void xlsxDailyTable()
    {
        const QString path = TestUtils::InProgramDir(QStringLiteral("KeyRate.xlsx"));
        QVector<QStringList> rows{{"Дата", "Ставка"}};
        rows += PointDecimals(KeyRateFixture::DailyRows());
        QVERIFY(XlsxFixture::Write(path, rows));
        QVector<QStringList> read;
        QVERIFY(ReadRateTableFile(path, read));
        const QStringList shipped = ShippedLines();
        const TRateImport import(ParseRateLines(shipped), ReadRateRows(read).Days);
        QVERIFY(import.Conflicts().isEmpty());
        QCOMPARE(ApplyRateEdits(shipped, import.Edits()), shipped + KeyRateFixture::SyntheticLines());
    }
};

ZENTAVO_TEST_MAIN(TstCoreRateImport)
#include "tst_core_rateimport.moc"
