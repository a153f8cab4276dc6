#pragma once
// Forgiving reading of number texts and the one way the system writes a real with decimals.
#include "LTypes.h"

class LNumber
{
public:
    QString StrToNumber(const QString &s, const QString &sym) const;
    double StrToFloat(const QString &s) const;
    qint64 StrToInt(const QString &s) const;
    // r with at most k decimals, trailing zeros removed.
    QString FormatReal(double r, std::uint8_t k) const;
    int MinMax(int n, int min, int max) const;

    // The current locale's decimal separator, read anew on every call.
    QChar LocaleSeparator() const;
    // The separator numbers are written with: the locale's when it is a comma or a point, else a
    // comma, so that whatever is written reads back and survives the files' code page.
    QChar WritingSeparator() const;
    // r in fixed-point with exactly k decimals, a half rounded away from zero, no grouping and
    // the locale's separator when it is a comma or a point (else a comma). Everything the system writes with decimals goes through here.
    QString FixedText(double r, int k) const;
    // The conversion error report; shown to the user, then the caller reads 0.
    void ConvertError(const QString &text, const QString &typeEn, const QString &typeRu, const QString &reason) const;

private:
    // StrToNumber with the separator given rather than the locale's.
    static QString CleanNumber(const QString &s, const QString &sym, QChar sep);
};
