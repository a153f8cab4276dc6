/*
 * Checks the number readers and writers reached through Lumrik->N, using Qt Test data rows. A
 * MessageCatcher swaps the conversion-message hook for one that collects message texts. That lets
 * each test assert that a reading stayed silent or raised exactly one message, and the previous
 * hook comes back when the catcher goes out of scope. CNumericLocale does the same for the C
 * library's LC_NUMERIC. cleanup puts back the Russian default QLocale after each test, and the
 * comma results of tests that set no locale rely on it.
 */
#include "LNumber.h"
#include "TLumrik.h"
#include "testutils.h"

#include <QLocale>
#include <cfloat>
#include <clocale>

namespace {
// Collects the conversion messages a test provokes instead of showing them.
struct MessageCatcher {
    // Each message text, in the order the hook received it.
    QStringList texts;
    TCoreMessageHook saved;
    MessageCatcher()
    {
        // The old hook is saved before the swap so the destructor can restore it. The new hook
        // writes into this object, so the catcher must outlive every conversion it watches.
        saved = Lumrik->CoreMessageHook;
        Lumrik->CoreMessageHook = [this](TCoreMessage, const QString &, const QString &text) { texts << text; };
    }
    ~MessageCatcher() { Lumrik->CoreMessageHook = saved; }
};

// Maps a row's locale name to a QLocale. Any name other than "ru" or "ar", such as "c", falls
// through to the C locale, whose decimal mark is a point.
QLocale LocaleOf(const QString &name)
{
    if (name == QLatin1String("ru"))
        return QLocale(QLocale::Russian, QLocale::Russia);
    if (name == QLatin1String("ar")) // decimal separator U+066B, neither comma nor point
        return QLocale(QLocale::Arabic, QLocale::Egypt);
    return QLocale::c();
}

// Sets the C library's numeric locale for the life of the object, as QCoreApplication does from
// the environment; the reading must not depend on it.
struct CNumericLocale {
    QByteArray saved;
    bool ok;
    // The current name is copied into a QByteArray before the change, because the string setlocale
    // returns may be overwritten by the next call. ok is false when the system lacks the requested
    // locale.
    explicit CNumericLocale(const char *name) : saved(std::setlocale(LC_NUMERIC, nullptr)), ok(std::setlocale(LC_NUMERIC, name)) {}
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, saved.constData()); }
};
} // namespace

class TstCoreNumbers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test, so a later test that sets no locale sees the Russian one.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void strToFloat_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Every case is repeated under three default locales with different decimal marks. The
        // expected value stays the same, so the reading must not follow QLocale's separator.
        for (const char *loc : {"ru", "c", "ar"}) {
            const QString l = QString::fromLatin1(loc);
            // Row names join locale and case, as in "ru: grouped".
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s: %s", loc, name); };
            row("grouped") << l << "1 234,56" << 1234.56;
            row("point") << l << "1234.56" << 1234.56;
            row("with unit") << l << "1234,56 руб." << 1234.56;
            // In "1.234,56" the point comes first and acts as the separator, and the later comma
            // is dropped, leaving 1.23456.
            row("both marks, first counts") << l << "1.234,56" << 1.23456;
            // A separator before any digit is dropped, so ",5" reads as 5 and "-,5" as -5. A minus
            // after a digit is discarded, so "12-3" becomes 123.
            row("leading separator dropped") << l << ",5" << 5.0;
            row("trailing separator") << l << "5," << 5.0;
            row("minus then separator") << l << "-,5" << -5.0;
            row("inner minus dropped") << l << "12-3" << 123.0;
            row("double minus") << l << "--7" << -7.0;
            row("empty") << l << "" << 0.0;
            row("minus only") << l << "-" << 0.0;
            row("letters") << l << "abc" << 0.0;
            row("exponent") << l << "2,5e-2" << 0.025;
            row("capital exponent") << l << "1E3" << 1000.0;
            // An E with no digits before it is removed, and of two Es only the first stays, so
            // "1E2E3" reads as 1E23.
            row("leading E removed") << l << "E5" << 5.0;
            row("second E dropped") << l << "1E2E3" << 1e23;
        }
    }
    void strToFloat()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, value);
        QLocale::setDefault(LocaleOf(locale));
        MessageCatcher catcher;
        QCOMPARE(Lumrik->N->StrToFloat(text), value);
        // A successful reading must raise no message; if one appears, the collected texts are
        // printed.
        QVERIFY2(catcher.texts.isEmpty(), qPrintable(catcher.texts.join('\n')));
    }

    void strToFloatOutOfRangeReportsTheCleanedText()
    {
        MessageCatcher catcher;
        // The unit " руб" is stripped before the value is judged. 1E400 exceeds the double range,
        // so the call yields 0 and reports once.
        QCOMPARE(Lumrik->N->StrToFloat(QStringLiteral("1E400 руб")), 0.0);
        QCOMPARE(catcher.texts.size(), 1);
        const QString &msg = catcher.texts.first();
        // The message quotes the cleaned text '1E400', not the input with its unit.
        QVERIFY(msg.startsWith(QStringLiteral("Программа \"Zentavo\" выдала ошибку:\r\n'1E400' is not a valid floating point value.")));
        QVERIFY(msg.contains(QStringLiteral("Не могу перевести '1E400' в дробное десятичное число.")));
        QVERIFY(msg.contains(QStringLiteral("- Разделитель целой и дробной части, настроенный Вашей операционной системой - ','. ")));
    }

    void readingIgnoresTheCLibraryLocale_data()
    {
        QTest::addColumn<QByteArray>("cLocale");
        // These C locales differ in decimal mark, and each one is tried with all three QLocale
        // defaults.
        for (const char *name : {"C", "C.UTF-8", "ru_RU.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"})
            QTest::newRow(name) << QByteArray(name);
    }
    void readingIgnoresTheCLibraryLocale()
    {
        QFETCH(QByteArray, cLocale);
        CNumericLocale c(cLocale.constData());
        // A missing system locale fails the test rather than skipping it.
        QVERIFY2(c.ok, "locale not installed: scripts/setup.sh generates it");
        MessageCatcher catcher;
        for (const char *loc : {"ru", "c", "ar"}) {
            QLocale::setDefault(LocaleOf(QString::fromLatin1(loc)));
            // The same text must read the same under every pair of C locale and default QLocale.
            QCOMPARE(Lumrik->N->StrToFloat(QStringLiteral("8,25")), 8.25);
            QCOMPARE(Lumrik->N->StrToFloat(QStringLiteral("8.25")), 8.25);
            QCOMPARE(Lumrik->N->StrToFloat(QStringLiteral("3500,00")), 3500.0);
            QCOMPARE(Lumrik->N->StrToFloat(QStringLiteral("1,5e3")), 1500.0);
            // A value written by FixedText must read back exactly under every locale pair.
            QCOMPARE(Lumrik->N->StrToFloat(Lumrik->N->FixedText(1234.56, 2)), 1234.56);
        }
        QVERIFY2(catcher.texts.isEmpty(), qPrintable(catcher.texts.join('\n')));
    }

    void extremeValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Too small for a double reads as zero, like the platform conversion, without a message.
        QTest::newRow("underflow") << "1E-400" << 0.0;
        // 0,05E-399 is 5E-401, below the smallest denormal, so it also gives zero. 1E-320 is a
        // denormal and survives.
        QTest::newRow("underflow by zeros") << "0,05E-399" << 0.0;
        QTest::newRow("denormal") << "1E-320" << 1e-320;
        QTest::newRow("small with zeros") << "0,05E-3" << 5e-5;
        // The full 17-significant-digit form of DBL_MAX must read as DBL_MAX itself, not as an
        // overflow.
        QTest::newRow("largest") << "1,7976931348623157E308" << DBL_MAX;
    }
    void extremeValues()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        MessageCatcher catcher;
        QCOMPARE(Lumrik->N->StrToFloat(text), value);
        QVERIFY(catcher.texts.isEmpty());
    }

    void overflowIsReported_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("exponent") << "1E309";
        // Four hundred nines overflow through the digits alone, with no exponent. The last row's
        // exponent exceeds any 64-bit integer, yet it still gives one message and 0.
        QTest::newRow("digits") << QString(QLatin1Char('9')).repeated(400);
        QTest::newRow("negative") << "-2E308";
        QTest::newRow("huge exponent") << "1E99999999999999999999";
    }
    void overflowIsReported()
    {
        QFETCH(QString, text);
        MessageCatcher catcher;
        QCOMPARE(Lumrik->N->StrToFloat(text), 0.0);
        QCOMPARE(catcher.texts.size(), 1);
    }

    // The largest amount a file can hold reads back as itself; 15 digits would round past it.
    void largestAmountRoundTrips()
    {
        // Covers DBL_MAX with both signs, a value just below it and a round 1e308. A fresh catcher
        // for each value lets a failing check name the text that caused it.
        for (const double x : {DBL_MAX, -DBL_MAX, 1.7976931348623150e308, 1e308}) {
            MessageCatcher catcher;
            const QString text = Lumrik->N->FixedText(x, 2);
            QCOMPARE(Lumrik->N->StrToFloat(text), x);
            QVERIFY2(catcher.texts.isEmpty(), qPrintable(text));
        }
    }

    void strToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("grouped") << "1 000 000" << qint64(1000000);
        // The separator is dropped, not honoured, so "1,5" gives 15, and unit words like "шт." are
        // ignored.
        QTest::newRow("separator dropped") << "1,5" << qint64(15);
        QTest::newRow("minus zero") << "-0" << qint64(0);
        QTest::newRow("negative") << "-42 шт." << qint64(-42);
        QTest::newRow("largest") << "9223372036854775807" << std::numeric_limits<qint64>::max();
        // The smallest qint64, whose magnitude exceeds the largest, must read without an overflow
        // message.
        QTest::newRow("smallest") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
        // Text with no digits gives 0 silently, unlike an overflow.
        QTest::newRow("nothing") << "ID:" << qint64(0);
    }
    void strToInt()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        MessageCatcher catcher;
        QCOMPARE(Lumrik->N->StrToInt(text), value);
        QVERIFY(catcher.texts.isEmpty());
    }

    void strToIntOverflowIsReported()
    {
        MessageCatcher catcher;
        // Twenty nines exceed qint64. The result is 0 and one message carrying the English error
        // and its Russian translation.
        QCOMPARE(Lumrik->N->StrToInt(QStringLiteral("99999999999999999999")), qint64(0));
        QCOMPARE(catcher.texts.size(), 1);
        QVERIFY(catcher.texts.first().contains(
            QStringLiteral("'99999999999999999999' is not a valid integer value.\r\n\r\nПеревод ошибки:\r\n"
                           "Не могу перевести '99999999999999999999' в целое число.")));
        QVERIFY(catcher.texts.first().endsWith(QStringLiteral("!")));
    }

    void strToNumber()
    {
        // With "," as separator the first comma stays. With an empty separator every comma is
        // dropped, so "-12,50" becomes "-1250". In "1,2,3" only the first comma survives, giving
        // "1,23".
        QCOMPARE(Lumrik->N->StrToNumber(QStringLiteral("-12,50 руб."), QStringLiteral(",")), QStringLiteral("-12,50"));
        QCOMPARE(Lumrik->N->StrToNumber(QStringLiteral("-12,50 руб."), QString()), QStringLiteral("-1250"));
        QCOMPARE(Lumrik->N->StrToNumber(QStringLiteral("1,2,3"), QStringLiteral(",")), QStringLiteral("1,23"));
    }

    void formatReal_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        // FormatReal trims trailing zeros and never groups thousands, even under the Russian
        // locale, whose decimal comma it does use.
        QTest::newRow("trailing zero removed") << "ru" << 1234.5 << 2 << "1234,5";
        QTest::newRow("whole number") << "ru" << 100.0 << 2 << "100";
        // 0.125 is exact in binary, so "0,13" shows that halves round away from zero, for
        // negatives too. With 0 digits, 2.5 becomes 3.
        QTest::newRow("half away from zero") << "ru" << 0.125 << 2 << "0,13";
        QTest::newRow("negative half") << "ru" << -0.125 << 2 << "-0,13";
        QTest::newRow("no decimals") << "ru" << 2.5 << 0 << "3";
        QTest::newRow("zero") << "ru" << 0.0 << 2 << "0";
        QTest::newRow("rate") << "ru" << 7.75 << 2 << "7,75";
        QTest::newRow("point locale") << "c" << 12.5 << 2 << "12.5";
        QTest::newRow("no grouping") << "ru" << 1234567.0 << 2 << "1234567";
    }
    void formatReal()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QLocale::setDefault(LocaleOf(locale));
        QCOMPARE(Lumrik->N->FormatReal(value, std::uint8_t(digits)), text);
    }

    void fixedText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // FixedText keeps every requested decimal, zeros included, and uses the comma of the
        // Russian default that cleanup restores.
        QTest::newRow("exact half") << 0.125 << "0,13";
        // The double nearest 1.005 lies slightly below it, yet the result is "1,01", so rounding
        // follows the decimal as typed.
        QTest::newRow("typed 1,005 is a half") << 1.005 << "1,01";
        QTest::newRow("keeps zeros") << 100.0 << "100,00";
        // Rounding 9.995 carries into the integer part, giving 10,00.
        QTest::newRow("carry") << 9.995 << "10,00";
        QTest::newRow("small") << 0.004 << "0,00";
        QTest::newRow("small half") << 0.005 << "0,01";
        QTest::newRow("negative") << -150.0 << "-150,00";
        QTest::newRow("one third") << 5.333333333333333 << "5,33";
        QTest::newRow("big") << 12345678.9 << "12345678,90";
        // A negative value that rounds to zero prints without a minus sign.
        QTest::newRow("tiny negative is zero") << -0.001 << "0,00";
    }
    void fixedText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Lumrik->N->FixedText(value, 2), text);
    }

    void minMax()
    {
        // The cases fit taking the larger of the first two values, then the smaller of that and
        // the third: 5, 10, 3 gives 10, then 3.
        QCOMPARE(Lumrik->N->MinMax(5, 10, 3), 3);
        QCOMPARE(Lumrik->N->MinMax(-1, 0, 9), 0);
        QCOMPARE(Lumrik->N->MinMax(4, 0, 9), 4);
    }
};

ZENTAVO_TEST_MAIN(TstCoreNumbers)
#include "tst_core_numbers.moc"
