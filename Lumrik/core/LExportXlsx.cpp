// The report as an Excel workbook: the document laid out by Qt's own HTML reader, then its
// paragraphs and tables written cell by cell with typed values through libxlsxwriter.
#include "LExport.h"

#include "LHtmlPieces.h"

#include "LXlsxApi.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <memory>
#include <clocale>
#ifdef Q_OS_WIN
#include <string>
#else
#include <locale.h>
#endif

namespace LExport {
namespace {

// Finish passes this to worksheet_set_paper so the sheet prints on A4.
constexpr int A4 = 9;           // the paper size code of the format
// Finish adds 2 to a column's longest line, then clamps it to these bounds: a longest line of 3
// characters gives 6, and one of 50 gives 40.
constexpr double MinWidth = 6;  // column widths in characters
constexpr double MaxWidth = 40;
// Used only for rows that hold a merged cell with several lines: a three-line merged cell makes
// its row 45 points tall.
constexpr double LineHeight = 15; // points per text line of a row

// Integer gets the number format "0", Amount (exactly two decimals) "0.00", Date "dd.mm.yyyy";
// Number gets no number format, so Excel shows it as it likes.
enum class TKind { Text, Integer, Amount, Number, Date };

// A cell's value as the sheet should hold it.
struct TValue {
    TKind Kind = TKind::Text;
    QString Text;
    double Number = 0;
    QDate Date;
};

// The whole text is tested against the patterns in order: integer, then decimal, then date. The
// first match decides the kind; anything else, including a signed "+5", surrounding spaces or more
// than 15 integer digits, stays Text. "1234,56" has two decimals and becomes Amount 1234.56, while
// "3,5" becomes Number 3.5.
TValue Typed(const QString &text)
{
    static const QRegularExpression integer(QStringLiteral("^-?\\d{1,15}$"));
    static const QRegularExpression decimal(QStringLiteral("^-?\\d{1,15}[.,](\\d{1,6})$"));
    static const QRegularExpression date(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}$"));
    TValue v;
    v.Text = text;
    QString c = text;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    QRegularExpressionMatch m;
    if (integer.match(text).hasMatch()) {
        v.Kind = TKind::Integer;
        v.Number = c.toDouble();
    } else if ((m = decimal.match(text)).hasMatch()) {
        v.Kind = m.capturedLength(1) == 2 ? TKind::Amount : TKind::Number;
        v.Number = c.toDouble();
    } else if (date.match(text).hasMatch()) {
        v.Date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        // A text shaped like a date that names no real day, with a month of 13 for example, stays
        // Text.
        v.Kind = v.Date.isValid() ? TKind::Date : TKind::Text;
    }
    return v;
}

// How a cell looks; one format of the workbook per distinct look.
struct TLook {
    TKind Kind = TKind::Text;
    bool Bold = false;
    bool Border = false;
    bool Wrap = false;
    int Size = 0;     // font size in points; 0 for the default
    QString Unit;     // shown after an amount
    bool operator==(const TLook &o) const
    {
        return Kind == o.Kind && Bold == o.Bold && Border == o.Border && Wrap == o.Wrap && Size == o.Size &&
               Unit == o.Unit;
    }
};

// QHash finds this overload by argument lookup in the same namespace. Collisions cost only speed,
// since operator== decides equality.
size_t qHash(const TLook &l, size_t seed = 0)
{
    return ::qHash(l.Unit, seed) ^ (static_cast<size_t>(l.Kind) << 1) ^ (l.Bold << 5) ^ (l.Border << 6) ^
           (l.Wrap << 7) ^ (static_cast<size_t>(l.Size) << 8);
}

// A text's bold and size, as its fragments have them.
struct TRun {
    QString Text;
    bool Bold = false;
};

// Runs that are only whitespace are ignored; with no other run the result is false, so an empty
// cell is never bold. For example, a bold "Итого" followed by a plain " " counts as all bold.
bool AllBold(const QVector<TRun> &runs)
{
    bool any = false;
    for (const TRun &r : runs) {
        if (r.Text.trimmed().isEmpty())
            continue;
        if (!r.Bold)
            return false;
        any = true;
    }
    return any;
}

// One run per fragment of the block; a weight of DemiBold or heavier counts as bold.
QVector<TRun> Runs(const QTextBlock &block)
{
    QVector<TRun> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.isValid())
            runs.append({f.text(), f.charFormat().fontWeight() >= QFont::DemiBold});
    }
    return runs;
}

// Line breaks inside a block (QChar::LineSeparator) become '\n', and no-break spaces become
// ordinary spaces before trimming.
QString Plain(QString text)
{
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text.trimmed();
}

// The library writes its numbers with the C library's printf, which follows the user's locale
// (a decimal comma under Russian settings) and would make every number in the file unreadable.
// The C conventions hold for this thread while the guard lives.
class TCNumbers
{
public:
#ifdef Q_OS_WIN
    // Per-thread locale mode is switched on first, so the setlocale in the body changes LC_NUMERIC
    // for this thread only. The previous name is copied into a std::string because setlocale's
    // returned pointer may be overwritten by the next call.
    TCNumbers() : m_mode(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)), m_old(std::setlocale(LC_NUMERIC, nullptr))
    {
        std::setlocale(LC_NUMERIC, "C");
    }
    // Restores in the reverse order: the old numeric locale while per-thread mode is still on,
    // then the old mode.
    ~TCNumbers()
    {
        std::setlocale(LC_NUMERIC, m_old.c_str());
        _configthreadlocale(m_mode);
    }

private:
    int m_mode;
    std::string m_old;
#else
    // newlocale builds a separate "C" locale, and uselocale installs it for this thread only,
    // returning the locale that was current before.
    TCNumbers() : m_c(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))), m_old(uselocale(m_c)) {}
    // The previous thread locale is put back before the created one is freed, since freeing a
    // locale still in use is not allowed.
    ~TCNumbers()
    {
        uselocale(m_old);
        freelocale(m_c);
    }

private:
    locale_t m_c;
    locale_t m_old;
#endif
public:
    // A copy would restore and free the same locale twice.
    TCNumbers(const TCNumbers &) = delete;
    TCNumbers &operator=(const TCNumbers &) = delete;
};

// Writes the laid-out document top to bottom into one sheet. m_row is the next free row. Document,
// JoinNextTable and TakeBackBlank run while the sheet is filled, and Finish runs once afterwards,
// before the workbook is closed.
class TSheetWriter
{
public:
    TSheetWriter(const LXlsxApi &api, lxw_workbook *book, lxw_worksheet *sheet) : X(api), m_book(book), m_sheet(sheet)
    {
    }

    // Walks the frame's direct children in document order: tables go to Table, other nested frames
    // are walked recursively, and blocks go to Block.
    void Document(QTextFrame *frame)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(child))
                    Table(table);
                else
                    Document(child);
            } else if (it.currentBlock().isValid()) {
                Block(it.currentBlock());
            }
        }
    }

    // The next table goes on with the one above, cut from it between two pieces: no empty row
    // comes between them.
    void JoinNextTable()
    {
        // Removes the blank row that Table left after the previous piece's table. m_joining then
        // keeps BlankRow from adding any until Table clears the flag.
        TakeBackBlank();
        m_joining = true;
    }
    // The empty row left after a table that goes on in the next piece is taken back.
    void TakeBackBlank()
    {
        // Only a blank row that BlankRow added is taken back, so a row holding text is never
        // overwritten.
        if (m_blank && m_row > 0) {
            --m_row;
            m_blank = false;
        }
    }

    // Only columns that Widen measured get a width; the others keep Excel's default.
    void Finish()
    {
        for (auto it = m_widths.constBegin(); it != m_widths.constEnd(); ++it)
            X.worksheet_set_column(m_sheet, static_cast<lxw_col_t>(it.key()), static_cast<lxw_col_t>(it.key()),
                                 std::clamp(it.value() + 2, MinWidth, MaxWidth), nullptr);
        X.worksheet_set_paper(m_sheet, A4);
        X.worksheet_set_portrait(m_sheet);
        // Left, right, top and bottom margins, in inches.
        X.worksheet_set_margins(m_sheet, 0.6, 0.6, 0.75, 0.75);
        // One page wide; a height of 0 leaves the number of pages down unlimited.
        X.worksheet_fit_to_pages(m_sheet, 1, 0);
    }

private:
    // A paragraph or heading: each of its lines a row in the first column; an amount that ends
    // a line goes beside it as a number.
    void Block(const QTextBlock &block)
    {
        // Paragraph text is not measured by Widen, so column 0 is sized by table cells only.
        // Example: "Итого 1234,56 руб." outside a heading puts "Итого" in column 0 and 1234.56 in
        // m_amountColumn, formatted as `0.00" руб."`. A heading is never split, and levels 1 and 2
        // get 14 and 12 points.
        const QVector<TRun> runs = Runs(block);
        const int heading = block.blockFormat().headingLevel();
        const bool bold = heading > 0 || AllBold(runs);
        // The amount's boldness comes from the block's last fragment, which is where the trailing
        // amount sits.
        const bool tailBold = !runs.isEmpty() && runs.last().Bold;
        const QStringList lines = block.text().split(QChar::LineSeparator);
        for (const QString &raw : lines) {
            const QString line = Plain(raw);
            if (line.isEmpty()) {
                // Consecutive empty lines collapse into at most one blank row.
                BlankRow();
                continue;
            }
            static const QRegularExpression amountAtEnd(
                QStringLiteral("^(.*\\S)\\s+(-?\\d{1,15}[.,]\\d{2})\\s+(\\D{1,12})$"));
            const QRegularExpressionMatch m = amountAtEnd.match(line);
            TLook look;
            look.Bold = bold;
            look.Size = heading == 1 ? 14 : heading == 2 ? 12 : 0;
            if (m.hasMatch() && heading == 0) {
                String(m_row, 0, m.captured(1), look);
                TLook amount;
                amount.Kind = TKind::Amount;
                amount.Bold = tailBold;
                amount.Unit = m.captured(3);
                Value(m_row, m_amountColumn, Typed(m.captured(2)), amount);
            } else {
                String(m_row, 0, line, look);
            }
            ++m_row;
            m_blank = false;
        }
    }

    // Adds no blank at the top of the sheet, none right after another blank and none while a table
    // is being joined.
    void BlankRow()
    {
        if (m_blank || m_row == 0 || m_joining)
            return;
        ++m_row;
        m_blank = true;
    }

    // Row r of the table goes to sheet row top + r. cellAt returns the covering cell for positions
    // inside a span, so only the span's top-left position writes. A merged range is created with
    // an empty string, then Value fills its top-left cell.
    void Table(QTextTable *table)
    {
        m_joining = false;
        const int top = m_row;
        for (int r = 0; r < table->rows(); ++r) {
            int lines = 1;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue; // covered by a cell that spans it
                QString text;
                QVector<TRun> runs;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    const QTextBlock b = it.currentBlock();
                    if (!b.isValid())
                        continue;
                    if (!text.isEmpty())
                        text += QLatin1Char('\n');
                    text += b.text();
                    runs += Runs(b);
                }
                text = Plain(text);
                TLook look;
                look.Border = true;
                // Header cells come out bold because Qt lays table heads out bold, not because
                // they are marked as heads here.
                look.Bold = AllBold(runs);
                const TValue v = Typed(text);
                look.Kind = v.Kind;
                const int row = top + r;
                const int rowSpan = cell.rowSpan(), colSpan = cell.columnSpan();
                if (rowSpan > 1 || colSpan > 1) {
                    look.Wrap = true;
                    X.worksheet_merge_range(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(c),
                                          static_cast<lxw_row_t>(row + rowSpan - 1),
                                          static_cast<lxw_col_t>(c + colSpan - 1), "", Format(look));
                    // Row height is set only for merged cells; an unmerged cell with several lines
                    // gets wrapping but keeps its row height.
                    lines = std::max(lines, static_cast<int>(text.count(QLatin1Char('\n'))) + 1);
                } else {
                    look.Wrap = text.contains(QLatin1Char('\n'));
                    // Merged cells do not widen their column, so a wide title spanning the table
                    // cannot stretch column 0.
                    Widen(c, text);
                }
                Value(row, c, v, look);
            }
            if (lines > 1)
                X.worksheet_set_row(m_sheet, static_cast<lxw_row_t>(top + r), LineHeight * lines, nullptr);
        }
        // Later paragraph amounts line up under this table's last column: after a 5-column table
        // they go to column 4. A table with no columns gives 0.
        m_amountColumn = std::max(0, table->columns() - 1);
        m_row = top + table->rows();
        m_blank = false;
        // One blank row always follows a table, since m_joining was cleared above; JoinNextTable
        // takes it back when the next piece continues the table.
        BlankRow();
    }

    // Counts characters, not rendered width, on each line; a column keeps the maximum over all its
    // cells.
    void Widen(int column, const QString &text)
    {
        double w = 0;
        for (const QString &l : text.split(QLatin1Char('\n')))
            w = std::max(w, static_cast<double>(l.size()));
        m_widths[column] = std::max(m_widths.value(column, 0), w);
    }

    void String(int row, int col, const QString &text, const TLook &look)
    {
        X.worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                               text.toUtf8().constData(), Format(look));
    }

    // An empty Text cell is written as a blank with its format, so a table cell keeps its border.
    // A date is written with midnight as its time.
    void Value(int row, int col, const TValue &v, const TLook &look)
    {
        const auto r = static_cast<lxw_row_t>(row);
        const auto c = static_cast<lxw_col_t>(col);
        lxw_format *f = Format(look);
        switch (v.Kind) {
        case TKind::Text:
            if (v.Text.isEmpty())
                X.worksheet_write_blank(m_sheet, r, c, f);
            else
                X.worksheet_write_string(m_sheet, r, c, v.Text.toUtf8().constData(), f);
            break;
        case TKind::Integer:
        case TKind::Amount:
        case TKind::Number:
            X.worksheet_write_number(m_sheet, r, c, v.Number, f);
            break;
        case TKind::Date: {
            lxw_datetime d = {v.Date.year(), v.Date.month(), v.Date.day(), 0, 0, 0};
            X.worksheet_write_datetime(m_sheet, r, c, &d, f);
            break;
        }
        }
    }

    // Each format is created once per look and reused; the workbook owns it. Cells with a border
    // are table cells, and they are centred vertically.
    lxw_format *Format(const TLook &look)
    {
        if (lxw_format *f = m_formats.value(look))
            return f;
        lxw_format *f = X.workbook_add_format(m_book);
        if (look.Bold)
            X.format_set_bold(f);
        if (look.Size > 0)
            X.format_set_font_size(f, look.Size);
        if (look.Border)
            X.format_set_border(f, LXW_BORDER_THIN);
        if (look.Wrap)
            X.format_set_text_wrap(f);
        if (look.Border)
            X.format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        switch (look.Kind) {
        case TKind::Integer:
            X.format_set_num_format(f, "0");
            break;
        case TKind::Amount: {
            QString unit = look.Unit;
            // The unit is placed inside a quoted literal of the number code, so any quote in it is
            // removed first. An empty unit, as in table cells, gives plain "0.00".
            unit.replace(QLatin1Char('"'), QString());
            const QByteArray code = unit.isEmpty() ? QByteArray("0.00") : ("0.00\" " + unit.toUtf8() + "\"");
            X.format_set_num_format(f, code.constData());
            break;
        }
        case TKind::Date:
            X.format_set_num_format(f, "dd.mm.yyyy");
            break;
        case TKind::Number:
        case TKind::Text:
            break;
        }
        m_formats.insert(look, f);
        return f;
    }

    const LXlsxApi &X;
    lxw_workbook *m_book;
    lxw_worksheet *m_sheet;
    QHash<TLook, lxw_format *> m_formats;
    QHash<int, double> m_widths; // column -> characters
    int m_row = 0;
    int m_amountColumn = 3;      // the last column of the table above
    bool m_blank = true;         // the row above is empty
    bool m_joining = false;      // until the next table: it goes on with the one above
};

} // namespace

namespace
{
// Makes a workbook of one sheet that fill writes, in memory.
bool Workbook(const std::function<void(TSheetWriter &)> &fill, const QString &title, QByteArray &bytes,
              QString *error)
{
    // Sets the reason and returns false. LXlsxApi::Get below fills error itself, so its failure
    // returns without going through here.
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    // The library writes to a file by name only: a private folder holds it until it is read back.
    QTemporaryDir dir;
    // The temporary folder and the file inside it are deleted when dir goes out of scope, after
    // the bytes have been read.
    if (!dir.isValid())
        return fail(QStringLiteral("не удалось создать временную папку: ") + dir.errorString());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("report.xlsx")));

    const LXlsxApi *api = LXlsxApi::Get(error);
    if (!api)
        return false;
    const LXlsxApi &X = *api;
    // Created before workbook_new, this guard lives until the function returns, so it covers
    // workbook_close, where the library writes the file out.
    const TCNumbers cNumbers;
    lxw_workbook *book = X.workbook_new(path.constData());
    if (!book)
        return fail(QStringLiteral("не удалось начать книгу Excel"));
    // titleBytes stays in scope through workbook_close, because properties only points at its
    // data.
    const QByteArray titleBytes = title.toUtf8();
    lxw_doc_properties properties = {};
    properties.title = const_cast<char *>(titleBytes.constData());
    X.workbook_set_properties(book, &properties);
    // fill must run before Finish, because Finish sizes the columns that fill measured.
    lxw_worksheet *sheet = X.workbook_add_worksheet(book, "Отчет");
    TSheetWriter writer(X, book, sheet);
    fill(writer);
    writer.Finish();
    const lxw_error rc = X.workbook_close(book);
    if (rc != LXW_NO_ERROR)
        return fail(QStringLiteral("не удалось записать книгу Excel: ") + QString::fromUtf8(X.lxw_strerror(rc)));

    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("не удалось прочитать книгу Excel: ") + file.errorString());
    bytes = file.readAll();
    return true;
}
} // namespace

// The whole HTML is laid out in one QTextDocument.
bool XlsxBytes(const QString &html, const QString &title, QByteArray &bytes, QString *error)
{
    return Workbook(
        [&](TSheetWriter &writer) {
            QTextDocument doc;
            doc.setHtml(html);
            writer.Document(doc.rootFrame());
        },
        title, bytes, error);
}

// Each piece is laid out alone with the shared style sheet. A piece whose Table index is not
// negative continues a table cut by the previous piece, so no blank row separates them. An OpenEnd
// piece leaves its table open, so the trailing blank is taken back.
bool XlsxBytes(const LHtmlPieces &pieces, const QString &title, QByteArray &bytes, QString *error)
{
    return Workbook(
        [&](TSheetWriter &writer) {
            const auto &all = pieces.Pieces();
            for (size_t i = 0; i < all.size(); ++i) {
                if (all[i].Table >= 0)
                    writer.JoinNextTable();
                QTextDocument doc;
                doc.setDefaultStyleSheet(pieces.StyleSheet());
                doc.setHtml(pieces.Fragment(i));
                writer.Document(doc.rootFrame());
                if (all[i].OpenEnd)
                    writer.TakeBackBlank();
            }
        },
        title, bytes, error);
}

} // namespace LExport
