#pragma once
// Bringing the central bank's published rate table into the rate file: rows of cell texts become
// day rates, day rates become change points, and change points are compared with the file's table.
#include "RateTable.h"

// A rate and the day from which it holds.
struct TRatePoint {
    TDateTime Date = 0;
    double Rate = 0;
};

// What could be read from an imported table.
struct TRateRows {
    QVector<TRatePoint> Days; // one per day, in date order
    int Skipped = 0;          // rows with a date but no rate, and later rows giving a day another rate
};

// The cells of each row are read as one text: its first date (dd.mm.yyyy or yyyy-mm-dd) and the
// first number outside any date after it (before it when none follows). Rows without a date
// (headers, notes) are passed over in silence. Row order does not matter; the first row given
// for a day wins.
TRateRows ReadRateRows(const QVector<QStringList> &rows);

// The rows of a .xlsx (first sheet), or of a .csv or .txt file split as pasted text is
// (SplitTable); false when it cannot be read.
bool ReadRateTableFile(const QString &fileName, QVector<QStringList> &rows);

// The first day of each new rate: the first day, then every day whose rate differs from the day before.
QVector<TRatePoint> ChangePoints(const QVector<TRatePoint> &days);

bool SameRate(double a, double b);
// "15,5": a rate as the rate file keeps it, at most six decimals, no trailing zeros.
QString RateText(double rate);

// A period in which the file's table holds one rate and the imported table another.
struct TRateConflict {
    TDateTime From = 0;
    TDateTime To = 0; // last day, inclusive
    double TableRate = 0;
    double ImportRate = 0;
};

// One change of the rate file: a line appended at the end, or the rate of an existing line replaced
// (when the new rate starts on a day that already has a line, which would win the tie).
struct TRateEdit {
    int Line = -1; // index of the replaced line; -1 appends
    TDateTime Date = 0;
    double Rate = 0;
    double OldRate = 0; // the replaced line's rate
    QString Text;       // the line as it will be written
};

// The comparison of an imported table (its day rates) with the rate file's table.
// Where the file has no rate yet (before its first day, after its last change) the imported rates
// are added. Where both hold rates and they differ, the period is a conflict: the file's rate is kept
// unless the caller takes the imported one. Beyond the imported table's last day the file stays as it is.
class TRateImport
{
public:
    TRateImport(const QVector<TZV> &table, const QVector<TRatePoint> &days);

    const QVector<TRateConflict> &Conflicts() const { return m_conflicts; }
    // The changes that make the file's table give the chosen rate on every day the import covers;
    // take[i] true takes the imported rate for conflict i (missing entries keep the file's).
    QVector<TRateEdit> Edits(const QVector<bool> &take = {}) const;

private:
    double Imported(TDateTime day) const;
    double Wanted(TDateTime day, const QVector<bool> &take) const;

    QVector<TZV> m_table;
    QVector<TRatePoint> m_changes;
    QVector<TRateConflict> m_conflicts;
    QVector<TDateTime> m_days; // the days on which the import or the table changes, from the first imported day
    TDateTime m_first = 0, m_last = 0; // imported days
    TDateTime m_tableFirst = 0, m_tableLast = 0; // 0 for a table without a valid date
};

// The lines with the edits applied.
QStringList ApplyRateEdits(QStringList lines, const QVector<TRateEdit> &edits);
