/*
 * Builds a one-sheet .xlsx workbook from rows of text for tests to read back. Parts turns the rows
 * into a map from part name to XML bytes, WriteZip stores each map entry as one zip entry, and
 * Write chains the two. The set of parts is fixed: content types, package and workbook
 * relationships, workbook, styles, shared strings and the sheet, with sharedStrings.xml written
 * even when it holds nothing. TOptions changes only how relationship targets are written, where
 * cell texts go and which column the table starts in.
 */
#pragma once
// Writes small .xlsx workbooks for tests: the XML parts a spreadsheet program writes, zipped.
// A cell "dd.mm.yyyy" becomes a date (a serial day number with a date style), a cell that is a
// number with a point becomes a number, anything else a shared string.
#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>
#include <quazip.h>
#include <quazipfile.h>

namespace XlsxFixture {

// Default-constructed options give relative targets, shared strings and a table starting in column
// A.
struct TOptions {
    bool AbsoluteTargets = false; // part names in the relationships written from the root ("/xl/...")
    bool InlineStrings = false;   // texts inside the cells instead of the shared strings part
    int SkipColumns = 0;          // the table starts this many columns to the right
};

// Turns a zero-based index into spreadsheet column letters, counting in base 26 with no zero
// digit: 0 gives A, 25 gives Z and 26 gives AA. For 27, n = 28 yields B, then n = 1 puts A in
// front, giving AB.
inline QString Column(int index)
{
    QString name;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

inline QMap<QString, QByteArray> Parts(const QVector<QStringList> &rows, const TOptions &opt)
{
    // The root is empty for relative targets, which resolve against xl/; with AbsoluteTargets the
    // same target reads /xl/worksheets/sheet1.xml.
    const QString root = opt.AbsoluteTargets ? QStringLiteral("/xl/") : QString();
    QStringList shared;
    QString sheet = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                   "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                   "<sheetData>");
    // Only an optional minus, digits and an optional point followed by digits count as a number,
    // so "-3.5" is a number but "1,5", ".5" and "1e3" become strings.
    static const QRegularExpression number(QStringLiteral(R"(^-?\d+(\.\d+)?$)"));
    for (int r = 0; r < rows.size(); ++r) {
        sheet += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString text = rows.at(r).at(c);
            // An empty text writes no cell but still uses up its column, so the next cell keeps
            // its place.
            if (text.isEmpty())
                continue;
            // With SkipColumns 2, the first text of the first row lands in C1.
            const QString ref = Column(c + opt.SkipColumns) + QString::number(r + 1);
            const QDate day = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
            // Dates are tried first, and text that does not parse as dd.MM.yyyy, such as
            // 31.02.2019, falls through to the number and string checks.
            if (day.isValid()) {
                // The serial day is counted from 30.12.1899, so 01.01.1900 is 2 and 01.01.2024 is
                // 45292, and s="1" picks the second cellXfs entry, the date style.
                sheet += QStringLiteral("<c r=\"%1\" s=\"1\"><v>%2</v></c>")
                             .arg(ref)
                             .arg(QDate(1899, 12, 30).daysTo(day));
            } else if (number.match(text).hasMatch()) {
                sheet += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, text);
            } else if (opt.InlineStrings) {
                // The text is escaped because it goes straight into the XML.
                sheet += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>").arg(ref, text.toHtmlEscaped());
            } else {
                // Each distinct text is stored once, and every repeat points at the index of its
                // first occurrence.
                if (!shared.contains(text))
                    shared.append(text);
                sheet += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(ref).arg(shared.indexOf(text));
            }
        }
        sheet += QStringLiteral("</row>");
    }
    sheet += QStringLiteral("</sheetData></worksheet>");

    // count is the number of distinct strings, not the number of cells that use them.
    QString sst = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                 "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"%1\">")
                      .arg(shared.size());
    for (const QString &s : shared)
        sst += QStringLiteral("<si><t>%1</t></si>").arg(s.toHtmlEscaped());
    sst += QStringLiteral("</sst>");

    QMap<QString, QByteArray> parts;
    // Only the workbook and the sheet get overrides, so styles and shared strings fall under the
    // xml default type.
    parts[QStringLiteral("[Content_Types].xml")] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "</Types>";
    // The package relationship is always relative, whatever AbsoluteTargets says.
    parts[QStringLiteral("_rels/.rels")] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>";
    // The one sheet refers through rId1 to the worksheet relationship in the workbook's rels.
    parts[QStringLiteral("xl/workbook.xml")] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"RC\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    // arg fills every %1, so the root prefix lands on all three targets at once.
    parts[QStringLiteral("xl/_rels/workbook.xml.rels")] =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" "
                       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                       "Target=\"%1worksheets/sheet1.xml\"/>"
                       "<Relationship Id=\"rId2\" "
                       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                       "Target=\"%1styles.xml\"/>"
                       "<Relationship Id=\"rId3\" "
                       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
                       "Target=\"%1sharedStrings.xml\"/></Relationships>")
            .arg(root)
            .toUtf8();
    // Style 1 shows its number as a date through a custom format, as the bank's workbook does.
    parts[QStringLiteral("xl/styles.xml")] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
        "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\" applyNumberFormat=\"1\"/></cellXfs>"
        "</styleSheet>";
    // This part is written even when it is empty or unused under InlineStrings, since the
    // workbook's rels always point at it.
    parts[QStringLiteral("xl/sharedStrings.xml")] = sst.toUtf8();
    parts[QStringLiteral("xl/worksheets/sheet1.xml")] = sheet.toUtf8();
    return parts;
}

inline bool WriteZip(const QString &path, const QMap<QString, QByteArray> &parts)
{
    // mdCreate starts a new archive at path.
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    // QMap walks its keys in sorted order, so "[Content_Types].xml" is stored first, then
    // "_rels/.rels", then the xl/ parts.
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        QuaZipFile file(&zip);
        // Any failure returns false at once, leaving the remaining parts unwritten.
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key())))
            return false;
        file.write(it.value());
        file.close();
        // The entry's error is checked only after close.
        if (file.getZipError() != ZIP_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

// Options default to relative targets, shared strings and column A unless given.
inline bool Write(const QString &path, const QVector<QStringList> &rows, const TOptions &opt = {})
{
    return WriteZip(path, Parts(rows, opt));
}

} // namespace XlsxFixture
