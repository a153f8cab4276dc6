/*
 * Tests the settings store behind the Lumrik Registry calls. They cover defaults before any write,
 * a program key that follows the program file's name, nested keys given with backslashes, integer
 * and text reads, and values typed into the store by hand. The store is an INI file at
 * LRegistry::StorePath(), which QSettings or raw bytes can fill directly, with slashes where the
 * Registry calls use backslashes. init deletes that file before every test function, so no test
 * sees values another one wrote.
 */
#include "LFile.h"
#include "LRegistry.h"
#include "TLumrik.h"
#include "testutils.h"

#include <QSettings>

class TstCoreRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init before each test function, so each one starts from an absent store and
    // every read falls back to its default until something is written.
    void init() { QFile::remove(LRegistry::StorePath()); }

    void defaultsBeforeAnyWrite()
    {
        // Nothing has been written yet, so both the program-level read and the nested-key read
        // must return the default each was given.
        QCOMPARE(Lumrik->RegistryProgReadI(QStringLiteral("Form01ButtonValue"), 0), 0);
        QCOMPARE(Lumrik->RegistryReadS(QStringLiteral("Calendar\\2031"), QStringLiteral("Festive"), QStringLiteral("d")),
                 QStringLiteral("d"));
    }

    void programKeyFollowsTheProgramFileName()
    {
        // The program key is the program file's name, here "Zentavo", with no directory or
        // extension.
        QCOMPARE(Lumrik->RegistryProgKey(), QStringLiteral("Zentavo"));
        Lumrik->RegistryProgWrite(QStringLiteral("Form01ButtonValue"), 2);
        QCOMPARE(Lumrik->RegistryProgReadI(QStringLiteral("Form01ButtonValue"), 0), 2);
        // The program key is an ordinary top-level key: a plain RegistryReadI under "Zentavo"
        // finds the value RegistryProgWrite stored.
        QCOMPARE(Lumrik->RegistryReadI(QStringLiteral("Zentavo"), QStringLiteral("Form01ButtonValue"), 0), 2);

        // The same program under another file name starts with a key of its own.
        const QString saved = LFile::ProgramFile();
        LFile::SetProgramFile(TestUtils::InProgramDir(QStringLiteral("Renamed.exe")));
        QCOMPARE(Lumrik->RegistryProgKey(), QStringLiteral("Renamed"));
        QCOMPARE(Lumrik->RegistryProgReadI(QStringLiteral("Form01ButtonValue"), 0), 0);
        // The original program file is restored, so later tests use the "Zentavo" key again.
        LFile::SetProgramFile(saved);
    }

    void nestedKeysAndNegativeValues()
    {
        Lumrik->RegistryWrite(QStringLiteral("Calendar\\2026"), QStringLiteral("Count"), -7);
        QCOMPARE(Lumrik->RegistryReadI(QStringLiteral("Calendar\\2026"), QStringLiteral("Count"), 0), -7);
        // A parent key does not see its child's values: "Calendar" has no Count of its own, so the
        // default 5 comes back.
        QCOMPARE(Lumrik->RegistryReadI(QStringLiteral("Calendar"), QStringLiteral("Count"), 5), 5);
        // An integer is not a text.
        QCOMPARE(Lumrik->RegistryReadS(QStringLiteral("Calendar\\2026"), QStringLiteral("Count"), QStringLiteral("x")),
                 QStringLiteral("x"));
    }

    void textWhereAnIntegerIsAskedGivesTheDefault()
    {
        {
            // The braces end the QSettings object's life, so it has written the file before the
            // Registry reads below open it.
            QSettings ini(LRegistry::StorePath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Calendar/2024/Festive"), QStringLiteral("1.1|2.1"));
            ini.setValue(QStringLiteral("Zentavo/Form01ButtonValue"), QStringLiteral("2"));
        }
        // The program value was stored as the text "2", which does not count as an integer, so the
        // default 0 is returned instead of 2.
        QCOMPARE(Lumrik->RegistryProgReadI(QStringLiteral("Form01ButtonValue"), 0), 0);
        QCOMPARE(Lumrik->RegistryReadS(QStringLiteral("Calendar\\2024"), QStringLiteral("Festive"), QString()),
                 QStringLiteral("1.1|2.1"));
    }

    // Values written into the store by hand, as the README describes it.
    void handWrittenValues_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        // Each row is one raw INI line in a section; the text read back must be the value whole,
        // commas included, whether or not it is in quotes.
        QTest::newRow("comma without quotes") << QByteArray("Rest=45292:7|45658:6,7") << "45292:7|45658:6,7";
        QTest::newRow("comma in quotes") << QByteArray("Rest=\"45292:7|45658:6,7\"") << "45292:7|45658:6,7";
        QTest::newRow("two commas") << QByteArray("Rest=1,2,3") << "1,2,3";
        QTest::newRow("plain") << QByteArray("Rest=6|7") << "6|7";
    }
    void handWrittenValues()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        // The section is written with a slash in the file, while the read names it with a
        // backslash, as the Registry calls do.
        TestUtils::WriteBytes(LRegistry::StorePath(), "[Calendar/2025]\n" + line + "\n");
        QCOMPARE(Lumrik->RegistryReadS(QStringLiteral("Calendar\\2025"), QStringLiteral("Rest"), QStringLiteral("none")),
                 text);
    }

    void overwriteReplaces()
    {
        Lumrik->RegistryProgWrite(QStringLiteral("Form01ButtonValue"), 1);
        Lumrik->RegistryProgWrite(QStringLiteral("Form01ButtonValue"), 0);
        // The default 9 differs from both written values, so reading 0 shows that the second write
        // replaced the first.
        QCOMPARE(Lumrik->RegistryProgReadI(QStringLiteral("Form01ButtonValue"), 9), 0);
    }
};

ZENTAVO_TEST_MAIN(TstCoreRegistry)
#include "tst_core_registry.moc"
