#include "LNumber.h"

#include "LAuthor.h"
#include "TLumrik.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>

namespace {
// The separator the cleaned and the written texts use: the locale's when it is a comma or a
// point, else a comma, so that whatever is written reads back and survives the files' code page.
QChar ReadingSeparator(QChar localeSep)
{
    return localeSep == QLatin1Char(',') || localeSep == QLatin1Char('.') ? localeSep : QLatin1Char(',');
}
// The power of ten of the leading digit of a cleaned text with a point ("0.05E-3" gives -5);
// tells an underflow from an overflow.
qint64 DecimalOrder(const QByteArray &c)
{
    const int e = c.indexOf('E');
    const QByteArray mantissa = e < 0 ? c : c.left(e);
    qint64 exponent = 0;
    if (e >= 0) {
        const QByteArray x = c.mid(e + 1);
        const auto r = std::from_chars(x.constData(), x.constData() + x.size(), exponent);
        // An exponent beyond 64 bits only needs its sign; the bound keeps the sum below from overflowing.
        constexpr qint64 Bound = std::numeric_limits<qint32>::max();
        if (r.ec == std::errc::result_out_of_range)
            exponent = x.startsWith('-') ? -Bound : Bound;
        exponent = qBound(-Bound, exponent, Bound);
    }
    int point = mantissa.indexOf('.');
    if (point < 0)
        point = mantissa.size();
    for (int i = 0; i < mantissa.size(); ++i) {
        const char ch = mantissa.at(i);
        if (ch >= '1' && ch <= '9')
            return exponent + (i < point ? point - i - 1 : point - i);
    }
    return -std::numeric_limits<qint64>::max();
}

// Reads a cleaned text (digits, a leading minus, one separator, one E at most) without the C
// library's locale. A value too small for a double reads as zero, as the platform conversion
// does; one too large fails.
bool ReadCleanReal(const QString &clean, QChar sep, double &value)
{
    QByteArray c = clean.toLatin1();
    c.replace(static_cast<char>(sep.unicode()), '.');
    const char *const first = c.constData();
    const char *const last = first + c.size();
    const auto r = std::from_chars(first, last, value, std::chars_format::general);
    if (r.ptr != last)
        return false;
    if (r.ec == std::errc())
        return std::isfinite(value);
    if (r.ec != std::errc::result_out_of_range)
        return false;
    if (DecimalOrder(c) >= 0)
        return false;
    value = c.startsWith('-') ? -0.0 : 0.0;
    return true;
}
} // namespace

QChar LNumber::WritingSeparator() const { return ReadingSeparator(LocaleSeparator()); }

QChar LNumber::LocaleSeparator() const
{
    const QString dp = QLocale().decimalPoint();
    return dp.isEmpty() ? QLatin1Char('.') : dp.at(0);
}

QString LNumber::StrToNumber(const QString &s, const QString &sym) const
{
    return CleanNumber(s, sym, ReadingSeparator(LocaleSeparator()));
}

QString LNumber::CleanNumber(const QString &s, const QString &sym, QChar sep)
{
    const QString allowed = QStringLiteral("0123456789-") + sym;

    QString t;
    t.reserve(s.size());
    for (const QChar ch : s)
        if (allowed.contains(ch))
            t.append(ch);
    // Only a minus in the first position survives.
    for (int i = t.size() - 1; i >= 1; --i)
        if (t.at(i) == QLatin1Char('-'))
            t.remove(i, 1);

    const int p = t.indexOf(sep);
    if (p >= 0) {
        for (int i = t.size() - 1; i > p; --i)
            if (t.at(i) == sep)
                t.remove(i, 1);
        // A separator with no digit before it is dropped, not read as "0,".
        if (t.startsWith(QLatin1Char('-')) && t.size() > 1 && t.at(1) == sep)
            t.remove(1, 1);
        else if (t.startsWith(sep))
            t.remove(0, 1);
        if (!t.isEmpty() && t.endsWith(sep))
            t.chop(1);
    }
    if (t.isEmpty() || t == QLatin1String("-"))
        return QStringLiteral("0");
    return t;
}

double LNumber::StrToFloat(const QString &s) const
{
    // Files and typed numbers take the comma and the point as the decimal separator whatever the
    // locale: a locale with another separator would otherwise drop them and read 100 times too much.
    const QChar sep = ReadingSeparator(LocaleSeparator());
    QString t = s;
    for (QChar &ch : t) {
        if (ch == QLatin1Char(',') || ch == QLatin1Char('.'))
            ch = sep;
        else if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    }

    const int p = t.indexOf(QLatin1Char('E')) + 1;
    if (p < 2)
        t = CleanNumber(t, QString(sep), sep);
    else
        t = CleanNumber(t.left(p - 1), QString(sep), sep) + QLatin1Char('E') + CleanNumber(t.mid(p), QString(), sep);

    double v = 0;
    if (ReadCleanReal(t, sep, v))
        return v;
    ConvertError(t, QStringLiteral("floating point"), QStringLiteral("дробное десятичное"),
                 QStringLiteral("Разделитель целой и дробной части, настроенный Вашей операционной системой - '%1'. "
                                "Попробуйте его заменить на ',' или '.'.")
                     .arg(LocaleSeparator()));
    return 0;
}

qint64 LNumber::StrToInt(const QString &s) const
{
    const QString t = StrToNumber(s, QString());
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    if (ok)
        return v;
    ConvertError(t, QStringLiteral("integer"), QStringLiteral("целое"),
                 QStringLiteral("Неверно настроен формат отображения чисел. Попробуйте его отобразить правильно: "
                                "удалите посторонние символы, оставьте только цифры от 0 до 9 и знак '-'."));
    return 0;
}

void LNumber::ConvertError(const QString &text, const QString &typeEn, const QString &typeRu,
                           const QString &reason) const
{
    const QString msg =
        QStringLiteral("Программа \"%1\" выдала ошибку:\r\n'%2' is not a valid %3 value.\r\n\r\nПеревод ошибки:\r\n"
                       "Не могу перевести '%4' в %5 число.\r\n\r\nВозможные причины:\r\n- %6\r\n"
                       "- Вы ввели слишком длинное число. Попробуйте его сократить в разумных пределах.\r\n"
                       "- Ваша операционная система работает не по-русски. Попробуйте установить операционную "
                       "систему, которая понимает русский язык.\r\n"
                       "- Ваш процессор перегрелся. Попробуйте на некоторое время выключить компьютер для "
                       "охлаждения.\r\n\r\nС уважением, %7!")
            .arg(TLumrik::ApplicationTitle(), text, typeEn, text, typeRu, reason, LAuthor::FullName());
    if (Lumrik)
        Lumrik->CoreMessage(TCoreMessage::ConvertError, TLumrik::ApplicationTitle(), msg);
}

QString LNumber::FixedText(double r, int k) const
{
    if (!std::isfinite(r))
        return QString::number(r);
    k = qBound(0, k, 15);
    // Round the 15 significant digits a double holds, so that a typed 1,005 is written as 1,01
    // and an exact half (0,125) goes away from zero.
    QByteArray e = QByteArray::number(std::fabs(r), 'e', 14); // d.dddddddddddddde±x
    // Next to the largest double those 15 digits round past it and would read back as an error:
    // there the digits that read back exactly are written.
    double back = 0;
    if (e.endsWith("e+308") && std::from_chars(e.constData(), e.constData() + e.size(), back).ec != std::errc())
        e = QByteArray::number(std::fabs(r), 'e', 16);
    const int ePos = e.indexOf('e');
    const int exp10 = e.mid(ePos + 1).toInt();
    QByteArray digits = e.left(1) + e.mid(2, ePos - 2); // 15 digits, value = 0.digits * 10^(exp10+1)
    // Number of digits to keep: those before the point plus k.
    const int keep = exp10 + 1 + k;
    QByteArray intPart, fracPart;
    if (keep < 0) {
        digits = "0";
    } else {
        bool roundUp = keep < digits.size() && digits.at(keep) >= '5';
        QByteArray kept = digits.left(keep);
        while (kept.size() < keep)
            kept.append('0');
        if (roundUp) {
            int i = kept.size() - 1;
            for (; i >= 0; --i) {
                if (kept[i] == '9') {
                    kept[i] = '0';
                } else {
                    kept[i] = kept[i] + 1;
                    break;
                }
            }
            if (i < 0)
                kept.prepend('1');
        }
        digits = kept.isEmpty() ? QByteArray("0") : kept;
    }
    // digits now holds the value times 10^k.
    while (digits.size() <= k)
        digits.prepend('0');
    intPart = digits.left(digits.size() - k);
    fracPart = digits.mid(digits.size() - k);
    while (intPart.size() > 1 && intPart.at(0) == '0')
        intPart.remove(0, 1);
    const bool zero = QByteArray(intPart + fracPart).count('0') == intPart.size() + fracPart.size();
    QString out = QString::fromLatin1(intPart);
    if (k > 0)
        out += WritingSeparator() + QString::fromLatin1(fracPart);
    if (r < 0 && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString LNumber::FormatReal(double r, std::uint8_t k) const
{
    QString t = FixedText(r, k);
    int p = -1;
    for (int i = 0; i < t.size(); ++i)
        if (t.at(i) == QLatin1Char(',') || t.at(i) == QLatin1Char('.')) {
            p = i;
            break;
        }
    if (p < 0)
        return t;
    int i = t.size() - 1;
    while (i >= p) {
        const QChar ch = t.at(i);
        if (ch == QLatin1Char(',') || ch == QLatin1Char('.') || ch == QLatin1Char('0'))
            --i;
        else
            break;
    }
    t.truncate(i + 1);
    return t;
}

int LNumber::MinMax(int n, int min, int max) const
{
    if (n < min)
        n = min;
    if (n > max)
        n = max;
    return n;
}
