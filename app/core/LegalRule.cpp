/*
 * Reads the legal rules file into a map of rules and works out the penalty terms a rule gives on
 * any day. ParseRuleLines turns "[key]" headings and their condition lines into a TRule, LoadRules
 * reads the file, and MakeRule copies the chosen rule and settles how its rate is picked. TermsOn
 * gives one day's rate, divisor and reason, and AddRuleDays lists the later days on which those
 * terms may change, so a caller recomputes them only there. RuleConditions turns the steps,
 * exclusions and caps that took effect into report text.
 */
#include "LegalRule.h"

#include "LDateTime.h"
#include "LNumber.h"
#include "LStringList.h"
#include "RateTable.h"
#include "TLumrik.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {
qint64 Day(TDateTime d) { return static_cast<qint64>(std::trunc(d)); }

// Day numbers count from this date, so day 0 is 30.12.1899 and day 1 is the next day.
const QDate DayZero(1899, 12, 30);

QDate CalendarDay(qint64 day) { return DayZero.addDays(day); }

bool InRange(qint64 day, TDateTime from, TDateTime to) { return day >= Day(from) && day <= Day(to); }

// The tokens of a data line; the last ones may form a free text.
struct TTokens {
    QStringList t;

    // A date needs the d.m.yyyy form and TestDate's approval; an index past the last token fails.
    bool Date(int i, TDateTime &d) const
    {
        static const QRegularExpression form(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{4}$"));
        return i < t.size() && form.match(t.at(i)).hasMatch() && Lumrik->DT->TestDate(t.at(i), d);
    }
    bool Int(int i, int &n) const
    {
        // At most nine digits and no sign, so the value is never negative and always fits an int.
        static const QRegularExpression form(QStringLiteral("^\\d{1,9}$"));
        if (i >= t.size() || !form.match(t.at(i)).hasMatch())
            return false;
        n = static_cast<int>(Lumrik->N->StrToInt(t.at(i)));
        return true;
    }
    bool Real(int i, double &x) const
    {
        static const QRegularExpression form(QStringLiteral("^\\d{1,6}([.,]\\d{1,6})?$"));
        if (i >= t.size() || !form.match(t.at(i)).hasMatch())
            return false;
        // The form is checked above, so the separator is the only thing to settle.
        QString text = t.at(i);
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        x = QLocale::c().toDouble(text);
        return true;
    }
    QString Rest(int i) const { return t.mid(i).join(QLatin1Char(' ')); }
};

// Reads "доля since fromDelay divisor [reason]": the step applies from day fromDelay of the delay,
// which must be at least 1, and a divisor of 0 means no penalty.
bool ParseShare(const TTokens &k, TRule &rule)
{
    TShareStep s;
    if (!k.Date(1, s.Since) || !k.Int(2, s.FromDelay) || s.FromDelay < 1 || k.t.size() < 4)
        return false;
    // "год" stores YearDays, which TermsOn turns into 365 or 366 for each day.
    if (k.t.at(3) == QStringLiteral("год"))
        s.Divisor = YearDays;
    else if (!k.Int(3, s.Divisor))
        return false;
    // Only a day without penalty needs a reason; a share has nothing more.
    if (s.Divisor == 0)
        s.Reason = k.Rest(4);
    else if (k.t.size() > 4)
        return false;
    rule.Shares.append(s);
    return true;
}

bool ParseExclusion(const TTokens &k, TRule &rule)
{
    TExclusion e;
    // A To equal to From is a single day; a To before From fails.
    if (!k.Date(1, e.From) || !k.Date(2, e.To) || e.To < e.From)
        return false;
    // The third date is optional: a token there that is not a date starts the reason.
    const int reason = k.Date(3, e.AccrualsBefore) ? 4 : 3;
    e.Reason = k.Rest(reason);
    rule.Exclusions.append(e);
    return true;
}

bool ParseCap(const TTokens &k, TRule &rule)
{
    TCap c;
    if (!k.Date(1, c.From) || !k.Date(2, c.To) || c.To < c.From || !k.Real(3, c.Rate) || k.t.size() > 4)
        return false;
    rule.Caps.append(c);
    return true;
}
} // namespace

const QVector<TRuleId> &AllRules()
{
    static const QVector<TRuleId> all{TRuleId::File, TRuleId::Housing, TRuleId::Wages, TRuleId::Interest};
    return all;
}

QString RuleKey(TRuleId id)
{
    switch (id) {
    case TRuleId::Housing:
        return QStringLiteral("housing");
    case TRuleId::Wages:
        return QStringLiteral("wages");
    case TRuleId::Interest:
        return QStringLiteral("interest");
    case TRuleId::File:
        break;
    }
    return QStringLiteral("file");
}

bool RuleFromKey(const QString &key, TRuleId &id)
{
    for (const TRuleId r : AllRules())
        if (RuleKey(r) == key) {
            id = r;
            return true;
        }
    return false;
}

QString RuleKindText(TRuleId id, const QString &dialogText)
{
    if (id == TRuleId::Wages)
        return QStringLiteral("Компенсация");
    if (id == TRuleId::Interest)
        return QStringLiteral("Проценты");
    return dialogText;
}

QString RuleName(TRuleId id)
{
    switch (id) {
    case TRuleId::Housing:
        return QStringLiteral("Квартплата и взносы на капремонт (ч. 14 ст. 155 ЖК РФ)");
    case TRuleId::Wages:
        return QStringLiteral("Зарплата (ст. 236 ТК РФ)");
    case TRuleId::Interest:
        return QStringLiteral("Проценты за пользование чужими денежными средствами (ст. 395 ГК РФ)");
    case TRuleId::File:
        break;
    }
    return QStringLiteral("Как в файле (1/N)");
}

QString RuleFileTitle() { return QStringLiteral("ZentavoRules.txt"); }

bool TRule::DependsOnAccrual() const
{
    // The terms of one day differ between accruals when a step starts later than the first day of
    // delay, or when an exclusion is limited to earlier accruals.
    for (const TShareStep &s : Shares)
        if (s.FromDelay > 1)
            return true;
    for (const TExclusion &e : Exclusions)
        if (e.AccrualsBefore != 0)
            return true;
    return false;
}

// Example: steps since one date with fromDelay 1, 31 and 91 and divisors 0, 300 and 130; at delay
// 40 the candidates are 1 and 31, so the divisor is 300.
TDayTerms TermsOn(const TRule &rule, qint64 day, qint64 accrualDay, qint64 fileDivisor, double baseRate)
{
    TDayTerms t;
    t.Rate = baseRate;
    if (rule.Shares.isEmpty()) {
        t.Divisor = static_cast<int>(fileDivisor);
    } else {
        // The steps of the latest start not after the day; of them, the one of the most days of delay.
        bool found = false;
        qint64 since = 0;
        for (const TShareStep &s : rule.Shares)
            if (Day(s.Since) <= day && (!found || Day(s.Since) > since)) {
                since = Day(s.Since);
                found = true;
            }
        const TShareStep *best = nullptr;
        const qint64 delay = day - accrualDay;
        if (found)
            for (int i = 0; i < rule.Shares.size(); ++i) {
                const TShareStep &s = rule.Shares.at(i);
                // Of two steps with the same fromDelay, the first in the file wins, because a
                // later one is not greater.
                if (Day(s.Since) == since && s.FromDelay <= delay && (!best || s.FromDelay > best->FromDelay)) {
                    best = &s;
                    t.Step = i;
                }
            }
        // When no step has started by the day, the divisor keeps the default of TDayTerms.
        if (best) {
            t.Divisor = best->Divisor == YearDays ? CalendarDay(day).daysInYear() : best->Divisor;
            if (t.Divisor == 0)
                t.Reason = best->Reason;
        }
    }
    for (int i = 0; i < rule.Exclusions.size(); ++i) {
        const TExclusion &e = rule.Exclusions.at(i);
        // The first exclusion that covers the day wins. One with AccrualsBefore applies only to
        // accruals dated earlier, never to the overall table.
        if (InRange(day, e.From, e.To) &&
            (e.AccrualsBefore == 0 || (accrualDay != NoAccrual && accrualDay < Day(e.AccrualsBefore)))) {
            t.Divisor = 0;
            t.Reason = e.Reason;
            t.Exclusion = i;
            break;
        }
    }
    // Zeroing the rate also makes the terms of free days equal whatever the base rate, so a rate
    // change does not split a free period.
    if (t.Divisor == 0) {
        // Nothing accrues, so no rate is used either.
        t.Rate = 0;
        return t;
    }
    // The lowest cap that covers the day applies, and only when it is below the base rate; Cap
    // holds its index.
    for (int i = 0; i < rule.Caps.size(); ++i) {
        const TCap &c = rule.Caps.at(i);
        if (InRange(day, c.From, c.To) && c.Rate < t.Rate) {
            t.Rate = c.Rate;
            t.Cap = i;
        }
    }
    return t;
}

// Only days after from and up to to are added, since the terms on from itself are the starting
// ones; the set drops duplicates.
void AddRuleDays(const TRule &rule, qint64 accrualDay, qint64 from, qint64 to, std::set<qint64> &days)
{
    const auto add = [&](qint64 d) {
        if (d > from && d <= to)
            days.insert(d);
    };
    bool yearly = false;
    for (const TShareStep &s : rule.Shares) {
        add(Day(s.Since));
        // This is the first day of the step for this accrual; the overall table has no accrual day
        // to count from.
        if (accrualDay != NoAccrual)
            add(accrualDay + s.FromDelay);
        yearly = yearly || s.Divisor == YearDays;
    }
    for (const TExclusion &e : rule.Exclusions) {
        add(Day(e.From));
        // The day after each inclusive range, when the range stops applying.
        add(Day(e.To) + 1);
    }
    for (const TCap &c : rule.Caps) {
        add(Day(c.From));
        add(Day(c.To) + 1);
    }
    // A "год" divisor changes with the length of the year, so 1 January of each year after from's
    // is a change day: from in 2023 and to in 2025 add 1.1.2024 and 1.1.2025.
    if (yearly && from <= to) {
        const int last = CalendarDay(to).year();
        for (int y = CalendarDay(from).year() + 1; y <= last; ++y)
            add(DayZero.daysTo(QDate(y, 1, 1)));
    }
}

// Lines are simplified, so tokens split on single spaces, and blank or ';' lines are skipped.
// Every other line must be a heading for an unseen legal rule, or a known condition under a
// heading. The first failure clears all rules and reports the line, counted from 1.
bool ParseRuleLines(const QStringList &lines, TRuleSet &rules, QString &error)
{
    rules.clear();
    TRule *rule = nullptr;
    for (int i = 0; i < lines.size(); ++i) {
        const QString s = lines.at(i).simplified();
        if (s.isEmpty() || s.startsWith(QLatin1Char(';')))
            continue;
        bool ok = false;
        if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']'))) {
            TRuleId id = TRuleId::File;
            ok = RuleFromKey(s.mid(1, s.size() - 2), id) && id != TRuleId::File && rules.count(id) == 0;
            if (ok) {
                rule = &rules[id];
                rule->Id = id;
            }
        } else if (rule) {
            const TTokens k{s.split(QLatin1Char(' '))};
            const QString word = k.t.first();
            if (word == QStringLiteral("доля"))
                ok = ParseShare(k, *rule);
            else if (word == QStringLiteral("без-пени"))
                ok = ParseExclusion(k, *rule);
            else if (word == QStringLiteral("ставка-не-выше"))
                ok = ParseCap(k, *rule);
            else if (word == QStringLiteral("ставки-с"))
                ok = k.Date(1, rule->RatesSince) && k.t.size() == 2;
        }
        if (!ok) {
            error = QStringLiteral("Строка %1 файла правил расчета не распознана: \"%2\"").arg(i + 1).arg(s);
            rules.clear();
            return false;
        }
    }
    return true;
}

// A missing path and an unreadable file each get their own message; a parse error gets the path
// appended.
bool LoadRules(const QString &path, TRuleSet &rules, QString &error)
{
    rules.clear();
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("Не найден файл правил расчета \"%1\"!").arg(shown);
        return false;
    }
    QStringList lines;
    if (!Lumrik->SL->LoadFromFile(lines, path)) {
        error = QStringLiteral("Не удается прочитать файл \"%1\"!").arg(shown);
        return false;
    }
    if (!ParseRuleLines(lines, rules, error)) {
        error = QStringLiteral("%1 (%2)").arg(error, shown);
        return false;
    }
    return true;
}

bool MakeRule(const TRuleSet &rules, const TRuleChoice &choice, TDateTime endDay, TRule &rule, QString &error)
{
    rule = TRule();
    if (choice.Id == TRuleId::File)
        return true;
    const auto it = rules.find(choice.Id);
    // A legal rule needs at least one share step.
    if (it == rules.end() || it->second.Shares.isEmpty()) {
        error = QStringLiteral("В файле правил расчета нет правила \"%1\"!").arg(RuleName(choice.Id));
        return false;
    }
    rule = it->second;
    // Only housing lets the choice decide how the rate is taken; the other rules go by periods.
    rule.Mode = choice.Id == TRuleId::Housing ? choice.Mode : TRateMode::ByPeriods;
    // OneDay without a day falls back to the end day.
    if (rule.Mode == TRateMode::OneDay && choice.RateDay <= 0)
        rule.Mode = TRateMode::EndDay;
    if (rule.Mode == TRateMode::OneDay)
        rule.RateDay = std::trunc(choice.RateDay);
    else if (rule.Mode == TRateMode::EndDay)
        rule.RateDay = std::trunc(endDay);
    return true;
}

// Gives one text per condition that took effect, in index order because the sets are sorted:
// steps, then exclusions, then caps, and last always a line on how the rate was taken.
QStringList RuleConditions(const TRule &rule, const QVector<TZV> &rates, const std::set<int> &steps,
                           const std::set<int> &exclusions, const std::set<int> &caps)
{
    QStringList out;
    // The earliest step start; only later starts are printed with their date.
    double earliest = 0;
    for (int i = 0; i < rule.Shares.size(); ++i)
        earliest = i == 0 ? rule.Shares.at(i).Since : std::min(earliest, rule.Shares.at(i).Since);
    for (const int i : steps) {
        const TShareStep &s = rule.Shares.at(i);
        QStringList t;
        if (Day(s.Since) > Day(earliest))
            t << QStringLiteral("с %1").arg(Lumrik->DT->Date(s.Since));
        if (s.FromDelay > 1)
            t << QStringLiteral("с %1-го дня просрочки").arg(s.FromDelay);
        if (s.Divisor == 0)
            t << (s.Reason.isEmpty() ? QStringLiteral("без начисления")
                                     : QStringLiteral("без начисления (%1)").arg(s.Reason));
        else if (s.Divisor == YearDays)
            t << QStringLiteral("1/365 или 1/366 ставки по числу дней в году");
        else
            t << QStringLiteral("1/%1 ставки").arg(s.Divisor);
        out << t.join(QLatin1Char(' '));
    }
    for (const int i : exclusions) {
        const TExclusion &e = rule.Exclusions.at(i);
        QString t = QStringLiteral("без начисления с %1 по %2").arg(Lumrik->DT->Date(e.From), Lumrik->DT->Date(e.To));
        if (e.AccrualsBefore != 0)
            t += QStringLiteral(" на начисления до %1").arg(Lumrik->DT->Date(e.AccrualsBefore));
        if (!e.Reason.isEmpty())
            t += QStringLiteral(" (%1)").arg(e.Reason);
        out << t;
    }
    for (const int i : caps) {
        const TCap &c = rule.Caps.at(i);
        out << QStringLiteral("ставка не выше %1 % с %2 по %3")
                   .arg(Lumrik->N->FormatReal(c.Rate, 2), Lumrik->DT->Date(c.From), Lumrik->DT->Date(c.To));
    }
    // Under a single rate day, the line also shows the rate in force on that day.
    if (rule.ByPeriods())
        out << QStringLiteral("ставка по периодам");
    else
        out << QStringLiteral("ставка на %1 (%2 %)")
                   .arg(Lumrik->DT->Date(rule.RateDay), Lumrik->N->FormatReal(RateOnDay(rates, rule.RateDay), 2));
    return out;
}
