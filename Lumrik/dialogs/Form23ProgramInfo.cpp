// The about window and the small picture window behind its "Фото" button.
#include "LAuthor.h"
#include "TFormL.h"
#include "TLumrik.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// A picture of our own: the program's icon when it has one, otherwise a drawn emblem.
QPixmap Emblem(int side)
{
    // An icon that lists no ready sizes counts as none here, so the drawn emblem stands in for it
    // as well.
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull() && !icon.availableSizes().isEmpty())
        return icon.pixmap(side, side);
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The circle fills 88% of the side with a 6% rim all round; for side 192 it runs from about
    // 11.5 to 180.5 pixels each way.
    const QRectF r(side * 0.06, side * 0.06, side * 0.88, side * 0.88);
    p.setPen(QPen(QColor(128, 0, 0), side / 40.0));
    p.setBrush(QColor(255, 248, 225));
    p.drawEllipse(r);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(int(side * 0.42));
    p.setFont(f);
    p.setPen(QColor(128, 0, 0));
    // The sign is raised by 8% of the side (about 15 pixels at 192) to leave the lower part of the
    // circle for the name.
    p.drawText(r.adjusted(0, -side * 0.08, 0, -side * 0.08), Qt::AlignCenter, QStringLiteral("%"));
    f.setPixelSize(int(side * 0.1));
    p.setFont(f);
    p.setPen(Qt::blue);
    // The name strip starts 18% of the side below the circle's centre and is 14% high, in a font
    // 10% of the side.
    p.drawText(QRectF(r.left(), r.center().y() + side * 0.18, r.width(), side * 0.14), Qt::AlignCenter,
               LAuthor::ShortName());
    return pm;
}

// The sender is not used: each click opens a new modal window of its own with a 192-pixel picture
// and an OK button centred under it.
void PhotoClick(QObject *)
{
    TFormL form;
    form.setWindowTitle(QStringLiteral("Фото"));
    auto *image = new QLabel(&form);
    image->setObjectName(QStringLiteral("Image"));
    image->setPixmap(Emblem(192));
    image->setGeometry(8, 8, 192, 192);
    QPushButton *ok = form.AddButton(QStringLiteral("OK"), mrOk, TNotifyEvent(), true, QStringLiteral("ButtonOK"));
    // For a 75-pixel button the left edge is 8 + (192 - 75) / 2 = 66, which centres it under the
    // picture.
    ok->move(8 + (192 - ok->width()) / 2, 208);
    // The client size is 8 + 192 + 8 wide and ends 8 pixels below the button.
    form.SetClientSize(208, ok->y() + ok->height() + 8);
    form.ShowModal();
}

} // namespace

// Labels are placed top to bottom by hand: w grows to the widest right edge plus 8, y always holds
// the top of the next row, and the button stack is hung from the final y at the right edge.
void TLumrik::Form23ProgramInfo(const QString &AppTitle, const QString &Note, const QString &Version,
                                const QString &DateCreate, const QString &DateChange, const TNotifyEvent &QR)
{
    TFormL form;
    form.SetNoCloseBox();
    form.setWindowTitle(QStringLiteral("О программе \"%1\"").arg(AppTitle));

    auto *title = new QLabel(AppTitle, &form);
    title->setObjectName(QStringLiteral("Title"));
    QFont big = title->font();
    big.setPointSize(14);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(QStringLiteral("color: maroon"));
    title->move(8, 8);
    title->resize(title->sizeHint());
    // Both start from the title's size plus an 8-pixel margin on each side, or above and below.
    int w = title->width() + 16;
    int y = title->height() + 16;

    // The value columns assume a small font; a wider one moves them right of their captions.
    const QFontMetrics fm(form.font());
    // For x = 100 and a widest caption of 120 pixels the column moves to max(100, 8 + 120 + 6) =
    // 134.
    auto column = [&fm](int x, const QStringList &captions) {
        int widest = 0;
        for (const QString &c : captions)
            widest = std::max(widest, fm.horizontalAdvance(c));
        return std::max(x, 8 + widest + 6);
    };
    const int datesLeft = column(100, {QStringLiteral("Версия:"), QStringLiteral("Дата создания:"),
                                       QStringLiteral("Дата изменения:")});
    const int contactsLeft = column(50, {QStringLiteral("E-mail:"), QStringLiteral("Сайты:")});
    const int authorLeft = column(135, {QStringLiteral("Автор этой программы:")});

    int row = 0;
    // Rows are numbered in the order they are added, so the object names follow whichever optional
    // rows are present; the step down uses the value's height, since a two-line value is taller
    // than its caption.
    auto addRow = [&](int x, const QString &caption, const QString &value) {
        ++row;
        auto *c = new QLabel(caption, &form);
        c->setObjectName(QStringLiteral("Caption%1").arg(row));
        c->move(8, y);
        c->resize(c->sizeHint());
        auto *v = new QLabel(value, &form);
        v->setObjectName(QStringLiteral("Value%1").arg(row));
        v->setTextFormat(Qt::PlainText);
        v->setStyleSheet(QStringLiteral("color: blue"));
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->move(x, y);
        v->resize(v->sizeHint());
        w = std::max(w, v->x() + v->width() + 8);
        y += v->height() + 4;
    };
    // The note row is pulled 8 pixels up towards the title, has no caption and gets 4 extra pixels
    // below it.
    if (!Note.isEmpty()) {
        y -= 8;
        addRow(8, QString(), Note);
        y += 4;
    }
    if (!Version.isEmpty())
        addRow(datesLeft, QStringLiteral("Версия:"), Version);
    if (!DateCreate.isEmpty())
        addRow(datesLeft, QStringLiteral("Дата создания:"), DateCreate);
    if (!DateChange.isEmpty())
        addRow(datesLeft, QStringLiteral("Дата изменения:"), DateChange);

    y += 4;
    auto *contacts = new QLabel(QStringLiteral("Мои координаты:"), &form);
    contacts->setObjectName(QStringLiteral("Contacts"));
    QFont bold = contacts->font();
    bold.setBold(true);
    contacts->setFont(bold);
    contacts->move(8, y);
    contacts->resize(contacts->sizeHint());
    y += contacts->height() + 4;

    // The two addresses go on two lines of one label; plain text format keeps the newline as a
    // line break.
    addRow(contactsLeft, QStringLiteral("E-mail:"), LAuthor::Email1() + QLatin1Char('\n') + LAuthor::Email2());
    addRow(contactsLeft, QStringLiteral("Сайты:"), LAuthor::Site1() + QLatin1Char('\n') + LAuthor::Site2());
    y += 4;
    addRow(authorLeft, QStringLiteral("Автор этой программы:"),
           LAuthor::FullName() + QStringLiteral("\n© ") + LAuthor::ShortName());
    y += 4;

    QPushButton *ok = form.AddButton(QStringLiteral("OK"), mrOk, TNotifyEvent(), true, QStringLiteral("ButtonOK"));
    // Only OK is the default button; the others drop auto-default so Enter keeps closing with OK
    // whichever has focus.
    QPushButton *photo =
        form.AddButton(QStringLiteral("Фото"), mrNone, PhotoClick, false, QStringLiteral("ButtonPhoto"));
    photo->setAutoDefault(false);
    QPushButton *qr = nullptr;
    if (QR) {
        qr = form.AddButton(QStringLiteral("QR-код"), mrNone, QR, false, QStringLiteral("ButtonQR"));
        qr->setAutoDefault(false);
    }
    // One width for the stack, so its right edges line up.
    QSize size = ok->size().expandedTo(photo->size());
    if (qr)
        size = size.expandedTo(qr->size());
    const int h = size.height();
    // The stack rises from 40 pixels above the bottom with 4-pixel gaps; with h = 25 and y = 300,
    // OK is at 235, Фото at 206 and QR-код at 177, all ending 8 pixels from the right edge.
    ok->setGeometry(w - size.width() - 8, y - h - 40, size.width(), h);
    photo->setGeometry(w - size.width() - 8, y - 2 * h - 44, size.width(), h);
    if (qr)
        qr->setGeometry(w - size.width() - 8, y - 3 * h - 48, size.width(), h);
    ok->setFocus();
    form.SetClientSize(w, y);
    form.ShowModal();
}

// The short form shows the program's own title, version and dates, with no note.
void TLumrik::Form23ProgramInfo(const TNotifyEvent &QR)
{
    Form23ProgramInfo(ApplicationTitle(), QString(), ProgramVersion, ProgramDateCreate, ProgramDateChange, QR);
}
