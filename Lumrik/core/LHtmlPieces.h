#pragma once
// A long HTML document kept as pieces of about the same size, so that a view can lay out only the
// pieces on screen. The pieces hold the document's exact bytes (UTF-8); a view gets each piece
// as a fragment of its own: a piece that starts or ends inside a table is given that table's
// opening or closing tag.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <vector>

class QIODevice;

class LHtmlPieces
{
  public:
    struct TPiece {
        QByteArray Text;      // the document's lines, each with its CR LF, or the text as given
        int Rows = 0;         // table rows in it
        int Table = -1;       // the table it starts inside of (a number per split table), or -1
        bool OpenEnd = false; // it ends inside a table that goes on in the next piece
    };

    // rowsPerPiece: a piece is closed at the first place it may be cut after this many rows.
    explicit LHtmlPieces(int rowsPerPiece = 100);

    // One line of the document, without its line break; CR LF is added.
    void AddLine(QStringView line);
    // The same, given in UTF-8.
    void AddLine(QByteArrayView utf8);
    // A whole text as given (line breaks as they stand).
    void AddText(QStringView text);
    // Ends the last piece; further additions start a new one.
    void Finish();

    const std::vector<TPiece> &Pieces() const { return m_pieces; }
    // The text of <style> blocks met so far, for a view's default style sheet.
    const QString &StyleSheet() const { return m_style; }
    // The opening tag of split table t.
    const QByteArray &TableTag(int t) const { return m_tableTags.at(static_cast<size_t>(t)); }
    // Piece i as a fragment that stands on its own.
    QString Fragment(size_t i) const;
    // Pieces first to last - 1 together, likewise.
    QString Fragment(size_t first, size_t last) const;
    // The whole document.
    QString Text() const;
    qint64 Size() const { return m_size; }
    // No line has an <html>, <head> or <meta> tag: a page made around the document needs no
    // change inside it, so its bytes can go straight into the page.
    bool IsFragment() const { return !m_pageTags; }
    int Rows() const { return m_rows; }
    // Writes the document's bytes; false when the device refused some.
    bool WriteTo(QIODevice &out) const;

  private:
    // utf8: the line with its line break, if any.
    void Line(QByteArrayView utf8);
    void Cut();

    int m_rowsPerPiece;
    std::vector<TPiece> m_pieces;
    std::vector<QByteArray> m_tableTags;
    QByteArray m_current;
    int m_currentRows = 0;
    int m_currentTable = -1;
    QByteArray m_openTableTag; // the tag of the table the document is inside of; empty outside
    int m_openTable = -1;      // its split-table number once it has been split
    bool m_inStyle = false;
    bool m_pageTags = false;
    QString m_style;
    qint64 m_size = 0;
    int m_rows = 0;
};
