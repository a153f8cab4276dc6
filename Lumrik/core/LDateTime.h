#pragma once
// Dates typed and written as day.month.year, the current-moment marker and Julian dates.
#include "LTypes.h"

class LDateTime
{
public:
    // DT as "dd.mm.yyyy"; DateTimeNow gives today.
    QString Date(TDateTime DT) const;
    // The forgiving reading of a day.month.year text; DT is 0 when the text is no valid date.
    bool TestDate(const QString &s, TDateTime &DT) const;
    // As TestDate, telling the user when s is not a valid date.
    bool TestDateMsg(const QString &s) const;
    bool TestDateMsg(const QString &s, TDateTime &DT) const;

    double DateTimeToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day, TDateTime Time) const;
    void JDToDateTime(double JD, std::uint16_t &Year, std::uint16_t &Month, std::uint16_t &Day, TDateTime &Time) const;

    // --- Helpers shared by the calendar and the computation ---
    // DateTimeNow replaced by the present local date and time (to the millisecond).
    static TDateTime Resolve(TDateTime DT);
    static TDateTime Now();
    // Whole day number of a valid calendar date (proleptic Gregorian, years 1 to 9999).
    static bool TryEncodeDate(int Year, int Month, int Day, TDateTime &DT);
    static bool IsValidDate(int Year, int Month, int Day);
    // Calendar fields of DT (its integral part truncated towards zero); false outside years 1 to 9999.
    static bool DecodeDate(TDateTime DT, int &Year, int &Month, int &Day);
    // The fraction of a day: DT minus its integral part truncated towards zero.
    static TDateTime TimeOf(TDateTime DT);
    // 1 (Monday) to 7 (Sunday).
    static int DayOfTheWeek(TDateTime DT);
    static int DaysInMonth(int Year, int Month);

    // "Пн".."Вс" for 1..7 and "Январь".."Декабрь" for 1..12; empty outside.
    static QString WeekdayShort(int Day);
    static QString MonthName(int Month);
};
