#pragma once
// Lines taken from a spreadsheet (the clipboard) or from a .csv/.txt file: tab- or
// semicolon-separated columns date, accrued, repaid, penalty paid and, optionally, the date or
// ID of the accrual a repayment belongs to.
#include "CalcFile.h"

struct TPastedRow {
    int Source = 0;       // line of the text, from 1
    QStringList Cells;    // as given, trimmed
    TLine Line;           // ID 0 until added; FID of an existing accrual
    int LinkRow = -1;     // index of the pasted accrual this row's payments belong to
    QString Error;        // why the row cannot be added; empty when it can
    bool Ok() const { return Error.isEmpty(); }
};

struct TPastedRows {
    QVector<TPastedRow> Rows; // every line with a cell, a heading line left out
    bool HeadingSkipped = false;
    int BadCount() const;
    int GoodCount() const { return Rows.size() - BadCount(); }
    // The ID row i gets when the good rows are added after lastID (0 for a bad row), and the
    // ID of the accrual it is linked to (0 when none).
    int NewID(int i, int lastID) const;
    int LinkID(int i, int lastID) const;
};

// Rows and cells of the text: tabs separate when any line holds one, else semicolons; a cell
// in double quotes may hold separators, line breaks and doubled quotes.
QVector<QStringList> SplitTable(const QString &text);

// The cells of one row as they read. A date: dd.mm.yyyy, d.m.yy (00-29 as 20xx, like the
// spreadsheets) or yyyy-mm-dd, a time of day after it ignored. An amount: the forgiving
// number reading of its number part, empty as 0; false with the reason for no number, a
// negative one, or one with both a comma and a point (the grouping cannot be told apart).
bool ReadPastedDate(const QString &s, TDateTime &DT);
bool ReadPastedAmount(const QString &s, double &x, QString &error);

// Reads text as lines to join kind, linking to its accruals or to accruals among the rows.
TPastedRows ReadPastedRows(const QString &text, const TList &kind);

// Appends the good rows to calc.Kinds[k] with IDs issued as "Добавить" issues them; returns
// how many were added.
int AppendPastedRows(TCalc &calc, int k, const TPastedRows &rows);

// The text of an imported file: UTF-8 or UTF-16 with a byte-order mark, UTF-8 when the bytes
// are valid UTF-8, else the Windows Cyrillic code page that spreadsheets write there.
QString DecodeImportedText(const QByteArray &bytes);
