#include "CalcFile.h"

#include "LDateTime.h"
#include "LNumber.h"
#include "LString.h"
#include "LStringList.h"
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
    // A line as text, or as the bytes of a file whose code page keeps ASCII as it is: such a line
    // holds ASCII only.
    template <typename View> static bool Read(View s, TLine &line)
    {
        const qsizetype n = static_cast<qsizetype>(s.size());
        // Trimming would change nothing; fields beyond the sixth are ignored, as by the general way.
        if (n == 0 || Unit(s, 0) <= 32 || Unit(s, n - 1) <= 32)
            return false;
        qsizetype first[6], last[6];
        qsizetype at = 0;
        for (int i = 0; i < 6; ++i) {
            qsizetype bar = at;
            while (bar < n && Unit(s, bar) != u'|')
                ++bar;
            if (bar == n && i < 5)
                return false;
            first[i] = at;
            last[i] = bar;
            at = bar == n ? n : bar + 1;
        }
        const auto field = [&](int i) { return TField<View>{s, first[i], last[i]}; };
        return Int(field(0), line.ID) && Date(field(1), line.Date) && Real(field(2), line.Add) &&
               Real(field(3), line.DelS) && Real(field(4), line.DelF) && Int(field(5), line.FID);
    }

private:
    static char16_t Unit(QStringView s, qsizetype i) { return s[i].unicode(); }
    static char16_t Unit(QByteArrayView s, qsizetype i) { return static_cast<unsigned char>(s[i]); }

    template <typename View> struct TField {
        View s;
        qsizetype first, last;
        qsizetype size() const { return last - first; }
        char16_t operator[](qsizetype i) const { return Unit(s, first + i); }
    };

    template <typename Field> static int DigitAt(const Field &f, qsizetype i)
    {
        const char16_t c = f[i];
        return c >= u'0' && c <= u'9' ? c - u'0' : -1;
    }

    // Adds the digits from at to the number; the position after them, or -1 when there are none
    // or more than maxDigits.
    template <typename Field>
    static qsizetype Digits(const Field &f, qsizetype at, int maxDigits, qint64 &number, int &count)
    {
        count = 0;
        for (int d; at < f.size() && (d = DigitAt(f, at)) >= 0; ++at) {
            if (++count > maxDigits)
                return -1;
            number = number * 10 + d;
        }
        return count > 0 ? at : -1;
    }

    template <typename Field> static bool Int(const Field &f, int &v)
    {
        const bool minus = f.size() > 0 && f[0] == u'-';
        qint64 n = 0;
        int count = 0;
        // Nine digits always fit an int.
        if (Digits(f, minus ? 1 : 0, 9, n, count) != f.size())
            return false;
        v = static_cast<int>(minus ? -n : n);
        return true;
    }

    template <typename Field> static bool Real(const Field &f, double &v)
    {
        const bool minus = f.size() > 0 && f[0] == u'-';
        qint64 n = 0;
        int whole = 0, fraction = 0;
        // Up to fifteen digits in all are a whole number below 2^53, and 10^fraction is exact: their
        // quotient is the correctly rounded value, as any exact reading gives. More go the general way.
        const qsizetype at = Digits(f, minus ? 1 : 0, 15, n, whole);
        if (at < 0)
            return false;
        if (at < f.size()) {
            if (f[at] != u',' && f[at] != u'.')
                return false;
            if (Digits(f, at + 1, 15 - whole, n, fraction) != f.size())
                return false;
        }
        static constexpr double Powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double value = static_cast<double>(n) / Powers[fraction];
        v = minus ? -value : value;
        return true;
    }

    template <typename Field> static bool Date(const Field &f, TDateTime &day)
    {
        if (f.size() != 10 || f[2] != u'.' || f[5] != u'.')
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

namespace {
// Takes a calculation file's lines in order: the header first, then every other line.
class TCalcReader
{
public:
    explicit TCalcReader(QVector<TUnreadable> *unreadable) : m_unreadable(unreadable) {}

    void Header(const QString &header)
    {
        const TFieldReader head(header, 1, m_unreadable);
        Calc.LastID = head.Int(1);
        Calc.Currency = Field(header, 2);
        if (Calc.Currency.isEmpty())
            Calc.Currency = QStringLiteral("руб.");
        Calc.Divisor = head.Int(3);
        if (Calc.Divisor == 0)
            Calc.Divisor = 300;
        Calc.Rule = ReadRule(header);
    }

    // A line as the program writes it, read the short way; false for any other.
    template <typename View> bool Plain(View line)
    {
        if (Calc.Kinds.isEmpty())
            return false;
        TLine l;
        if (!TPlainLine::Read(line, l))
            return false;
        Calc.Kinds.last().Line.append(l);
        return true;
    }

    // Any line; number counts from 1, the header's.
    void General(const QString &line, int number)
    {
        QString s = Lumrik->S->Trim(line);
        if (s.isEmpty())
            return;
        if (s.startsWith(QLatin1Char('['))) {
            s.remove(0, 1);
            if (s.endsWith(QLatin1Char(']')))
                s.chop(1);
            TList kind;
            kind.Title = s;
            Calc.Kinds.append(kind);
            return;
        }
        // Lines before the first heading belong to no kind and are dropped.
        if (Calc.Kinds.isEmpty())
            return;
        const TFieldReader fields(s, number, m_unreadable);
        TLine l;
        l.ID = fields.Int(1);
        Lumrik->DT->TestDate(Field(s, 2), l.Date);
        l.Add = fields.Real(3);
        l.DelS = fields.Real(4);
        l.DelF = fields.Real(5);
        l.FID = fields.Int(6);
        Calc.Kinds.last().Line.append(l);
    }

    TCalc Calc;

private:
    QVector<TUnreadable> *m_unreadable;
};
} // namespace

TCalc ParseCalcLines(const QStringList &lines, QVector<TUnreadable> *unreadable)
{
    TCalcReader reader(unreadable);
    reader.Header(lines.isEmpty() ? QString() : lines.first());
    for (int i = 1; i < lines.size(); ++i)
        if (!reader.Plain(QStringView(lines.at(i))))
            reader.General(lines.at(i), i + 1);
    return reader.Calc;
}

TCalc ParseCalcBytes(const QByteArray &bytes, QVector<TUnreadable> *unreadable)
{
    TCalcReader reader(unreadable);
    int number = 0;
    LStringList::SplitLines(bytes, [&](QByteArrayView line) {
        if (++number == 1)
            reader.Header(LStringList::DecodeLine(line));
        else if (!reader.Plain(line))
            reader.General(LStringList::DecodeLine(line), number);
    });
    if (number == 0)
        reader.Header(QString());
    return reader.Calc;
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
