// zentavo-report: the penalty report of a calculation file, without any window.
#include "Computation.h"
#include "LDateTime.h"
#include "LFile.h"
#include "LStringList.h"
#include "LExport.h"
#include "LHtml.h"
#include "LHtmlPieces.h"
#include "Overflow.h"
#include "LinkOldest.h"
#include "TLumrik.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Goes to standard error after every usage failure, and to standard output with --help, where main
// adds one more line for the --help and --version forms.
const char *const UsageText =
    "Использование: zentavo-report [--rates ФАЙЛ] [--end ДД.ММ.ГГГГ] [--kind ТЕКСТ] [--divisor N]\n"
    "                              [--no-round] [--kinds all|none|I,J,...] [--locale ИМЯ]\n"
    "                              [--link-oldest] [--rule file|housing|wages|interest] [--rules ФАЙЛ]\n"
    "                              [--rate-day ДД.ММ.ГГГГ | --rate-by-periods]\n"
    "                              [--output ФАЙЛ] ФАЙЛ_РАСЧЕТА\n"
    "Пишет отчет о расчете пени в стандартный вывод, а с --output - в файл HTML, PDF (*.pdf),\n"
    "книгу Excel (*.xlsx) или документ OpenDocument (*.odt).\n"
    "--link-oldest: оплаты без привязки относятся к самым старым начислениям с долгом (файл не меняется).\n";

// The viewer shows the report this wide; a PDF keeps its line breaks.
constexpr int ViewerWidth = 800;

// ExitError is for input that cannot be read and output that cannot be written; ExitUsage is for
// arguments or option values that make no sense, and it is always followed by the usage text.
enum ExitCode { ExitOk = 0, ExitError = 1, ExitUsage = 2 };

// An unset optional means the option was not given. An option given with an empty value is set but
// empty, and ParseArguments rejects that for rates, output and rules.
struct TOptions {
    QString calcFile;
    std::optional<QString> rates;
    std::optional<QString> end;
    std::optional<QString> kind;
    std::optional<QString> divisor;
    bool rounding = true;
    bool linkOldest = false;
    std::optional<QString> kinds;
    std::optional<QString> locale;
    std::optional<QString> output;
    std::optional<QString> rule;
    std::optional<QString> rules;
    std::optional<QString> rateDay;
    bool rateByPeriods = false;
    bool help = false;
    bool version = false;
};

// The options that take a value, by name.
const std::pair<const char *, std::optional<QString> TOptions::*> Valued[] = {
    {"rates", &TOptions::rates},   {"end", &TOptions::end},       {"kind", &TOptions::kind},
    {"divisor", &TOptions::divisor}, {"kinds", &TOptions::kinds}, {"locale", &TOptions::locale},
    {"output", &TOptions::output}, {"rule", &TOptions::rule},     {"rules", &TOptions::rules},
    {"rate-day", &TOptions::rateDay}};

// Writes UTF-8 whatever the terminal's locale is, and ends the line itself.
void PrintLine(std::FILE *to, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fprintf(to, "%s\n", bytes.constData());
}

int Fail(const QString &text)
{
    PrintLine(stderr, text);
    return ExitError;
}

int UsageFail(const QString &text)
{
    PrintLine(stderr, text);
    std::fputs(UsageText, stderr);
    return ExitUsage;
}

// Fills opt from the arguments; returns the reason when they make no sense.
QString ParseArguments(const QStringList &args, TOptions &opt)
{
    // Anything that does not start with '-' is a file name, and so are a lone "-" and every
    // argument after "--".
    QStringList positional;
    bool optionsEnd = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (optionsEnd || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            positional.append(a);
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            opt.help = true;
            continue;
        }
        if (a == QLatin1String("--version")) {
            opt.version = true;
            continue;
        }
        // Only -h is accepted as a single-dash option, so "-x" or "-rates" is reported as unknown.
        if (!a.startsWith(QLatin1String("--")))
            return QStringLiteral("Неизвестный параметр \"%1\".").arg(a);
        QString name = a.mid(2);
        std::optional<QString> value;
        // Splits at the first '=' only: "--end=01.02.2024" gives name "end" and value
        // "01.02.2024", and the value may contain further '=' signs.
        const int eq = name.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
        }
        // The flags take no value. "--no-round=1" falls through to the valued lookup, does not
        // match any entry and is reported as unknown.
        if (name == QLatin1String("no-round") && !value) {
            opt.rounding = false;
            continue;
        }
        if (name == QLatin1String("link-oldest") && !value) {
            opt.linkOldest = true;
            continue;
        }
        if (name == QLatin1String("rate-by-periods") && !value) {
            opt.rateByPeriods = true;
            continue;
        }
        const auto field = std::find_if(std::begin(Valued), std::end(Valued),
                                        [&name](const auto &v) { return name == QLatin1String(v.first); });
        if (field == std::end(Valued))
            return QStringLiteral("Неизвестный параметр \"%1\".").arg(a);
        // Takes the next argument even when it starts with '-': "--kind -x" sets the kind to "-x".
        // Advancing i keeps that argument from being parsed again.
        if (!value) {
            if (i + 1 >= args.size())
                return QStringLiteral("После \"%1\" не указано значение.").arg(a);
            value = args.at(++i);
        }
        // A repeated option overwrites the earlier value.
        opt.*(field->second) = *value;
    }
    // Help and version skip the file checks. An unknown option returns from the loop at once, so
    // "--bogus --help" is a usage error while "--help --bogus" still prints the help.
    if (opt.help || opt.version)
        return QString();
    if (positional.isEmpty())
        return QStringLiteral("Не указан файл расчета.");
    if (positional.size() > 1)
        return QStringLiteral("Указано больше одного файла расчета.");
    opt.calcFile = positional.first();
    // An empty argument ("") counts as one positional file but is then rejected as no file.
    if (opt.calcFile.isEmpty())
        return QStringLiteral("Не указан файл расчета.");
    if (opt.rates && opt.rates->isEmpty())
        return QStringLiteral("Не указан файл ставок.");
    if (opt.output && opt.output->isEmpty())
        return QStringLiteral("Не указан файл отчета.");
    if (opt.rules && opt.rules->isEmpty())
        return QStringLiteral("Не указан файл правил.");
    if (opt.rateDay && opt.rateByPeriods)
        return QStringLiteral("Параметры --rate-day и --rate-by-periods нельзя указать вместе.");
    return QString();
}

// The 1-based positions of --kinds as ticks of count kinds.
QString ParseKinds(const QString &text, int count, QVector<bool> &ticked)
{
    // Every kind starts unticked, so "none" returns with all of them false.
    ticked = QVector<bool>(count, false);
    if (text == QLatin1String("all")) {
        ticked.fill(true);
        return QString();
    }
    if (text == QLatin1String("none"))
        return QString();
    // Each comma-separated number ticks one 1-based kind. With count 4, "1, 3" gives
    // true,false,true,false. Duplicates only tick the same kind again. An empty text, a trailing
    // comma ("1,") or "0" fail the number check.
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int i = part.trimmed().toInt(&ok);
        if (!ok || i < 1)
            return QStringLiteral("Неверный список разделов \"%1\": ожидается all, none или номера через запятую.")
                .arg(text);
        if (i > count)
            return QStringLiteral("Раздела с номером %1 в расчете нет (разделов: %2).").arg(i).arg(count);
        ticked[i - 1] = true;
    }
    return QString();
}

QString Native(const QString &path) { return QDir::toNativeSeparators(path); }

// The file's own rule changed by the options; an empty text when they make sense.
QString ApplyRuleOptions(const TOptions &opt, TRuleChoice &rule)
{
    // Choosing a rule other than the file's resets the mode to EndDay and the rate day to 0.
    // Naming the file's own rule keeps its stored mode and day.
    if (opt.rule) {
        TRuleId id = TRuleId::File;
        if (!RuleFromKey(*opt.rule, id))
            return QStringLiteral("Неизвестное правило \"%1\": ожидается file, housing, wages или interest.")
                .arg(*opt.rule);
        if (id != rule.Id)
            rule = TRuleChoice{id, TRateMode::EndDay, 0};
    }
    // Checked after --rule is applied, so without --rule the file's own rule decides whether these
    // options are allowed.
    if ((opt.rateDay || opt.rateByPeriods) && rule.Id != TRuleId::Housing)
        return QStringLiteral("Параметры --rate-day и --rate-by-periods относятся только к правилу housing.");
    // --rate-day is not handled here: Run sets OneDay mode and reads the date after this check has
    // passed.
    if (opt.rateByPeriods)
        rule.Mode = TRateMode::ByPeriods;
    return QString();
}

// The bytes of a text-list file as the program reads it; an empty text when it was read.
QString ReadFileBytes(const QString &path, QByteArray &bytes)
{
    // The existence check comes first, so a missing file gets its own message instead of the
    // reason LoadBytes would give.
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("Файл \"%1\" не найден!").arg(Native(path));
    QString reason;
    if (!Lumrik->SL->LoadBytes(bytes, path, &reason))
        return QStringLiteral("Не удается прочитать файл \"%1\": %2.").arg(Native(path), reason);
    return QString();
}

// On error, lines is left as it was.
QString ReadListFile(const QString &path, QStringList &lines)
{
    QByteArray bytes;
    const QString error = ReadFileBytes(path, bytes);
    if (error.isEmpty())
        lines = LStringList::Decode(bytes);
    return error;
}

// One short line for the first number of a file that could not be read.
QString UnreadableText(const QString &path, const QVector<TUnreadable> &unreadable)
{
    // The caller must pass a non-empty list. Only the first unreadable number is reported, as one
    // line.
    const TUnreadable &u = unreadable.first();
    return QStringLiteral("Файл \"%1\", строка %2: не удается прочитать число \"%3\".")
        .arg(Native(path))
        .arg(u.Line)
        .arg(u.Text);
}

// When both files exist, canonical paths see through links and relative spellings. Otherwise the
// absolute paths are compared as text, so an output that does not exist yet still matches a
// same-named input.
bool SameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// Options that need no files (locale, divisor, end day) are checked first. The output path is
// compared with every input before anything is read. All data is checked, including overflow,
// before any report output is begun.
int Run(const TOptions &opt)
{
    // The core's own messages (a date or number it cannot read) end the run; the text goes to
    // standard error as one line.
    QStringList messages;
    // Must be installed before the first core call. TestDateMsg failures below report the last
    // collected message when there is one.
    Lumrik->CoreMessageHook = [&messages](TCoreMessage, const QString &, const QString &text) {
        QString line = text;
        // The line breaks become spaces, and simplified() collapses runs of spaces, so a script
        // reads exactly one line.
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        messages.append(line.simplified());
    };

    // QLocale falls back to C for a name it does not know. A C result is therefore accepted only
    // when C or POSIX was actually asked for.
    if (opt.locale) {
        const QLocale loc(*opt.locale);
        const bool isC = *opt.locale == QLatin1String("C") || *opt.locale == QLatin1String("POSIX");
        if (loc == QLocale::c() && !isC)
            return UsageFail(QStringLiteral("Неизвестный язык \"%1\".").arg(*opt.locale));
        // Becomes the default for all later number and date formatting in the report.
        QLocale::setDefault(loc);
    }

    // Stays 0 when no divisor is given; calc.Divisor is used then. The value is trimmed, so " 300
    // " is accepted. A zero is allowed here and rejected later only for the file rule.
    qint64 divisor = 0;
    if (opt.divisor) {
        bool ok = false;
        divisor = opt.divisor->trimmed().toLongLong(&ok);
        if (!ok)
            return UsageFail(QStringLiteral("Делитель \"%1\" должен быть целым числом.").arg(*opt.divisor));
    }

    // The whole-day part of now: today's date with no time of day.
    TDateTime endDay = std::trunc(LDateTime::Now());
    if (opt.end) {
        if (!Lumrik->DT->TestDateMsg(*opt.end, endDay))
            return Fail(messages.isEmpty() ? QStringLiteral("Дата \"%1\" записана неправильно!").arg(*opt.end)
                                           : messages.last());
    }

    // The same data folder as the program's windows use, filled the same way on a first run.
    if (!opt.rates || !opt.rules)
        Lumrik->F->SeedDataDir();
    // The data folder is seeded above only when a default file will be taken from it.
    const QString ratesFile = opt.rates ? *opt.rates : Lumrik->F->DataFileName(QStringLiteral("Zentavo.txt"));
    // Beside the default rate table, as the window finds it.
    const QString rulesFile = opt.rules ? *opt.rules : Lumrik->F->DataFileName(RuleFileTitle());
    // Runs before any file is read or written, so the report can never replace the calculation,
    // the rate table or the rules, including the default ones.
    if (opt.output && (SameFile(*opt.output, opt.calcFile) || SameFile(*opt.output, ratesFile) ||
                       SameFile(*opt.output, rulesFile)))
        return UsageFail(
            QStringLiteral("Отчет нельзя записать в файл \"%1\": это входной файл.").arg(Native(*opt.output)));

    QStringList rateLines;
    QString error = ReadListFile(ratesFile, rateLines);
    if (!error.isEmpty())
        return Fail(error);
    QVector<TUnreadable> unreadable;
    // A single unreadable number in the rate table ends the run.
    const QVector<TZV> rates = ParseRateLines(rateLines, &unreadable);
    if (!unreadable.isEmpty())
        return Fail(UnreadableText(ratesFile, unreadable));

    // Read from its bytes: a long file needs no string for every line.
    QByteArray calcBytes;
    error = ReadFileBytes(opt.calcFile, calcBytes);
    if (!error.isEmpty())
        return Fail(error);
    // unreadable is still empty here, because a non-empty list after the rates already returned.
    TCalc calc = ParseCalcBytes(calcBytes, &unreadable);
    // The raw bytes are released right after parsing, before the report is built.
    calcBytes = QByteArray();
    if (!unreadable.isEmpty())
        return Fail(UnreadableText(opt.calcFile, unreadable));
    // Only the report sees the links; the file stays as it is.
    if (opt.linkOldest)
        LinkOldest(calc);

    // Starts from the rule stored in the calculation file.
    TRuleChoice choice = calc.Rule;
    error = ApplyRuleOptions(opt, choice);
    if (!error.isEmpty())
        return UsageFail(error);
    // ApplyRuleOptions has already ensured the rule is housing, and that --rate-by-periods was not
    // also given.
    if (opt.rateDay) {
        choice.Mode = TRateMode::OneDay;
        if (!Lumrik->DT->TestDateMsg(*opt.rateDay, choice.RateDay))
            return Fail(messages.isEmpty() ? QStringLiteral("Дата \"%1\" записана неправильно!").arg(*opt.rateDay)
                                           : messages.last());
    }

    QVector<bool> ticked;
    // All kinds are ticked by default. Numbers are checked against the kinds in the file.
    error = ParseKinds(opt.kinds.value_or(QStringLiteral("all")), calc.Kinds.size(), ticked);
    if (!error.isEmpty())
        return UsageFail(error);

    TReportParams params;
    params.EndDay = endDay;
    params.KindText = opt.kind.value_or(QStringLiteral("Пеня"));
    params.Rounding = opt.rounding;
    // As the editor's "1 /" field shows it.
    params.Divisor = opt.divisor ? divisor : calc.Divisor;
    // The file rule needs no rules file, so a missing or bad rules file matters only for the other
    // rules.
    if (choice.Id != TRuleId::File) {
        TRuleSet rules;
        if (!LoadRules(rulesFile, rules, error) || !MakeRule(rules, choice, endDay, params.Rule, error))
            return Fail(error);
    }
    // A zero divisor is an error only for the file rule, for example with "--divisor 0" and no
    // --rule.
    if (params.Divisor == 0 && params.Rule.IsFile())
        return Fail(DivisorZeroText());
    // Checks the whole computation for overflow before any output file is opened or written.
    error = OverflowText(rates, calc, ticked, params);
    if (!error.isEmpty())
        return Fail(error);

    // FormatOf decides the format by the output name; HTML goes to the file without being kept in
    // memory.
    if (opt.output && LExport::FormatOf(*opt.output) == LExport::TFormat::Html) {
        // Streamed into the page: the report's titles are escaped, so it never carries a page
        // head of its own.
        if (!LHtml::WritePage(*opt.output, TLumrik::ApplicationTitle(),
                              [&](QIODevice &dev) {
                                  TReportUtf8 sink(dev);
                                  WriteReport(sink, rates, calc, ticked, params, Lumrik->Form0WebAuthorSignature());
                                  // Tells WritePage whether every write succeeded.
                                  return sink.Written();
                              },
                              &error))
            return Fail(QStringLiteral("Не удается записать отчет: %1").arg(error));
        return ExitOk;
    }
    // Finish must close the pieces before Write lays them out at the viewer's width.
    if (opt.output) {
        // Made a part at a time, as the viewer saves it.
        LHtmlPieces pieces;
        TReportPieces sink(pieces);
        WriteReport(sink, rates, calc, ticked, params, Lumrik->Form0WebAuthorSignature());
        pieces.Finish();
        if (!LExport::Write(pieces, *opt.output, ViewerWidth, TLumrik::ApplicationTitle(), &error))
            return Fail(QStringLiteral("Не удается записать отчет: %1").arg(error));
        return ExitOk;
    }
    // Line by line as the report is made: memory stays the same whatever its length.
    QFile out;
    // Unbuffered, so each line reaches the pipe as it is written. DontCloseHandle leaves stdout
    // open for the C runtime.
    if (!out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return Fail(QStringLiteral("Не удается записать отчет в стандартный вывод."));
    TReportUtf8 sink(out);
    WriteReport(sink, rates, calc, ticked, params, Lumrik->Form0WebAuthorSignature());
    // False when a write failed, for example on a closed pipe. The part already written stays
    // written.
    if (!sink.Written())
        return Fail(QStringLiteral("Не удается записать отчет в стандартный вывод."));
    return ExitOk;
}

// Qt's own notes about the platform (a missing runtime folder and the like) would only muddle
// the one line a script reads; real failures still get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    // Debug, info and warning messages are dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        PrintLine(stderr, msg);
}

} // namespace

int main(int argc, char *argv[])
{
    // Arguments are decoded with the local 8-bit encoding, so Cyrillic paths survive on the
    // command line.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    TOptions opt;
    const QString usageError = ParseArguments(args, opt);
    // Help and version are checked before usageError, so they win over a bad argument that came
    // later.
    if (opt.help) {
        std::fputs(UsageText, stdout);
        std::fputs("       zentavo-report --help | --version\n", stdout);
        return ExitOk;
    }
    if (opt.version) {
        std::printf("zentavo-report %s\n", ZENTAVO_VERSION);
        return ExitOk;
    }
    if (!usageError.isEmpty())
        return UsageFail(usageError);

    // Installed before the application object exists, so the platform plugin's own notes are
    // already filtered.
    qInstallMessageHandler(QuietQtMessages);
    // Only a laid-out document (PDF, workbook, OpenDocument) needs fonts, and so a platform;
    // plain output runs where no display exists.
    const bool laidOut = opt.output && LExport::FormatOf(*opt.output) != LExport::TFormat::Html;
    // A platform the user sets in QT_QPA_PLATFORM is left alone.
    if (laidOut && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication is made only for laid-out output. The other cases need no platform plugin
    // at all.
    std::unique_ptr<QCoreApplication> app;
    if (laidOut)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zentavo"));

    // Run sits between startup and shutdown; its early returns pass through here, so shutdown runs
    // on every path.
    LumrikStartup();
    const int rc = Run(opt);
    LumrikShutdown();
    return rc;
}
