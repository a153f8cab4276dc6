#include "LNumber.h"

#include "LAuthor.h"
#include "TLumrik.h"

#include <QLocale>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
// The separator the cleaned texts use: the locale's when it is a comma or a point, else a comma.
QChar ReadingSeparator(QChar localeSep)
{
    return localeSep == QLatin1Char(',') || localeSep == QLatin1Char('.') ? localeSep : QLatin1Char(',');
}
} // namespace

QChar LNumber::LocaleSeparator() const
{
    const QString dp = QLocale().decimalPoint();
    return dp.isEmpty() ? QLatin1Char('.') : dp.at(0);
}

QString LNumber::StrToNumber(const QString &s, const QString &sym) const
{
    const QChar sep = ReadingSeparator(LocaleSeparator());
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
    const QChar sep = LocaleSeparator();
    QString t = s;
    if (sep == QLatin1Char(',') || sep == QLatin1Char('.')) {
        for (QChar &ch : t)
            if (ch == QLatin1Char(',') || ch == QLatin1Char('.'))
                ch = sep;
    }
    for (QChar &ch : t)
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');

    const int p = t.indexOf(QLatin1Char('E')) + 1;
    if (p < 2)
        t = StrToNumber(t, QString(sep));
    else
        t = StrToNumber(t.left(p - 1), QString(sep)) + QLatin1Char('E') + StrToNumber(t.mid(p), QString());

    // The cleaned text holds digits, a leading minus, one separator and one E at most.
    const QChar cleanSep = ReadingSeparator(sep);
    QByteArray c = t.toLatin1();
    c.replace(cleanSep.toLatin1(), '.');
    errno = 0;
    char *end = nullptr;
    const double v = std::strtod(c.constData(), &end);
    const bool ok = end && *end == '\0' && std::isfinite(v) && !(errno == ERANGE && std::fabs(v) > 1.0);
    if (ok)
        return v;
    ConvertError(t, QStringLiteral("floating point"), QStringLiteral("дробное десятичное"),
                 QStringLiteral("Разделитель целой и дробной части, настроенный Вашей операционной системой - '%1'. "
                                "Попробуйте его заменить на ',' или '.'.")
                     .arg(sep));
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
        out += LocaleSeparator() + QString::fromLatin1(fracPart);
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
