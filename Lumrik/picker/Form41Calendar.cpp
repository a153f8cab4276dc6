/*
 * Runs the date picker: a dialog with navigation buttons, a month image drawn by the calendar, an
 * optional Julian-date check box, an edit field and an OK button. The dialog's scratch fields hold
 * its state: i1, i2 and i3 are year, month and day, r1 the chosen date (DateTimeNow when none), r2
 * the time of day, i4 the pointed day. Each handler finds its dialog through OwnerOf and its
 * controls by object name, changes these fields and redraws the month. The edit field shows either
 * masked date-and-time text or, with no mask, a Julian date. After the modal run, Form41Calendar
 * copies i1, i2, i3 and r2 back to the caller.
 */
#include "Form41Calendar.h"

#include "LCanvas.h"
#include "LDateTime.h"
#include "LNumber.h"
#include "TFormL.h"
#include "TLumrik.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>

namespace {

// Positions of dd.mm.yyyy hh:mm:ss, each a digit that may be left blank, with '_' as the blank;
// ReadMasked relies on the fixed offsets 0, 3, 6, 11, 14 and 17.
const QString DateTimeMask = QStringLiteral("00.00.0000 00:00:00;_");
// The dialog's fixed width; every control sits 8 pixels in from both sides.
constexpr int ClientWidth = 244;

// Reads the fixed positions of the masked field; untyped positions count as blanks.
void ReadMasked(const QLineEdit *edit, int &year, int &month, int &day, int &hour, int &minute, int &second)
{
    QString t = edit->displayText();
    // displayText shows blanks as '_'; they are turned into spaces before the number conversion.
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    const LNumber &n = *Lumrik->N;
    // For "05.03.2024 13:07:09" this gives day 5, month 3, year 2024, then 13, 7 and 9.
    day = static_cast<int>(n.StrToInt(t.mid(0, 2)));
    month = static_cast<int>(n.StrToInt(t.mid(3, 2)));
    year = static_cast<int>(n.StrToInt(t.mid(6, 4)));
    hour = static_cast<int>(n.StrToInt(t.mid(11, 2)));
    minute = static_cast<int>(n.StrToInt(t.mid(14, 2)));
    second = static_cast<int>(n.StrToInt(t.mid(17, 2)));
}

bool ValidTime(int hour, int minute, int second)
{
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

// A fraction of a day: 12:00:00 gives 43200 / 86400 = 0.5.
TDateTime EncodeTime(int hour, int minute, int second) { return (hour * 3600 + minute * 60 + second) / 86400.0; }

// Calendar date and time of a Julian date text; false when no date of years 1 to 9999 comes out.
bool ReadJulian(const QString &text, int &year, int &month, int &day, TDateTime &time, bool &timeRead)
{
    const double jd = Lumrik->N->StrToFloat(text);
    timeRead = false;
    // Far outside the calendar the conversion's integer arithmetic would overflow.
    if (!std::isfinite(jd) || std::fabs(jd) > 1.0e8)
        return false;
    std::uint16_t y = 0, m = 0, d = 0;
    Lumrik->DT->JDToDateTime(jd, y, m, d, time);
    // timeRead is set once the conversion ran, even when the date then fails the year check, so a
    // caller can still take the time.
    timeRead = true;
    year = y;
    month = m;
    day = d;
    return LDateTime::IsValidDate(year, month, day);
}

TFormL *Dialog(QObject *Sender) { return TFormL::OwnerOf(Sender); }
TCalendarImage *ImageOf(TFormL *f) { return f->findChild<TCalendarImage *>(QStringLiteral("Image")); }
QLineEdit *EditOf(TFormL *f) { return f->findChild<QLineEdit *>(QStringLiteral("MaskEdit")); }

void Redraw(TFormL *f, int Move = 0) { Form41::DrawMonth(ImageOf(f), f->i1, f->i2, Move, f->r1); }

void NavigateClick(QObject *Sender, int years, int months)
{
    TFormL *f = Dialog(Sender);
    if (!f)
        return;
    f->i1 += years;
    f->i2 += months;
    // Months wrap into the neighbouring year. The buttons step months by -1, 0 or 1 only, so one
    // wrap is enough; e.g. year 2024, month 1 with -1 gives 2023, month 12.
    if (f->i2 < 1) {
        f->i2 = 12;
        --f->i1;
    } else if (f->i2 > 12) {
        f->i2 = 1;
        ++f->i1;
    }
    Redraw(f);
}

void ImageMouseMove(QObject *Sender, int X, int Y)
{
    TFormL *f = Dialog(Sender);
    if (!f)
        return;
    // The redraw happens only on a real day that differs from the one drawn, so moves within a
    // cell or over empty cells draw nothing.
    f->i4 = Form41::DayAt(f->i1, f->i2, X, Y);
    if (f->i4 > 0 && f->i4 != ImageOf(f)->DrawnMove)
        Redraw(f, f->i4);
}

void ImageMouseUp(QObject *Sender, int X, int Y)
{
    TFormL *f = Dialog(Sender);
    if (!f)
        return;
    f->i3 = Form41::DayAt(f->i1, f->i2, X, Y);
    TDateTime date = 0;
    // A click off the days gives 0 or less, which the encoding refuses, so the chosen date stays.
    if (!LDateTime::TryEncodeDate(f->i1, f->i2, f->i3, date))
        return;
    f->r1 = date;
    Redraw(f);
    // The edit text follows the clicked day in whichever form it shows; setText fires EditChange,
    // which reads the same date back.
    QLineEdit *edit = EditOf(f);
    if (!edit || edit->isHidden())
        return;
    // No mask means Julian mode, where the time r2 is folded into the Julian value.
    if (edit->inputMask().isEmpty())
        edit->setText(Form41::JDText(f->i1, f->i2, f->i3, f->r2));
    else
        edit->setText(Form41::DateTimeText(f->r1, f->r2));
}

void EditChange(QObject *Sender)
{
    TFormL *f = Dialog(Sender);
    auto *edit = qobject_cast<QLineEdit *>(Sender);
    if (!f || !edit)
        return;
    int year = 0, month = 0, day = 0;
    bool dateValid = false;
    if (!edit->inputMask().isEmpty()) {
        int hour = 0, minute = 0, second = 0;
        ReadMasked(edit, year, month, day, hour, minute, second);
        // A time with a blank or out-of-range part leaves the last valid r2 in place, while the
        // date part is still checked on its own.
        if (ValidTime(hour, minute, second))
            f->r2 = EncodeTime(hour, minute, second);
        dateValid = LDateTime::IsValidDate(year, month, day);
    } else {
        TDateTime time = 0;
        bool timeRead = false;
        dateValid = ReadJulian(edit->text(), year, month, day, time, timeRead);
        if (timeRead)
            f->r2 = time;
    }
    // Only a complete, valid date moves the shown month; otherwise the current state is just
    // redrawn.
    if (dateValid) {
        f->i1 = year;
        f->i2 = month;
        f->i3 = day;
        LDateTime::TryEncodeDate(year, month, day, f->r1);
    }
    Redraw(f);
}

void CheckBoxClick(QObject *Sender, bool ticked)
{
    TFormL *f = Dialog(Sender);
    QLineEdit *edit = f ? EditOf(f) : nullptr;
    if (!edit)
        return;
    // The text is built from the state before the switch: ticking shows the Julian value,
    // unticking shows the masked date and time.
    const QString text = ticked ? Form41::JDText(f->i1, f->i2, f->i3, f->r2) : Form41::DateTimeText(f->r1, f->r2);
    {
        // The half-converted text between the two masks means nothing.
        const QSignalBlocker quiet(edit);
        edit->setInputMask(ticked ? QString() : DateTimeMask);
    }
    // Set after the mask change and outside the blocker, so EditChange reads the new text in the
    // new form.
    edit->setText(text);
}

void OKClick(QObject *Sender)
{
    TFormL *f = Dialog(Sender);
    if (!f)
        return;
    QLineEdit *edit = EditOf(f);
    // With the field hidden, the state set by clicks on the month stands as it is.
    if (!edit || edit->isHidden()) {
        f->done(mrOk);
        return;
    }
    int year = 0, month = 0, day = 0;
    TDateTime date = 0, time = 0;
    if (!edit->inputMask().isEmpty()) {
        int hour = 0, minute = 0, second = 0;
        ReadMasked(edit, year, month, day, hour, minute, second);
        // Each error returns without done(), so the dialog stays open for a correction.
        if (!LDateTime::TryEncodeDate(year, month, day, date)) {
            Lumrik->Form01MessageError(QStringLiteral("+календарь"), QStringLiteral("Неправильно записана дата!"));
            return;
        }
        if (!ValidTime(hour, minute, second)) {
            Lumrik->Form01MessageError(QStringLiteral("+календарь"), QStringLiteral("Неправильно записано время!"));
            return;
        }
        time = EncodeTime(hour, minute, second);
    } else {
        bool timeRead = false;
        // An unreadable Julian text does not block OK: date becomes 0, and i1 to i3 take what
        // ReadJulian wrote, 0 when it stopped before converting.
        if (!ReadJulian(edit->text(), year, month, day, time, timeRead) ||
            !LDateTime::TryEncodeDate(year, month, day, date))
            date = 0;
        // When no conversion ran, the time already held is kept.
        if (!timeRead)
            time = f->r2;
    }
    f->i1 = year;
    f->i2 = month;
    f->i3 = day;
    f->r1 = date;
    f->r2 = time;
    f->done(mrOk);
}

} // namespace

TCalendarImage::TCalendarImage(QWidget *parent) : QWidget(parent)
{
    // Mouse tracking delivers moves with no button pressed, so the pointed day follows the
    // pointer.
    setMouseTracking(true);
    // The opaque attribute promises that paintEvent covers every pixel, which its white fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage TCalendarImage::NewPicture(int width, int height)
{
    // At least 1 x 1, since a zero-sized image is null and cannot be painted on.
    QImage img(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    // 96 dots per inch in dots per metre: 96 / 0.0254 is about 3779.5, rounded to 3780.
    const int dpm = qRound(96 / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    return img;
}

void TCalendarImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, Picture);
}

void TCalendarImage::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    if (OnMouseMove)
        OnMouseMove(this, pos.x(), pos.y());
}

void TCalendarImage::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(this, pos.x(), pos.y());
}

int Form41::DayAt(int Year, int Month, int X, int Y)
{
    // The cells as the drawing sizes them for the picker's font.
    QImage probe = TCalendarImage::NewPicture(1, 1);
    QPainter p(&probe);
    int dx = CellWidth, dy = CellHeight;
    Lumrik->C->CalendarCellSize(&p, FontSize, dx, dy);
    p.end();

    // Cells start one pixel in; e.g. X = 40 with dx = 32 gives col = 39 / 32 = 1.
    const int col = (X - 1) / dx, row = (Y - 1) / dy;
    TDateTime first = 0;
    // Only rows 2 to 7 and columns 0 to 6 hold days: six rows of seven.
    if (col < 0 || col > 6 || row < 2 || row > 7 || !LDateTime::TryEncodeDate(Year, Month, 1, first))
        return 0;
    const int f = LDateTime::DayOfTheWeek(first);
    // Day 1 sits in column f - 1 of row 2; e.g. with f = 3, row 3 column 0 gives 7 + 0 - 3 + 2 =
    // 6.
    const int day = (row - 2) * 7 + col - f + 2;
    return day > LDateTime::DaysInMonth(Year, Month) ? 0 : day;
}

void Form41::DrawMonth(TCalendarImage *Image, int Year, int Month, int Move, TDateTime Date)
{
    if (!Image)
        return;
    // The picture is made anew only when the widget's size changed; otherwise it is reused and
    // cleared.
    if (Image->Picture.size() != Image->size())
        Image->Picture = TCalendarImage::NewPicture(Image->width(), Image->height());
    Lumrik->C->Clear(&Image->Picture, 0xFFFFFF);
    {
        QPainter p(&Image->Picture);
        Lumrik->C->CalendarReg(&p, 0, 0, CellWidth, CellHeight, 10, Year, Month, FontSize,
                               {0xFFFFFF, 0x00FFFF, 0xFFFFFF, 0x00FF00}, {0x000000, 0x0000FF}, false, true,
                               TCalendarOrient::Horz, Date, QString(), static_cast<std::uint8_t>(Move), 0);
    }
    Image->DrawnMove = Move;
    Image->update();
}

QString Form41::TimeText(TDateTime Time)
{
    // Only the fraction of the day counts, taken as absolute, in milliseconds; e.g. 0.5 gives 43
    // 200 000 ms, which is 12:00:00.
    long long ms = std::llround(std::fabs(Time - std::trunc(Time)) * 86400000.0);
    // A fraction just below 1 would round to 86 400 000 and show 24:00:00; the cap holds it at
    // 23:59:59.
    ms = std::min(ms, 86399999LL);
    const int s = static_cast<int>(ms / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString Form41::DateTimeText(TDateTime Date, TDateTime Time)
{
    // A date that is none leaves the date positions untyped.
    QString date = Date != DateTimeNow ? Lumrik->DT->Date(Date) : QString();
    // An empty date text also gets blanks, so the time still lands on the mask's time positions.
    if (date.isEmpty())
        date = QStringLiteral("  .  .    ");
    return date + QLatin1Char(' ') + TimeText(Time);
}

QString Form41::JDText(int Year, int Month, int Day, TDateTime Time)
{
    const double jd = Lumrik->DT->DateTimeToJD(static_cast<std::uint16_t>(Year), static_cast<std::uint16_t>(Month),
                                               static_cast<std::uint16_t>(Day), Time);
    // Eight decimals keep the time of day to the millisecond in the fifteen digits of a double.
    return Lumrik->N->FormatReal(jd, 8);
}

void TLumrik::Form41Calendar(const QString &SMS, std::uint16_t &Year, std::uint16_t &Month, std::uint16_t &Day,
                             TDateTime &Time, bool DateTimeVis, bool JDVis, const QStringList &LabelCaption,
                             const QVector<TColor> &LabelFontColor, const QVector<int> &LabelFontSize)
{
    // The border is set again without a close box, so that box cannot end the picker.
    TFormL form;
    TFormL::SetDialogBorder(&form, false);
    form.setWindowTitle(QStringLiteral("Выберите дату!"));
    const int cw = ClientWidth;
    form.i1 = Year;
    form.i2 = Month;
    form.i3 = Day;
    // An invalid starting date leaves r1 as DateTimeNow, which DateTimeText shows as blank date
    // positions.
    if (!LDateTime::TryEncodeDate(Year, Month, Day, form.r1))
        form.r1 = DateTimeNow;
    form.r2 = Time;

    // y runs down the form; each control is placed below the last one with an 8-pixel gap.
    int y = 8;
    if (!SMS.isEmpty()) {
        auto *prompt = new QLabel(SMS, &form);
        prompt->setWordWrap(true);
        prompt->setGeometry(8, 8, cw - 16, std::max(17, prompt->heightForWidth(cw - 16)));
        y = prompt->y() + prompt->height() + 8;
    }

    struct Nav {
        const char *caption, *hint;
        int left, width, years, months;
    };
    static const Nav navs[] = {
        {"<< Г", "Назад на 10 лет", 8, 36, -10, 0},  {"< Г", "Назад на год", 46, 30, -1, 0},
        {"< М", "Назад на месяц", 78, 30, 0, -1},    {"М >", "Вперед на месяц", 134, 30, 0, 1},
        {"Г >", "Вперед на год", 166, 30, 1, 0},     {"Г >>", "Вперед на 10 лет", 198, 36, 10, 0},
    };
    for (const Nav &n : navs) {
        auto *b = new QPushButton(QString::fromUtf8(n.caption), &form);
        b->setToolTip(QString::fromUtf8(n.hint));
        // Not auto-default, so Enter in the edit field never presses a navigation button.
        b->setAutoDefault(false);
        b->setGeometry(n.left, y, n.width, 25);
        const int years = n.years, months = n.months;
        // The button is passed as the sender, and through it NavigateClick finds the dialog.
        QObject::connect(b, &QPushButton::clicked, b, [b, years, months]() { NavigateClick(b, years, months); });
    }

    auto *image = new TCalendarImage(&form);
    image->setObjectName(QStringLiteral("Image"));
    image->setGeometry(8, y + 40, cw - 16, 244);
    image->OnMouseMove = ImageMouseMove;
    image->OnMouseUp = ImageMouseUp;
    y = image->y() + image->height() + 8;
    Form41::DrawMonth(image, form.i1, form.i2, 0, form.r1);

    // The check box exists only when both forms are offered, since its handler switches the edit
    // between them.
    if (DateTimeVis && JDVis) {
        auto *check = new QCheckBox(QStringLiteral("Юлианская дата"), &form);
        check->setObjectName(QStringLiteral("CheckBox"));
        QFont font = check->font();
        font.setPointSize(16);
        check->setFont(font);
        check->setGeometry(8, y, cw - 16, 24);
        QObject::connect(check, &QCheckBox::toggled, check, [check](bool on) { CheckBoxClick(check, on); });
        y = check->y() + check->height() + 8;
    }

    auto *edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("MaskEdit"));
    {
        QFont font = edit->font();
        font.setPointSize(16);
        edit->setFont(font);
    }
    edit->setGeometry(8, y, cw - 16, 32);
    // DateTimeVis chooses the masked field; otherwise the field starts in Julian form.
    if (DateTimeVis) {
        edit->setInputMask(DateTimeMask);
        edit->setText(Form41::DateTimeText(form.r1, form.r2));
    } else {
        edit->setText(Form41::JDText(Year, Month, Day, Time));
    }
    // Connected after the first setText, so the initial text does not run EditChange.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit]() { EditChange(edit); });
    // With neither form offered, the field is hidden but kept, and the handlers test isHidden to
    // skip it.
    if (DateTimeVis || JDVis)
        y = edit->y() + edit->height() + 8;
    else
        edit->hide();

    for (int i = 0; i < LabelCaption.size(); ++i) {
        auto *label = new QLabel(LabelCaption.at(i), &form);
        label->setWordWrap(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, LCanvas::ToQColor(i < LabelFontColor.size() ? LabelFontColor.at(i) : 0));
        label->setPalette(pal);
        QFont font = label->font();
        // Missing sizes or sizes below 8 become 8 points; missing colours become 0.
        font.setPointSize(i < LabelFontSize.size() && LabelFontSize.at(i) >= 8 ? LabelFontSize.at(i) : 8);
        label->setFont(font);
        label->setGeometry(8, y, cw - 16, std::max(1, label->heightForWidth(cw - 16)));
        y = label->y() + label->height() + 2;
        // The last label gets 6 more pixels, 8 in all, before the OK button.
        if (i == LabelCaption.size() - 1)
            y += 6;
    }

    auto *ok = new QPushButton(QStringLiteral("OK"), &form);
    ok->setAutoDefault(false);
    ok->setDefault(false);
    // Centred on the client area: the frame's width is unknown before showing.
    ok->setGeometry((cw - 75) / 2, y, 75, 25);
    QObject::connect(ok, &QPushButton::clicked, ok, [ok]() { OKClick(ok); });
    // The height ends 8 pixels below OK; the width stays ClientWidth.
    form.setFixedSize(cw, ok->y() + ok->height() + 8);

    form.ShowModal();

    // The fields are copied back as they stand, whatever ended the dialog; r1 is not returned.
    Year = static_cast<std::uint16_t>(form.i1);
    Month = static_cast<std::uint16_t>(form.i2);
    Day = static_cast<std::uint16_t>(form.i3);
    Time = form.r2;
}

TDateTime TLumrik::Form41CalendarDT(const QString &SMS, TDateTime DateTime, bool DateTimeVis)
{
    return Form41CalendarDT(SMS, DateTime, DateTimeVis, QStringList(), QVector<TColor>(), QVector<int>());
}

TDateTime TLumrik::Form41CalendarDT(const QString &SMS, TDateTime DateTime, bool DateTimeVis,
                                    const QStringList &LabelCaption, const QVector<TColor> &LabelFontColor,
                                    const QVector<int> &LabelFontSize)
{
    const TDateTime dt = LDateTime::Resolve(DateTime);
    int y = 0, m = 0, d = 0;
    // A date that cannot be decoded hands the picker 0, 0 and 0.
    if (!LDateTime::DecodeDate(dt, y, m, d))
        y = m = d = 0;
    std::uint16_t year = static_cast<std::uint16_t>(y), month = static_cast<std::uint16_t>(m),
                  day = static_cast<std::uint16_t>(d);
    TDateTime time = LDateTime::TimeOf(dt);
    Form41Calendar(SMS, year, month, day, time, DateTimeVis, false, LabelCaption, LabelFontColor, LabelFontSize);
    TDateTime date = 0;
    // When the picker returns no valid date, the resolved input comes back unchanged; otherwise
    // the picked day plus the returned time.
    if (!LDateTime::TryEncodeDate(year, month, day, date))
        return dt;
    return date + time;
}
