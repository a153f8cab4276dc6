// The date picker driven as a user drives it: paging, pointing, clicking, typing and "OK".
#include "testutils.h"

#include "Form41Calendar.h"
#include "LCanvas.h"
#include "LDateTime.h"
#include "LDialogKit.h"
#include "TFormL.h"
#include "TLumrik.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>
#include <memory>

namespace {

// Fills that CellFill is expected to read: the chosen day, the day under the pointer, a weekend
// day and a weekday.
const QColor Marked(0, 255, 0);
const QColor Pointed(255, 255, 0);
const QColor RestDay(255, 102, 255);
const QColor Working(255, 255, 255);

TDateTime D(int y, int m, int d)
{
    // v starts at 0 so that the result is defined whatever TryEncodeDate does; every call in these
    // tests passes a real date.
    TDateTime v = 0;
    LDateTime::TryEncodeDate(y, m, d, v);
    return v;
}

// The picker's cell of a day: 32 x 30 pixels from one pixel inside the image.
QPoint Cell(int year, int month, int day)
{
    // Columns run Monday to Sunday, and rows 0 and 1 hold the title and the weekday headings. Jan
    // 2024 starts on a Monday, so DayOfTheWeek is 1 and the 15th gets idx 14, column 0, row 4. Mar
    // 2025 starts on a Saturday (6), so its 1st gets idx 5, column 5, row 2.
    const int idx = day - 1 + LDateTime::DayOfTheWeek(D(year, month, 1)) - 1;
    return QPoint(idx % 7, 2 + idx / 7);
}
QPoint CellCentre(int year, int month, int day)
{
    const QPoint c = Cell(year, month, day);
    // The 15th of Jan 2024 (column 0, row 4) has its centre at (17, 136).
    return QPoint(1 + c.x() * 32 + 16, 1 + c.y() * 30 + 15);
}
QColor CellFill(const TCalendarImage *image, int year, int month, int day)
{
    const QPoint c = Cell(year, month, day);
    // Reads the pixel 2 right and 27 down from the cell's corner, near its lower-left edge, which
    // is where the tests look for the fill.
    return image->Picture.pixelColor(1 + c.x() * 32 + 2, 1 + c.y() * 30 + 27);
}

void Mouse(QWidget *w, QEvent::Type type, const QPoint &p)
{
    // A move carries no button. A press and a release both name the left button as the cause, but
    // only the press reports it as held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Both helpers look children up by object name and return null when there is no such child.
TCalendarImage *ImageOf(QWidget *f) { return f->findChild<TCalendarImage *>(QStringLiteral("Image")); }
QLineEdit *EditOf(QWidget *f) { return f->findChild<QLineEdit *>(QStringLiteral("MaskEdit")); }

QPushButton *ButtonOf(QWidget *f, const QString &caption)
{
    // Returns the first push button whose text equals the caption exactly, or null; callers that
    // call click() on the result rely on the button being there.
    for (QPushButton *b : f->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

QStringList TextsOf(QWidget *w)
{
    QStringList texts;
    // QLabel texts come first, then the TWrapLabel texts.
    for (const QLabel *l : w->findChildren<QLabel *>())
        texts << l->text();
    for (const TWrapLabel *l : w->findChildren<TWrapLabel *>())
        texts << l->Text();
    return texts;
}

// Closes the next window that opens above `under` with its "OK" (or as accepted), keeping its
// caption and texts.
struct Message {
    QString caption;
    QStringList texts;
    // Stays false until a modal window other than `under` has been answered.
    bool seen = false;
};
// Polls every 10 ms from the event loop, so it must be armed before the call that opens the window
// modally; the timer fires inside that window's own loop. The shared Message lets the caller read
// the result after the blocking call returns.
std::shared_ptr<Message> AnswerNextMessage(QWidget *under)
{
    auto msg = std::make_shared<Message>();
    // Parented to the application so that it outlives this function; it deletes itself after it
    // answers.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, msg, under]() {
        QWidget *w = QApplication::activeModalWidget();
        // Waits while no modal window is open, or while the only one is the window the message is
        // expected above.
        if (!w || w == under)
            return;
        // Stops at the first foreign window, so only one window is answered per call.
        timer->stop();
        timer->deleteLater();
        msg->seen = true;
        msg->caption = w->windowTitle();
        msg->texts = TextsOf(w);
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->text().remove(QLatin1Char('&')) == QLatin1String("OK")) {
                b->click();
                return;
            }
        // A dialog with no "OK" button is accepted through done(1); a window that is not a QDialog
        // is left open.
        if (auto *d = qobject_cast<QDialog *>(w))
            d->done(1);
    });
    timer->start();
    return msg;
}

struct Picked {
    // Holds whatever the picker's in-out arguments contain once the call returns.
    int year = 0, month = 0, day = 0;
    TDateTime time = 0;
};

// Runs drive on the picker when it opens, then closes it unless drive already did.
void DriveNextPicker(const std::function<void(TFormL *)> &drive)
{
    // The callback runs on the next modal window, which must be a TFormL; a failed QVERIFY only
    // returns from this lambda.
    TestUtils::OnNextModal([drive](QWidget *w) {
        auto *f = qobject_cast<TFormL *>(w);
        QVERIFY(f);
        drive(f);
        // A drive that pressed "OK" leaves the form hidden; otherwise done(0) closes it so that
        // the blocking picker call can return.
        if (f->isVisible())
            f->done(0);
    });
}

// Opens the picker and runs drive on it once shown; a drive that leaves it open has it closed.
Picked RunPicker(int year, int month, int day, TDateTime time, bool dateTimeVis, bool jdVis,
                 const std::function<void(TFormL *)> &drive, const QStringList &labels = QStringList(),
                 const QVector<TColor> &colors = QVector<TColor>(), const QVector<int> &sizes = QVector<int>())
{
    // The hook must be in place before Form41Calendar is called, because the call blocks until the
    // picker closes.
    DriveNextPicker(drive);
    // Narrowed to the picker's 16-bit parameters; every year used here, 10005 included, fits.
    auto y = static_cast<std::uint16_t>(year), m = static_cast<std::uint16_t>(month),
         d = static_cast<std::uint16_t>(day);
    Lumrik->Form41Calendar(QStringLiteral("Выберите дату:"), y, m, d, time, dateTimeVis, jdVis, labels, colors,
                           sizes);
    // The values are read back after the call, so any choice the picker wrote into y, m, d and
    // time is returned.
    return {y, m, d, time};
}

TDateTime RunPickerDT(TDateTime start, const std::function<void(TFormL *)> &drive)
{
    // Armed before the call for the same reason as in RunPicker; the date-time the picker returns
    // is passed through.
    DriveNextPicker(drive);
    return Lumrik->Form41CalendarDT(QStringLiteral("Выберите конечную дату для вычисления:"), start, false);
}

void ClickOK(QWidget *f)
{
    // If "OK" is missing, the test fails and the helper returns without clicking.
    QPushButton *ok = ButtonOf(f, QStringLiteral("OK"));
    QVERIFY(ok);
    ok->click();
}

// The month as the picker would draw it afresh.
QImage Expected(int year, int month, TDateTime marked)
{
    // Drawn at the same 228 x 244 size as the picker's image, so the two pictures can be compared
    // pixel for pixel.
    TCalendarImage fresh;
    fresh.resize(228, 244);
    Form41::DrawMonth(&fresh, year, month, 0, marked);
    return fresh.Picture;
}

} // namespace

class TstCalendarPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowLayout()
    {
        // Starts on 15 Jan 2024 at noon (0.5 of a day), with neither the typed field nor the
        // Julian field shown.
        RunPicker(2024, 1, 15, 0.5, false, false, [](TFormL *f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Выберите дату!"));
            QVERIFY(!(f->windowFlags() & Qt::WindowCloseButtonHint));
            QCOMPARE(f->width(), 244);
            const QList<QPair<QString, QString>> hints = {
                {"<< Г", "Назад на 10 лет"}, {"< Г", "Назад на год"},    {"< М", "Назад на месяц"},
                {"М >", "Вперед на месяц"},  {"Г >", "Вперед на год"}, {"Г >>", "Вперед на 10 лет"},
            };
            // Each button must sit further right than the one before it, so the buttons are in the
            // listed order.
            int lastLeft = 0;
            for (const auto &h : hints) {
                QPushButton *b = ButtonOf(f, h.first);
                QVERIFY2(b, qPrintable(h.first));
                QCOMPARE(b->toolTip(), h.second);
                QVERIFY(b->x() > lastLeft);
                lastLeft = b->x();
            }
            TCalendarImage *image = ImageOf(f);
            QVERIFY(image);
            QCOMPARE(image->geometry().size(), QSize(228, 244));
            QCOMPARE(image->x(), 8);
            QVERIFY(EditOf(f)->isHidden());
            QVERIFY(!f->findChild<QCheckBox *>());
            QPushButton *ok = ButtonOf(f, QStringLiteral("OK"));
            QVERIFY(!ok->isDefault() && !ok->autoDefault());
            // The window ends exactly 8 pixels below the "OK" button.
            QCOMPARE(f->height(), ok->y() + ok->height() + 8);
            // The starting day marked, the weekend coloured, a weekday white.
            QCOMPARE(CellFill(image, 2024, 1, 15), Marked);
            // Since 1 Jan 2024 is a Monday, the 6th is a Saturday and the 16th is a Tuesday.
            QCOMPARE(CellFill(image, 2024, 1, 6), RestDay);
            QCOMPARE(CellFill(image, 2024, 1, 16), Working);
            // Esc closes nothing.
            QTest::keyClick(f, Qt::Key_Escape);
            QVERIFY(f->isVisible());
            ClickOK(f);
            QVERIFY(!f->isVisible());
        });
    }

    void dayAt_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("day");
        // Cells are 32 x 30 pixels and start one pixel in, and day rows begin at row 2. The 1st of
        // Jan 2024 is therefore at (1, 61), and the Sunday column begins at x = 193.
        QTest::newRow("Jan 2024 first cell") << 2024 << 1 << QPoint(1, 61) << 1;
        QTest::newRow("Jan 2024 Sunday") << 2024 << 1 << QPoint(193, 61) << 7;
        QTest::newRow("Jan 2024 second week") << 2024 << 1 << QPoint(1, 91) << 8;
        // (32, 120) is the last pixel of column 0, row 3, which spans x 1 to 32 and y 91 to 120.
        QTest::newRow("Jan 2024 last pixel of 8th") << 2024 << 1 << QPoint(32, 120) << 8;
        QTest::newRow("weekday headings") << 2024 << 1 << QPoint(1, 31) << 0;
        QTest::newRow("title") << 2024 << 1 << QPoint(100, 5) << 0;
        QTest::newRow("left of the grid") << 2024 << 1 << QPoint(0, 61) << 1; // -1 div 32 is 0
        // (225 - 1) / 32 = 7 lies past the seventh column, so no day is found.
        QTest::newRow("right of Sunday") << 2024 << 1 << QPoint(225, 61) << 0;
        // Row (181 - 1) / 30 = 6, column 3 gives idx 31, which is day 32 of a 31-day month, so the
        // result is 0.
        QTest::newRow("Jan 2024 after the 31st") << 2024 << 1 << QPoint(100, 181) << 0;
        // Cells before the 1st yield zero or negative day numbers rather than 0. For Mar 2025 the
        // offset is 5, so column 0, row 2 gives 0 - 5 + 1 = -4.
        QTest::newRow("Mar 2025 free Monday") << 2025 << 3 << QPoint(1, 61) << -4;
        QTest::newRow("Mar 2025 Saturday 1st") << 2025 << 3 << QPoint(161, 61) << 1;
        // Row 7, column 0 gives idx 35, and 35 - 5 + 1 = 31.
        QTest::newRow("Mar 2025 31st in row 7") << 2025 << 3 << QPoint(1, 211) << 31;
        QTest::newRow("below row 7") << 2025 << 3 << QPoint(1, 241) << 0;
        // An impossible month or a year past 9999 yields 0 for every point.
        QTest::newRow("no such month") << 2025 << 13 << QPoint(1, 61) << 0;
        QTest::newRow("no such year") << 10000 << 1 << QPoint(1, 61) << 0;
    }
    void dayAt()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QPoint, point);
        QFETCH(int, day);
        QCOMPARE(Form41::DayAt(year, month, point.x(), point.y()), day);
    }

    void paging_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("toYear");
        QTest::addColumn<int>("toMonth");
        QTest::newRow("back a month from January") << 2024 << 1 << "< М" << 1 << 2023 << 12;
        QTest::newRow("on a month from December") << 2024 << 12 << "М >" << 1 << 2025 << 1;
        // Paging wraps across years, so thirteen single-month steps back from January 2024 land on
        // December 2022.
        QTest::newRow("thirteen months back") << 2024 << 1 << "< М" << 13 << 2022 << 12;
        QTest::newRow("back a year") << 2024 << 5 << "< Г" << 1 << 2023 << 5;
        QTest::newRow("on a year") << 2024 << 5 << "Г >" << 1 << 2025 << 5;
        QTest::newRow("back ten years") << 2024 << 5 << "<< Г" << 1 << 2014 << 5;
        QTest::newRow("on ten years") << 2024 << 5 << "Г >>" << 1 << 2034 << 5;
        // Paging does not clamp the year, so ten years on from 9995 shows 10005.
        QTest::newRow("beyond the calendar") << 9995 << 5 << "Г >>" << 1 << 10005 << 5;
    }
    void paging()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, button);
        QFETCH(int, clicks);
        QFETCH(int, toYear);
        QFETCH(int, toMonth);
        const Picked p = RunPicker(year, month, 15, 0.25, false, false, [&](TFormL *f) {
            // r1 is recorded before paging because the clicks must leave it unchanged.
            const TDateTime chosen = f->r1;
            for (int i = 0; i < clicks; ++i)
                ButtonOf(f, button)->click();
            QCOMPARE(f->i1, toYear);
            QCOMPARE(f->i2, toMonth);
            QCOMPARE(f->i3, 15);
            QCOMPARE(f->r1, chosen);
            // After paging, the image must equal a fresh drawing of the target month that still
            // marks the original day.
            QVERIFY(ImageOf(f)->Picture == Expected(toYear, toMonth, chosen));
            ClickOK(f);
        });
        QCOMPARE(p.year, toYear);
        QCOMPARE(p.month, toMonth);
        QCOMPARE(p.day, 15);
        // The time of day, 0.25 (06:00), passes through paging untouched.
        QCOMPARE(p.time, 0.25);
    }

    // Opens on today; points at one day, then off the days; clicks the 15th and confirms.
    void todayPointAndClick()
    {
        // The picker opens on the current month, so the expected year, month and day are taken
        // from the clock first.
        const TDateTime before = LDateTime::Now();
        int y = 0, m = 0, today = 0;
        LDateTime::DecodeDate(before, y, m, today);
        // The pointed day is chosen to differ from today, so the Pointed and Marked fills can both
        // be checked.
        const int pointed = today == 10 ? 11 : 10;
        const TDateTime result = RunPickerDT(DateTimeNow, [&](TFormL *f) {
            TCalendarImage *image = ImageOf(f);
            QCOMPARE(f->i1, y);
            QCOMPARE(f->i2, m);
            QCOMPARE(CellFill(image, y, m, today), Marked);

            Mouse(image, QEvent::MouseMove, CellCentre(y, m, pointed));
            QCOMPARE(f->i4, pointed);
            QCOMPARE(CellFill(image, y, m, pointed), Pointed);
            QCOMPARE(CellFill(image, y, m, today), Marked);

            // Off the days: nothing redrawn, the last pointed day stays.
            Mouse(image, QEvent::MouseMove, QPoint(20, 40));
            QCOMPARE(f->i4, 0);
            QCOMPARE(CellFill(image, y, m, pointed), Pointed);

            // A release, not a press, chooses a day.
            Mouse(image, QEvent::MouseButtonRelease, CellCentre(y, m, 15));
            QCOMPARE(f->i3, 15);
            QCOMPARE(f->r1, D(y, m, 15));
            QCOMPARE(CellFill(image, y, m, 15), Marked);
            // Once a different day is clicked, the earlier pointed cell loses its Pointed fill.
            if (pointed != 15)
                QVERIFY(CellFill(image, y, m, pointed) != Pointed);
            QVERIFY(f->isVisible()); // a click chooses, "OK" closes
            ClickOK(f);
        });
        const TDateTime after = LDateTime::Now();
        QCOMPARE(std::trunc(result), D(y, m, 15));
        // If the clock crossed midnight during the test, the time check is skipped. Otherwise the
        // result's fraction must lie between the two clock readings, with 1e-9 of slack for
        // floating point.
        if (std::trunc(after) == std::trunc(before)) { // the time of day is the starting moment's
            const TDateTime t = result - std::trunc(result);
            QVERIFY(t >= LDateTime::TimeOf(before) - 1e-9 && t <= LDateTime::TimeOf(after) + 1e-9);
        }
    }

    // March 2025 begins on a Saturday: the Monday before it is the free cell -4.
    void clickOffTheDays_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("i3");
        QTest::newRow("free cell before the 1st") << QPoint(1, 61) << -4;
        QTest::newRow("weekday headings") << QPoint(1, 31) << 0;
        // (40, 211) is row 7, column 1, which gives idx 36 and day 32, so the result is 0.
        QTest::newRow("after the 31st") << QPoint(40, 211) << 0;
    }
    void clickOffTheDays()
    {
        QFETCH(QPoint, point);
        QFETCH(int, i3);
        // 10 Mar 2025 at 06:00; because a release off the days changes neither r1 nor the picture,
        // "OK" must return this value unchanged.
        const TDateTime start = D(2025, 3, 10) + 0.25;
        const TDateTime result = RunPickerDT(start, [&](TFormL *f) {
            const QImage before = ImageOf(f)->Picture;
            Mouse(ImageOf(f), QEvent::MouseButtonRelease, point);
            QCOMPARE(f->i3, i3);
            QCOMPARE(f->r1, D(2025, 3, 10));
            QVERIFY(ImageOf(f)->Picture == before);
            ClickOK(f);
        });
        QCOMPARE(result, start);
    }

    // "М >" and "OK" without a click keep the day, which February may not have.
    void nextMonthKeepsTheDay_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<double>("result");
        // February 2024 has no 31st, so RunPickerDT returns its starting value, while RunPicker
        // still reports 2024, 2, 31.
        QTest::newRow("31st: no such day, the start returns") << 31 << D(2024, 1, 31) + 0.25;
        QTest::newRow("15th: the 15th of February") << 15 << D(2024, 2, 15) + 0.25;
    }
    void nextMonthKeepsTheDay()
    {
        QFETCH(int, day);
        QFETCH(double, result);
        const auto forward = [](TFormL *f) {
            ButtonOf(f, QStringLiteral("М >"))->click();
            ClickOK(f);
        };
        // Both entry points run the same drive: one page forward, then "OK" with no click on a
        // day.
        QCOMPARE(RunPickerDT(D(2024, 1, day) + 0.25, forward), result);
        const Picked p = RunPicker(2024, 1, day, 0.25, false, false, forward);
        QCOMPARE(QVector<int>({p.year, p.month, p.day}), QVector<int>({2024, 2, day}));
    }

    // A starting day that is no date marks nothing and opens on the given month.
    void invalidStart()
    {
        // The 30th of February 2023 is no date. r1 must equal DateTimeNow, the picture must match
        // a fresh drawing marked with it, and the given year, month and day come back as they were
        // passed.
        const Picked p = RunPicker(2023, 2, 30, 0.5, false, false, [](TFormL *f) {
            QCOMPARE(f->r1, DateTimeNow);
            QCOMPARE(f->i3, 30);
            QVERIFY(ImageOf(f)->Picture == Expected(2023, 2, DateTimeNow));
            ClickOK(f);
        });
        QCOMPARE(QVector<int>({p.year, p.month, p.day}), QVector<int>({2023, 2, 30}));
    }

    void typedDateMovesTheCalendar()
    {
        RunPicker(2024, 1, 15, 0.5, true, false, [](TFormL *f) {
            QLineEdit *edit = EditOf(f);
            QVERIFY(!edit->isHidden());
            // The time 0.5 is shown as 12:00:00 in the masked dd.MM.yyyy hh:mm:ss field.
            QCOMPARE(edit->displayText(), QStringLiteral("15.01.2024 12:00:00"));
            // The field sits 8 pixels below the 244-pixel-tall image.
            QCOMPARE(edit->y(), ImageOf(f)->y() + 244 + 8);
            edit->setText(QStringLiteral("05.03.2025 10:20:30"));
            QCOMPARE(QVector<int>({f->i1, f->i2, f->i3}), QVector<int>({2025, 3, 5}));
            QCOMPARE(f->r1, D(2025, 3, 5));
            // 10:20:30 is 37230 seconds, or 37230 / 86400 of a day.
            QCOMPARE(f->r2, (10 * 3600 + 20 * 60 + 30) / 86400.0);
            QVERIFY(ImageOf(f)->Picture == Expected(2025, 3, D(2025, 3, 5)));
            // Half typed: the date stays, the time is what the blanks read (00:00:00).
            edit->setText(QStringLiteral("07.0"));
            QCOMPARE(QVector<int>({f->i1, f->i2, f->i3}), QVector<int>({2025, 3, 5}));
            QCOMPARE(f->r2, 0.0);
            // A click writes the day into the field with the time kept.
            edit->setText(QStringLiteral("05.03.2025 08:00:00"));
            Mouse(ImageOf(f), QEvent::MouseButtonRelease, CellCentre(2025, 3, 20));
            QCOMPARE(edit->displayText(), QStringLiteral("20.03.2025 08:00:00"));
            QCOMPARE(f->i3, 20);
            ClickOK(f);
        });
    }

    void okChecksTheField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("no 31st of February") << "31.02.2024 10:00:00" << "Неправильно записана дата!";
        // Each '_' below is written into the masked field as a space.
        QTest::newRow("day not typed") << "__.01.2024 10:00:00" << "Неправильно записана дата!";
        QTest::newRow("year 0") << "05.01.0000 10:00:00" << "Неправильно записана дата!";
        QTest::newRow("hour 25") << "05.01.2024 25:00:00" << "Неправильно записано время!";
        QTest::newRow("minute 60") << "05.01.2024 10:60:00" << "Неправильно записано время!";
        // When both the date and the time are wrong, only the date message is expected, so the
        // date is checked first.
        QTest::newRow("both wrong: the date first") << "32.01.2024 25:00:00" << "Неправильно записана дата!";
        QTest::newRow("valid") << "29.02.2024 23:59:59" << "";
        // An untyped time reads as 00:00:00 and is accepted.
        QTest::newRow("time not typed reads 00:00:00") << "29.02.2024 __:__:__" << "";
    }
    void okChecksTheField()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        const Picked p = RunPicker(2024, 1, 15, 0.5, true, false, [&](TFormL *f) {
            QLineEdit *edit = EditOf(f);
            edit->setText(QString(text).replace(QLatin1Char('_'), QLatin1Char(' ')));
            if (message.isEmpty()) {
                ClickOK(f);
                return;
            }
            // Armed before "OK" is clicked, because the rejection message opens modally inside the
            // click.
            const auto msg = AnswerNextMessage(f);
            ClickOK(f);
            QVERIFY(msg->seen);
            QVERIFY2(msg->texts.contains(message), qPrintable(msg->texts.join(QLatin1Char('|'))));
            QCOMPARE(msg->caption, Lumrik->Form0Caption(QStringLiteral("+календарь")));
            // A rejected "OK" leaves the picker open, and a valid text then closes it.
            QVERIFY(f->isVisible());
            edit->setText(QStringLiteral("01.01.2001 06:00:00"));
            ClickOK(f);
        });
        if (message.isEmpty()) {
            QCOMPARE(QVector<int>({p.year, p.month, p.day}), QVector<int>({2024, 2, 29}));
            // 23:59:59 is 86399 seconds, or 86399 / 86400 of a day; an untyped time gives 0.
            QCOMPARE(p.time, text.contains(QLatin1Char('_')) ? 0.0 : 86399 / 86400.0);
        } else {
            QCOMPARE(QVector<int>({p.year, p.month, p.day}), QVector<int>({2001, 1, 1}));
            // 06:00:00 typed after the rejection gives a quarter of a day.
            QCOMPARE(p.time, 0.25);
        }
    }

    void julianRoundTrip()
    {
        const Picked p = RunPicker(2000, 1, 1, 0.5, true, true, [](TFormL *f) {
            auto *check = f->findChild<QCheckBox *>(QStringLiteral("CheckBox"));
            QVERIFY(check);
            QCOMPARE(check->text(), QStringLiteral("Юлианская дата"));
            QVERIFY(!check->isChecked());
            QLineEdit *edit = EditOf(f);
            QCOMPARE(edit->y(), check->y() + check->height() + 8);
            QCOMPARE(edit->displayText(), QStringLiteral("01.01.2000 12:00:00"));
            // Checking the box drops the input mask and shows the Julian day; noon of 1 Jan 2000
            // is the whole number 2451545.
            check->click();
            QVERIFY(edit->inputMask().isEmpty());
            QCOMPARE(edit->text(), QStringLiteral("2451545"));
            // Unchecking returns to the masked date text without moving the date or the time.
            check->click();
            QCOMPARE(edit->displayText(), QStringLiteral("01.01.2000 12:00:00"));
            QCOMPARE(QVector<int>({f->i1, f->i2, f->i3}), QVector<int>({2000, 1, 1}));
            QCOMPARE(f->r2, 0.5);
            check->click();
            // 1 January 2000 is a Saturday; the 10th at noon is nine days on.
            Mouse(ImageOf(f), QEvent::MouseButtonRelease, CellCentre(2000, 1, 10));
            QCOMPARE(edit->text(), QStringLiteral("2451554"));
            // Half a day on from noon is the next midnight.
            edit->setText(QStringLiteral("2451545,5"));
            // 2451545.5, written with a decimal comma, is the midnight that begins 2 Jan 2000.
            QCOMPARE(QVector<int>({f->i1, f->i2, f->i3}), QVector<int>({2000, 1, 2}));
            QCOMPARE(f->r2, 0.0);
            ClickOK(f);
        });
        QCOMPARE(QVector<int>({p.year, p.month, p.day}), QVector<int>({2000, 1, 2}));
        QCOMPARE(p.time, 0.0);
    }

    void julianFieldAlone()
    {
        // With only the Julian flag set, no check box appears and the field shows the Julian day
        // straight away.
        RunPicker(2000, 1, 1, 0.5, false, true, [](TFormL *f) {
            QVERIFY(!f->findChild<QCheckBox *>());
            QLineEdit *edit = EditOf(f);
            QVERIFY(!edit->isHidden());
            QVERIFY(edit->inputMask().isEmpty());
            QCOMPARE(edit->text(), QStringLiteral("2451545"));
            ClickOK(f);
        });
    }

    void extraLines()
    {
        const QStringList captions = {QStringLiteral("Первая строка"), QStringLiteral("Вторая строка"),
                                      QStringLiteral("Третья строка")};
        RunPicker(
            2024, 1, 15, 0.5, true, false,
            [&](TFormL *f) {
                // Sizes [6, 12]: 6 is raised to 8, a missing size is 8; colours [red]: the rest black.
                const int sizes[] = {8, 12, 8};
                const QColor colors[] = {QColor(255, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0)};
                // The first extra line starts 8 pixels below the typed field.
                int top = EditOf(f)->y() + EditOf(f)->height() + 8;
                QLabel *last = nullptr;
                for (int i = 0; i < captions.size(); ++i) {
                    QLabel *label = nullptr;
                    for (QLabel *l : f->findChildren<QLabel *>())
                        if (l->text() == captions[i])
                            label = l;
                    QVERIFY2(label, qPrintable(captions[i]));
                    QCOMPARE(label->font().pointSize(), sizes[i]);
                    QCOMPARE(label->palette().color(QPalette::WindowText), colors[i]);
                    QCOMPARE(label->y(), top);
                    // Each line is as wide as the 228-pixel image.
                    QCOMPARE(label->width(), 228);
                    // Consecutive lines are 2 pixels apart.
                    top = label->y() + label->height() + 2;
                    last = label;
                }
                QVERIFY(last);
                // "OK" sits 8 pixels below the last extra line.
                QCOMPARE(ButtonOf(f, QStringLiteral("OK"))->y(), last->y() + last->height() + 8);
                ClickOK(f);
            },
            captions, {0x0000FF}, {6, 12});
    }
};

ZENTAVO_TEST_MAIN(TstCalendarPicker)
#include "tst_calendar_picker.moc"
