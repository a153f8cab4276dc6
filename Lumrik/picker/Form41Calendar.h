#pragma once
// The date picker's month image and the cell geometry its handlers share.
#include "LTypes.h"

#include <QImage>
#include <QWidget>

// The picker's "Image": shows a picture drawn with the calendar and reports the pointer.
class TCalendarImage : public QWidget
{
    Q_OBJECT
public:
    explicit TCalendarImage(QWidget *parent = nullptr);

    QImage Picture;
    // The pointed day of the picture now shown, so that moving within one cell redraws nothing.
    int DrawnMove = -1;
    // Sender is the image; X, Y are in image pixels.
    std::function<void(QObject *Sender, int X, int Y)> OnMouseMove;
    std::function<void(QObject *Sender, int X, int Y)> OnMouseUp;

    // An image of the given size with a fixed 96 dpi, so that font sizes in points give the
    // same pixels on every screen.
    static QImage NewPicture(int width, int height);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
};

namespace Form41 {
// The picker's cell geometry: 32 x 30 wished, grown as the font needs, one pixel in from the corner.
constexpr int CellWidth = 32;
constexpr int CellHeight = 30;
constexpr int FontSize = 14;
// The day under image point (X, Y) of the month shown; 0 off the day rows, 0 or negative on the
// free cells before the first of the month.
int DayAt(int Year, int Month, int X, int Y);
// Draws the month onto the image with the picker's colours; Move is the pointed day or 0.
void DrawMonth(TCalendarImage *Image, int Year, int Month, int Move, TDateTime Date);
// The texts the edit field shows.
QString DateTimeText(TDateTime Date, TDateTime Time);
QString TimeText(TDateTime Time);
QString JDText(int Year, int Month, int Day, TDateTime Time);
} // namespace Form41
