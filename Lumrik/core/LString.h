#pragma once
// Taking apart lines of fields separated by one character. Positions count from 1.
#include "LTypes.h"

class LString
{
public:
    QString CopyN(const QString &s, std::uint8_t index, QChar c) const;
    QString CopyDelete(QString &s, QChar c) const;
    int PosN(int Index, const QString &Substr, const QString &S) const;
    QChar SymbolChar(const QString &s, int i, QChar c) const;
    // s without the blanks and control characters (codes up to 32) at both ends.
    QString Trim(const QString &s) const;
};
