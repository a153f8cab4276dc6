// The rate table lines, the calculation file and amount texts.
#include "CalcFile.h"
#include "LStringList.h"
#include "RateTable.h"
#include "TLumrik.h"
#include "testutils.h"

#include <QLocale>
#include <cmath>

namespace {
// Turns a calendar date into the day-number scale used by the calculation code, counting whole
// days from 30.12.1899 through QDate::daysTo. For example D(2024, 1, 1) is 45292, and dates before
// 1899 come out negative.
double D(int y, int m, int d) { return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

// Windows-1251 bytes of lines each followed by CR LF, written out by hand.
QByteArray FileBytes(const QStringList &lines) { return LStringList::Encode(lines); }

// Two lines read alike, to the bit: the sign of a zero amount included.
void VerifySameLine(const TLine &x, const TLine &y)
{
    // Each QCOMPARE returns only from this helper, so callers check QTest::currentTestFailed
    // afterwards to stop.
    QCOMPARE(x.ID, y.ID);
    QCOMPARE(x.FID, y.FID);
    QCOMPARE(x.Date, y.Date);
    // The three amounts are walked as pairs. QCOMPARE alone counts 0.0 and -0.0 as equal, so the
    // signbit comparison is what catches a lost minus sign on a zero amount.
    for (const auto &[p, q] : {std::pair{x.Add, y.Add}, {x.DelS, y.DelS}, {x.DelF, y.DelF}}) {
        QCOMPARE(p, q);
        QCOMPARE(std::signbit(p), std::signbit(q));
    }
}

// Switches the default locale for one test and restores the Russian one afterwards.
struct LocaleGuard {
    explicit LocaleGuard(const QLocale &l) { QLocale::setDefault(l); }
    // The destructor always sets Russian, whatever was the default before. Nested guards therefore
    // both end on Russian, and the suite assumes Russian is its normal default.
    ~LocaleGuard() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
};
} // namespace

// Qt Test slots: each name_data slot builds named rows, and the slot with the same name fetches
// them with QFETCH and checks them with QTEST.
class TstCoreCalc : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parseRateLine_data()
    {
        // The key is the text before the first blank and the value is everything after it. The
        // date comes from the key and the rate from the value, each read on its own.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("date");
        QTest::addColumn<double>("rate");
        QTest::newRow("comma") << "01.01.2024 7,5" << "01.01.2024" << "7,5" << D(2024, 1, 1) << 7.5;
        QTest::newRow("point") << "15.06.2024 16.25" << "15.06.2024" << "16.25" << D(2024, 6, 15) << 16.25;
        // Only the first blank separates; the rest stays in the rate text.
        QTest::newRow("later blanks") << "01.01.2024  16 %" << "01.01.2024" << " 16 %" << D(2024, 1, 1) << 16.0;
        QTest::newRow("no blank") << "01.01.2024" << "01.01.2024" << "" << D(2024, 1, 1) << 0.0;
        QTest::newRow("empty rate") << "01.01.2024 " << "01.01.2024" << "" << D(2024, 1, 1) << 0.0;
        // An impossible date gives Date 0 while the rate is still read, because a bad key does not
        // stop the value from being parsed.
        QTest::newRow("invalid date") << "31.02.2024 16" << "31.02.2024" << "16" << 0.0 << 16.0;
        // With no text at all every field stays empty or 0 rather than failing.
        QTest::newRow("empty line") << "" << "" << "" << 0.0 << 0.0;
    }
    void parseRateLine()
    {
        QFETCH(QString, line);
        const TZV z = ParseRateLine(line);
        QTEST(z.Key, "key");
        QTEST(z.Value, "value");
        QTEST(z.Date, "date");
        QTEST(z.Rate, "rate");
    }

    // The rate in force on a day is the one from the latest dated line on or before that day,
    // whatever order the table lists them in. The up and down tables must give the same results,
    // and a day before every line gives 0.
    void rateOnDay_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("day");
        QTest::addColumn<double>("rate");
        const QStringList up = {"01.01.2024 16", "01.06.2024 18"};
        const QStringList down = {"01.06.2024 18", "01.01.2024 16"};
        QTest::newRow("before change") << up << D(2024, 5, 31) << 16.0;
        QTest::newRow("change day") << up << D(2024, 6, 1) << 18.0;
        QTest::newRow("before all") << up << D(2023, 12, 31) << 0.0;
        QTest::newRow("reversed, before change") << down << D(2024, 5, 31) << 16.0;
        QTest::newRow("reversed, change day") << down << D(2024, 6, 1) << 18.0;
        QTest::newRow("reversed, before all") << down << D(2023, 12, 31) << 0.0;
        // When two lines share a date, the one earlier in the table is used.
        QTest::newRow("tie: earlier line wins") << QStringList{"01.01.2024 16", "01.01.2024 20"} << D(2024, 3, 1)
                                                << 16.0;
        QTest::newRow("invalid date never in force") << QStringList{"xx 99", "01.01.2024 16"} << D(2024, 3, 1)
                                                     << 16.0;
        QTest::newRow("only invalid") << QStringList{"junk 99", ""} << D(2024, 3, 1) << 0.0;
        QTest::newRow("empty table") << QStringList{} << D(2024, 3, 1) << 0.0;
    }
    void rateOnDay()
    {
        QFETCH(QStringList, lines);
        QFETCH(double, day);
        // The table is first parsed into lines and then searched for the given day.
        QTEST(RateOnDay(ParseRateLines(lines), day), "rate");
    }

    void loadSampleFile()
    {
        const QStringList lines = {"2|руб.|300", "[A]", "1|10.01.2024|1000,00|0,00|0,00|0",
                                   "2|20.02.2024|0,00|400,00|0,00|1"};
        // Through the file, as the editor reads it.
        const QString path = TestUtils::InProgramDir("sample.zv.txt");
        // The lines are encoded to bytes first so that the editor's own file loading is exercised,
        // not just the parser.
        TestUtils::WriteBytes(path, FileBytes(lines));
        QStringList read;
        // LoadFromFile fills read and returns false if the file cannot be read.
        QVERIFY(Lumrik->SL->LoadFromFile(read, path));
        const TCalc c = ParseCalcLines(read);
        QCOMPARE(c.LastID, 2);
        QCOMPARE(c.Currency, QStringLiteral("руб."));
        QCOMPARE(c.Divisor, 300);
        QCOMPARE(c.Kinds.size(), 1);
        QCOMPARE(c.Kinds[0].Title, QStringLiteral("A"));
        QCOMPARE(c.Kinds[0].Line.size(), 2);
        const TLine &a = c.Kinds[0].Line[0];
        const TLine &b = c.Kinds[0].Line[1];
        QCOMPARE(a.ID, 1);
        QCOMPARE(a.Date, D(2024, 1, 10));
        QCOMPARE(a.Add, 1000.0);
        QCOMPARE(a.FID, 0);
        QCOMPARE(b.ID, 2);
        QCOMPARE(b.Date, D(2024, 2, 20));
        QCOMPARE(b.DelS, 400.0);
        QCOMPARE(b.FID, a.ID);
        // Saved unchanged, byte for byte.
        QCOMPARE(LStringList::Encode(CalcToLines(c, c.Currency, QString::number(c.Divisor))), FileBytes(lines));
    }

    void saveUsesLocaleSeparator_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("line");
        // Amounts are written with two decimals and the default locale's decimal separator. The
        // Russian row uses a comma and the English row a point.
        QTest::newRow("russian") << QLocale(QLocale::Russian, QLocale::Russia) << "7|05.03.2024|1000,50|0,00|-2,00|3";
        QTest::newRow("english") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << "7|05.03.2024|1000.50|0.00|-2.00|3";
    }
    void saveUsesLocaleSeparator()
    {
        QFETCH(QLocale, locale);
        LocaleGuard guard(locale);
        // The currency and divisor of c are left unset. CalcToLines takes them as separate
        // arguments, so the header line comes from those arguments and from c.LastID.
        TCalc c;
        c.LastID = 7;
        c.Kinds.append(TList{QStringLiteral("Аренда"), {}});
        TLine l;
        l.ID = 7;
        l.FID = 3;
        l.Date = D(2024, 3, 5);
        l.Add = 1000.5;
        // DelS is never set, and the expected line shows it written as 0,00.
        l.DelF = -2;
        c.Kinds[0].Line.append(l);
        const QStringList out = CalcToLines(c, QStringLiteral("₽"), QStringLiteral("150"));
        QFETCH(QString, line);
        // The output is the header, then the kind title in brackets, then the line.
        QCOMPARE(out, (QStringList{"7|₽|150", "[Аренда]", line}));
        // The rouble sign has no place in Windows-1251 and is written as "?".
        QCOMPARE(LStringList::Encode(out), ("7|?|150\r\n[\xC0\xF0\xE5\xED\xE4\xE0]\r\n" + line.toLatin1() + "\r\n"));
        // Read back under the other locale's separator too.
        LocaleGuard other(QLocale::c());
        // Reading accepts either separator whatever the locale, so the Russian "1000,50" and the
        // English "1000.50" both give 1000.5 under the C locale.
        QCOMPARE(ParseCalcLines(out).Kinds[0].Line[0].Add, 1000.5);
    }

    // The fields that read as 0 only because they could not be read are named with their line,
    // in the calculation file and in the rate table alike; readable zeros are not.
    void unreadableNumbersAreNamed()
    {
        int messages = 0;
        const TCoreMessageHook saved = Lumrik->CoreMessageHook;
        Lumrik->CoreMessageHook = [&messages](TCoreMessage, const QString &, const QString &) { ++messages; };
        QVector<TUnreadable> calcBad, rateBad;
        // The header ID is too large for an int, and 1E400 and -2E999 lie outside the double
        // range. "abc" is plain non-numeric text, which reads as 0 without being named, so only
        // three calc entries are expected.
        const TCalc calc = ParseCalcLines({QStringLiteral("99999999999999999999|руб.|300"), QStringLiteral("[A]"),
                                           QStringLiteral("1|10.01.2024|1E400|0,00|0|0"),
                                           QStringLiteral("2|11.01.2024|5,00|abc|-2E999|1")},
                                          &calcBad);
        ParseRateLines({QStringLiteral("01.01.2024 16"), QStringLiteral("01.02.2024 9E999")}, &rateBad);
        Lumrik->CoreMessageHook = saved;
        // Four messages means one for each named field: three from the calculation lines and one
        // from the rate line.
        QCOMPARE(messages, 4);
        QCOMPARE(calcBad.size(), 3);
        // Line numbers count from 1 over the given input lines, headings included.
        QCOMPARE(calcBad.at(0).Line, 1);
        QCOMPARE(calcBad.at(0).Text, QStringLiteral("99999999999999999999"));
        QCOMPARE(calcBad.at(1).Line, 3);
        QCOMPARE(calcBad.at(1).Text, QStringLiteral("1E400"));
        QCOMPARE(calcBad.at(2).Line, 4);
        QCOMPARE(calcBad.at(2).Text, QStringLiteral("-2E999"));
        QCOMPARE(calc.Kinds.at(0).Line.at(1).Add, 5.0);
        QCOMPARE(rateBad.size(), 1);
        QCOMPARE(rateBad.first().Line, 2);
        QCOMPARE(rateBad.first().Text, QStringLiteral("9E999"));
    }

    void headerDefaults_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("lastId");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<int>("divisor");
        // A missing or empty currency becomes руб., and a divisor that is missing, 0 or unreadable
        // becomes 300. The ID alone falls back to 0.
        QTest::newRow("no file") << QStringList{} << 0 << "руб." << 300;
        QTest::newRow("empty fields") << QStringList{"0||0"} << 0 << "руб." << 300;
        QTest::newRow("only id") << QStringList{"12"} << 12 << "руб." << 300;
        QTest::newRow("given") << QStringList{"5|USD|365"} << 5 << "USD" << 365;
        // The currency keeps its blanks, while the unreadable divisor abc falls back to 300.
        QTest::newRow("currency kept as typed") << QStringList{"5| у.е. |abc"} << 5 << " у.е. " << 300;
    }
    void headerDefaults()
    {
        QFETCH(QStringList, lines);
        const TCalc c = ParseCalcLines(lines);
        QTEST(c.LastID, "lastId");
        QTEST(c.Currency, "currency");
        QTEST(c.Divisor, "divisor");
        // Without a heading line no kind is made.
        QVERIFY(c.Kinds.isEmpty());
    }

    void headerDefaultsSaveBack()
    {
        // The editor shows the defaults and the next save writes them.
        const TCalc c = ParseCalcLines({"0||0"});
        // The defaults are filled in while reading, so saving writes them back in place of the
        // empty fields.
        QCOMPARE(CalcToLines(c, c.Currency, QString::number(c.Divisor)), QStringList{"0|руб.|300"});
    }

    void headings_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("lineCounts");
        // A missing closing bracket still makes a heading, and the title is the rest of the line.
        QTest::newRow("no closing bracket") << QStringList{"1", "[Долг"} << QStringList{"Долг"} << QList<int>{0};
        QTest::newRow("bracket only") << QStringList{"1", "["} << QStringList{""} << QList<int>{0};
        // Only the opening bracket and the one closing bracket at the end are removed, so inner
        // brackets stay in the title.
        QTest::newRow("inner brackets") << QStringList{"1", "[A [x]]"} << QStringList{"A [x]"} << QList<int>{0};
        // Lines are trimmed of blanks and tabs before they are read, and lines that are then empty
        // are skipped without making a line.
        QTest::newRow("trimmed, blank lines skipped")
            << QStringList{"1", "  \t[B]\t ", "", "   ", " 1|10.01.2024|5|0|0|0 \t"} << QStringList{"B"}
            << QList<int>{1};
        // Lines before the first heading belong to no kind and are dropped. The second kind has no
        // lines, so its count is 0.
        QTest::newRow("lines before the first heading dropped")
            << QStringList{"1", "1|10.01.2024|5|0|0|0", "[A]", "2|10.01.2024|5|0|0|0", "[B]"}
            << QStringList{"A", "B"} << QList<int>{1, 0};
        // Line 1 is always the header, so a heading there is lost with its lines.
        QTest::newRow("heading as first line") << QStringList{"[A]", "1|10.01.2024|5|0|0|0", "[B]",
                                                              "2|11.01.2024|5|0|0|0"}
                                               << QStringList{"B"} << QList<int>{1};
    }
    void headings()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, lineCounts);
        const TCalc c = ParseCalcLines(lines);
        QStringList got;
        QList<int> counts;
        // Titles and line counts are collected in file order so that the order of kinds is checked
        // too.
        for (const TList &k : c.Kinds) {
            got << k.Title;
            counts << k.Line.size();
        }
        QCOMPARE(got, titles);
        QCOMPARE(counts, lineCounts);
    }

    void oddLines()
    {
        // Fields the line lacks read as 0, and so do fields that are not numbers (x, abc, z). An
        // impossible date gives day 0. A point is accepted as the decimal separator even under the
        // Russian locale.
        const TCalc c = ParseCalcLines({"3|руб.|300", "[A]", "4|99.99.2024|12,5", "x|10.01.2024|1.5|2,25|abc|z"});
        QCOMPARE(c.Kinds[0].Line.size(), 2);
        const TLine &a = c.Kinds[0].Line[0];
        QCOMPARE(a.ID, 4);
        QCOMPARE(a.Date, 0.0);
        QCOMPARE(a.Add, 12.5);
        QCOMPARE(a.DelS, 0.0);
        QCOMPARE(a.FID, 0);
        const TLine &b = c.Kinds[0].Line[1];
        QCOMPARE(b.ID, 0);
        QCOMPARE(b.Add, 1.5);
        QCOMPARE(b.DelS, 2.25);
        QCOMPARE(b.DelF, 0.0);
        // An invalid date goes back to the file as day 0; missing fields as zeros.
        QCOMPARE(CalcToLines(c, "руб.", "300"),
                 (QStringList{"3|руб.|300", "[A]", "4|30.12.1899|12,50|0,00|0,00|0", "0|10.01.2024|1,50|2,25|0,00|0"}));
    }

    // Lines as the program writes them are read by a shorter way; a leading space sends the same
    // line the general way, which must give the same values to the bit.
    void plainLinesReadAsTheGeneralWay_data()
    {
        QTest::addColumn<QString>("line");
        // The rows push the short way to its edges: IDs past the int range, fractions longer than
        // a double holds, impossible or malformed dates, odd number texts, missing and extra
        // fields, and a trailing blank.
        for (const char *line :
             {"1|10.01.2025|3500,00|0,00|0,00|0", "12|29.02.2024|0.01|-0,00|1,5|7", "-3|01.01.0001|0|00012,50|-7.25|-1",
              "7|31.12.9999|999999999999999,99|0,125|1234567,891|2147483647", "5|10.01.2025|1,5|2|3|4|extra|fields",
              "123456789|10.01.2025|1|2|3|4", "1234567890|10.01.2025|1|2|3|4", "99999999999|10.01.2025|1|2|3|4",
              "1|10.01.2025|1234567890123456,5|0|0|0", "1|10.01.2025|0,1234567890123456|0|0|0",
              "1|10.01.2025|123456789012345,6789|0|0|0", "1|10.01.2025|12345678,1234567|0|0|0",
              "1|31.02.2025|1|0|0|0", "1|00.01.2025|1|0|0|0", "1|10.13.2025|1|0|0|0", "1|10.01.0000|1|0|0|0",
              "1|1.01.2025|1|0|0|0", "1|10/01/2025|1|0|0|0", "1|10.01.2025|1,|0|0|0", "1|10.01.2025|,5|0|0|0",
              "1|10.01.2025|1,5,5|0|0|0", "1|10.01.2025|1e3|0|0|0", "1|10.01.2025|3 500,00|0|0|0",
              "1|10.01.2025|-|0|0|0", "1|10.01.2025||0|0|0", "|10.01.2025|1|0|0|", "1|10.01.2025|1|0|0",
              "1|10.01.2025|1|0|0|0 ", "1|10.01.2025|--1|0|0|0", "1|10.01.2025|1-|0|0|0"})
            QTest::newRow(line) << QString::fromLatin1(line);
    }
    void plainLinesReadAsTheGeneralWay()
    {
        QFETCH(QString, line);
        // Each line is wrapped in a minimal file, a header and one heading, and the count of named
        // unreadable fields is returned with the parse.
        const auto read = [](const QString &l) {
            QVector<TUnreadable> unreadable;
            const TCalc c = ParseCalcLines({"1|руб.|300", "[A]", l}, &unreadable);
            return std::make_pair(c, unreadable.size());
        };
        const auto [plain, plainUnreadable] = read(line);
        const auto [general, generalUnreadable] = read(QLatin1Char(' ') + line);
        QCOMPARE(plain.Kinds[0].Line.size(), 1);
        QCOMPARE(general.Kinds[0].Line.size(), 1);
        VerifySameLine(plain.Kinds[0].Line[0], general.Kinds[0].Line[0]);
        // VerifySameLine returns only from itself on failure, so the test stops here to avoid a
        // second report for the same row.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(plainUnreadable, generalUnreadable);
    }

    // A file read from its bytes is the file read as lines, to the bit and with the same numbers
    // named unreadable: headings and odd lines in Windows-1251, every kind of line break.
    void bytesReadAsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The header carries three more fields after the usual three, and the test compares what
        // they fill in Rule. The odd lines repeat cases from the plain-line test, this time
        // encoded in Windows-1251.
        const QByteArray cyr = FileBytes({"3|руб.|300|housing|day|15.01.2024", "[Квартплата]",
                                          "1|10.01.2024|3500,00|0,00|0,00|0", " 2|10.02.2024|1 500,5|0|0|0",
                                          "3|15.02.2024|0,00|100 руб.|-0,00|1", "4|31.02.2024|1|0|0|0",
                                          "[Взносы]]", "", "5|1.3.2024|1e3|2,5,5|,5|x"});
        QTest::newRow("Windows-1251, CR LF") << cyr;
        QTest::newRow("LF only") << QByteArray(cyr).replace("\r\n", "\n");
        // chopped(1) removes the last CR, so this file ends without a line break.
        QTest::newRow("CR only, no final break") << QByteArray(cyr).replace("\r\n", "\r").chopped(1);
        QTest::newRow("lines before any heading") << QByteArray("2|EUR|150\r\n1|10.01.2024|1|0|0|0\r\n[A]\r\n"
                                                                "1|10.01.2024|1|0|0|0\r\n");
        QTest::newRow("unreadable numbers") << QByteArray("99999999999999999999|x|0\r\n[A]\r\n"
                                                          "1|10.01.2024|1E400|0|0|0\r\n");
        // These three rows cover a header with no break, no bytes at all, and a single break.
        QTest::newRow("header only") << QByteArray("0||0");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("only a break") << QByteArray("\r\n");
    }
    void bytesReadAsLines()
    {
        QFETCH(QByteArray, bytes);
        QVector<TUnreadable> fromBytes, fromLines;
        // The same bytes are read two ways, straight from bytes and through Decode followed by
        // line parsing. Every field, Rule, the kinds and the unreadable list must match.
        const TCalc a = ParseCalcBytes(bytes, &fromBytes);
        const TCalc b = ParseCalcLines(LStringList::Decode(bytes), &fromLines);
        QCOMPARE(a.LastID, b.LastID);
        QCOMPARE(a.Currency, b.Currency);
        QCOMPARE(a.Divisor, b.Divisor);
        QCOMPARE(a.Rule.Id, b.Rule.Id);
        QCOMPARE(a.Rule.Mode, b.Rule.Mode);
        QCOMPARE(a.Rule.RateDay, b.Rule.RateDay);
        QCOMPARE(a.Kinds.size(), b.Kinds.size());
        for (int k = 0; k < a.Kinds.size(); ++k) {
            QCOMPARE(a.Kinds[k].Title, b.Kinds[k].Title);
            QCOMPARE(a.Kinds[k].Line.size(), b.Kinds[k].Line.size());
            for (int i = 0; i < a.Kinds[k].Line.size(); ++i) {
                VerifySameLine(a.Kinds[k].Line[i], b.Kinds[k].Line[i]);
                // Stops at the first differing line so that one fault gives one report.
                if (QTest::currentTestFailed())
                    return;
            }
        }
        // The unreadable lists must agree in length, in order, and in both line number and text.
        QCOMPARE(fromBytes.size(), fromLines.size());
        for (int i = 0; i < fromBytes.size(); ++i) {
            QCOMPARE(fromBytes[i].Line, fromLines[i].Line);
            QCOMPARE(fromBytes[i].Text, fromLines[i].Text);
        }
    }

    void amountRoundedOnSave()
    {
        // 100.555, 0.125 and -0.125 all sit on the half at the third decimal, so they show the
        // direction of rounding for both signs.
        const TCalc c = ParseCalcLines({"1|руб.|300", "[A]", "1|10.01.2024|100,555|0,125|-0,125|0"});
        const QStringList saved = CalcToLines(c, "руб.", "300");
        // Halves at the third decimal go away from zero.
        QCOMPARE(saved.at(2), QStringLiteral("1|10.01.2024|100,56|0,13|-0,13|0"));
        // The saved text reads back exactly as the rounded value, so a second save changes
        // nothing.
        QCOMPARE(ParseCalcLines(saved).Kinds[0].Line[0].Add, 100.56);
    }

    void moneyText_data()
    {
        // zeroAsUnit picks what an amount counting as zero shows: an empty string, or 0 with the
        // unit.
        QTest::addColumn<bool>("zeroAsUnit");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << false << 0.0 << "";
        QTest::newRow("zero as unit") << true << 0.0 << "0 руб.";
        QTest::newRow("below threshold") << false << 0.004 << "";
        // -0.0049 counts as zero as well and shows no minus sign.
        QTest::newRow("negative below threshold") << true << -0.0049 << "0 руб.";
        // No thousands grouping is used: 1234.5 is written as 1234,50 followed by the unit.
        QTest::newRow("plain") << false << 1234.5 << "1234,50 руб.";
        QTest::newRow("negative") << true << -150.0 << "-150,00 руб.";
        // 2.675 is stored as 2.67499999...; the 15-digit half still goes away from zero.
        QTest::newRow("half") << false << 2.675 << "2,68 руб.";
    }
    void moneyText()
    {
        QFETCH(bool, zeroAsUnit);
        QFETCH(double, x);
        QTEST(MoneyText(zeroAsUnit, x, QStringLiteral("руб.")), "text");
    }
};

ZENTAVO_TEST_MAIN(TstCoreCalc)
#include "tst_core_calc.moc"
