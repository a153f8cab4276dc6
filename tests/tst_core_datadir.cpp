// Where the user's data files live: beside a program that runs from its own writable folder,
// in the per-user data folder for an installed one, which is filled from the shipped files.
#include "LFile.h"
#include "TLumrik.h"
#include "testutils.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
QString UserDataDir()
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                    QStringLiteral("/Zentavo/"));
}
} // namespace

class TstCoreDataDir : public QObject
{
    Q_OBJECT
    QString savedProgramFile;
    QString prefix;

    // An installed layout under the test folder: PREFIX/bin/Zentavo and PREFIX/share/zentavo.
    QString Install()
    {
        prefix = TestUtils::InProgramDir(QStringLiteral("usr/"));
        QDir().mkpath(prefix + QStringLiteral("bin"));
        QDir().mkpath(prefix + QStringLiteral("share/zentavo"));
        LFile::SetProgramFile(prefix + QStringLiteral("bin/Zentavo"));
        return prefix + QStringLiteral("share/zentavo/");
    }

private Q_SLOTS:
    void init() { savedProgramFile = LFile::ProgramFile(); }
    void cleanup()
    {
        LFile::SetProgramFile(savedProgramFile);
        QDir(TestUtils::InProgramDir(QStringLiteral("usr"))).removeRecursively();
        QDir(UserDataDir()).removeRecursively();
    }

    void writableProgramFolderKeepsItsData()
    {
        QCOMPARE(Lumrik->F->DataDirName(), TestUtils::ProgramDir());
        QCOMPARE(Lumrik->F->ShippedDirName(), TestUtils::ProgramDir());
        QCOMPARE(Lumrik->F->DataFileName(QStringLiteral("Zentavo.txt")), TestUtils::InProgramDir("Zentavo.txt"));
        QVERIFY(Lumrik->F->SeedDataDir());
        QVERIFY(!QDir(UserDataDir()).exists());
    }

    void fullNamesStayAsTheyAre_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("root path") << "/tmp/a.zv.txt";
        QTest::newRow("drive path") << "D:\\calc\\a.zv.txt";
    }
    void fullNamesStayAsTheyAre()
    {
        QFETCH(QString, name);
        Install();
        QCOMPARE(Lumrik->F->DataFileName(name), name);
    }

    void installedProgramUsesThePerUserFolder()
    {
        const QString shipped = Install();
        QCOMPARE(Lumrik->F->ShippedDirName(), shipped);
        QCOMPARE(Lumrik->F->DataDirName(), UserDataDir());
        QCOMPARE(Lumrik->F->DataFileName(QStringLiteral("Пример.zv.txt")), UserDataDir() + "Пример.zv.txt");
        // Only the data folder's name is given; nothing is made before the seeding.
        QVERIFY(!QDir(UserDataDir()).exists());
    }

    void seedingCopiesOnlyWhatIsMissing()
    {
        const QString shipped = Install();
        TestUtils::WriteBytes(shipped + "Zentavo.txt", "01.01.2020 6,25\r\n");
        TestUtils::WriteBytes(shipped + "Пример.zv.txt", "руб.|300|0\r\n");
        TestUtils::WriteBytes(shipped + "README.md", "not a data file");
        // Installed files are read-only; the user's copy must still take the user's changes.
        QFile::setPermissions(shipped + "Пример.zv.txt", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QVERIFY(QDir().mkpath(UserDataDir()));
        TestUtils::WriteBytes(UserDataDir() + "Zentavo.txt", "01.01.2024 16\r\n");

        QVERIFY(Lumrik->F->SeedDataDir());
        QCOMPARE(TestUtils::ReadBytes(UserDataDir() + "Zentavo.txt"), QByteArray("01.01.2024 16\r\n"));
        QCOMPARE(TestUtils::ReadBytes(UserDataDir() + "Пример.zv.txt"), QByteArray("руб.|300|0\r\n"));
        QVERIFY(!QFile::exists(UserDataDir() + "README.md"));
        QVERIFY(QFile::permissions(UserDataDir() + "Пример.zv.txt") & QFile::WriteOwner);

        // A file the user deleted comes back from the shipped copy; one the user changed stays.
        QFile::remove(UserDataDir() + "Пример.zv.txt");
        QVERIFY(Lumrik->F->SeedDataDir());
        QVERIFY(QFile::exists(UserDataDir() + "Пример.zv.txt"));
        QCOMPARE(TestUtils::ReadBytes(UserDataDir() + "Zentavo.txt"), QByteArray("01.01.2024 16\r\n"));
    }

    void seedingFailsWhenTheFolderCannotBeMade()
    {
        Install();
        // A file where the folder should be.
        const QString data = UserDataDir();
        QDir().mkpath(QFileInfo(data.chopped(1)).absolutePath());
        TestUtils::WriteBytes(data.chopped(1), "x");
        QVERIFY(!Lumrik->F->SeedDataDir());
        QFile::remove(data.chopped(1));
    }
};

ZENTAVO_TEST_MAIN(TstCoreDataDir)
#include "tst_core_datadir.moc"
