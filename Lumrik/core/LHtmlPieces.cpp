/*
 * Keeps a long HTML document as a list of pieces, cutting only where a row, heading, paragraph or
 * table begins. Every added line goes through Line, which classifies it by its trimmed start and
 * first calls Cut when the current piece already holds enough rows. Cut moves the open text into a
 * TPiece. When a table goes on past a cut, Cut records that table's opening tag once, so Fragment
 * can reopen and close it around any run of pieces. Text and WriteTo join the pieces and the
 * still-open piece back into the exact bytes that were added, so they also work before Finish.
 */
#include "LHtmlPieces.h"

#include <QIODevice>

namespace
{
// Only ASCII white space; the bytes of a multi-byte UTF-8 character are never taken for space.
bool Space(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Narrows the view over the same bytes and copies nothing.
QByteArrayView Trimmed(QByteArrayView s)
{
    while (!s.isEmpty() && Space(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && Space(s.back()))
        s.chop(1);
    return s;
}

// tag: lower-case ASCII.
bool StartsWithTag(QByteArrayView s, QByteArrayView tag)
{
    // Only s is lowered, so "<TR class=x>" matches "<tr"; the comparison is of a prefix, not of a
    // whole tag name.
    if (s.size() < tag.size())
        return false;
    for (qsizetype i = 0; i < tag.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != tag[i])
            return false;
    }
    return true;
}

// The tags anywhere in a line that matter to the pieces, found in one pass over its '<'.
struct TTagsIn {
    bool PageTag = false;  // <html>, <head> or <meta>
    bool TableEnd = false; // </table>

    // Every '<' in the line is checked, not only the first, so "<td>x</td></table>" sets TableEnd.
    explicit TTagsIn(QByteArrayView s)
    {
        for (qsizetype i = s.indexOf('<'); i >= 0; i = s.indexOf('<', i + 1)) {
            const QByteArrayView at = s.sliced(i);
            PageTag = PageTag || StartsWithTag(at, "<html") || StartsWithTag(at, "<head") || StartsWithTag(at, "<meta");
            TableEnd = TableEnd || StartsWithTag(at, "</table");
        }
    }
};
} // namespace

// A count of zero or below becomes 1, so a piece always gets at least one row before it may be
// cut.
LHtmlPieces::LHtmlPieces(int rowsPerPiece) : m_rowsPerPiece(rowsPerPiece > 0 ? rowsPerPiece : 1) {}

void LHtmlPieces::AddLine(QStringView line)
{
    AddLine(QByteArrayView(line.toUtf8()));
}

void LHtmlPieces::AddLine(QByteArrayView utf8)
{
    // Line counts the line's bytes and this counts the CR LF, so Size stays equal to the byte
    // length of Text.
    Line(utf8);
    m_current.append("\r\n", 2);
    m_size += 2;
}

void LHtmlPieces::AddText(QStringView text)
{
    // Cut into lines only to find the places where a piece may end; the bytes stay as given.
    const QByteArray utf8 = text.toUtf8();
    // Each slice keeps its '\n'; a last line without one runs to the end: "a\nb" gives "a\n" and
    // "b".
    QByteArrayView rest(utf8);
    while (!rest.isEmpty()) {
        qsizetype end = rest.indexOf('\n');
        end = end < 0 ? rest.size() : end + 1;
        Line(rest.first(end));
        rest = rest.sliced(end);
    }
}

void LHtmlPieces::Line(QByteArrayView utf8)
{
    // Only the tests use the trimmed view; the untrimmed bytes are what the piece keeps.
    const QByteArrayView t = Trimmed(utf8);
    // Every tag a piece is cut by starts its line.
    const bool tagged = t.startsWith('<');
    const bool row = tagged && StartsWithTag(t, "<tr");
    // This is read before the line's own tags are handled, so the line that opens a table is still
    // judged as lying outside one.
    const bool inTable = !m_openTableTag.isEmpty();
    const bool opensTable = tagged && StartsWithTag(t, "<table");
    // A piece ends before a row inside a table, or before a heading, paragraph or table outside one.
    if (m_currentRows >= m_rowsPerPiece &&
        (inTable ? row
                 : opensTable || (tagged && (StartsWithTag(t, "<h1") || StartsWithTag(t, "<h2") ||
                                             StartsWithTag(t, "<p>")))))
        Cut();

    // The first line of a new piece records which split table it starts inside; Cut has just given
    // that table a number if it was still open.
    if (m_current.isEmpty())
        m_currentTable = inTable ? m_openTable : -1;
    // Only the lines between a <style> line and a </style> line go into the style sheet, not the
    // tag lines themselves.
    if (tagged && StartsWithTag(t, "<style"))
        m_inStyle = true;
    else if (m_inStyle && StartsWithTag(t, "</style"))
        m_inStyle = false;
    else if (m_inStyle)
        m_style += QString::fromUtf8(utf8);
    // A new table has no number until it is first split.
    if (opensTable) {
        m_openTableTag = t.toByteArray();
        m_openTable = -1;
    }
    const TTagsIn tags(t);
    m_pageTags = m_pageTags || tags.PageTag;
    // An end tag counts only inside a table or on its opening line, so a one-line
    // "<table>…</table>" closes at once.
    if ((inTable || opensTable) && tags.TableEnd)
        m_openTableTag.clear();
    // The row is counted after the cut check, so a row that starts a new piece counts toward that
    // piece.
    if (row) {
        ++m_currentRows;
        ++m_rows;
    }
    m_size += utf8.size();
    m_current.append(utf8.data(), utf8.size());
}

void LHtmlPieces::Cut()
{
    // A second Finish, or a Cut before any text, adds no empty piece.
    if (m_current.isEmpty())
        return;
    TPiece piece;
    piece.Text = std::move(m_current);
    piece.Rows = m_currentRows;
    piece.Table = m_currentTable;
    // Each split of the same table reuses the number from its first split, so its tag is stored
    // only once.
    if (!m_openTableTag.isEmpty()) {
        piece.OpenEnd = true;
        if (m_openTable < 0) {
            m_openTable = static_cast<int>(m_tableTags.size());
            m_tableTags.push_back(m_openTableTag);
        }
    }
    m_pieces.push_back(std::move(piece));
    m_current = QByteArray();
    m_currentRows = 0;
}

void LHtmlPieces::Finish()
{
    Cut();
}

QString LHtmlPieces::Fragment(size_t i) const
{
    return Fragment(i, i + 1);
}

QString LHtmlPieces::Fragment(size_t first, size_t last) const
{
    QByteArray bytes;
    // last must be greater than first. A run of consecutive pieces closes its inner tables by
    // itself, so only the first piece's table needs reopening and only the last piece's open end
    // needs closing.
    const TPiece &head = m_pieces.at(first);
    if (head.Table >= 0)
        bytes = TableTag(head.Table) + "\r\n";
    for (size_t i = first; i < last; ++i)
        bytes += m_pieces.at(i).Text;
    if (m_pieces.at(last - 1).OpenEnd)
        bytes += "</table>\r\n";
    return QString::fromUtf8(bytes);
}

QString LHtmlPieces::Text() const
{
    QByteArray all;
    // m_size counts every byte added, so the joined text needs one allocation.
    all.reserve(m_size);
    for (const TPiece &p : m_pieces)
        all += p.Text;
    all += m_current;
    return QString::fromUtf8(all);
}

bool LHtmlPieces::WriteTo(QIODevice &out) const
{
    // The loop stops at the first piece the device does not take whole.
    for (const TPiece &p : m_pieces)
        if (out.write(p.Text) != p.Text.size())
            return false;
    return out.write(m_current) == m_current.size();
}
