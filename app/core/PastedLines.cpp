/*
 * Turns text pasted from a spreadsheet into new lines for one kind. SplitTable cuts the text into
 * rows and cells. ReadPastedRows reads each row's date, three amounts and link cell, and gathers
 * its errors. It then resolves the links to the kind's accruals or to pasted accruals.
 * AppendPastedRows must be given the same LastID that the links were resolved against, because
 * NewID and LinkID count the new IDs the same way in both places. DecodeImportedText turns a
 * file's bytes into such text.
 */
#include "PastedLines.h"

#include "LDateTime.h"
#include "LNumber.h"
#include "TLumrik.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>

namespace {
constexpr double Present = 0.005;   // an amount below this counts as absent
// The columns are the date, the accrued amount, the repaid amount, the repaid penalty and the
// link; LinkColumn is the last of them.
constexpr int LinkColumn = 4;
constexpr int ColumnCount = 5;
constexpr int MaxDigits = 15;       // what a double holds exactly

qint64 Day(TDateTime d) { return static_cast<qint64>(std::trunc(d)); }

bool IsAccrual(const TLine &l) { return l.Add >= Present; }

// A short row reads its missing cells as empty.
QString Cell(const QStringList &cells, int i) { return i < cells.size() ? cells.at(i) : QString(); }

// The blanks a spreadsheet groups digits with, the no-break ones included.
bool IsBlank(QChar ch) { return ch.isSpace() || ch == QChar(0x202F) || ch == QChar(0x2009); }

QString Quoted(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The entries follow the column indexes, and the amount errors use entries 1 to 3.
const char *const ColumnNames[] = {"дата", "начислено", "выплачено (сумма)", "выплачено (пеня)", "начисление"};
} // namespace

int TPastedRows::BadCount() const
{
    int n = 0;
    for (const TPastedRow &r : Rows)
        n += r.Ok() ? 0 : 1;
    return n;
}

// Good rows get consecutive IDs after lastID in row order, and bad rows get 0. Example: with
// lastID 40 and rows good, bad, good, the IDs are 41, 0, 42.
int TPastedRows::NewID(int i, int lastID) const
{
    if (i < 0 || i >= Rows.size() || !Rows.at(i).Ok())
        return 0;
    int id = lastID;
    for (int j = 0; j <= i; ++j)
        id += Rows.at(j).Ok() ? 1 : 0;
    return id;
}

// A link to a pasted row becomes that row's future ID; otherwise it is the FID read from the kind,
// which is 0 when the row has no link.
int TPastedRows::LinkID(int i, int lastID) const
{
    if (i < 0 || i >= Rows.size())
        return 0;
    const TPastedRow &r = Rows.at(i);
    return r.LinkRow >= 0 ? NewID(r.LinkRow, lastID) : r.Line.FID;
}

QVector<QStringList> SplitTable(const QString &text)
{
    // The separator is chosen once for the whole text, so when there is any tab, semicolons are
    // ordinary characters.
    const QChar sep = text.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(';');
    QVector<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;  // inside a cell that began with a quote
    // This flag only matters at the end of the text: a trailing line break does not add an empty
    // last row.
    bool any = false;     // the current row has a character
    const auto endCell = [&]() {
        row.append(cell.trimmed());
        cell.clear();
    };
    const auto endRow = [&]() {
        endCell();
        rows.append(row);
        row.clear();
        any = false;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // Inside quotes, separators and line breaks belong to the cell, and a doubled quote gives
        // one quote; after the closing quote, any characters are added to the cell unquoted.
        if (quoted) {
            if (ch != QLatin1Char('"')) {
                cell.append(ch);
            } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                cell.append(ch);
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        // A quote opens a quoted cell only when the cell so far is blank, and the blanks before it
        // are dropped.
        if (ch == QLatin1Char('"') && cell.trimmed().isEmpty()) {
            cell.clear();
            quoted = true;
            any = true;
        } else if (ch == sep) {
            endCell();
            any = true;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // CR LF counts as one line break.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
        } else {
            cell.append(ch);
            any = true;
        }
    }
    if (any || !cell.isEmpty())
        endRow();
    return rows;
}

bool ReadPastedDate(const QString &s, TDateTime &DT)
{
    // Any time of day is accepted but ignored. A two-digit year below 30 falls in the 2000s and
    // any other in the 1900s: "05.03.29" gives 2029, and "05.03.30" gives 1930.
    static const QRegularExpression dmy(QStringLiteral(
        R"(^(\d{1,2})\.(\d{1,2})\.(\d{4}|\d{2})(?:\s*г\.?)?(?:\s+\d{1,2}:\d{2}(?::\d{2})?)?$)"));
    static const QRegularExpression ymd(
        QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T\s]\d{1,2}:\d{2}(?::\d{2}(?:\.\d+)?)?)?$)"));
    DT = 0;
    const QString t = s.trimmed();
    int y = 0, m = 0, d = 0;
    QRegularExpressionMatch match = dmy.match(t);
    if (match.hasMatch()) {
        d = match.captured(1).toInt();
        m = match.captured(2).toInt();
        y = match.captured(3).toInt();
        if (match.captured(3).size() == 2)
            y += y < 30 ? 2000 : 1900;
    } else if ((match = ymd.match(t)).hasMatch()) {
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
    } else {
        return false;
    }
    // Checking the ranges of day and month is left to TryEncodeDate.
    return LDateTime::TryEncodeDate(y, m, d, DT);
}

// A blank cell gives 0 and succeeds. Only ASCII digits count, and the number runs from the first
// digit to the last one.
bool ReadPastedAmount(const QString &s, double &x, QString &error)
{
    x = 0;
    error.clear();
    int first = -1, last = -1;
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).isDigit() && s.at(i).unicode() < 128) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        if (s.trimmed().isEmpty())
            return true;
        error = QStringLiteral("сумма %1 не распознана").arg(Quoted(s));
        return false;
    }
    // The number is what lies between the first and the last digit; words around it ("руб.")
    // are left out, as the forgiving reading would leave their letters and not their points.
    const QString number = s.mid(first, last - first + 1);
    // Between the digits, only points, commas, apostrophes, blanks and a two-digit exponent may
    // occur, so letters inside the number fail.
    static const QRegularExpression shape(QStringLiteral(R"(^[0-9.,'\s\x{00A0}\x{202F}\x{2009}]+(?:[eE][+-]?\d{1,2})?$)"));
    if (!shape.match(number).hasMatch()) {
        error = QStringLiteral("сумма %1 не распознана").arg(Quoted(s));
        return false;
    }
    const QString before = s.left(first);
    // A minus sign right before the number, even with blanks in between, makes the amount
    // negative; for example, "- 100" is refused.
    for (int i = before.size() - 1; i >= 0 && (IsBlank(before.at(i)) || before.at(i) == QLatin1Char('-') ||
                                               before.at(i) == QChar(0x2212));
         --i) {
        if (!IsBlank(before.at(i))) {
            error = QStringLiteral("отрицательная сумма %1").arg(Quoted(s));
            return false;
        }
    }
    const QString mantissa = number.section(QRegularExpression(QStringLiteral("[eE]")), 0, 0);
    // Thousands may be grouped only with blanks or apostrophes: "1 234,56" is read, while
    // "1.234,56" is refused.
    if (mantissa.count(QLatin1Char(',')) + mantissa.count(QLatin1Char('.')) > 1) {
        error = QStringLiteral("в сумме %1 неясно, какой знак отделяет копейки: оставьте один").arg(Quoted(s));
        return false;
    }
    int digits = 0;
    for (const QChar ch : mantissa)
        digits += ch.isDigit() ? 1 : 0;
    // The kopeck digits count too.
    if (digits > MaxDigits) {
        error = QStringLiteral("слишком большая сумма %1").arg(Quoted(s));
        return false;
    }
    QString clean;
    for (const QChar ch : number)
        if (!IsBlank(ch) && ch != QLatin1Char('\''))
            clean.append(ch);
    x = Lumrik->N->StrToFloat(clean);
    return true;
}

TPastedRows ReadPastedRows(const QString &text, const TList &kind)
{
    TPastedRows result;
    const QVector<QStringList> table = SplitTable(text);
    for (int i = 0; i < table.size(); ++i) {
        const QStringList &cells = table.at(i);
        if (cells.join(QString()).trimmed().isEmpty())
            continue;
        // A first line whose date has no digit is the column heading of the sheet.
        if (result.Rows.isEmpty() && !result.HeadingSkipped && !Cell(cells, 0).isEmpty() &&
            !Cell(cells, 0).contains(QRegularExpression(QStringLiteral("\\d")))) {
            result.HeadingSkipped = true;
            continue;
        }
        TPastedRow row;
        // Source is the row's number in the split text, counting blank and heading rows.
        row.Source = i + 1;
        row.Cells = cells;
        QStringList errors;
        // Empty extra cells, such as trailing separators, pass, and only the first extra cell that
        // is not empty is reported.
        for (int c = ColumnCount; c < cells.size(); ++c)
            if (!cells.at(c).isEmpty()) {
                errors.append(QStringLiteral("лишний столбец %1: ожидаются %2").arg(Quoted(cells.at(c)),
                    QStringLiteral("дата, начислено, выплачено (сумма), выплачено (пеня), начисление")));
                break;
            }
        const QString date = Cell(cells, 0);
        if (date.isEmpty())
            errors.append(QStringLiteral("нет даты"));
        else if (!ReadPastedDate(date, row.Line.Date))
            errors.append(QStringLiteral("дата %1 не распознана").arg(Quoted(date)));
        double *amounts[] = {&row.Line.Add, &row.Line.DelS, &row.Line.DelF};
        bool anyAmount = false;
        for (int c = 1; c <= 3; ++c) {
            QString error;
            if (!ReadPastedAmount(Cell(cells, c), *amounts[c - 1], error))
                errors.append(QString::fromUtf8(ColumnNames[c]) + QStringLiteral(": ") + error);
            // An amount below Present counts as absent.
            anyAmount = anyAmount || *amounts[c - 1] >= Present;
        }
        // The missing-amount error is added only when the row has no other error.
        if (errors.isEmpty() && !anyAmount)
            errors.append(QStringLiteral("нет ни одной суммы"));
        row.Error = errors.join(QStringLiteral("; "));
        result.Rows.append(row);
    }

    // Links, once every row's own cells are known: to an accrual of the kind, or to a good
    // pasted accrual of that date.
    QHash<qint64, int> kindAccrualByDay; // day -> ID, the first in the kind's order
    QHash<int, bool> kindAccrualIDs;
    for (const TLine &l : kind.Line) {
        if (!IsAccrual(l))
            continue;
        kindAccrualIDs.insert(l.ID, true);
        if (!kindAccrualByDay.contains(Day(l.Date)))
            kindAccrualByDay.insert(Day(l.Date), l.ID);
    }
    // This table is built before the link errors are added, so it can point to a row that the link
    // pass then marks bad; the loop below deals with that.
    QHash<qint64, int> rowAccrualByDay; // day -> row
    for (int i = 0; i < result.Rows.size(); ++i) {
        const TPastedRow &r = result.Rows.at(i);
        if (r.Ok() && IsAccrual(r.Line) && !rowAccrualByDay.contains(Day(r.Line.Date)))
            rowAccrualByDay.insert(Day(r.Line.Date), i);
    }
    static const QRegularExpression wholeNumber(QStringLiteral("^\\d+$"));
    for (TPastedRow &r : result.Rows) {
        const QString link = Cell(r.Cells, LinkColumn);
        if (link.isEmpty())
            continue;
        QString error;
        TDateTime day = 0;
        // The cell is tried as a date first; a plain run of digits matches neither date form, so
        // it is read as an ID.
        if (ReadPastedDate(link, day)) {
            if (kindAccrualByDay.contains(Day(day)))
                r.Line.FID = kindAccrualByDay.value(Day(day));
            else if (rowAccrualByDay.contains(Day(day)))
                r.LinkRow = rowAccrualByDay.value(Day(day));
            else
                error = QStringLiteral("нет начисления от %1").arg(Lumrik->DT->Date(day));
        } else if (wholeNumber.match(link).hasMatch()) {
            // Only the kind's own accruals can be named by ID, since pasted rows have no ID yet.
            const int id = static_cast<int>(Lumrik->N->StrToInt(link));
            if (kindAccrualIDs.contains(id))
                r.Line.FID = id;
            else
                error = QStringLiteral("нет начисления с ID %1").arg(link);
        } else {
            error = QStringLiteral("начисление %1 не распознано: ожидается его дата или ID").arg(Quoted(link));
        }
        if (!error.isEmpty())
            r.Error = r.Error.isEmpty() ? error : r.Error + QStringLiteral("; ") + error;
    }
    // A row linked to a pasted accrual that turned out bad through its own link cannot be added.
    for (bool changed = true; changed;) {
        changed = false;
        for (TPastedRow &r : result.Rows) {
            if (r.Ok() && r.LinkRow >= 0 && !result.Rows.at(r.LinkRow).Ok()) {
                r.Error = QStringLiteral("начисление от %1 записано с ошибкой")
                              .arg(Lumrik->DT->Date(result.Rows.at(r.LinkRow).Line.Date));
                changed = true;
            }
        }
    }
    return result;
}

// A kind index out of range adds nothing. Lines are appended at the end of the kind unsorted, and
// LastID ends at the last ID added.
int AppendPastedRows(TCalc &calc, int k, const TPastedRows &rows)
{
    if (k < 0 || k >= calc.Kinds.size())
        return 0;
    // lastID is captured before the loop, so NewID and LinkID give every row the same IDs that the
    // links were resolved against.
    const int lastID = calc.LastID;
    int added = 0;
    for (int i = 0; i < rows.Rows.size(); ++i) {
        if (!rows.Rows.at(i).Ok())
            continue;
        TLine line = rows.Rows.at(i).Line;
        line.ID = rows.NewID(i, lastID);
        line.FID = rows.LinkID(i, lastID);
        calc.Kinds[k].Line.append(line);
        calc.LastID = line.ID;
        ++added;
    }
    return added;
}

QString DecodeImportedText(const QByteArray &bytes)
{
    // A UTF-8 byte order mark is dropped.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringConverter::Utf16); // the mark tells the byte order and is dropped
        return utf16.decode(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    // Text that is not valid UTF-8 is read as Windows-1251 instead.
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1251");
    return ansi.decode(bytes);
}
