/*
 * Splits and searches text whose fields are separated by one character, counting positions from 1.
 * Each method stands alone and keeps no state; input out of range yields an empty string, 0 or the
 * fallback character.
 */
#include "LString.h"

QString LString::CopyN(const QString &s, std::uint8_t index, QChar c) const
{
    // Index 0 counts as 1. For example, CopyN("a;b;c", 2, ';') gives "b", and an index past the
    // last field gives an empty string.
    int k = index == 0 ? 1 : index;
    QString field;
    for (const QChar ch : s) {
        if (ch == c) {
            --k;
            if (k == 0)
                break;
        } else if (k == 1) {
            field.append(ch);
        }
    }
    return field;
}

QString LString::CopyDelete(QString &s, QChar c) const
{
    const int p = s.indexOf(c);
    if (p < 0) {
        QString all = s;
        s.clear();
        return all;
    }
    const QString head = s.left(p);
    s.remove(0, p + 1);
    return head;
}

int LString::PosN(int Index, const QString &Substr, const QString &S) const
{
    if (Index <= 0)
        Index = 1;
    if (Substr.isEmpty() || Index > S.size())
        return 0;
    const int q = S.indexOf(Substr, Index - 1);
    return q < 0 ? 0 : q + 1;
}

QString LString::Trim(const QString &s) const
{
    int a = 0, z = s.size();
    while (a < z && s.at(a).unicode() <= 32)
        ++a;
    while (z > a && s.at(z - 1).unicode() <= 32)
        --z;
    return s.mid(a, z - a);
}

QChar LString::SymbolChar(const QString &s, int i, QChar c) const
{
    if (i <= 0)
        i = 1;
    return s.size() >= i ? s.at(i - 1) : c;
}
