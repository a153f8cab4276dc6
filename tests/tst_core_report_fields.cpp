// The report's own writers of dates and amounts against the library's general ones: every
// report line depends on their being the same, byte for byte.
#include "LDateTime.h"
#include "LNumber.h"
#include "ReportFields.h"
#include "TLumrik.h"
#include "testutils.h"

#include <QLocale>
#include <QRandomGenerator>
#include <cfloat>
#include <cmath>

namespace
{
// Writes x with two decimals through the report's own writer and returns the bytes as text; sep is
// narrowed to Latin-1, so it must fit in one byte.
QString Fixed2(double x, QChar sep)
{
    ReportFields::TLineBuffer s;
    ReportFields::AppendFixed2(s, x, sep.toLatin1());
    return QString::fromUtf8(s.View().data(), static_cast<qsizetype>(s.View().size()));
}

// Writes a day number through the report's date writer and returns the result as text, for
// comparison with LDateTime's Date.
QString DateOf(double day)
{
    ReportFields::TLineBuffer s;
    ReportFields::AppendDate(s, day);
    return QString::fromUtf8(s.View().data(), static_cast<qsizetype>(s.View().size()));
}
} // namespace

// Checks the report's writers of amounts, dates and integers against the general library
// functions, input by input.
class TstCoreReportFields : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void amounts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        // The values include exact and near ties at the second decimal, sums carrying binary
        // noise, the largest and smallest finite doubles, NaN and both infinities.
        const double values[] = {0.0,
                                 -0.0,
                                 0.004,
                                 0.005,
                                 -0.005,
                                 0.0049999,
                                 0.125,
                                 0.375,
                                 1.005,
                                 2.675,
                                 -1.005,
                                 5.333333333,
                                 1000.5,
                                 99.995,
                                 999999.995,
                                 -0.001,
                                 123456789.125,
                                 1e-300,
                                 9.995e12,
                                 99999999999999.99,
                                 999999999999999.9,
                                 1e15,
                                 4.5e15,
                                 DBL_MAX,
                                 -DBL_MAX,
                                 DBL_MIN,
                                 std::nan(""),
                                 HUGE_VAL,
                                 -HUGE_VAL,
                                 0.015,
                                 0.025,
                                 1.115,
                                 10.005,
                                 4321.17 / 2,
                                 0.01,
                                 -0.01,
                                 0.1 + 0.2,
                                 9999999999999.99,
                                 9999999999999.995,
                                 99999999999999.98,
                                 999999999999999.0};
        // Every value is checked under each of three default locales, so the separator and any
        // locale-dependent output must match in all of them.
        for (const char *locale : {"ru_RU", "C", "ar_EG"})
            for (const double v : values)
                QTest::addRow("%s %.17g", locale, v) << QString::fromLatin1(locale) << v;
    }
    void amounts()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(locale));
        // The separator is taken from the library itself: character 1 of its text for 0.5 with one
        // decimal.
        const QChar sep = Lumrik->N->FixedText(0.5, 1).at(1);
        QCOMPARE(Fixed2(value, sep), Lumrik->N->FixedText(value, 2));
        // The C locale is restored, so this row's locale does not carry over into the next one.
        QLocale::setDefault(QLocale::c());
    }

    void randomAmounts()
    {
        // Sums of period amounts and payments: hundredths, thirds and the noise of adding them.
        QRandomGenerator gen(20240120);
        for (int i = 0; i < 200000; ++i) {
            // Magnitudes run from 1e-4 to 1e13, since the upper end of bounded is exclusive.
            const double scale = std::pow(10.0, gen.bounded(-4, 14));
            double v = gen.generateDouble() * scale;
            // The rounding branches are tried in order, so a multiple of 3 always gets
            // thousandths, even when it is also a multiple of 5 or 7.
            if (i % 3 == 0)
                v = std::round(v * 1000) / 1000;
            else if (i % 5 == 0)
                v = std::round(v * 8) / 8; // exact ties at the last digit kept
            else if (i % 7 == 0)
                v = std::round(v * 100) / 100; // whole hundredths, as rounded amounts are
            // Odd indices are negated, so each rounding kind is tested with both signs.
            if (i % 2)
                v = -v;
            const QString got = Fixed2(v, QLatin1Char('.'));
            if (got != Lumrik->N->FixedText(v, 2))
                QFAIL(qPrintable(QStringLiteral("%1: %2 against %3")
                                     .arg(QString::number(v, 'g', 17), got, Lumrik->N->FixedText(v, 2))));
        }
    }

    void dates_data()
    {
        QTest::addColumn<double>("day");
        // 01.01.0001, 31.12.9999 and one past each end, 29.02 of leap years, the epoch, the
        // stand-in for now, a time of day, far values.
        for (const double d :
             {-693593.0, -693594.0, -693595.0, 2958465.0, 2958466.0, 0.0,   1.0,    -1.0,    60.0,         59.0,
              36585.0,   45306.0,   45306.75,  -0.5,      4.0e6,     5.0e6, -5.0e6, 1.0e300, std::nan(""), HUGE_VAL})
            QTest::addRow("%.17g", d) << d;
    }
    void dates()
    {
        QFETCH(double, day);
        // Each special input, from the range ends to NaN and infinity, must give exactly the
        // library's text, whatever that text is.
        QCOMPARE(DateOf(day), Lumrik->DT->Date(day));
    }

    void everyDate()
    {
        // Every seventh day across the whole supported range, from -693593 to 2958465, followed by
        // every single day from 0 to 80000.
        for (qint64 d = -693593; d <= 2958465; d += 7)
            if (DateOf(static_cast<double>(d)) != Lumrik->DT->Date(static_cast<double>(d)))
                QFAIL(qPrintable(QStringLiteral("day %1").arg(d)));
        for (qint64 d = 0; d <= 80000; ++d)
            if (DateOf(static_cast<double>(d)) != Lumrik->DT->Date(static_cast<double>(d)))
                QFAIL(qPrintable(QStringLiteral("day %1").arg(d)));
    }

    void integers()
    {
        // The list includes both ends of qint64; the minimum has no positive counterpart, which
        // catches writers that negate before printing digits.
        for (const qint64 n : {qint64(0), qint64(1), qint64(-1), qint64(31), qint64(1234567890123),
                               std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}) {
            ReportFields::TLineBuffer s;
            ReportFields::AppendInt(s, n);
            QCOMPARE(QString::fromUtf8(s.View().data(), static_cast<qsizetype>(s.View().size())), QString::number(n));
        }
    }
};

ZENTAVO_TEST_MAIN(TstCoreReportFields)
#include "tst_core_report_fields.moc"
