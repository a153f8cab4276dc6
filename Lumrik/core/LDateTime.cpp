/*
 * Counts dates as days since 30.12.1899 in a double, with the time of day as the fraction, and
 * converts through QDate for calendar fields. Dates are read and written as day.month.year text,
 * and TestDateMsg reports bad input through the Lumrik core when one exists. Julian date
 * conversion works on calendar fields and a time fraction.
 */
#include "LDateTime.h"

#include "LNumber.h"
#include "LString.h"
#include "TLumrik.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace {
const QDate &Epoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

// Integral part and "div" truncate towards zero.
long long Trunc(double x) { return static_cast<long long>(std::trunc(x)); }
} // namespace

TDateTime LDateTime::Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    const double day = static_cast<double>(Epoch().daysTo(now.date()));
    // At noon the result is today's day number plus 0.5, exact to the millisecond.
    return day + now.time().msecsSinceStartOfDay() / 86400000.0;
}

TDateTime LDateTime::Resolve(TDateTime DT) { return DT == DateTimeNow ? Now() : DT; }

bool LDateTime::IsValidDate(int Year, int Month, int Day)
{
    return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month);
}

int LDateTime::DaysInMonth(int Year, int Month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12)
        return 0;
    // The Gregorian leap rule: 1900 is not a leap year, 2000 is.
    const bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return days[Month - 1] + (Month == 2 && leap ? 1 : 0);
}

bool LDateTime::TryEncodeDate(int Year, int Month, int Day, TDateTime &DT)
{
    if (!IsValidDate(Year, Month, Day))
        return false;
    // A whole day number with no time fraction.
    DT = static_cast<double>(Epoch().daysTo(QDate(Year, Month, Day)));
    return true;
}

bool LDateTime::DecodeDate(TDateTime DT, int &Year, int &Month, int &Day)
{
    // Rejects NaN, infinities and values beyond four million days before converting to an integer.
    // Truncation is towards zero, so -0.5 gives the epoch day itself.
    if (!std::isfinite(DT) || std::fabs(DT) > 4.0e6)
        return false;
    const QDate d = Epoch().addDays(Trunc(DT));
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return false;
    Year = d.year();
    Month = d.month();
    Day = d.day();
    return true;
}

TDateTime LDateTime::TimeOf(TDateTime DT) { return DT - std::trunc(DT); }

int LDateTime::DayOfTheWeek(TDateTime DT)
{
    // Day 0 (30.12.1899) was a Saturday.
    long long r = (Trunc(DT) + 5) % 7;
    // The remainder of a negative number is negative in C++. Day -6 gives (-6 + 5) % 7 = -1, which
    // becomes 6 and so 7, Sunday.
    if (r < 0)
        r += 7;
    return static_cast<int>(r) + 1;
}

QString LDateTime::WeekdayShort(int Day)
{
    static const char *const names[7] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
    return Day >= 1 && Day <= 7 ? QString::fromUtf8(names[Day - 1]) : QString();
}

QString LDateTime::MonthName(int Month)
{
    static const char *const names[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                          "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    return Month >= 1 && Month <= 12 ? QString::fromUtf8(names[Month - 1]) : QString();
}

QString LDateTime::Date(TDateTime DT) const
{
    int y = 0, m = 0, d = 0;
    if (!DecodeDate(Resolve(DT), y, m, d))
        return QString();
    return QStringLiteral("%1.%2.%3").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(y, 4, 10, QLatin1Char('0'));
}

bool LDateTime::TestDate(const QString &s, TDateTime &DT) const
{
    DT = 0;
    const LString str;
    const LNumber num;
    const int p1 = str.PosN(1, QStringLiteral("."), s);
    const int p2 = p1 > 0 ? str.PosN(p1 + 1, QStringLiteral("."), s) : 0;
    if (!(p1 >= 2 && p2 >= 4))
        return false;
    // The left and mid calls treat p1 and p2 as 1-based dot positions. The range check that
    // follows only filters, and TryEncodeDate still rejects day 31 in a 30-day month.
    const qint64 day = num.StrToInt(s.left(p1 - 1));
    const qint64 month = num.StrToInt(s.mid(p1, p2 - p1 - 1));
    const qint64 year = num.StrToInt(s.mid(p2));
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1 || year > 9999)
        return false;
    return TryEncodeDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), DT);
}

bool LDateTime::TestDateMsg(const QString &s) const
{
    TDateTime dt = 0;
    return TestDateMsg(s, dt);
}

bool LDateTime::TestDateMsg(const QString &s, TDateTime &DT) const
{
    if (TestDate(s, DT))
        return true;
    const QString text = QStringLiteral("Дата \"%1\" записана неправильно!").arg(s);
    // Without a Lumrik object, false is returned with no message.
    if (Lumrik)
        Lumrik->CoreMessage(TCoreMessage::DateError, QStringLiteral("Ввод даты"), text);
    return false;
}

double LDateTime::DateTimeToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day, TDateTime Time) const
{
    long long y = Year, m = Month;
    const long long d = Day;
    // January and February count as months 13 and 14 of the previous year.
    if (m <= 2) {
        m += 12;
        y -= 1;
    }
    long long b;
    // The shifted y, m and d are packed as yyyymmdd. Values before 1582-10-05 use the Julian
    // calendar's leap-day count, later ones the Gregorian count.
    if (y * 10000 + m * 100 + d < 15821005)
        b = (y + 4716) / 4 - 1181;
    else
        b = y / 4 - y / 100 + y / 400;
    const long long c = Trunc((m + 1) * 30.6001);
    // 365y + b + c + d - 679004 is the modified Julian day, and adding 2400000.5 gives the Julian
    // date.
    return Time + static_cast<double>(365 * y + b + c + d - 679004) + 2400000.5;
}

void LDateTime::JDToDateTime(double JD, std::uint16_t &Year, std::uint16_t &Month, std::uint16_t &Day,
                             TDateTime &Time) const
{
    const double mjd = JD - 2400000.5;
    // z is JD + 0.5 truncated, the Julian day number; up to 2299160 the Julian-calendar branch
    // applies.
    const long long z = Trunc(mjd + 2400001);
    long long a;
    if (z <= 2299160) {
        a = z + 1524;
    } else {
        const long long alpha = Trunc((z - 1867216.25) / 36524.25);
        a = z + alpha - alpha / 4 + 1525;
    }
    const long long c = Trunc((a - 122.1) / 365.25);
    const long long d = 365 * c + c / 4;
    const long long e = Trunc((a - d) / 30.6001);
    const long long day = a - d - Trunc(e * 30.6001);
    const long long month = e < 14 ? e - 1 : e - 13;
    const long long year = month > 2 ? c - 4716 : c - 4715;
    Day = static_cast<std::uint16_t>(day);
    Month = static_cast<std::uint16_t>(month);
    Year = static_cast<std::uint16_t>(year);
    // The fraction of the modified Julian day, moved into 0 to 1 for negative values.
    Time = mjd - std::trunc(mjd);
    if (Time < 0)
        Time += 1;
}
