/*
 * Draws a month calendar with pixel-exact cells and frames, and reads the production-calendar
 * lists that decide each day's colour. The text-list overload and CalendarReg turn day lists, or
 * the values stored for a year, into arrays and pass them to the main Calendar. That method sizes
 * cells through CalendarCellSize, picks each day's colour role from the rest rules and lists, and
 * paints cells, headings, title, frame and grid with GdiPen. GdiPen keeps a current point between
 * MoveTo and LineTo, and Calendar saves and restores the painter around everything it changes,
 * including the font that CalendarCellSize sets.
 */
#include "LCanvas.h"

#include "LDateTime.h"
#include "LNumber.h"
#include "LString.h"
#include "TLumrik.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Background colour of each role, indexed by role 0 to 7, used when BrushColor has no entry for
// that role.
constexpr TColor DefaultBrush[8] = {0xFFFFFF, 0x00FFFF, 0xFFFFFF, 0x00FF00, 0xFF66FF, 0x0000FF, 0x00FFFF, 0xFF66FF};
constexpr TColor FramePen = 0x000001;

// An empty list gives the default for every role; a list of three colours covers roles 0 to 2
// only.
TColor RoleColor(const QVector<TColor> &colors, int role, TColor def)
{
    return role < colors.size() ? colors.at(role) : def;
}

// Integer pixel drawing with the Windows rules: a rectangle (x1, y1, x2, y2) covers x1..x2-1 and
// y1..y2-1, a line stops before its end point, and a pen of width w covers w pixels across its
// path, an even width leaning up and left (width 2 on column c covers c-1 and c).
class GdiPen
{
public:
    GdiPen(QPainter *p, TColor color, int width) : p_(p), color_(LCanvas::ToQColor(color)), width_(width) {}

    // The right and bottom edges are exclusive; an empty or inverted rectangle draws nothing.
    void Fill(int x1, int y1, int x2, int y2, const QColor &c) const
    {
        if (x2 > x1 && y2 > y1)
            p_->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), c);
    }

    void Rectangle(int x1, int y1, int x2, int y2, TColor brush) const
    {
        if (x2 <= x1 || y2 <= y1)
            return;
        Fill(x1, y1, x2, y2, LCanvas::ToQColor(brush));
        // The brush fills the whole rectangle first, then four pen-coloured bands are laid over
        // its edges. lead is how far the pen reaches up and left of an edge, trail how far it
        // reaches down and right. Width 2 gives lead 1 and trail 0, so with x1 10 and x2 20 the
        // left band covers columns 9 and 10 and the right band 18 and 19.
        const int lead = width_ / 2, trail = width_ - 1 - lead;
        const int ol = x1 - lead, ot = y1 - lead, orr = x2 - 1 + trail, ob = y2 - 1 + trail;
        const int il = x1 + trail + 1, it = y1 + trail + 1, ir = x2 - 1 - lead - 1, ib = y2 - 1 - lead - 1;
        // The min and max keep each band inside the outer box when the rectangle is too small to
        // have an inside; the bands then overlap and cover it whole.
        Fill(ol, ot, orr + 1, std::min(it, ob + 1), color_);             // top band
        Fill(ol, std::max(ib + 1, ot), orr + 1, ob + 1, color_);         // bottom band
        Fill(ol, ot, std::min(il, orr + 1), ob + 1, color_);             // left band
        Fill(std::max(ir + 1, ol), ot, orr + 1, ob + 1, color_);         // right band
    }

    void MoveTo(int x, int y)
    {
        x_ = x;
        y_ = y;
    }

    // Horizontal and vertical lines only: nothing else in the calendar needs more.
    void LineTo(int x, int y)
    {
        // The end point is left out: going right from 5 to 9 covers 5 to 8, going left from 9 to 5
        // covers 6 to 9. Across the line, width 2 at row 10 covers rows 9 and 10. A diagonal or
        // zero-length move draws nothing but still moves the current point.
        const int lead = width_ / 2;
        if (y == y_ && x != x_) {
            const int from = x > x_ ? x_ : x + 1, to = x > x_ ? x - 1 : x_;
            Fill(from, y - lead, to + 1, y - lead + width_, color_);
        } else if (x == x_ && y != y_) {
            const int from = y > y_ ? y_ : y + 1, to = y > y_ ? y - 1 : y_;
            Fill(x - lead, from, x - lead + width_, to + 1, color_);
        }
        x_ = x;
        y_ = y;
    }

    void Line(int x1, int y1, int x2, int y2)
    {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }

private:
    QPainter *p_;
    QColor color_;
    int width_;
    int x_ = 0, y_ = 0;
};

bool Contains(const TArrayByte &days, int day)
{
    // A linear search, so duplicate days in the list make no difference.
    for (const std::uint8_t d : days)
        if (d == day)
            return true;
    return false;
}

// A weekday item of a rest rule: a whole number or nothing at all.
bool WeekdayNumber(const QString &item, int &w)
{
    bool ok = false;
    // The text is trimmed before reading, so " 7 " gives 7, while "7a" or an empty item fails.
    w = item.trimmed().toInt(&ok, 10);
    return ok;
}

} // namespace

QColor LCanvas::ToQColor(TColor Color)
{
    // Red comes from the low byte, then green, then blue, and the top byte is ignored: 0x123456
    // gives red 0x56, green 0x34 and blue 0x12.
    return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                  static_cast<int>((Color >> 16) & 0xFF));
}

QString LCanvas::CalendarDayToStr(TCalendarDay CalendarDay) const
{
    // These names are also the value names read under each year's key; a value outside the enum
    // gives an empty name.
    switch (CalendarDay) {
    case TCalendarDay::Rest:
        return QStringLiteral("Rest");
    case TCalendarDay::Festive:
        return QStringLiteral("Festive");
    case TCalendarDay::Shortened:
        return QStringLiteral("Shortened");
    case TCalendarDay::AddRest:
        return QStringLiteral("AddRest");
    case TCalendarDay::AddWork:
        return QStringLiteral("AddWork");
    }
    return QString();
}

QString LCanvas::CalendarRegStr(int Year, TCalendarDay CalendarDay, const QString &DefValue) const
{
    // Without a Lumrik object there is no store to read, so DefValue is returned.
    if (!Lumrik)
        return DefValue;
    const QString key = QStringLiteral("Calendar\\") + QString::number(Year);
    const QString v = Lumrik->RegistryReadS(key, CalendarDayToStr(CalendarDay), QString());
    return v.isEmpty() ? DefValue : v;
}

TArrayByte LCanvas::CalendarStrToArray(const QString &Str, std::uint16_t Month) const
{
    const LString s;
    const LNumber n;
    TArrayByte days;
    // Reads at most 255 '|'-separated items of the form day.month; the second '.' part is compared
    // with Month and the first gives the day. For "1.1|2.1|7.1|23.2" and Month 1 the result is 1,
    // 2, 7. Only the low byte of each day is kept.
    for (int i = 1; i <= 255; ++i) {
        const QString item = s.CopyN(Str, static_cast<std::uint8_t>(i), QLatin1Char('|'));
        if (item.isEmpty())
            break;
        if (n.StrToInt(s.CopyN(item, 2, QLatin1Char('.'))) == Month)
            days.append(static_cast<std::uint8_t>(n.StrToInt(s.CopyN(item, 1, QLatin1Char('.'))) & 0xFF));
    }
    return days;
}

bool LCanvas::CalendarRest(const QString &Rest, TDateTime Date) const
{
    const LString s;
    const LNumber n;
    Date = LDateTime::Resolve(Date);
    const int w = LDateTime::DayOfTheWeek(Date);
    // Saturday and Sunday are the rest days when no rule applies. Each rule whose start is not
    // after Date replaces the whole set, so the last applicable rule in list order wins. For
    // "45292:7|45658:6,7", Date 45300 rests on Sunday only, Date 45700 on Saturday and Sunday, and
    // Date 45000 keeps the default.
    bool restDays[8] = {false, false, false, false, false, false, true, true};
    QString rules = Rest;
    while (!rules.isEmpty()) {
        QString rule = s.CopyDelete(rules, QLatin1Char('|'));
        const TDateTime first = static_cast<TDateTime>(n.StrToInt(s.CopyDelete(rule, QLatin1Char(':'))));
        if (Date < first)
            continue;
        // The set is cleared before a rule's own days are set, so an applicable rule with no valid
        // days leaves no rest days.
        std::fill(std::begin(restDays), std::end(restDays), false);
        while (!rule.isEmpty()) {
            int day = 0;
            // An item that is no whole number is skipped like a number outside the week.
            if (WeekdayNumber(s.CopyDelete(rule, QLatin1Char(',')), day) && day >= 1 && day <= 7)
                restDays[day] = true;
        }
    }
    return w >= 1 && w <= 7 && restDays[w];
}

void LCanvas::CalendarCellSize(QPainter *Canvas, int FontSize, int &dx, int &dy) const
{
    // A null or inactive painter leaves dx and dy as they were given.
    if (!Canvas || !Canvas->isActive())
        return;
    QFont font = Canvas->font();
    font.setPointSize(FontSize < 8 ? 8 : FontSize);
    Canvas->setFont(font);
    int w = 0, h = 0;
    Bounds(Canvas, QStringLiteral("СР"), w, h);
    // A two-letter sample 18 wide and 15 high, with dx and dy both 10, gives dx 18 and dy 18; dx
    // then becomes 20, so a cell is always at least two pixels wider than it is high.
    dx = std::max(dx, w);
    dy = std::max(dy, h + 3);
    if (dy + 2 > dx)
        dx = dy + 2;
}

void LCanvas::Calendar(QPainter *Canvas, int Left, int Top, int dx, int dy, int MonthLeft, int Year, int Month,
                       int FontSize, const QVector<TColor> &BrushColor, const QVector<TColor> &FontColor, bool D31,
                       bool YearVis, TCalendarOrient Orient, TDateTime Date, const QString &Rest,
                       const TArrayByte &Festive, const TArrayByte &Shortened, const TArrayByte &AddRest,
                       const TArrayByte &AddWork, std::uint8_t Move, std::uint8_t Short) const
{
    if (!Canvas || !Canvas->isActive())
        return;
    // The early return above comes before save, so there is never an unmatched restore.
    Canvas->save();
    Canvas->setRenderHint(QPainter::Antialiasing, false);
    Canvas->setBackgroundMode(Qt::TransparentMode);

    const auto brush = [&](int role) { return RoleColor(BrushColor, role, DefaultBrush[role]); };
    const auto text = [&](int role) { return RoleColor(FontColor, role, 0x000000); };
    // Text placed in a cell: always centred vertically, horizontally only when asked.
    const auto cellText = [&](int x, int y, const QString &t, TColor color, bool centre) {
        int tw = 0, th = 0;
        Bounds(Canvas, t, tw, th);
        const int cx = std::max(1, (dx - tw) / 2), cy = std::max(1, (dy - th) / 2);
        Canvas->setPen(ToQColor(color));
        Canvas->drawText(QRect(centre ? x + cx : x, y + cy, tw + 1, th + 1),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextExpandTabs, t);
    };

    // This shift makes the width-2 frame, which leans one pixel up and left, start at the given
    // Left and Top.
    Left += 1;
    Top += 1;
    CalendarCellSize(Canvas, FontSize, dx, dy);

    GdiPen white(Canvas, 0xFFFFFF, 1);
    // Clears 8 by 8 cells plus a margin for the frame lines before any cell is drawn.
    white.Rectangle(Left - 1, Top - 1, Left + 8 * dx + 2, Top + 8 * dy + 2, 0xFFFFFF);

    const bool horz = Orient == TCalendarOrient::Horz;
    const TDateTime marked = std::trunc(LDateTime::Resolve(Date));
    // A is the week column in the vertical layout, where column 0 holds the weekday names. B is
    // the week row in the horizontal layout, where rows 0 and 1 hold the title and the weekday
    // names. Each Monday after the 1st starts a new week.
    int A = 1, B = 2;
    for (int day = 1; day <= 31; ++day) {
        TDateTime date = 0;
        // Stops at the first day the month lacks, such as day 29 of a non-leap February.
        if (!LDateTime::TryEncodeDate(Year, Month, day, date))
            break;
        const int w = LDateTime::DayOfTheWeek(date);
        if (w == 1 && day != 1) {
            ++A;
            ++B;
        }
        // With D31 a sixth week wraps onto the first week's column or row. It lands only on cells
        // the first week leaves empty, because a month has at most three days beyond four full
        // weeks.
        if (D31) {
            if (A == 6)
                A = 1;
            if (B == 7)
                B = 2;
        }
        // Later checks override earlier ones. A working day (role 2) is the start, then come the
        // rule's rest day, AddWork, AddRest, the marked date, festive days, and last the Move day,
        // which wins over all the others.
        int role = 2;
        if (CalendarRest(Rest, date))
            role = 4;
        if (Contains(AddWork, day))
            role = 2;
        if (Contains(AddRest, day))
            role = 4;
        if (date == marked)
            role = 3;
        if (Contains(Festive, day))
            role = 5;
        if (day == Move)
            role = 6;

        // In the horizontal layout the column comes from the weekday and the row from the week;
        // the vertical layout is the reverse.
        int x1, x2, y1, y2;
        if (horz) {
            x1 = Left + (w - 1) * dx;
            x2 = Left + w * dx;
            y1 = Top + B * dy;
            y2 = Top + (B + 1) * dy;
        } else {
            x1 = Left + A * dx;
            x2 = Left + (A + 1) * dx;
            y1 = Top + w * dy;
            y2 = Top + (w + 1) * dy;
        }
        // Filling one pixel past x2 and y2 makes neighbouring cells share an edge pixel, and the
        // grid is drawn on those pixels later.
        GdiPen(Canvas, brush(role), 1).Rectangle(x1, y1, x2 + 1, y2 + 1, brush(role));

        TColor fontColor = text(role);
        // A shortened day takes role 7's font colour whatever its role. Short 0 or 1 also adds a
        // marker in role 7's brush colour; any other value draws no marker.
        if (Contains(Shortened, day)) {
            const QColor mark = ToQColor(brush(7));
            fontColor = text(7);
            if (Short == 0) {
                // A triangle in the top right corner whose rows shrink to a single pixel at x2; dx
                // 24 gives t 8 and nine rows.
                const int t = dx / 3;
                for (int r = 0; r <= t; ++r)
                    Canvas->fillRect(QRect(x2 - t + r, y1 + r, t - r + 1, 1), mark);
            } else if (Short == 1) {
                // A disc of radius t near the top right, its rim rounded outward by t / 2. A dx
                // below 8 gives t 0, which is a single pixel.
                const int t = dx / 8, cx = x2 - t - 1, cy = y1 + t + 2;
                for (int yy = -t; yy <= t; ++yy)
                    for (int xx = -t; xx <= t; ++xx)
                        if (xx * xx + yy * yy <= t * t + t / 2)
                            Canvas->fillRect(QRect(cx + xx, cy + yy, 1, 1), mark);
            }
        }
        cellText(x1, y1 + 1, QString::number(day), fontColor, true);
    }

    // A and B now count the columns and rows up to and including the last week, so a five-week
    // vertical month ends with A at 6. D31 fixes them at five weeks, and the other axis becomes 7
    // weekday columns, or the title plus 7 weekday rows.
    ++A;
    ++B;
    if (D31) {
        A = 6;
        B = 7;
    }
    if (horz)
        A = 7;
    else
        B = 8;

    // The heading box, the title box and the outer frame use width 2; the grid uses width 1, all
    // in FramePen's colour.
    GdiPen pen(Canvas, FramePen, 2);
    if (horz) {
        pen.Rectangle(Left, Top + dy, Left + A * dx + 2, Top + 2 * dy + 1, brush(1));
        for (int i = 0; i < 7; ++i)
            cellText(Left + i * dx, Top + dy, LDateTime::WeekdayShort(i + 1), text(1), true);
    } else {
        pen.Rectangle(Left, Top + dy, Left + dx + 2, Top + B * dy + 2, brush(1));
        for (int i = 0; i < 7; ++i)
            cellText(Left, Top + (i + 1) * dy + 1, LDateTime::WeekdayShort(i + 1), text(1), true);
    }

    pen.Rectangle(Left, Top, Left + A * dx + 2, Top + dy + 1, brush(0));
    QString title = LDateTime::MonthName(Month);
    if (YearVis && !title.isEmpty())
        title = QStringLiteral("%1 - %2 год").arg(title).arg(Year);
    cellText(Left + MonthLeft, Top, title, text(0), false);

    // The frame is traced clockwise. Ending at Top - 1 lets the last line, which leaves out its
    // end point, still cover row Top and close the corner.
    const int XE = Left + A * dx + 1, YE = Top + B * dy + 1;
    pen.MoveTo(Left, Top);
    pen.LineTo(XE, Top);
    pen.LineTo(XE, YE);
    pen.LineTo(Left, YE);
    pen.LineTo(Left, Top - 1);

    // Grid lines run only between the day cells; the lines bordering the heading rows or column
    // come from the width-2 heading frame.
    GdiPen grid(Canvas, FramePen, 1);
    if (horz) {
        for (int i = 1; i <= 6; ++i)
            grid.Line(Left + i * dx, Top + dy, Left + i * dx, Top + B * dy);
        for (int j = 3; j <= B - 1; ++j)
            grid.Line(Left, Top + j * dy, Left + A * dx, Top + j * dy);
    } else {
        for (int i = 2; i <= A - 1; ++i)
            grid.Line(Left + i * dx, Top + dy, Left + i * dx, Top + B * dy);
        for (int j = 2; j <= 7; ++j)
            grid.Line(Left, Top + j * dy, Left + A * dx, Top + j * dy);
    }
    // Restores the font set by CalendarCellSize along with the pen and render hints.
    Canvas->restore();
}

void LCanvas::Calendar(QPainter *Canvas, int Left, int Top, int dx, int dy, int MonthLeft, int Year, int Month,
                       int FontSize, const QVector<TColor> &BrushColor, const QVector<TColor> &FontColor, bool D31,
                       bool YearVis, TCalendarOrient Orient, TDateTime Date, const QString &Rest,
                       const QString &Festive, const QString &Shortened, const QString &AddRest,
                       const QString &AddWork, std::uint8_t Move, std::uint8_t Short) const
{
    // Each text list is cut down to this month's days before drawing.
    const auto m = static_cast<std::uint16_t>(Month);
    Calendar(Canvas, Left, Top, dx, dy, MonthLeft, Year, Month, FontSize, BrushColor, FontColor, D31, YearVis, Orient,
             Date, Rest, CalendarStrToArray(Festive, m), CalendarStrToArray(Shortened, m),
             CalendarStrToArray(AddRest, m), CalendarStrToArray(AddWork, m), Move, Short);
}

void LCanvas::CalendarReg(QPainter *Canvas, int Left, int Top, int dx, int dy, int MonthLeft, int Year, int Month,
                          int FontSize, const QVector<TColor> &BrushColor, const QVector<TColor> &FontColor,
                          bool D31, bool YearVis, TCalendarOrient Orient, TDateTime Date,
                          const QString &FestiveReserve, std::uint8_t Move, std::uint8_t Short) const
{
    // Each kind of list comes from the year's stored value; only the festive list falls back to a
    // value other than empty.
    const QString empty;
    Calendar(Canvas, Left, Top, dx, dy, MonthLeft, Year, Month, FontSize, BrushColor, FontColor, D31, YearVis, Orient,
             Date, CalendarRegStr(Year, TCalendarDay::Rest, empty),
             CalendarRegStr(Year, TCalendarDay::Festive, FestiveReserve),
             CalendarRegStr(Year, TCalendarDay::Shortened, empty), CalendarRegStr(Year, TCalendarDay::AddRest, empty),
             CalendarRegStr(Year, TCalendarDay::AddWork, empty), Move, Short);
}

void LCanvas::Bounds(QPainter *Canvas, const QString &Text, int &Width, int &Height) const
{
    Width = 0;
    Height = 0;
    if (!Canvas)
        return;
    // An inactive painter has no live metrics, so they are built from its font; a null painter
    // gives 0 by 0.
    const QFontMetrics fm = Canvas->isActive() ? Canvas->fontMetrics() : QFontMetrics(Canvas->font());
    QString text = Text;
    // Turns a Windows line break into a single new line rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QRect r = fm.boundingRect(QRect(0, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, text);
    Width = r.width();
    Height = r.height();
}

void LCanvas::Clear(QPaintDevice *Sender, TColor Color) const
{
    // A device already being painted is skipped, since a second painter cannot begin on it; of the
    // rest, only images and pixmaps are filled.
    if (!Sender || Sender->paintingActive())
        return;
    const int type = Sender->devType();
    if (type != QInternal::Image && type != QInternal::Pixmap)
        return;
    QPainter p(Sender);
    p.fillRect(QRect(0, 0, Sender->width(), Sender->height()), ToQColor(Color));
}
