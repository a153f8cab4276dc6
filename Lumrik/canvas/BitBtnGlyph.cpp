// The standard pictures of picture buttons, drawn here: the styles' own pictures differ from
// style to style and some do not mean what the kind says (Fusion's help is a red frame of arrows).
#include "LCanvas.h"

#include <QVariant>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kGreen(0x2e, 0x9e, 0x3a);
const QColor kRed(0xd0, 0x30, 0x30);
const QColor kBlue(0x1f, 0x6f, 0xc8);
const QColor kDark(0x40, 0x40, 0x40);

QPen Stroke(const QColor &c, qreal width = 2.4)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Check(QPainter &p, qreal dx = 0)
{
    p.setPen(Stroke(kGreen, 2.6));
    p.drawPolyline(QPolygonF({QPointF(3 + dx, 8.5), QPointF(6.5 + dx, 12), QPointF(13 + dx, 4)}));
}

void Cross(QPainter &p, const QColor &c, qreal inset)
{
    p.setPen(Stroke(c, 2.6));
    p.drawLine(QPointF(inset, inset), QPointF(16 - inset, 16 - inset));
    p.drawLine(QPointF(16 - inset, inset), QPointF(inset, 16 - inset));
}

// A filled disc with a white sign on it.
void Disc(QPainter &p, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(1, 1, 14, 14));
}

void Question(QPainter &p)
{
    Disc(p, kBlue);
    QPainterPath hook;
    hook.moveTo(5.6, 6.2);
    hook.cubicTo(5.6, 3.2, 10.6, 3.2, 10.6, 6.0);
    hook.cubicTo(10.6, 7.8, 8.0, 8.0, 8.0, 10.0);
    p.setPen(Stroke(Qt::white, 1.9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8.0, 12.4), 1.15, 1.15);
}

// A circle open at the lower right, its arrow head turning clockwise into the gap.
void Circular(QPainter &p, const QColor &c)
{
    p.setPen(Stroke(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(3, 3, 10, 10), 0, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(10.2, 7.2), QPointF(15.8, 7.2), QPointF(13, 11)}));
}

void Arrow(QPainter &p, const QColor &c)
{
    p.setPen(Stroke(c, 2.2));
    p.drawLine(QPointF(2.5, 8), QPointF(11, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(9.5, 4), QPointF(14.5, 8), QPointF(9.5, 12)}));
}

void Draw(QPainter &p, TBitBtnKind kind)
{
    switch (kind) {
    case bkOK:
    case bkYes: Check(p); break;
    case bkAll:
        Check(p, -1.5);
        Check(p, 1.5);
        break;
    case bkCancel: Cross(p, kRed, 3.5); break;
    case bkClose: Cross(p, kDark, 4); break;
    case bkNo:
        p.setPen(Stroke(kRed, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(4.6, 11.4), QPointF(11.4, 4.6));
        break;
    case bkAbort:
        Disc(p, kRed);
        Cross(p, Qt::white, 5.2);
        break;
    case bkHelp: Question(p); break;
    case bkRetry: Circular(p, kBlue); break;
    case bkIgnore: Arrow(p, kDark); break;
    case bkCustom: break;
    }
}

// The picture at a few sizes; the icon makes its own disabled (grey) look from them.
QIcon Picture(TBitBtnKind kind)
{
    QIcon icon;
    for (int side : {16, 24, 32}) {
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(side / 16.0, side / 16.0);
        Draw(p, kind);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

void LCanvas::BitBtnGlyph(QObject *BitBtn, TBitBtnKind Kind) const
{
    if (!BitBtn)
        return;
    // An unknown kind leaves the picture the button had.
    if (int(Kind) < int(bkCustom) || int(Kind) > int(bkAll))
        return;
    // Through the button's icon property: the drawing needs no widget library.
    BitBtn->setProperty("icon", QVariant::fromValue(Kind == bkCustom ? QIcon() : Picture(Kind)));
}
