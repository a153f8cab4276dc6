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
