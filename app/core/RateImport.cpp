#include "RateImport.h"

#include "LDateTime.h"
#include "LNumber.h"
#include "PastedLines.h"
#include "TLumrik.h"
#include "XlsxReader.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

namespace {
// A published rate table is a few hundred kilobytes at most.
constexpr qint64 MaxTextFileBytes = 16 * 1024 * 1024;
// Longer digit runs are no rate; the limit also keeps the number reading from ever overflowing.
constexpr int MaxNumberLength = 20;

bool ReadTextFile(const QString &fileName, QString &text)
{
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() > MaxTextFileBytes)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(MaxTextFileBytes + 1);
    if (bytes.size() > MaxTextFileBytes)
        return false;
    text = DecodeImportedText(bytes);
    return true;
}

// A date with an optional time of day after it; the time is part of the date, not a number.
const QRegularExpression &DatePattern()
{
    static const QRegularExpression re(QStringLiteral(
        R"((?<!\d)(?:(\d{1,2})\.(\d{1,2})\.(\d{4})|(\d{4})-(\d{2})-(\d{2}))(?!\d)(?:[T ]\d{1,2}:\d{2}(?::\d{2}(?:\.\d+)?)?)?)"));
    return re;
}

bool DateOf(const QRegularExpressionMatch &m, TDateTime &day)
{
    const bool dotted = m.capturedLength(1) > 0;
    const int year = m.captured(dotted ? 3 : 4).toInt();
    const int month = m.captured(dotted ? 2 : 5).toInt();
    const int dayOfMonth = m.captured(dotted ? 1 : 6).toInt();
    return LDateTime::TryEncodeDate(year, month, dayOfMonth, day);
}

enum class TRowKind { Undated, Unreadable, Rate };

TRowKind ReadRow(const QStringList &cells, TRatePoint &point)
{
    static const QRegularExpression number(QStringLiteral(R"(\d+(?:[.,]\d+)?)"));
    const QString text = cells.join(QLatin1Char('\t'));
    // The first valid date is the row's day; every date is taken out before looking for the rate.
    QString rest;
    int done = 0;
    int after = -1;
    auto it = DatePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        rest += QStringView(text).mid(done, m.capturedStart() - done);
        rest += QLatin1Char('\t');
        done = m.capturedEnd();
        if (after < 0 && DateOf(m, point.Date))
            after = static_cast<int>(rest.size());
    }
    if (after < 0)
        return TRowKind::Undated;
    rest += QStringView(text).mid(done);
    // The rate follows the date; a number before it (a row count) counts only when none follows.
    QRegularExpressionMatch m = number.match(rest, after);
    if (!m.hasMatch())
        m = number.match(rest);
    if (!m.hasMatch() || m.capturedLength() > MaxNumberLength)
        return TRowKind::Unreadable;
    point.Rate = Lumrik->N->StrToFloat(m.captured());
    return TRowKind::Rate;
}

bool HasRateOnDay(const QVector<TZV> &table, TDateTime day)
{
    return std::any_of(table.begin(), table.end(), [day](const TZV &z) { return z.Date > 0 && z.Date <= day; });
}
} // namespace

TRateRows ReadRateRows(const QVector<QStringList> &rows)
{
    std::map<TDateTime, double> days;
    TRateRows result;
    for (const QStringList &cells : rows) {
        TRatePoint p;
        switch (ReadRow(cells, p)) {
        case TRowKind::Undated:
            break;
        case TRowKind::Unreadable:
            ++result.Skipped;
            break;
        case TRowKind::Rate:
            const auto [pos, added] = days.emplace(p.Date, p.Rate);
            if (!added && !SameRate(pos->second, p.Rate))
                ++result.Skipped;
            break;
        }
    }
    result.Days.reserve(static_cast<int>(days.size()));
    for (const auto &[day, rate] : days)
        result.Days.append({day, rate});
    return result;
}

bool ReadRateTableFile(const QString &fileName, QVector<QStringList> &rows)
{
    rows.clear();
    if (fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return ReadXlsxSheet(fileName, 0, rows);
    QString text;
    if (!ReadTextFile(fileName, text))
        return false;
    rows = SplitTable(text);
    return true;
}

QVector<TRatePoint> ChangePoints(const QVector<TRatePoint> &days)
{
    QVector<TRatePoint> points;
    for (const TRatePoint &p : days)
        if (points.isEmpty() || !SameRate(points.last().Rate, p.Rate))
            points.append(p);
    return points;
}

bool SameRate(double a, double b) { return std::fabs(a - b) < 1e-7; }

QString RateText(double rate)
{
    QString t = QString::number(rate, 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // The bank and the shipped table write the decimal comma.
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

TRateImport::TRateImport(const QVector<TZV> &table, const QVector<TRatePoint> &days) : m_table(table)
{
    if (days.isEmpty())
        return;
    m_changes = ChangePoints(days);
    m_first = days.first().Date;
    m_last = days.last().Date;
    for (const TZV &z : m_table) {
        if (z.Date <= 0)
            continue;
        m_tableFirst = m_tableFirst > 0 ? qMin(m_tableFirst, z.Date) : z.Date;
        m_tableLast = qMax(m_tableLast, z.Date);
        if (z.Date >= m_first)
            m_days.append(z.Date);
    }
    for (const TRatePoint &p : m_changes)
        m_days.append(p.Date);
    m_days.append(m_last + 1);
    std::sort(m_days.begin(), m_days.end());
    m_days.erase(std::unique(m_days.begin(), m_days.end()), m_days.end());

    // Between two of these days neither table changes, so one look per day covers every day.
    for (int k = 0; k + 1 < m_days.size() && m_days.at(k) <= m_last; ++k) {
        const TDateTime day = m_days.at(k);
        const TDateTime end = m_days.at(k + 1) - 1;
        if (m_tableFirst <= 0 || day < m_tableFirst)
            continue;
        const double imported = Imported(day);
        const double held = RateOnDay(m_table, day);
        if (SameRate(imported, held))
            continue;
        if (!m_conflicts.isEmpty()) {
            TRateConflict &prev = m_conflicts.last();
            if (prev.To + 1 == day && SameRate(prev.TableRate, held) && SameRate(prev.ImportRate, imported)) {
                prev.To = end;
                continue;
            }
        }
        // After the table's last change the table holds no rate of its own: a differing rate is new.
        if (day <= m_tableLast)
            m_conflicts.append({day, end, held, imported});
    }
}

double TRateImport::Imported(TDateTime day) const
{
    auto it = std::upper_bound(m_changes.begin(), m_changes.end(), day,
                               [](TDateTime d, const TRatePoint &p) { return d < p.Date; });
    return it == m_changes.begin() ? 0 : std::prev(it)->Rate;
}

double TRateImport::Wanted(TDateTime day, const QVector<bool> &take) const
{
    if (day > m_last) {
        // The import's last rate goes on where the table had no later change; else the table's rates resume.
        return m_last >= m_tableLast ? Wanted(m_last, take) : RateOnDay(m_table, day);
    }
    for (int i = 0; i < m_conflicts.size(); ++i) {
        const TRateConflict &c = m_conflicts.at(i);
        if (day >= c.From && day <= c.To)
            return i < take.size() && take.at(i) ? c.ImportRate : c.TableRate;
    }
    return Imported(day);
}

QVector<TRateEdit> TRateImport::Edits(const QVector<bool> &take) const
{
    QVector<TRateEdit> edits;
    QVector<TZV> table = m_table;
    const int original = table.size();
    // Earlier days first: each change is then checked against the table as the changes before left it.
    for (const TDateTime day : m_days) {
        const double want = Wanted(day, take);
        if (HasRateOnDay(table, day) && SameRate(RateOnDay(table, day), want))
            continue;
        TRateEdit e;
        e.Date = day;
        e.Rate = want;
        const auto own = std::find_if(table.begin(), table.begin() + original,
                                      [day](const TZV &z) { return z.Date == day; });
        if (own != table.begin() + original) {
            // The first line of a day wins, so a second line for it would change nothing.
            e.Line = static_cast<int>(own - table.begin());
            e.OldRate = own->Rate;
            own->Value = RateText(want);
            own->Rate = want;
            e.Text = own->Key + QLatin1Char(' ') + own->Value;
        } else {
            TZV z;
            z.Key = Lumrik->DT->Date(day);
            z.Value = RateText(want);
            z.Date = day;
            z.Rate = want;
            e.Text = z.Key + QLatin1Char(' ') + z.Value;
            table.append(z);
        }
        edits.append(e);
    }
    return edits;
}

QStringList ApplyRateEdits(QStringList lines, const QVector<TRateEdit> &edits)
{
    for (const TRateEdit &e : edits) {
        if (e.Line >= 0 && e.Line < lines.size())
            lines[e.Line] = e.Text;
        else
            lines.append(e.Text);
    }
    return lines;
}
