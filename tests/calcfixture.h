#pragma once
// Days and calculation lines written the short way the test tables need.
#include "CalcFile.h"

#include <QDate>

namespace Fixture {
// The whole day number of a date (days since 30.12.1899).
inline double D(int y, int m, int d) { return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }
// The same of "dd.mm.yyyy".
inline double D(const char *dmy)
{
    const QDate q = QDate::fromString(QString::fromLatin1(dmy), QStringLiteral("dd.MM.yyyy"));
    return D(q.year(), q.month(), q.day());
}

inline TLine Line(int id, double date, double add, double delS = 0, double delF = 0, int fid = 0)
{
    TLine l;
    l.ID = id;
    l.Date = date;
    l.Add = add;
    l.DelS = delS;
    l.DelF = delF;
    l.FID = fid;
    return l;
}
inline TLine Line(int id, const char *date, double add, double delS = 0, double delF = 0, int fid = 0)
{
    return Line(id, D(date), add, delS, delF, fid);
}
} // namespace Fixture
