#pragma once
// A calculation file: header "LastID|currency|divisor", then "[title]" headings, each followed by
// its lines "ID|date|Add|DelS|DelF|FID". A legal rule adds header fields after the third:
// "|housing|end", "|housing|day|dd.mm.yyyy", "|housing|periods", "|wages", "|interest"; an older
// version reads the first three and ignores them.
#include "LegalRule.h"
#include "Unreadable.h"

struct TLine {
    int ID = 0;
    int FID = 0;        // ID of the accrual this line's payments belong to; 0 = not linked
    TDateTime Date = 0;
    double Add = 0;     // accrued
    double DelS = 0;    // debt repaid
    double DelF = 0;    // penalty paid
};

struct TList {
    QString Title;
    QVector<TLine> Line;
};

// An open calculation as loaded from its file.
struct TCalc {
    QVector<TList> Kinds;
    int LastID = 0;
    QString Currency = QStringLiteral("руб."); // "руб." when the header leaves it empty
    int Divisor = 300;                          // 300 when the header gives 0 or nothing
    TRuleChoice Rule;                           // the file's own 1/N when the header names none
};

// Reads the lines of a calculation file (line 1 is always the header); the numbers that could not
// be read are added to unreadable when given.
TCalc ParseCalcLines(const QStringList &lines, QVector<TUnreadable> *unreadable = nullptr);
// The same from the file's bytes, as LStringList::Decode would make them lines; a long file is
// read without a string for every line.
TCalc ParseCalcBytes(const QByteArray &bytes, QVector<TUnreadable> *unreadable = nullptr);
// The lines of the file: the header from the editor's two texts as they stand, then every kind.
QStringList CalcToLines(const TCalc &calc, const QString &currencyText, const QString &divisorText);
// An amount with its unit: "" (or "0 unit" when zeroAsUnit) below 0.005 in magnitude, else "%.2f unit".
QString MoneyText(bool zeroAsUnit, double x, const QString &Currency);
