/*
 * Gives the library dialogs their common pieces: a label that lays out its text with QTextLayout,
 * paragraph by paragraph, both to size itself and to paint, a list box that shows no current item
 * until the user picks one, and helpers for button sizes, the OK and Отмена row, plain Esc, list
 * texts and edit masks.
 */
#include "LDialogKit.h"

#include "TFormL.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <cmath>

TWrapLabel::TWrapLabel(QWidget *parent) : QWidget(parent) {}

void TWrapLabel::SetText(const QString &text)
{
    text_ = text;
    update();
}

// The width is kept so that painting wraps at the same width the size was measured with; rounding
// up keeps a fractional last pixel from being cut off.
void TWrapLabel::AutoSize(int maxWidth)
{
    wrapWidth_ = maxWidth;
    const QSizeF s = layout(maxWidth, nullptr);
    resize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

// The text is laid out again on every paint at the stored width; nothing from an earlier layout is
// kept.
void TWrapLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    layout(wrapWidth_, &p);
}

// CR LF and a lone CR both become LF first, so "a\r\nb" gives two paragraphs and not a blank line
// between them; each line is placed at the running y, and w keeps the widest natural line width.
QSizeF TWrapLabel::layout(int width, QPainter *p) const
{
    const QFontMetricsF fm(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTabStopDistance(8 * fm.averageCharWidth());
    QString text = text_;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    qreal y = 0, w = 0;
    for (const QString &para : text.split(QLatin1Char('\n'))) {
        QTextLayout tl(para, font(), const_cast<TWrapLabel *>(this));
        tl.setTextOption(option);
        tl.beginLayout();
        for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            w = std::max(w, line.naturalTextWidth());
        }
        tl.endLayout();
        if (p)
            tl.draw(p, QPointF(0, 0));
    }
    return QSizeF(w, y);
}

TChoiceListBox::TChoiceListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this, [this]() { LSelection::SelectionDblClick(this); });
}

void TChoiceListBox::focusInEvent(QFocusEvent *e)
{
    const bool hadCurrent = currentIndex().isValid();
    QListWidget::focusInEvent(e);
    // A current item set by the base class on focus, with nothing selected, is taken back, so no
    // item looks chosen.
    if (!hadCurrent && selectedItems().isEmpty())
        selectionModel()->clearCurrentIndex();
}

namespace LDialogKit {

// A hint of 60 x 23, for example, gives 75 x 25.
QSize ButtonSize(QPushButton *b) { return b->sizeHint().expandedTo(QSize(75, 25)); }

TOkCancel AddOkCancel(TFormL *form, int clientWidth, int y, const TNotifyEvent &okClick)
{
    QPushButton *ok = form->AddButton(QStringLiteral("OK"), mrOk, okClick, true, QStringLiteral("ButtonOK"));
    // OK ends 4 pixels left of the middle and Отмена starts 4 pixels right of it; with width 300
    // and a 75-pixel OK they sit at 71 and 154.
    ok->move(clientWidth / 2 - ok->width() - 4, y);
    QPushButton *cancel =
        form->AddButton(QStringLiteral("Отмена"), mrCancel, TNotifyEvent(), false, QStringLiteral("ButtonCancel"));
    cancel->move(clientWidth / 2 + 4, y);
    return {ok, cancel};
}

bool SwallowEscape(QKeyEvent *e)
{
    // Esc with any modifier is left to the normal handling.
    if (e->key() != Qt::Key_Escape || e->modifiers() != Qt::NoModifier)
        return false;
    e->accept();
    return true;
}

QStringList SplitList(const QString &List, QChar Sep)
{
    QStringList items;
    for (const QString &piece : List.split(Sep)) {
        // "a,b,,c" gives a and b only; an empty list text, or one starting with the separator,
        // gives no items.
        if (piece.isEmpty())
            break;
        items << piece;
    }
    return items;
}

// "!99.99.0000;1;_" gives "00.00.9999;_": the blank '_' and the ";1" field are cut off, '!' is
// dropped and 9 and 0 swap places.
QString QtInputMask(const QString &editMask)
{
    if (editMask.isEmpty())
        return QString();
    // mask;keepLiterals;blank - the last two fields are optional.
    QString mask = editMask, blank = QStringLiteral("_");
    const int last = mask.lastIndexOf(QLatin1Char(';'));
    // A ';' escaped with a backslash is part of the mask, not a field separator.
    if (last > 0 && last == mask.size() - 2 && mask.at(last - 1) != QLatin1Char('\\')) {
        blank = mask.right(1);
        mask.chop(2);
        const int keep = mask.lastIndexOf(QLatin1Char(';'));
        if (keep > 0 && keep == mask.size() - 2)
            mask.chop(2);
    }
    // Characters that Qt reads as mask commands; as literals they need a backslash.
    static const QString qtMeta = QStringLiteral("AaNnXx90Dd#HhBb><!;\\[]{}");
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        switch (c.unicode()) {
        case '!': break; // leading blanks are not kept apart here
        case '<':
            // The pair "<>" becomes Qt's '!', and a lone '<' or '>' stays a case switch.
            if (i + 1 < mask.size() && mask.at(i + 1) == QLatin1Char('>')) {
                out += QLatin1Char('!'); // case conversion off
                ++i;
            } else {
                out += c;
            }
            break;
        case '>': out += c; break;
        case 'L': out += QLatin1Char('A'); break;
        case 'l': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break;
        case 'a': out += QLatin1Char('n'); break;
        case 'C': out += QLatin1Char('X'); break;
        case 'c': out += QLatin1Char('x'); break;
        case '0': out += QLatin1Char('9'); break;
        case '9': out += QLatin1Char('0'); break;
        case '#': out += QLatin1Char('#'); break;
        case '\\':
            // An escaped character stays literal, escaped again only when Qt would read it as a
            // command; a backslash at the very end is dropped.
            if (i + 1 < mask.size()) {
                const QChar lit = mask.at(++i);
                out += qtMeta.contains(lit) ? QString(QLatin1Char('\\')) + lit : QString(lit);
            }
            break;
        default:
            // Any other character is a literal, so 'D' comes out as "\D".
            if (qtMeta.contains(c))
                out += QLatin1Char('\\');
            out += c;
        }
    }
    return out + QLatin1Char(';') + blank;
}

} // namespace LDialogKit
