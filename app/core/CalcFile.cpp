#include "CalcFile.h"

#include "LDateTime.h"
#include "LNumber.h"
#include "LString.h"
#include "TLumrik.h"

#include <cmath>

namespace {
const QChar Sep = QLatin1Char('|');

QString Field(const QString &s, int i) { return Lumrik->S->CopyN(s, static_cast<std::uint8_t>(i), Sep); }

// Reads the fields of one file line and notes those that could not be read.
class TFieldReader
{
public:
    TFieldReader(const QString &line, int lineNumber, QVector<TUnreadable> *unreadable)
        : m_line(line), m_number(lineNumber), m_unreadable(unreadable)
    {
    }
    int Int(int i) const
    {
        return Read<int>(i, [](const QString &f) { return static_cast<int>(Lumrik->N->StrToInt(f)); });
    }
    double Real(int i) const
    {
        return Read<double>(i, [](const QString &f) { return Lumrik->N->StrToFloat(f); });
    }

private:
    template <typename T, typename Conv> T Read(int i, Conv conv) const
    {
        const QString f = Field(m_line, i);
        const int before = Lumrik->ConvertErrorCount();
        const T v = conv(f);
        if (m_unreadable && Lumrik->ConvertErrorCount() != before)
            m_unreadable->append({m_number, f});
        return v;
    }
    const QString &m_line;
    int m_number;
    QVector<TUnreadable> *m_unreadable;
};

// The fields of a line as the program itself writes them: "ID|dd.mm.yyyy|add|delS|delF|FID" with
// plain numbers. Such a line is read here without the general conversions, which give the same
// values; any other line returns false and goes the general way.
class TPlainLine
{
public:
    static bool Read(QStringView s, TLine &line)
    {
        // Trimming would change nothing; fields beyond the sixth are ignored, as by the general way.
        if (s.isEmpty() || s.front().unicode() <= 32 || s.back().unicode() <= 32)
            return false;
        QStringView f[6];
        const QChar *at = s.begin();
        const QChar *const end = s.end();
        for (int i = 0; i < 6; ++i) {
            const QChar *bar = at;
            while (bar != end && *bar != Sep)
                ++bar;
            if (bar == end && i < 5)
                return false;
            f[i] = QStringView(at, bar);
            at = bar == end ? end : bar + 1;
        }
        return Int(f[0], line.ID) && Date(f[1], line.Date) && Real(f[2], line.Add) && Real(f[3], line.DelS) &&
               Real(f[4], line.DelF) && Int(f[5], line.FID);
    }

private:
    static int DigitAt(QStringView f, qsizetype i)
    {
        const char16_t c = f[i].unicode();
        return c >= u'0' && c <= u'9' ? c - u'0' : -1;
    }

    // Adds the digits from at to the number; the position after them, or -1 when there are none
    // or more than maxDigits.
    static qsizetype Digits(QStringView f, qsizetype at, int maxDigits, qint64 &number, int &count)
    {
        count = 0;
        for (int d; at < f.size() && (d = DigitAt(f, at)) >= 0; ++at) {
            if (++count > maxDigits)
                return -1;
            number = number * 10 + d;
        }
        return count > 0 ? at : -1;
    }

    static bool Int(QStringView f, int &v)
    {
        const bool minus = !f.isEmpty() && f[0] == QLatin1Char('-');
        qint64 n = 0;
        int count = 0;
        // Nine digits always fit an int.
        if (Digits(f, minus ? 1 : 0, 9, n, count) != f.size())
            return false;
        v = static_cast<int>(minus ? -n : n);
        return true;
    }

    static bool Real(QStringView f, double &v)
    {
        const bool minus = !f.isEmpty() && f[0] == QLatin1Char('-');
        qint64 n = 0;
        int whole = 0, fraction = 0;
        qsizetype at = Digits(f, minus ? 1 : 0, 15, n, whole);
        if (at < 0)
            return false;
        if (at < f.size()) {
            if (f[at] != QLatin1Char(',') && f[at] != QLatin1Char('.'))
                return false;
            if (Digits(f, at + 1, 15, n, fraction) != f.size())
                return false;
        }
        // Up to fifteen digits are a whole number below 2^53, and 10^fraction is exact: their
        // quotient is the correctly rounded value, as any exact reading gives.
        if (whole + fraction > 15)
            return false;
        static constexpr double Powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double value = static_cast<double>(n) / Powers[fraction];
        v = minus ? -value : value;
        return true;
    }

    static bool Date(QStringView f, TDateTime &day)
    {
        if (f.size() != 10 || f[2] != QLatin1Char('.') || f[5] != QLatin1Char('.'))
            return false;
        int part[3] = {0, 0, 0};
        const int starts[3] = {0, 3, 6};
        const int widths[3] = {2, 2, 4};
        for (int p = 0; p < 3; ++p)
            for (int i = starts[p]; i < starts[p] + widths[p]; ++i) {
                const int d = DigitAt(f, i);
                if (d < 0)
                    return false;
                part[p] = part[p] * 10 + d;
            }
        if (part[0] < 1 || part[0] > 31 || part[1] < 1 || part[1] > 12 || part[2] < 1)
            return false;
        return LDateTime::TryEncodeDate(part[2], part[1], part[0], day);
    }
};

const QString ModeEnd = QStringLiteral("end");
const QString ModeDay = QStringLiteral("day");
const QString ModePeriods = QStringLiteral("periods");

// Header fields 4 to 6; a rule this version does not know reads as the file's own.
TRuleChoice ReadRule(const QString &header)
{
    TRuleChoice r;
    if (!RuleFromKey(Field(header, 4), r.Id) || r.Id != TRuleId::Housing)
        return r;
    const QString mode = Field(header, 5);
    if (mode == ModePeriods)
        r.Mode = TRateMode::ByPeriods;
    else if (mode == ModeDay && Lumrik->DT->TestDate(Field(header, 6), r.RateDay))
        r.Mode = TRateMode::OneDay;
    return r;
}

QString RuleFields(const TRuleChoice &r)
{
    if (r.Id == TRuleId::File)
        return QString();
    QString s = QLatin1Char('|') + RuleKey(r.Id);
    if (r.Id == TRuleId::Housing) {
        if (r.Mode == TRateMode::ByPeriods)
            s += QLatin1Char('|') + ModePeriods;
        else if (r.Mode == TRateMode::OneDay)
            s += QLatin1Char('|') + ModeDay + QLatin1Char('|') + Lumrik->DT->Date(r.RateDay);
        else
            s += QLatin1Char('|') + ModeEnd;
    }
    return s;
}
} // namespace

TCalc ParseCalcLines(const QStringList &lines, QVector<TUnreadable> *unreadable)
{
    TCalc calc;
    const QString header = lines.isEmpty() ? QString() : lines.first();
    const TFieldReader head(header, 1, unreadable);
    calc.LastID = head.Int(1);
    calc.Currency = Field(header, 2);
    if (calc.Currency.isEmpty())
        calc.Currency = QStringLiteral("руб.");
    calc.Divisor = head.Int(3);
    if (calc.Divisor == 0)
        calc.Divisor = 300;
    calc.Rule = ReadRule(header);

    for (int i = 1; i < lines.size(); ++i) {
        if (!calc.Kinds.isEmpty()) {
            TLine line;
            if (TPlainLine::Read(lines.at(i), line)) {
                calc.Kinds.last().Line.append(line);
                continue;
            }
        }
        QString s = Lumrik->S->Trim(lines.at(i));
        if (s.isEmpty())
            continue;
        if (s.startsWith(QLatin1Char('['))) {
            s.remove(0, 1);
            if (s.endsWith(QLatin1Char(']')))
                s.chop(1);
            TList kind;
            kind.Title = s;
            calc.Kinds.append(kind);
            continue;
        }
        // Lines before the first heading belong to no kind and are dropped.
        if (calc.Kinds.isEmpty())
            continue;
        const TFieldReader fields(s, i + 1, unreadable);
        TLine line;
        line.ID = fields.Int(1);
        Lumrik->DT->TestDate(Field(s, 2), line.Date);
        line.Add = fields.Real(3);
        line.DelS = fields.Real(4);
        line.DelF = fields.Real(5);
        line.FID = fields.Int(6);
        calc.Kinds.last().Line.append(line);
    }
    return calc;
}

QStringList CalcToLines(const TCalc &calc, const QString &currencyText, const QString &divisorText)
{
    const LNumber &n = *Lumrik->N;
    QStringList out;
    out.append(QStringLiteral("%1|%2|%3").arg(QString::number(calc.LastID), currencyText, divisorText) +
               RuleFields(calc.Rule));
    for (const TList &kind : calc.Kinds) {
        out.append(QLatin1Char('[') + kind.Title + QLatin1Char(']'));
        for (const TLine &l : kind.Line)
            out.append(QStringList{QString::number(l.ID), Lumrik->DT->Date(l.Date), n.FixedText(l.Add, 2),
                                   n.FixedText(l.DelS, 2), n.FixedText(l.DelF, 2), QString::number(l.FID)}
                           .join(Sep));
    }
    return out;
}

QString MoneyText(bool zeroAsUnit, double x, const QString &Currency)
{
    if (std::fabs(x) < 0.005)
        return zeroAsUnit ? QStringLiteral("0 ") + Currency : QString();
    return Lumrik->N->FixedText(x, 2) + QLatin1Char(' ') + Currency;
}
