#include "LHtmlPieces.h"

#include <QIODevice>

namespace
{
QStringView Trimmed(QStringView s)
{
    return s.trimmed();
}

bool StartsWithTag(QStringView s, QStringView tag)
{
    return s.startsWith(tag, Qt::CaseInsensitive);
}
} // namespace

LHtmlPieces::LHtmlPieces(int rowsPerPiece) : m_rowsPerPiece(rowsPerPiece > 0 ? rowsPerPiece : 1) {}

void LHtmlPieces::AddLine(QStringView line)
{
    QByteArray utf8 = line.toUtf8();
    utf8.append("\r\n", 2);
    Line(line, std::move(utf8));
}

void LHtmlPieces::AddText(QStringView text)
{
    // Cut into lines only to find the places where a piece may end; the bytes stay as given.
    while (!text.isEmpty()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'));
        end = end < 0 ? text.size() : end + 1;
        const QStringView line = text.left(end);
        Line(line, line.toUtf8());
        text = text.mid(end);
    }
}

void LHtmlPieces::Line(QStringView line, QByteArray &&utf8)
{
    const QStringView t = Trimmed(line);
    const bool row = StartsWithTag(t, u"<tr");
    const bool inTable = !m_openTableTag.isEmpty();
    // A piece ends before a row inside a table, or before a heading, paragraph or table outside one.
    if (m_currentRows >= m_rowsPerPiece && (inTable ? row
                                                    : StartsWithTag(t, u"<table") || StartsWithTag(t, u"<h1") ||
                                                          StartsWithTag(t, u"<h2") || StartsWithTag(t, u"<p>")))
        Cut();

    if (m_current.isEmpty())
        m_currentTable = inTable ? m_openTable : -1;
    if (StartsWithTag(t, u"<style"))
        m_inStyle = true;
    else if (m_inStyle && StartsWithTag(t, u"</style"))
        m_inStyle = false;
    else if (m_inStyle)
        m_style += line;
    if (StartsWithTag(t, u"<table")) {
        m_openTableTag = utf8.trimmed();
        m_openTable = -1;
    }
    if (t.contains(u"</table", Qt::CaseInsensitive))
        m_openTableTag.clear();
    if (row) {
        ++m_currentRows;
        ++m_rows;
    }
    m_size += utf8.size();
    m_current += utf8;
}

void LHtmlPieces::Cut()
{
    if (m_current.isEmpty())
        return;
    TPiece piece;
    piece.Text = std::move(m_current);
    piece.Rows = m_currentRows;
    piece.Table = m_currentTable;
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
    const TPiece &p = m_pieces.at(i);
    QString s;
    if (p.Table >= 0)
        s = QString::fromUtf8(TableTag(p.Table)) + QLatin1String("\r\n");
    s += QString::fromUtf8(p.Text);
    if (p.OpenEnd)
        s += QLatin1String("</table>\r\n");
    return s;
}

QString LHtmlPieces::Text() const
{
    QByteArray all;
    all.reserve(m_size);
    for (const TPiece &p : m_pieces)
        all += p.Text;
    all += m_current;
    return QString::fromUtf8(all);
}

bool LHtmlPieces::WriteTo(QIODevice &out) const
{
    for (const TPiece &p : m_pieces)
        if (out.write(p.Text) != p.Text.size())
            return false;
    return out.write(m_current) == m_current.size();
}
