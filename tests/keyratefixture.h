#pragma once
// The central bank's key-rate table as it publishes it: one row per working day, newest first,
// "dd.mm.yyyy" and the rate with a decimal comma, for 01.01.2024 to 19.06.2026.
#include <QDate>
#include <QPair>
#include <QStringList>
#include <QVector>

namespace KeyRateFixture {

using TChange = QPair<QString, QString>; // first day, rate as the rate file writes it

// The decisions in force from 2024 up to the last day of the shipped rate table.
inline const QVector<TChange> &Known()
{
    static const QVector<TChange> changes{
        {QStringLiteral("18.12.2023"), QStringLiteral("16")},   {QStringLiteral("29.07.2024"), QStringLiteral("18")},
        {QStringLiteral("16.09.2024"), QStringLiteral("19")},   {QStringLiteral("28.10.2024"), QStringLiteral("21")},
        {QStringLiteral("09.06.2025"), QStringLiteral("20")},   {QStringLiteral("28.07.2025"), QStringLiteral("18")},
        {QStringLiteral("15.09.2025"), QStringLiteral("17")},   {QStringLiteral("27.10.2025"), QStringLiteral("16,5")},
        {QStringLiteral("22.12.2025"), QStringLiteral("16")},   {QStringLiteral("16.02.2026"), QStringLiteral("15,5")},
    };
    return changes;
}

// SYNTHETIC: invented for the tests, not the bank's decisions. They only have to look like
// decisions after the shipped table's last day; the second one returns to the shipped last rate,
// which must still be added because the rate changed in between.
inline const QVector<TChange> &Synthetic()
{
    static const QVector<TChange> changes{
        {QStringLiteral("23.03.2026"), QStringLiteral("15")},
        {QStringLiteral("27.04.2026"), QStringLiteral("15,5")},
        {QStringLiteral("08.06.2026"), QStringLiteral("14,25")},
    };
    return changes;
}

inline QDate First() { return QDate(2024, 1, 1); }
inline QDate Last() { return QDate(2026, 6, 19); }

// "15,50": the bank writes two decimals.
inline QString BankText(const QString &rate)
{
    QString whole = rate.section(QLatin1Char(','), 0, 0);
    QString frac = rate.section(QLatin1Char(','), 1, 1);
    return whole + QLatin1Char(',') + frac.leftJustified(2, QLatin1Char('0'));
}

// Rows {date, rate} for every weekday from First() to Last(), newest first.
inline QVector<QStringList> DailyRows()
{
    QVector<TChange> all = Known();
    all += Synthetic();
    QVector<QStringList> rows;
    for (QDate d = Last(); d >= First(); d = d.addDays(-1)) {
        if (d.dayOfWeek() > 5)
            continue;
        QString rate;
        for (const TChange &c : all)
            if (QDate::fromString(c.first, QStringLiteral("dd.MM.yyyy")) <= d)
                rate = c.second;
        rows.append({d.toString(QStringLiteral("dd.MM.yyyy")), BankText(rate)});
    }
    return rows;
}

// The lines the import must add to the shipped table: the synthetic change points, nothing else.
inline QStringList SyntheticLines()
{
    QStringList lines;
    for (const TChange &c : Synthetic())
        lines << c.first + QLatin1Char(' ') + c.second;
    return lines;
}

// The rows as text joined by `sep`, with a header line, as copied from the bank's page.
inline QString DailyText(QChar sep, const QString &lineEnd = QStringLiteral("\n"))
{
    QStringList lines{QStringLiteral("Дата") + sep + QStringLiteral("Ставка")};
    for (const QStringList &row : DailyRows())
        lines << row.join(sep);
    return lines.join(lineEnd) + lineEnd;
}

} // namespace KeyRateFixture
