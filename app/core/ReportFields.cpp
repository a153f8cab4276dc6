#include "ReportFields.h"

#include "LDateTime.h"
#include "LNumber.h"
#include "TLumrik.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ReportFields
{

namespace
{
// Day numbers of 01.01.0001 and 31.12.9999, the dates LDateTime::Date writes.
constexpr qint64 FirstDay = -693593;
constexpr qint64 LastDay = 2958465;
// From here on fifteen significant digits no longer reach the hundredths; FixedText decides.
constexpr double Huge = 1e15;

void AppendDigits(char *at, unsigned v, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

void AppendText(TLineBuffer &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    out.Append(utf8.constData(), static_cast<size_t>(utf8.size()));
}
} // namespace

void TLineBuffer::Grow(size_t need)
{
    const size_t capacity = std::max<size_t>(need, std::max<size_t>(256, m_capacity * 2));
    std::unique_ptr<char[]> data(new char[capacity]);
    if (m_size > 0)
        std::memcpy(data.get(), m_data.get(), m_size);
    m_data = std::move(data);
    m_capacity = capacity;
}

void AppendDate(TLineBuffer &out, TDateTime day)
{
    if (!std::isfinite(day) || day == DateTimeNow) {
        AppendText(out, Lumrik->DT->Date(day));
        return;
    }
    const qint64 n = static_cast<qint64>(std::trunc(day));
    if (n < FirstDay || n > LastDay) {
        AppendText(out, Lumrik->DT->Date(day));
        return;
    }
    // Days to the proleptic Gregorian calendar, counted in 400-year eras from 01.03.0000.
    const qint64 z = n - 25569 + 719468; // 30.12.1899 is 25569 days before 01.01.1970
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const unsigned d = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    const unsigned m = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    const unsigned y = static_cast<unsigned>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    char text[10] = {0, 0, '.', 0, 0, '.'};
    AppendDigits(text, d, 2);
    AppendDigits(text + 3, m, 2);
    AppendDigits(text + 6, y, 4);
    out.Append(text, sizeof text);
}

// The fifteen significant digits of v (at least 0.001), rounded as QByteArray::number(v, 'e', 14)
// rounds them: a tie goes up, where to_chars would take the even neighbour. Returns the exponent.
static int SignificantDigits(double v, char (&digits)[15])
{
    char sci[128];
    auto res = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, 14);
    char *ePos = std::find(sci, res.ptr, 'e');
    int exp10 = 0;
    std::from_chars(ePos + (ePos[1] == '+' ? 2 : 1), res.ptr, exp10);
    digits[0] = sci[0];
    std::copy(sci + 2, sci + 16, digits + 1);

    // A tie has a 5 as its sixteenth digit and nothing after it. From a thousandth to 1e15 a
    // double has fewer than a hundred significant digits, so 110 show it whole.
    // A tie needs v * 2^d to be whole, d being the decimals up to that digit: most amounts are not.
    const int d = 15 - exp10;
    if (d >= 0) {
        const double scaled = std::ldexp(v, d);
        if (scaled != std::floor(scaled))
            return exp10;
    }
    char more[24];
    const auto m = std::to_chars(more, more + sizeof more, v, std::chars_format::scientific, 15);
    if (m.ptr - more < 17 || more[16] != '5')
        return exp10;
    res = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, 110);
    ePos = std::find(sci, res.ptr, 'e');
    if (std::any_of(sci + 17, ePos, [](char c) { return c != '0'; }) || sci[16] != '5')
        return exp10;
    std::from_chars(ePos + (ePos[1] == '+' ? 2 : 1), res.ptr, exp10);
    digits[0] = sci[0];
    std::copy(sci + 2, sci + 16, digits + 1);
    int i = 14;
    for (; i >= 0 && digits[i] == '9'; --i)
        digits[i] = '0';
    if (i >= 0) {
        ++digits[i];
    } else {
        digits[0] = '1';
        ++exp10;
    }
    return exp10;
}

void AppendFixed2(TLineBuffer &out, double x, char sep)
{
    const double v = std::fabs(x);
    if (!std::isfinite(x) || v >= Huge) {
        AppendText(out, Lumrik->N->FixedText(x, 2));
        return;
    }
    // Most amounts are whole hundredths already: the double nearest to n / 100 has n's digits as its
    // fifteen significant ones (its error is far below half the fifteenth digit), so n is the text.
    const double hundredths = std::nearbyint(v * 100);
    if (hundredths < 1e15 && hundredths / 100 == v) {
        const auto n = static_cast<qint64>(hundredths);
        char text[24];
        auto res = std::to_chars(text, text + sizeof text, n);
        int len = static_cast<int>(res.ptr - text);
        if (len < 3) {
            // At least one digit before the two decimals.
            const int pad = 3 - len;
            std::memmove(text + pad, text, static_cast<size_t>(len));
            std::memset(text, '0', static_cast<size_t>(pad));
            len = 3;
        }
        if (x < 0 && n != 0)
            out += '-';
        out.Append(text, static_cast<size_t>(len - 2));
        out += sep;
        out.Append(text + len - 2, 2);
        return;
    }
    // Below a thousandth nothing reaches the hundredths.
    char digits[15];
    int exp10 = -4;
    if (v >= 1e-3)
        exp10 = SignificantDigits(v, digits);
    // kept: the value times 100, as at most 17 digits.
    const int keep = exp10 + 3;
    char kept[24];
    int n = 0;
    if (keep >= 0) {
        for (; n < keep; ++n)
            kept[n] = n < 15 ? digits[n] : '0';
        if (keep < 15 && digits[keep] >= '5') {
            int i = n - 1;
            for (; i >= 0 && kept[i] == '9'; --i)
                kept[i] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                std::copy_backward(kept, kept + n, kept + n + 1);
                kept[0] = '1';
                ++n;
            }
        }
    }
    // At least one digit before the two decimals.
    char text[32];
    int len = 0;
    const int pad = n < 3 ? 3 - n : 0;
    bool zero = true;
    for (int i = 0; i < pad; ++i)
        text[len++] = '0';
    for (int i = 0; i < n; ++i) {
        zero = zero && kept[i] == '0';
        text[len++] = kept[i];
    }
    int first = 0;
    while (first < len - 3 && text[first] == '0')
        ++first;
    if (x < 0 && !zero)
        out += '-';
    out.Append(text + first, static_cast<size_t>(len - 2 - first));
    out += sep;
    out.Append(text + len - 2, 2);
}

void AppendInt(TLineBuffer &out, qint64 n)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    out.Append(buf, static_cast<size_t>(res.ptr - buf));
}

} // namespace ReportFields
