#pragma once
// The legal rules a calculation may follow instead of its own 1/N: the share of the rate by day of
// delay and by date, the rate used, and the days on which nothing accrues. The dates and values
// come from the shipped file ZentavoRules.txt, so a new decree needs no new build.
#include "LTypes.h"

#include <map>
#include <set>

enum class TRuleId { File, Housing, Wages, Interest };

// Which rate a period uses: the end day's, a chosen day's, or the one in force in the period.
enum class TRateMode { EndDay, OneDay, ByPeriods };

// The choice a calculation file keeps in its header.
struct TRuleChoice {
    TRuleId Id = TRuleId::File;
    TRateMode Mode = TRateMode::EndDay; // housing only; the others take the rate by periods
    TDateTime RateDay = 0;              // OneDay: the day whose rate is used

    bool operator==(const TRuleChoice &o) const { return Id == o.Id && Mode == o.Mode && RateDay == o.RateDay; }
    bool operator!=(const TRuleChoice &o) const { return !(*this == o); }
};

// The rules in the order the windows offer them.
const QVector<TRuleId> &AllRules();
// "file", "housing", "wages", "interest": the name in files and on the command line.
QString RuleKey(TRuleId id);
bool RuleFromKey(const QString &key, TRuleId &id);
// The name the user reads, with its article.
QString RuleName(TRuleId id);
// What the report calls the amount under the rule: wages bear compensation and money withheld
// bears interest, whatever the dialog said; otherwise the dialog's text.
QString RuleKindText(TRuleId id, const QString &dialogText);

// The share 1/(days in the calendar year) instead of a fixed N.
constexpr int YearDays = -1;

// From the day Since on, from day FromDelay of delay on, the share 1/Divisor (0: nothing accrues,
// for Reason). Of the steps in force on a day, those of the latest Since apply.
struct TShareStep {
    TDateTime Since = 0;
    int FromDelay = 1;
    int Divisor = 0;
    QString Reason;
};

// No penalty from From to To, both included; when AccrualsBefore is set, only on accruals dated
// before it.
struct TExclusion {
    TDateTime From = 0;
    TDateTime To = 0;
    TDateTime AccrualsBefore = 0;
    QString Reason;
};

// From From to To, both included, the rate used is at most Rate.
struct TCap {
    TDateTime From = 0;
    TDateTime To = 0;
    double Rate = 0;
};

struct TRule {
    TRuleId Id = TRuleId::File;
    QVector<TShareStep> Shares; // empty: the calculation's own 1/N on every day
    QVector<TExclusion> Exclusions;
    QVector<TCap> Caps;
    TDateTime RatesSince = 0; // the rate table applies from this day; earlier periods get a warning
    TRateMode Mode = TRateMode::ByPeriods;
    TDateTime RateDay = 0; // the day whose rate is used unless by periods

    bool IsFile() const { return Id == TRuleId::File; }
    bool ByPeriods() const { return Mode == TRateMode::ByPeriods; }
    // True when a day's terms depend on the accrual (its delay or its date), so that one running
    // debt of all accruals cannot carry them.
    bool DependsOnAccrual() const;
};

// The rules of the data file, by name; the file's own rule is never in it.
using TRuleSet = std::map<TRuleId, TRule>;

// Stands for "no particular accrual": the overall table of rules that do not depend on one.
constexpr qint64 NoAccrual = -1000000000;

// What applies on one day.
struct TDayTerms {
    int Divisor = 0;  // N of the share 1/N; 0 when nothing accrues
    QString Reason;   // why nothing accrues
    int Cap = -1;       // index of the cap that lowers the rate, -1 when none does
    double Rate = 0;    // the rate used
    int Exclusion = -1; // index of the exclusion in force, -1 when none is
    int Step = -1;      // index of the share step in force; a new step with the same share changes nothing

    bool operator==(const TDayTerms &o) const
    {
        return Divisor == o.Divisor && Reason == o.Reason && Cap == o.Cap && Rate == o.Rate &&
               Exclusion == o.Exclusion;
    }
    bool operator!=(const TDayTerms &o) const { return !(*this == o); }
};

// The terms of day for the accrual dated accrualDay, with baseRate the rate otherwise used.
TDayTerms TermsOn(const TRule &rule, qint64 day, qint64 accrualDay, qint64 fileDivisor, double baseRate);

// Adds to days every day in (from, to] on which the terms for the accrual may change.
void AddRuleDays(const TRule &rule, qint64 accrualDay, qint64 from, qint64 to, std::set<qint64> &days);

// Reads the lines of the rule data file into rules; false with a message naming the line when a
// line makes no sense.
bool ParseRuleLines(const QStringList &lines, TRuleSet &rules, QString &error);

// The rule to compute with: the named rule's data with the choice's rate mode; the rate day
// resolved (the end day unless one is chosen). A rule missing from the data gives an error.
bool MakeRule(const TRuleSet &rules, const TRuleChoice &choice, TDateTime endDay, TRule &rule, QString &error);

// The conditions of a legal rule that took effect (the indexes of its share steps, exclusions and
// caps), in the order of its data, then the rate it used: the report's closing note names them.
struct TZV;
QStringList RuleConditions(const TRule &rule, const QVector<TZV> &Rates, const std::set<int> &steps,
                           const std::set<int> &exclusions, const std::set<int> &caps);

// The rule data file's name; it lies in the folder of the rate table.
QString RuleFileTitle();
// Reads the rule data file; false with the message for the user when it is missing or wrong.
bool LoadRules(const QString &path, TRuleSet &rules, QString &error);
