/*
 * Reads one worksheet of an xlsx workbook into rows of cell texts. ReadXlsxSheet opens the zip and
 * follows the package relationships to the workbook part. From there it reads the sheet list and
 * the 1904 date flag, then uses the workbook's own relationships to find the chosen sheet, the
 * shared strings and the styles. Those last two fill a TSheetContext, which ReadSheetData consults
 * for every cell to turn string indexes into text and date-styled serial numbers into
 * "dd.MM.yyyy". Limits on file size, part size, rows, columns and cells end the read with an error
 * message. On any failure the rows are left empty.
 */
#include "XlsxReader.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <quazip.h>
#include <quazipfile.h>

#include <cmath>

namespace {
// Limits that keep a hostile or broken file from taking the memory: a zip of a few kilobytes may
// unpack to gigabytes, and one cell far to the right makes every row that wide.
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
// This limit counts decompressed bytes, checked as each piece arrives.
constexpr qint64 MaxPartBytes = 64 * 1024 * 1024;
constexpr int MaxRows = 1048576;   // the format's own limits
constexpr int MaxColumns = 16384;
// This count includes the empty cells padded in before a cell, so one cell far to the right counts
// its whole row width.
constexpr qint64 MaxCells = 1000000;

// Relationship types are matched by this suffix, so the namespace part of the type URI does not
// matter.
const QString RelOfficeDocument = QStringLiteral("/officeDocument");
const QString RelSharedStrings = QStringLiteral("/sharedStrings");
const QString RelStyles = QStringLiteral("/styles");

struct TWorkbookZip {
    QuaZip zip;
    // Keeps the message of a part that was too large or damaged. A missing part leaves it
    // unchanged, which lets callers tell missing from broken.
    QString error;

    explicit TWorkbookZip(const QString &fileName) : zip(fileName) {}

    // The whole part, or an empty array with ok false when it is missing or too large.
    QByteArray Part(const QString &path, bool &ok)
    {
        ok = false;
        // Entry names are compared without regard to case.
        if (!zip.setCurrentFile(path, QuaZip::csInsensitive))
            return QByteArray();
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        QByteArray bytes;
        for (;;) {
            // The part is read in 64 KiB pieces. An empty piece ends the loop, whether at the end
            // or on a read error; the zip error checked afterwards tells the two apart.
            const QByteArray piece = file.read(64 * 1024);
            if (piece.isEmpty())
                break;
            bytes += piece;
            // The check runs after each append, so memory peaks at the limit plus one piece before
            // giving up.
            if (bytes.size() > MaxPartBytes) {
                error = QStringLiteral("part %1 is too large").arg(path);
                return QByteArray();
            }
        }
        // The bytes are returned even when ok is false; callers decide by ok.
        ok = file.getZipError() == UNZ_OK;
        file.close();
        if (!ok)
            error = QStringLiteral("part %1 is damaged").arg(path);
        return bytes;
    }
};

// A part name relative to the folder of `base`, or absolute from the zip's root; ".." resolved.
QString ResolvePart(const QString &base, const QString &target)
{
    // A leading slash means the path starts at the zip root, whose entry names carry no slash.
    // Otherwise the target is taken from base's folder: base "xl/workbook.xml" with "../x.xml"
    // gives "x.xml", and an empty base keeps the target as given.
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    const int slash = base.lastIndexOf(QLatin1Char('/'));
    return QDir::cleanPath((slash >= 0 ? base.left(slash + 1) : QString()) + target);
}

// The relationships file of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString RelsOf(const QString &part)
{
    // With no slash, lastIndexOf gives -1, so left(0) is empty and mid(0) is the whole name:
    // "a.xml" becomes "_rels/a.xml.rels".
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct TRelationship {
    QString Type, Target;
};

QHash<QString, TRelationship> ReadRelationships(const QByteArray &xml, const QString &base)
{
    // Maps each Id to its type and resolved target; a repeated Id replaces the earlier one. Empty
    // or broken XML ends the loop with whatever was read, which may be nothing.
    QHash<QString, TRelationship> rels;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
            const auto a = r.attributes();
            rels.insert(a.value(QLatin1String("Id")).toString(),
                        {a.value(QLatin1String("Type")).toString(),
                         ResolvePart(base, a.value(QLatin1String("Target")).toString())});
        }
    }
    return rels;
}

QString TargetOfType(const QHash<QString, TRelationship> &rels, const QString &typeSuffix)
{
    for (const TRelationship &rel : rels)
        if (rel.Type.endsWith(typeSuffix))
            return rel.Target;
    // An empty result means no relationship has that type; callers treat that as "absent".
    return QString();
}

// All text of a shared string, its runs joined; phonetic hints are not part of the text.
QString ReadStringItem(QXmlStreamReader &r)
{
    QString text;
    // Tracks the depth of rPh elements, so t elements inside phonetic runs are skipped.
    int phonetic = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (r.name() == QLatin1String("t") && phonetic == 0)
                text += r.readElementText();
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("rPh"))
                --phonetic;
            else if (r.name() == QLatin1String("si") || r.name() == QLatin1String("is"))
                break;
        }
    }
    return text;
}

QStringList ReadSharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) {
            strings.append(ReadStringItem(r));
            // Reading stops after MaxCells + 1 strings. Cells pointing past the list then read as
            // empty text in CellText.
            if (strings.size() > MaxCells)
                break;
        }
    }
    return strings;
}

// A custom number format shows a date when it has day or year letters outside quoted text,
// escapes and bracketed parts (colours, conditions, elapsed hours).
bool IsDateFormatCode(QString code)
{
    // Removes quoted text, backslash escapes and bracketed sections before looking for d or y.
    // "[h]:mm" and "0.00\"d\"" become plain numbers, "dd.mm.yyyy" stays a date, and "h:mm" has
    // neither letter.
    static const QRegularExpression literals(QStringLiteral(R"("[^"]*"|\\.|\[[^\]]*\])"));
    code.remove(literals);
    return code.contains(QLatin1Char('d'), Qt::CaseInsensitive) || code.contains(QLatin1Char('y'), Qt::CaseInsensitive);
}

// These are the built-in format ids for dates; id 22 is date with time. Other built-in ids count
// as numbers.
bool IsBuiltInDateFormat(int id) { return (id >= 14 && id <= 17) || id == 22; }

// For each cell style index: whether its numbers are dates.
QVector<bool> ReadDateStyles(const QByteArray &xml)
{
    QSet<int> customDates;
    QVector<bool> dateStyles;
    QXmlStreamReader r(xml);
    // The xf elements also occur in cellStyleXfs; this flag keeps only those of cellXfs, so the
    // vector index equals a cell's s attribute. The numFmts section comes before cellXfs, so
    // customDates is complete by then.
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto a = r.attributes();
            if (r.name() == QLatin1String("numFmt")) {
                if (IsDateFormatCode(a.value(QLatin1String("formatCode")).toString()))
                    customDates.insert(a.value(QLatin1String("numFmtId")).toInt());
            } else if (r.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && r.name() == QLatin1String("xf")) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                dateStyles.append(IsBuiltInDateFormat(id) || customDates.contains(id));
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return dateStyles;
}

// A serial day number as a date text. Day 1 of the 1900 system is 01.01.1900, and that system
// counts a 29 February 1900 that never was, so serials below 61 are one day later than the count.
QString SerialDateText(const QString &value, bool date1904)
{
    bool ok = false;
    const double serial = value.toDouble(&ok);
    // An unparsable value, or one outside 0 to 2958465 (the serial of 31.12.9999), comes back as
    // stored. Any time of day is dropped by floor.
    if (!ok || !std::isfinite(serial) || serial < 0 || serial > 2958465)
        return value;
    qint64 days = static_cast<qint64>(std::floor(serial));
    QDate day;
    if (date1904) {
        day = QDate(1904, 1, 1).addDays(days);
    } else {
        // Serial 1 becomes 2, and 30.12.1899 plus 2 days is 01.01.1900. Serial 61 is not shifted
        // and gives 01.03.1900, as does serial 60, the nonexistent 29 February.
        if (days < 61)
            ++days;
        day = QDate(1899, 12, 30).addDays(days);
    }
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

// The column of a cell reference such as "AB12": 27 for "AB" (1-based); 0 when there is none.
int ColumnOf(QStringView ref)
{
    // Only the leading letters count. For "AB12", A gives 1, then B gives 1 * 26 + 2 = 28. A
    // reference without letters gives 0, and overflow is capped at MaxColumns + 1 so the caller
    // rejects it.
    int col = 0;
    for (const QChar ch : ref) {
        const char16_t c = ch.toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        col = col * 26 + (c - u'A' + 1);
        if (col > MaxColumns)
            return MaxColumns + 1;
    }
    return col;
}

struct TSheetContext {
    QStringList SharedStrings;
    QVector<bool> DateStyles;
    bool Date1904 = false;
};

QString CellText(const QString &type, const QString &value, const QString &inlineText, int style,
                 const TSheetContext &ctx)
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int i = value.toInt(&ok);
        // A shared-string index that cannot be parsed or is out of range yields empty text.
        return ok && i >= 0 && i < ctx.SharedStrings.size() ? ctx.SharedStrings.at(i) : QString();
    }
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    if (type == QLatin1String("d")) {
        // Only the first 10 characters, the date part of an ISO date-time, are read.
        const QDate d = QDate::fromString(value.left(10), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : value;
    }
    // Only untyped or "n" cells with a known date style and a value become dates; a style index
    // outside the list leaves the number as it is.
    if ((type.isEmpty() || type == QLatin1String("n")) && style >= 0 && style < ctx.DateStyles.size() &&
        ctx.DateStyles.at(style) && !value.isEmpty())
        return SerialDateText(value, ctx.Date1904);
    return value; // numbers, booleans, formula strings and error codes as stored
}

bool ReadSheetData(const QByteArray &xml, const TSheetContext &ctx, QVector<QStringList> &rows, QString &error)
{
    QXmlStreamReader r(xml);
    qint64 cells = 0;
    int nextRow = 1;
    QStringList *row = nullptr;
    int nextColumn = 1;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("row")) {
            // A missing or unparsable r reads as 0. That value, like any number below the next
            // expected row, places the row right after the previous one.
            int number = r.attributes().value(QLatin1String("r")).toInt();
            if (number < nextRow)
                number = nextRow; // rows without a number follow the one before
            if (number > MaxRows) {
                error = QStringLiteral("too many rows");
                return false;
            }
            while (rows.size() < number)
                rows.append(QStringList());
            // Taken after the padding append, the pointer stays valid because rows does not change
            // again until the next row element.
            row = &rows[number - 1];
            nextRow = number + 1;
            nextColumn = 1;
        } else if (r.name() == QLatin1String("c") && row) {
            const auto a = r.attributes();
            const QString ref = a.value(QLatin1String("r")).toString();
            int column = ref.isEmpty() ? nextColumn : ColumnOf(ref);
            if (column < 1)
                column = nextColumn;
            if (column > MaxColumns) {
                error = QStringLiteral("too many columns");
                return false;
            }
            const QString type = a.value(QLatin1String("t")).toString();
            const int style = a.hasAttribute(QLatin1String("s")) ? a.value(QLatin1String("s")).toInt() : -1;
            QString value, inlineText;
            // Consumes the cell's children up to its end tag, keeping the v text or the inline
            // string.
            while (!r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && r.name() == QLatin1String("v"))
                    value = r.readElementText();
                else if (r.isStartElement() && r.name() == QLatin1String("is"))
                    inlineText = ReadStringItem(r);
                else if (r.isEndElement() && r.name() == QLatin1String("c"))
                    break;
            }
            // Padding counts too: a cell at column 100 of an empty row adds 100, while a cell at
            // an already filled column adds 1.
            cells += qMax<qint64>(1, column - row->size());
            if (cells > MaxCells) {
                error = QStringLiteral("too many cells");
                return false;
            }
            while (row->size() < column)
                row->append(QString());
            (*row)[column - 1] = CellText(type, value, inlineText, style, ctx);
            nextColumn = column + 1;
        }
    }
    // Malformed XML fails with the reader's message; ReadXlsxSheet then discards the rows read so
    // far.
    if (r.hasError()) {
        error = r.errorString();
        return false;
    }
    return true;
}

struct TSheetRef {
    QString Name, RelId;
};

QVector<TSheetRef> ReadSheetList(const QByteArray &xml, bool &date1904)
{
    QVector<TSheetRef> sheets;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (r.name() == QLatin1String("workbookPr")) {
            const auto v = a.value(QLatin1String("date1904"));
            // The xsd boolean forms "1" and "true" switch to the 1904 system; any other value
            // clears it.
            date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (r.name() == QLatin1String("sheet")) {
            // The relationship id is namespaced; its prefix varies between producers.
            QString relId;
            // The attribute is matched by its local name "id" in any namespace; if several match,
            // the last one wins.
            for (const QXmlStreamAttribute &attr : a)
                if (attr.name() == QLatin1String("id"))
                    relId = attr.value().toString();
            sheets.append({a.value(QLatin1String("name")).toString(), relId});
        }
    }
    return sheets;
}

} // namespace

bool ReadXlsxSheet(const QString &fileName, int sheet, QVector<QStringList> &rows, QString *error)
{
    // The fail lambda clears the rows again, so a partial result never survives a failure.
    rows.clear();
    auto fail = [&](const QString &why) {
        rows.clear();
        if (error)
            *error = why;
        return false;
    };

    const QFileInfo info(fileName);
    if (!info.isFile())
        return fail(QStringLiteral("no such file"));
    if (info.size() > MaxFileBytes)
        return fail(QStringLiteral("the file is too large"));

    TWorkbookZip book(fileName);
    if (!book.zip.open(QuaZip::mdUnzip))
        return fail(QStringLiteral("not a zip archive"));

    bool ok = false;
    // The package relationships point to the workbook. When that part is missing or names no
    // workbook, the usual path is used, and the ok from this read is ignored.
    QString workbook = TargetOfType(ReadRelationships(book.Part(QStringLiteral("_rels/.rels"), ok), QString()),
                                    RelOfficeDocument);
    if (workbook.isEmpty())
        workbook = QStringLiteral("xl/workbook.xml");
    const QByteArray workbookXml = book.Part(workbook, ok);
    if (!ok)
        return fail(book.error.isEmpty() ? QStringLiteral("no workbook in the archive") : book.error);
    bool date1904 = false;
    const QVector<TSheetRef> sheets = ReadSheetList(workbookXml, date1904);
    // sheet is 0-based; the messages name it 1-based.
    if (sheet < 0 || sheet >= sheets.size())
        return fail(QStringLiteral("no sheet %1").arg(sheet + 1));

    const auto rels = ReadRelationships(book.Part(RelsOf(workbook), ok), workbook);
    // An unknown relationship id yields a default relationship with an empty target.
    const QString sheetPart = rels.value(sheets.at(sheet).RelId).Target;
    if (sheetPart.isEmpty())
        return fail(QStringLiteral("sheet %1 has no part").arg(sheet + 1));

    TSheetContext ctx;
    ctx.Date1904 = date1904;
    QString part = TargetOfType(rels, RelSharedStrings);
    if (!part.isEmpty()) {
        const QByteArray xml = book.Part(part, ok);
        // A missing shared-strings part is tolerated: ok is false but no error is recorded, so the
        // context keeps an empty list. Only a part that is too large or damaged stops the read.
        if (!ok && !book.error.isEmpty())
            return fail(book.error);
        ctx.SharedStrings = ReadSharedStrings(xml);
    }
    part = TargetOfType(rels, RelStyles);
    if (!part.isEmpty()) {
        const QByteArray xml = book.Part(part, ok);
        if (!ok && !book.error.isEmpty())
            return fail(book.error);
        ctx.DateStyles = ReadDateStyles(xml);
    }

    // The sheet is read last, once the context it depends on is complete.
    const QByteArray sheetXml = book.Part(sheetPart, ok);
    if (!ok)
        return fail(book.error.isEmpty() ? QStringLiteral("sheet %1 is missing").arg(sheet + 1) : book.error);
    QString failure;
    if (!ReadSheetData(sheetXml, ctx, rows, failure))
        return fail(failure);
    return true;
}
