#pragma once
// Drawing helpers: the production calendar, the month calendar and the button pictures.
#include "LTypes.h"

#include <QColor>
#include <QVector>
#include <cstdint>

class QObject;
class QPainter;
class QPaintDevice;

// The kinds of day list a year of the production calendar can have; also the registry value names.
enum class TCalendarDay : std::uint8_t { Rest, Festive, Shortened, AddRest, AddWork };

// Day numbers of one month, in list order, repetitions kept.
using TArrayByte = QVector<std::uint8_t>;

// Horz: weekdays across, weeks down. Vert: weekdays down, weeks across.
enum class TCalendarOrient : std::uint8_t { Horz, Vert };

class LCanvas
{
public:
    // Gives a picture button (any object with an icon property) the standard picture of a kind.
    void BitBtnGlyph(QObject *BitBtn, TBitBtnKind Kind) const;

    // --- Production calendar (per-user store, key "Calendar\<year>") ---
    QString CalendarDayToStr(TCalendarDay CalendarDay) const;
    // The stored list of a kind for a year; DefValue when it is missing or empty.
    QString CalendarRegStr(int Year, TCalendarDay CalendarDay, const QString &DefValue) const;
    // The days of Month in a day list such as "1.1|2.1|7.1|23.2"; the list ends at its first empty item.
    TArrayByte CalendarStrToArray(const QString &Str, std::uint16_t Month) const;
    // Whether Date falls on a weekly rest day under rules such as "45292:7|45658:6,7".
    bool CalendarRest(const QString &Rest, TDateTime Date) const;

    // --- Month calendar ---
    // Colours are $00BBGGRR; an index beyond BrushColor/FontColor takes the default of its role:
    // 0 title, 1 weekday headings, 2 working day, 3 marked date, 4 rest day, 5 festive day,
    // 6 pointed day (Move), 7 shortened-day marker.
    void Calendar(QPainter *Canvas, int Left, int Top, int dx, int dy, int MonthLeft, int Year, int Month,
                  int FontSize, const QVector<TColor> &BrushColor, const QVector<TColor> &FontColor, bool D31,
                  bool YearVis, TCalendarOrient Orient, TDateTime Date, const QString &Rest,
                  const TArrayByte &Festive, const TArrayByte &Shortened, const TArrayByte &AddRest,
                  const TArrayByte &AddWork, std::uint8_t Move, std::uint8_t Short) const;
    void Calendar(QPainter *Canvas, int Left, int Top, int dx, int dy, int MonthLeft, int Year, int Month,
                  int FontSize, const QVector<TColor> &BrushColor, const QVector<TColor> &FontColor, bool D31,
                  bool YearVis, TCalendarOrient Orient, TDateTime Date, const QString &Rest, const QString &Festive,
                  const QString &Shortened, const QString &AddRest, const QString &AddWork, std::uint8_t Move,
                  std::uint8_t Short) const;
    // The month with the year's lists from the store; FestiveReserve stands in for a missing festive list.
    void CalendarReg(QPainter *Canvas, int Left, int Top, int dx, int dy, int MonthLeft, int Year, int Month,
                     int FontSize, const QVector<TColor> &BrushColor, const QVector<TColor> &FontColor, bool D31,
                     bool YearVis, TCalendarOrient Orient, TDateTime Date, const QString &FestiveReserve,
                     std::uint8_t Move, std::uint8_t Short) const;
    // Sets the calendar font of FontSize points on Canvas and grows the wished cell size dx, dy to
    // what that font needs; the drawing and anything that maps points to cells use the same sizes.
    void CalendarCellSize(QPainter *Canvas, int FontSize, int &dx, int &dy) const;

    // Size of a text in the canvas's font; tabs are expanded and line breaks start new lines.
    void Bounds(QPainter *Canvas, const QString &Text, int &Width, int &Height) const;
    // Fills an image or a pixmap with one colour; any other device (or none) is left alone.
    void Clear(QPaintDevice *Sender, TColor Color) const;

    // $00BBGGRR to a QColor: red is the low byte.
    static QColor ToQColor(TColor Color);
};
