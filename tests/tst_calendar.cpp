// The production calendar lists and the month drawing, checked on the pixels of an image.
#include "testutils.h"

#include "LCanvas.h"
#include "LDateTime.h"
#include "LRegistry.h"
#include "TLumrik.h"

#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QSettings>

namespace {

using Days = QVector<int>;

// v stays 0 when TryEncodeDate rejects the date.
TDateTime D(int y, int m, int d)
{
    TDateTime v = 0;
    LDateTime::TryEncodeDate(y, m, d, v);
    return v;
}

// Production calendar values are text; the registry helpers only write integers.
void StoreCalendar(int year, const QString &name, const QString &value)
{
    // Values go under Calendar/<year>/<name> in the store's INI file. sync() writes them out
    // before the calendar reads them.
    QSettings s(LRegistry::StorePath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Calendar/%1/%2").arg(year).arg(name), value);
    s.sync();
}

void ForgetCalendar()
{
    // Removes the whole Calendar group. cleanup runs this after every test, so stored lists never
    // leak between tests.
    QSettings s(LRegistry::StorePath(), QSettings::IniFormat);
    s.remove(QStringLiteral("Calendar"));
    s.sync();
}

// Drawing arguments for Calendar. The defaults draw January 2024 with 32 × 30 cells at font size
// 14, which cellsGrowForTheFont shows are kept as given. Empty colour arrays leave the drawing's
// default colours. move is the pointed day (0 for none) and shortMark picks the shortened-day
// marker: 0 triangle, 1 dot, 2 none.
struct Args {
    int left = 0, top = 0, dx = 32, dy = 30, year = 2024, month = 1, fontSize = 14;
    QVector<TColor> brush, font;
    bool d31 = false, yearVis = true;
    TCalendarOrient orient = TCalendarOrient::Horz;
    TDateTime date = -1; // a day of no drawn month
    QString rest, festive, shortened, addRest, addWork;
    int move = 0, shortMark = 0;
};

QImage NewImage()
{
    // 96 dpi expressed as dots per metre, about 3780, so font sizes give the same pixel sizes on
    // every machine.
    QImage img(420, 420, QImage::Format_RGB32);
    const int dpm = qRound(96 / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // Grey marks pixels the drawing never touched.
    img.fill(QColor(200, 200, 200)); // neither white nor any role colour
    return img;
}

// Draws the month; dx, dy return the cell size the drawing used.
QImage Draw(const Args &a, int *dx = nullptr, int *dy = nullptr)
{
    // The cell size is asked for after drawing, with the same font size, because the drawing may
    // grow the cells for the font. move and shortMark are narrowed to bytes for the call.
    QImage img = NewImage();
    QPainter p(&img);
    Lumrik->C->Calendar(&p, a.left, a.top, a.dx, a.dy, 10, a.year, a.month, a.fontSize, a.brush, a.font, a.d31,
                        a.yearVis, a.orient, a.date, a.rest, a.festive, a.shortened, a.addRest, a.addWork,
                        static_cast<std::uint8_t>(a.move), static_cast<std::uint8_t>(a.shortMark));
    int w = a.dx, h = a.dy;
    Lumrik->C->CalendarCellSize(&p, a.fontSize, w, h);
    if (dx)
        *dx = w;
    if (dy)
        *dy = h;
    return img;
}

// A point of grid cell (col, row) below and left of any text or marker.
QPoint CellSample(const Args &a, int dx, int dy, int col, int row)
{
    // The grid starts one pixel inside left and top. The point is 2 pixels right of the cell's
    // left line and 3 above the next row's line: with the defaults, cell (0, 2) is sampled at (3,
    // 88).
    return QPoint(a.left + 1 + col * dx + 2, a.top + 1 + row * dy + dy - 3);
}

// Eight role colours that differ in every byte, so a swapped red and blue shows too.
const QVector<TColor> Roles = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0x11A022, 0x3344B5, 0x55C066, 0x7788D7};

// TColor 1 has only a red byte, so this is the QColor the frame is expected to have.
const QColor FrameColor(1, 0, 0); // $000001: red 1

} // namespace

class TstCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ForgetCalendar(); }

    void dayNames_data()
    {
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<QString>("name");
        QTest::newRow("Rest") << 0 << "Rest";
        QTest::newRow("Festive") << 1 << "Festive";
        QTest::newRow("Shortened") << 2 << "Shortened";
        QTest::newRow("AddRest") << 3 << "AddRest";
        QTest::newRow("AddWork") << 4 << "AddWork";
        // Ordinals past the five kinds, up to the largest byte, give an empty name.
        QTest::newRow("above the kinds") << 5 << "";
        QTest::newRow("last byte") << 255 << "";
    }
    void dayNames()
    {
        QFETCH(int, ordinal);
        QFETCH(QString, name);
        QCOMPARE(Lumrik->C->CalendarDayToStr(static_cast<TCalendarDay>(ordinal)), name);
    }

    void dayList_data()
    {
        // Lists hold "day.month" items split by "|", and only the given month's days come back.
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("month");
        QTest::addColumn<Days>("days");
        const QString four = QStringLiteral("1.1|2.1|7.1|23.2");
        QTest::newRow("January") << four << 1 << Days{1, 2, 7};
        QTest::newRow("February") << four << 2 << Days{23};
        QTest::newRow("March") << four << 3 << Days{};
        QTest::newRow("empty item ends the list") << "1.1||7.1" << 1 << Days{1};
        QTest::newRow("blanks ignored") << " 1 . 1 |2.1" << 1 << Days{1, 2};
        QTest::newRow("order and repetitions kept") << "9.5|1.5|9.5" << 5 << Days{9, 1, 9};
        QTest::newRow("trailing bar") << "4.11|" << 11 << Days{4};
        // 300 = 256 + 44: only the low eight bits are kept.
        QTest::newRow("low eight bits") << "300.6" << 6 << Days{44};
        // A day without digits reads as 0, which is no day of the month.
        QTest::newRow("day without digits") << "x.6" << 6 << Days{0};
        QTest::newRow("month without digits") << "6.x" << 6 << Days{};
        QTest::newRow("empty list") << "" << 1 << Days{};
    }
    void dayList()
    {
        QFETCH(QString, list);
        QFETCH(int, month);
        QFETCH(Days, days);
        const TArrayByte got = Lumrik->C->CalendarStrToArray(list, static_cast<std::uint16_t>(month));
        Days asInts;
        // The bytes are widened to int so QCOMPARE can set them against Days.
        for (const std::uint8_t d : got)
            asInts.append(d);
        QCOMPARE(asInts, days);
    }

    void dayListStopsAt255Items()
    {
        QStringList items;
        // 300 items, all in March, with days cycling 1 to 31: only the first 255 are kept.
        for (int i = 0; i < 300; ++i)
            items << QStringLiteral("%1.3").arg(i % 31 + 1);
        QCOMPARE(Lumrik->C->CalendarStrToArray(items.join(QLatin1Char('|')), 3).size(), 255);
    }

    void restRule_data()
    {
        // A rule is "start serial:weekdays", with 1 for Monday through 7 for Sunday, and "|"
        // between rules. Before any rule starts, or with no rule, Saturday and Sunday rest.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("date");
        QTest::addColumn<bool>("rest");
        // 01.01.2024 (day 45292) is a Monday.
        QTest::newRow("no rule, Saturday") << "" << D(2024, 1, 6) << true;
        QTest::newRow("no rule, Sunday") << "" << D(2024, 1, 7) << true;
        QTest::newRow("no rule, Monday") << "" << D(2024, 1, 8) << false;
        QTest::newRow("Sunday only, Saturday after start") << "45292:7" << D(2024, 1, 6) << false;
        QTest::newRow("Sunday only, Sunday after start") << "45292:7" << D(2024, 1, 7) << true;
        QTest::newRow("Sunday only, Saturday before start") << "45292:7" << D(2023, 12, 30) << true;
        // Both rules have begun by Saturday 04.01.2025, and the rightmost, Sunday only, lets
        // Saturday work.
        QTest::newRow("rightmost begun rule decides") << "45658:6,7|45292:7" << D(2025, 1, 4) << false;
        // 45658 has not begun on 06.01.2024, so "45292:7" decides, and it rests on Sunday only.
        QTest::newRow("rule not yet begun is skipped") << "45292:7|45658:6,7" << D(2024, 1, 6) << false;
        QTest::newRow("weekday 9 ignored, Saturday") << "45292:6,9" << D(2024, 1, 6) << true;
        QTest::newRow("weekday 9 ignored, Sunday") << "45292:6,9" << D(2024, 1, 7) << false;
        QTest::newRow("weekday 0 ignored") << "45292:0,3" << D(2024, 1, 3) << true;
        QTest::newRow("no weekdays: Sunday works") << "45292:" << D(2024, 1, 7) << false;
        // 31.12.2023 (45291) is a Sunday: the rule counts from its 00:00, the Saturday before is old rules.
        QTest::newRow("rule counts from midnight") << "45291:1" << D(2023, 12, 31) << false;
        // 0.001 of a day before that midnight is late Saturday the 30th, still under the default
        // weekend.
        QTest::newRow("just before the first day") << "45291:1" << D(2023, 12, 31) - 0.001 << true;
        // 18:00 on Monday the 8th still counts as that Monday.
        QTest::newRow("time of day kept") << "45292:1" << D(2024, 1, 8) + 0.75 << true;
        // Items that are no whole number are skipped, the rest of the rule still counts.
        QTest::newRow("empty weekday item") << "45292:6,,7" << D(2024, 1, 7) << true;
        QTest::newRow("letter weekday item") << "45292:x,7" << D(2024, 1, 7) << true;
        QTest::newRow("letter item gives no rest") << "45292:x,7" << D(2024, 1, 6) << false;
        // "x7" is one item and not a number, so no weekday rests.
        QTest::newRow("digit after a letter is no number") << "45292:x7" << D(2024, 1, 7) << false;
        QTest::newRow("trailing comma") << "45292:6," << D(2024, 1, 6) << true;
        // "6.5" is not a whole number, so only 7 stays and Saturday works.
        QTest::newRow("decimal item") << "45292:6.5,7" << D(2024, 1, 6) << false;
        QTest::newRow("blanks around item") << "45292: 3 " << D(2024, 1, 3) << true;
    }
    void restRule()
    {
        QFETCH(QString, rule);
        QFETCH(double, date);
        QFETCH(bool, rest);
        QCOMPARE(Lumrik->C->CalendarRest(rule, date), rest);
    }

    void restRuleOfThePresent()
    {
        // With no rule, today rests exactly when it is a Saturday or Sunday.
        const bool weekend = LDateTime::DayOfTheWeek(LDateTime::Now()) >= 6;
        QCOMPARE(Lumrik->C->CalendarRest(QString(), DateTimeNow), weekend);
        // From 02.01.1900 every day is a rest day.
        QVERIFY(Lumrik->C->CalendarRest(QStringLiteral("3:1,2,3,4,5,6,7"), DateTimeNow));
    }

    void storedLists()
    {
        StoreCalendar(2024, QStringLiteral("Festive"), QStringLiteral("1.1|2.1"));
        StoreCalendar(2024, QStringLiteral("Shortened"), QString());
        StoreCalendar(2025, QStringLiteral("AddWork"), QStringLiteral("1.11"));
        const QString x = QStringLiteral("X");
        // Stored text comes back as stored, while an empty stored value, an unstored name or an
        // unstored year gives the fallback.
        QCOMPARE(Lumrik->C->CalendarRegStr(2024, TCalendarDay::Festive, x), QStringLiteral("1.1|2.1"));
        QCOMPARE(Lumrik->C->CalendarRegStr(2024, TCalendarDay::Shortened, x), x);
        QCOMPARE(Lumrik->C->CalendarRegStr(2024, TCalendarDay::AddWork, x), x);
        QCOMPARE(Lumrik->C->CalendarRegStr(2025, TCalendarDay::AddWork, QString()), QStringLiteral("1.11"));
        QCOMPARE(Lumrik->C->CalendarRegStr(2023, TCalendarDay::Festive, QString()), QString());
    }

    void colourBytes_data()
    {
        QTest::addColumn<uint>("color");
        QTest::addColumn<QColor>("rgb");
        // TColor keeps red in the low byte and blue in the high byte.
        QTest::newRow("red") << 0x0000FFu << QColor(255, 0, 0);
        QTest::newRow("green") << 0x00FF00u << QColor(0, 255, 0);
        QTest::newRow("yellow") << 0x00FFFFu << QColor(255, 255, 0);
        QTest::newRow("light magenta") << 0xFF66FFu << QColor(255, 102, 255);
        QTest::newRow("frame pen") << 0x000001u << QColor(1, 0, 0);
        QTest::newRow("all bytes differ") << 0x123456u << QColor(0x56, 0x34, 0x12);
    }
    void colourBytes()
    {
        QFETCH(uint, color);
        QFETCH(QColor, rgb);
        QCOMPARE(LCanvas::ToQColor(color), rgb);
    }

    // Each day is found by giving it alone the pointed colour and looking for that colour in every cell.
    void cellPlacement_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("d31");
        QTest::addColumn<bool>("vert");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        // January 2024 starts on a Monday: week rows 2..6.
        QTest::newRow("Jan 2024: 1") << 2024 << 1 << 1 << false << false << 0 << 0 << 2;
        QTest::newRow("Jan 2024: 7") << 2024 << 1 << 7 << false << false << 0 << 6 << 2;
        QTest::newRow("Jan 2024: 8") << 2024 << 1 << 8 << false << false << 0 << 0 << 3;
        QTest::newRow("Jan 2024: 29") << 2024 << 1 << 29 << false << false << 0 << 0 << 6;
        QTest::newRow("Jan 2024: 31") << 2024 << 1 << 31 << false << false << 0 << 2 << 6;
        QTest::newRow("Jan 2024 D31: 31 stays") << 2024 << 1 << 31 << true << false << 0 << 2 << 6;
        QTest::newRow("Jan 2024 moved right") << 2024 << 1 << 8 << false << false << 50 << 0 << 3;
        // March 2025 starts on a Saturday and needs six weeks: 31 falls on Monday of row 7.
        QTest::newRow("Mar 2025: 1") << 2025 << 3 << 1 << false << false << 0 << 5 << 2;
        QTest::newRow("Mar 2025: 30") << 2025 << 3 << 30 << false << false << 0 << 6 << 6;
        QTest::newRow("Mar 2025: 31") << 2025 << 3 << 31 << false << false << 0 << 0 << 7;
        QTest::newRow("Mar 2025 D31: 31 in first week") << 2025 << 3 << 31 << true << false << 0 << 0 << 2;
        QTest::newRow("Mar 2025 D31: 24") << 2025 << 3 << 24 << true << false << 0 << 0 << 6;
        QTest::newRow("Mar 2025 D31: 1") << 2025 << 3 << 1 << true << false << 0 << 5 << 2;
        QTest::newRow("Feb 2021: 28") << 2021 << 2 << 28 << false << false << 0 << 6 << 5;
        // Vertical: weekday rows 1..7, week columns from 1.
        QTest::newRow("Vert Mar 2025: 1") << 2025 << 3 << 1 << false << true << 0 << 1 << 6;
        QTest::newRow("Vert Mar 2025: 31") << 2025 << 3 << 31 << false << true << 0 << 6 << 1;
        QTest::newRow("Vert Mar 2025 D31: 31") << 2025 << 3 << 31 << true << true << 0 << 1 << 1;
        QTest::newRow("Vert Jan 2024: 10") << 2024 << 1 << 10 << false << true << 50 << 2 << 3;
    }
    void cellPlacement()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, d31);
        QFETCH(bool, vert);
        QFETCH(int, left);
        QFETCH(int, col);
        QFETCH(int, row);
        // top follows left / 2, so a moved drawing shifts on both axes.
        Args a;
        a.left = left;
        a.top = left / 2;
        a.year = year;
        a.month = month;
        a.d31 = d31;
        a.orient = vert ? TCalendarOrient::Vert : TCalendarOrient::Horz;
        a.brush = Roles;
        a.move = day;
        int dx = 0, dy = 0;
        const QImage img = Draw(a, &dx, &dy);
        // Scanning an 8 × 8 block of cells, exactly one cell must carry the pointed colour.
        const QColor pointed = LCanvas::ToQColor(Roles[6]);
        QVector<QPoint> found;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (img.pixelColor(CellSample(a, dx, dy, c, r)) == pointed)
                    found << QPoint(c, r);
        QCOMPARE(found, QVector<QPoint>{QPoint(col, row)});
    }

    // The frame's bottom band lies on rows YE - 1 and YE, YE = Top + 1 + B·dy + 1.
    void rowsUsed_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("d31");
        QTest::addColumn<int>("rows");
        QTest::newRow("Jan 2024: five weeks") << 2024 << 1 << false << 7;
        QTest::newRow("Mar 2025: six weeks") << 2025 << 3 << false << 8;
        QTest::newRow("Mar 2025 D31: five weeks") << 2025 << 3 << true << 7;
        QTest::newRow("Feb 2021: four weeks") << 2021 << 2 << false << 6;
        QTest::newRow("Feb 2021 D31: always five") << 2021 << 2 << true << 7;
        QTest::newRow("month 13: title and headings only") << 2024 << 13 << false << 3;
        QTest::newRow("year 10000: no cells") << 10000 << 1 << false << 3;
    }
    void rowsUsed()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(bool, d31);
        QFETCH(int, rows);
        Args a;
        a.year = year;
        a.month = month;
        a.d31 = d31;
        int dx = 0, dy = 0;
        const QImage img = Draw(a, &dx, &dy);
        // In January 2024 seven rows are used and dy is 30, so ye = 212: the frame is on 211 and
        // 212 and white on 210. x is the middle of the fourth column.
        const int ye = 1 + rows * dy + 1, x = 1 + 3 * dx + dx / 2;
        QCOMPARE(img.pixelColor(x, ye - 2), QColor(Qt::white));
        QCOMPARE(img.pixelColor(x, ye - 1), FrameColor);
        QCOMPARE(img.pixelColor(x, ye), FrameColor);
        // Below it the background, which ends with the eighth row: a six-week month fills it all.
        QCOMPARE(img.pixelColor(x, ye + 1), rows < 8 ? QColor(Qt::white) : QColor(200, 200, 200));
        // Right band, beside the title, on columns XE - 1 and XE, XE = Left + 1 + 7·dx + 1.
        const int xe = 1 + 7 * dx + 1, y = 1 + dy / 2;
        QCOMPARE(img.pixelColor(xe - 2, y), QColor(Qt::white));
        QCOMPARE(img.pixelColor(xe - 1, y), FrameColor);
        QCOMPARE(img.pixelColor(xe, y), FrameColor);
        QCOMPARE(img.pixelColor(xe + 1, y), QColor(Qt::white));
    }

    void gridAndBackground()
    {
        Args a;
        int dx = 0, dy = 0;
        const QImage img = Draw(a, &dx, &dy);
        // One-pixel grid: the line between Monday and Tuesday of the third week row.
        const int y = 1 + 4 * dy + dy - 3;
        QCOMPARE(img.pixelColor(1 + dx - 1, y), QColor(Qt::white));
        QCOMPARE(img.pixelColor(1 + dx, y), FrameColor);
        QCOMPARE(img.pixelColor(1 + dx + 1, y), QColor(Qt::white));
        // The white background reaches 8 cells from the given corner, the drawing nothing beyond it.
        QCOMPARE(img.pixelColor(8 * dx + 2, 8 * dy + 2), QColor(Qt::white));
        QCOMPARE(img.pixelColor(8 * dx + 3, 8 * dy + 2), QColor(200, 200, 200));
        QCOMPARE(img.pixelColor(8 * dx + 2, 8 * dy + 3), QColor(200, 200, 200));
    }

    void defaultColours_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("working day white") << 10 << QColor(Qt::white);
        QTest::newRow("Saturday light magenta") << 6 << QColor(255, 102, 255);
        QTest::newRow("festive red") << 1 << QColor(255, 0, 0);
        QTest::newRow("marked green") << 9 << QColor(0, 255, 0);
        QTest::newRow("pointed yellow") << 12 << QColor(255, 255, 0);
    }
    void defaultColours()
    {
        QFETCH(int, day);
        QFETCH(QColor, fill);
        Args a;
        // Festive 1st, marked 9th (a Tuesday), pointed 12th, and the 6th a Saturday.
        a.festive = QStringLiteral("1.1");
        a.date = D(2024, 1, 9);
        a.move = 12;
        int dx = 0, dy = 0;
        const QImage img = Draw(a, &dx, &dy);
        // Day 10 gives idx 9, so column 2 and row 3.
        const int idx = day - 1; // January 2024 starts on Monday
        QCOMPARE(img.pixelColor(CellSample(a, dx, dy, idx % 7, 2 + idx / 7)), fill);
        // Headings yellow, title white.
        QCOMPARE(img.pixelColor(CellSample(a, dx, dy, 0, 1)), QColor(255, 255, 0));
        QCOMPARE(img.pixelColor(CellSample(a, dx, dy, 6, 0)), QColor(Qt::white));
    }

    // Colours given for the first four roles only: the later roles keep their defaults.
    void shortColourArray()
    {
        Args a;
        // Four colours cover roles 0 to 3: title, headings, working days and the marked day. Rest
        // and festive fall back to light magenta and red.
        a.brush = {0x000080, 0x008000, 0x800000, 0x808000};
        a.date = D(2024, 1, 9);
        a.festive = QStringLiteral("1.1");
        int dx = 0, dy = 0;
        const QImage img = Draw(a, &dx, &dy);
        QCOMPARE(img.pixelColor(CellSample(a, dx, dy, 0, 0)), QColor(0x80, 0, 0));
        QCOMPARE(img.pixelColor(CellSample(a, dx, dy, 0, 1)), QColor(0, 0x80, 0));
        QCOMPARE(img.pixelColor(CellSample(a, dx, dy, 2, 3)), QColor(0, 0, 0x80)); // 10th: working
        QCOMPARE(img.pixelColor(CellSample(a, dx, dy, 1, 3)), QColor(0, 0x80, 0x80)); // 9th: marked
        QCOMPARE(img.pixelColor(CellSample(a, dx, dy, 5, 2)), QColor(255, 102, 255)); // 6th: rest
        QCOMPARE(img.pixelColor(CellSample(a, dx, dy, 0, 2)), QColor(255, 0, 0));     // 1st: festive
    }

    void roleOrder_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("festive");
        QTest::addColumn<QString>("addRest");
        QTest::addColumn<QString>("addWork");
        QTest::addColumn<double>("date");
        QTest::addColumn<int>("move");
        QTest::addColumn<int>("role");
        // Dates of -1 mark no day. The rows show the order of precedence: pointed over festive,
        // festive over marked and AddWork, marked over rest, AddRest over AddWork, and AddWork
        // over the weekday rule.
        const double none = -1;
        // Saturday 6th and Monday 8th of January 2024.
        QTest::newRow("Monday works") << 8 << "" << "" << "" << "" << none << 0 << 2;
        QTest::newRow("Saturday rests") << 6 << "" << "" << "" << "" << none << 0 << 4;
        QTest::newRow("rest rule makes Monday rest") << 8 << "45292:1" << "" << "" << "" << none << 0 << 4;
        QTest::newRow("rest rule makes Saturday work") << 6 << "45292:1" << "" << "" << "" << none << 0 << 2;
        QTest::newRow("AddWork over rest") << 6 << "" << "" << "" << "6.1" << none << 0 << 2;
        QTest::newRow("AddRest on a weekday") << 8 << "" << "" << "8.1" << "" << none << 0 << 4;
        QTest::newRow("AddRest over AddWork") << 8 << "" << "" << "8.1" << "8.1" << none << 0 << 4;
        QTest::newRow("marked over rest") << 6 << "" << "" << "6.1" << "" << D(2024, 1, 6) << 0 << 3;
        QTest::newRow("marked by its whole day") << 8 << "" << "" << "" << "" << D(2024, 1, 8) + 0.9 << 0 << 3;
        QTest::newRow("festive over AddWork") << 6 << "" << "6.1" << "" << "6.1" << none << 0 << 5;
        QTest::newRow("festive over marked") << 8 << "" << "8.1" << "" << "" << D(2024, 1, 8) << 0 << 5;
        QTest::newRow("pointed over marked") << 8 << "" << "" << "" << "" << D(2024, 1, 8) << 8 << 6;
        QTest::newRow("pointed over festive") << 8 << "" << "8.1" << "" << "" << none << 8 << 6;
        // The mark falls in February, so January's 8th stays a working day.
        QTest::newRow("other month's mark ignored") << 8 << "" << "" << "" << "" << D(2024, 2, 8) << 0 << 2;
    }
    void roleOrder()
    {
        QFETCH(int, day);
        QFETCH(QString, rest);
        QFETCH(QString, festive);
        QFETCH(QString, addRest);
        QFETCH(QString, addWork);
        QFETCH(double, date);
        QFETCH(int, move);
        QFETCH(int, role);
        Args a;
        a.brush = Roles;
        a.rest = rest;
        a.festive = festive;
        a.addRest = addRest;
        a.addWork = addWork;
        a.date = date;
        a.move = move;
        int dx = 0, dy = 0;
        const QImage img = Draw(a, &dx, &dy);
        const int idx = day - 1;
        QCOMPARE(img.pixelColor(CellSample(a, dx, dy, idx % 7, 2 + idx / 7)), LCanvas::ToQColor(Roles[role]));
    }

    // Marker corner of the 3rd of January 2024 (Wednesday, column 2, row 2): the cell's right
    // edge X2 is the next cell's grid line and its top row Y1 the headings' lower band, both
    // drawn later over the marker.
    void shortenedMarker_data()
    {
        QTest::addColumn<int>("shortMark");
        QTest::addColumn<QPoint>("offset"); // from (X2, Y1)
        QTest::addColumn<bool>("marked");
        // Triangle t = 32 div 3 = 10: corners (X2 - 10, Y1), (X2, Y1), (X2, Y1 + 10).
        QTest::newRow("triangle: second row starts") << 0 << QPoint(-9, 1) << true;
        QTest::newRow("triangle: left of it") << 0 << QPoint(-10, 1) << false;
        QTest::newRow("triangle: inside") << 0 << QPoint(-1, 8) << true;
        QTest::newRow("triangle: on the diagonal") << 0 << QPoint(-5, 5) << true;
        QTest::newRow("triangle: below the diagonal") << 0 << QPoint(-6, 5) << false;
        QTest::newRow("triangle: lowest point") << 0 << QPoint(-1, 10) << false;
        // Dot t = 32 div 8 = 4 about (X2 - 5, Y1 + 6).
        QTest::newRow("dot: centre") << 1 << QPoint(-5, 6) << true;
        QTest::newRow("dot: left edge") << 1 << QPoint(-9, 6) << true;
        QTest::newRow("dot: top edge") << 1 << QPoint(-5, 2) << true;
        QTest::newRow("dot: corner outside") << 1 << QPoint(-1, 2) << false;
        QTest::newRow("dot: nothing of a triangle") << 1 << QPoint(-2, 1) << false;
        QTest::newRow("no marker") << 2 << QPoint(-1, 1) << false;
        QTest::newRow("no marker at centre") << 2 << QPoint(-5, 6) << false;
    }
    void shortenedMarker()
    {
        QFETCH(int, shortMark);
        QFETCH(QPoint, offset);
        QFETCH(bool, marked);
        Args a;
        a.brush = Roles;
        a.shortened = QStringLiteral("3.1");
        a.shortMark = shortMark;
        int dx = 0, dy = 0;
        const QImage img = Draw(a, &dx, &dy);
        QCOMPARE(dx, 32);
        // (X2, Y1) = (1 + 3·32, 1 + 2·30) = (97, 61) with the 32 × 30 cells checked above.
        const QPoint corner(1 + 3 * dx, 1 + 2 * dy);
        const QColor got = img.pixelColor(corner + offset);
        // Marker pixels take the shortened role's colour, and the rest of the cell keeps the
        // working fill.
        QCOMPARE(got, LCanvas::ToQColor(marked ? Roles[7] : Roles[2]));
        // The cell keeps the fill of its own role.
        QCOMPARE(img.pixelColor(CellSample(a, dx, dy, 2, 2)), LCanvas::ToQColor(Roles[2]));
    }

    // A shortened day's number takes the marker's text colour; others keep their role's.
    void shortenedText()
    {
        Args a;
        // With every fill white, only ink shows. TColor 0x00FF00 is green and 0x0000FF is red.
        a.brush = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
        a.font = {0, 0, 0x00FF00, 0, 0, 0, 0, 0x0000FF}; // working days green, shortened red
        a.shortened = QStringLiteral("3.1");
        int dx = 0, dy = 0;
        const QImage img = Draw(a, &dx, &dy);
        const auto inkOf = [&](int col, int row) {
            // The count runs inside the cell, inside its grid lines. Low green and blue means red
            // ink, and low red and blue means green ink.
            int red = 0, green = 0;
            for (int y = 1 + row * dy + 1; y < 1 + (row + 1) * dy; ++y)
                for (int x = 1 + col * dx + 1; x < 1 + (col + 1) * dx; ++x) {
                    const QColor c = img.pixelColor(x, y);
                    red += c.green() < 128 && c.blue() < 128 ? 1 : 0;
                    green += c.red() < 128 && c.blue() < 128 ? 1 : 0;
                }
            return QPair<int, int>(red, green);
        };
        // The 3rd is the shortened day in column 2, and the 4th beside it is a plain working day.
        const auto shortened = inkOf(2, 2), plain = inkOf(3, 2);
        QVERIFY(shortened.first > 5);
        QCOMPARE(shortened.second, 0);
        QVERIFY(plain.second > 5);
        QCOMPARE(plain.first, 0);
    }

    void cellsGrowForTheFont_data()
    {
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("picker font keeps 32 x 30") << 14 << 32 << 30;
        QTest::newRow("tiny wish, small font") << 8 << 1 << 1;
        QTest::newRow("tiny wish, large font") << 40 << 10 << 10;
        QTest::newRow("wide but low wish") << 40 << 200 << 5;
        QTest::newRow("tall wish") << 10 << 20 << 60;
        QTest::newRow("roomy wish kept") << 10 << 90 << 40;
    }
    void cellsGrowForTheFont()
    {
        QFETCH(int, fontSize);
        QFETCH(int, dx);
        QFETCH(int, dy);
        QImage img = NewImage();
        QPainter p(&img);
        // The wished size goes in and the used size comes out. The cell grows to fit the text "СР"
        // plus 3 pixels of height, and its width to at least its height + 2.
        int w = dx, h = dy;
        Lumrik->C->CalendarCellSize(&p, fontSize, w, h);
        // The painter is left with the given font size.
        QCOMPARE(p.font().pointSize(), fontSize);
        int tw = 0, th = 0;
        Lumrik->C->Bounds(&p, QStringLiteral("СР"), tw, th);
        QVERIFY(w >= dx && h >= dy);
        QVERIFY2(w >= tw && h >= th + 3, qPrintable(QStringLiteral("%1x%2 for %3x%4").arg(w).arg(h).arg(tw).arg(th)));
        QVERIFY(w >= h + 2);
        // Nothing grows that need not: each size is the wish or the font's need.
        QVERIFY(h == dy || h == th + 3);
        QVERIFY(w == dx || w == tw || w == h + 2);
        // At size 14 the default 32 × 30 wish is kept as it is.
        if (fontSize == 14)
            QCOMPARE(QSize(w, h), QSize(32, 30));
    }

    // With a large font the drawing uses the grown cells: January 31st moves with them.
    void largeFontDrawing()
    {
        // A 10 × 10 wish at size 36 grows to over 40 pixels of height. The 31st stays at column 2,
        // row 6, and the bottom frame lies under seven rows.
        Args a;
        a.fontSize = 36;
        a.dx = 10;
        a.dy = 10;
        a.brush = Roles;
        a.move = 31;
        int dx = 0, dy = 0;
        const QImage img = Draw(a, &dx, &dy);
        QVERIFY(dy > 40);
        QCOMPARE(img.pixelColor(CellSample(a, dx, dy, 2, 6)), LCanvas::ToQColor(Roles[6]));
        QCOMPARE(img.pixelColor(1 + 3 * dx + dx / 2, 1 + 7 * dy + 1), FrameColor);
    }

    void smallFontUsesEight()
    {
        QImage img = NewImage();
        QPainter p(&img);
        int w8 = 1, h8 = 1, w2 = 1, h2 = 1;
        // A size below 8 gives the same cells and painter font as 8.
        Lumrik->C->CalendarCellSize(&p, 8, w8, h8);
        Lumrik->C->CalendarCellSize(&p, 2, w2, h2);
        QCOMPARE(p.font().pointSize(), 8);
        QCOMPARE(QSize(w2, h2), QSize(w8, h8));
    }

    // The title's ink reaches further right with the year than without it.
    void titleWithYear()
    {
        const auto inkRight = [](const QImage &img, int dx, int dy) {
            // The scan covers the title row only, from x = 3 up to the frame's right band, and any
            // dark pixel counts as ink.
            int right = -1;
            for (int y = 3; y < dy - 1; ++y)
                for (int x = 3; x < 7 * dx; ++x) // left of the frame's right band
                    if (img.pixelColor(x, y).lightness() < 128)
                        right = std::max(right, x);
            return right;
        };
        Args a;
        int dx = 0, dy = 0;
        const QImage full = Draw(a, &dx, &dy);
        const int withYear = inkRight(full, dx, dy);
        a.yearVis = false;
        const int nameOnly = inkRight(Draw(a), dx, dy);
        // Month 13 draws no title at all.
        a.month = 13;
        const int none = inkRight(Draw(a), dx, dy);
        QVERIFY(nameOnly > 10 + 20);
        QVERIFY(withYear > nameOnly + 40);
        QCOMPARE(none, -1);
    }

    void storedListsColourTheMonth()
    {
        // The 2024 lists are stored, so CalendarReg reads them by year. 2023 has none and falls
        // back to the reserve string.
        StoreCalendar(2024, QStringLiteral("Rest"), QStringLiteral("45292:1"));
        StoreCalendar(2024, QStringLiteral("Festive"), QStringLiteral("10.1"));
        StoreCalendar(2024, QStringLiteral("Shortened"), QStringLiteral("3.1"));
        StoreCalendar(2024, QStringLiteral("AddRest"), QStringLiteral("11.1"));
        StoreCalendar(2024, QStringLiteral("AddWork"), QStringLiteral("15.1"));
        const auto draw = [](int year, const QString &reserve) {
            QImage img = NewImage();
            QPainter p(&img);
            // Colours are the Roles, with no font colours and January of the given year. The
            // reserve string follows the orientation and the date of -1.
            Lumrik->C->CalendarReg(&p, 0, 0, 32, 30, 10, year, 1, 14, Roles, {}, false, true, TCalendarOrient::Horz,
                                   -1, reserve, 0, 0);
            return img;
        };
        Args a;
        // firstCol: the column of the 1st; January 2024 begins on a Monday, January 2023 on a Sunday.
        const auto at = [&](const QImage &img, int firstCol, int day) {
            // Day numbers are shifted by the 1st's column: in January 2023 the 1st is a Sunday,
            // column 6, so the 12th lands at idx 17, column 3, row 4.
            const int idx = day - 1 + firstCol;
            return img.pixelColor(CellSample(a, 32, 30, idx % 7, 2 + idx / 7));
        };
        const QImage y2024 = draw(2024, QStringLiteral("12.1"));
        QCOMPARE(at(y2024, 0, 8), LCanvas::ToQColor(Roles[4]));  // Monday rests by the stored rule
        QCOMPARE(at(y2024, 0, 6), LCanvas::ToQColor(Roles[2]));  // Saturday works
        QCOMPARE(at(y2024, 0, 10), LCanvas::ToQColor(Roles[5])); // stored festive day
        QCOMPARE(at(y2024, 0, 12), LCanvas::ToQColor(Roles[2])); // reserve unused when a list is stored
        QCOMPARE(at(y2024, 0, 11), LCanvas::ToQColor(Roles[4]));
        QCOMPARE(at(y2024, 0, 15), LCanvas::ToQColor(Roles[2]));
        // (X2 - 1, Y1 + 1) of the 3rd lies inside the triangle marker from shortenedMarker.
        QCOMPARE(y2024.pixelColor(1 + 3 * 32 - 1, 1 + 2 * 30 + 1), LCanvas::ToQColor(Roles[7]));

        const QImage y2023 = draw(2023, QStringLiteral("12.1"));
        // Without a stored festive list, the reserve "12.1" marks the 12th festive.
        QCOMPARE(at(y2023, 6, 12), LCanvas::ToQColor(Roles[5])); // the reserve stands in
        QCOMPARE(at(y2023, 6, 7), LCanvas::ToQColor(Roles[4]));  // plain weekend: Saturday 7th
        QCOMPARE(at(y2023, 6, 9), LCanvas::ToQColor(Roles[2]));
    }

    void bounds()
    {
        QImage img = NewImage();
        QPainter p(&img);
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0, wt = 0, ht = 0;
        Lumrik->C->Bounds(&p, QStringLiteral("AB"), w1, h1);
        Lumrik->C->Bounds(&p, QStringLiteral("A\r\nB"), w2, h2);
        Lumrik->C->Bounds(&p, QStringLiteral("A\tB"), wt, ht);
        QVERIFY(w1 > 0 && h1 > 0);
        // "\r\n" stacks two lines, so the height nearly doubles and the width falls to one letter.
        QVERIFY(h2 >= 2 * h1 - 2);
        QVERIFY(w2 < w1);
        // A tab widens the text but adds no height.
        QVERIFY(wt > w1 + 10);
        QCOMPARE(ht, h1);
    }

    void clear()
    {
        QImage img = NewImage();
        // The colour is a TColor, so 0x0000FF fills red.
        Lumrik->C->Clear(&img, 0x0000FF);
        QCOMPARE(img.pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(img.width() - 1, img.height() - 1), QColor(255, 0, 0));
        QPixmap pm(7, 5);
        pm.fill(Qt::black);
        Lumrik->C->Clear(&pm, 0x00FF00);
        const QImage back = pm.toImage();
        QCOMPARE(back.pixelColor(0, 0), QColor(0, 255, 0));
        QCOMPARE(back.pixelColor(6, 4), QColor(0, 255, 0));
        // Anything else is left alone.
        Lumrik->C->Clear(nullptr, 0);
        QPicture pic;
        Lumrik->C->Clear(&pic, 0);
        QCOMPARE(pic.size(), 0u);
    }
};

ZENTAVO_TEST_MAIN(TstCalendar)
#include "tst_calendar.moc"
