// Every writer on a full disk, in a read-only place and onto special files; the readers on
// special and huge files. The old file must survive byte for byte, and the reason be Russian.
#include "LExport.h"
#include "LHtml.h"
#include "LSafeFile.h"
#include "LStringList.h"
#include "TLumrik.h"
#include "testutils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Writer = std::function<bool(const QString &file, QString *error)>;

// A text far bigger than the small disk below.
QStringList BigText()
{
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("%1|10.01.2024|3500,00|0,00|0,00|0").arg(i);
    return lines;
}

QString BigHtml() { return QStringLiteral("<p>Отчет</p>\r\n") + BigText().join(QStringLiteral("<br>\r\n")); }

Writer WriterNamed(const QString &name)
{
    if (name == QLatin1String("text list"))
        return [](const QString &f, QString *e) { return Lumrik->SL->SaveToFile(BigText(), f, e); };
    if (name == QLatin1String("html"))
        return [](const QString &f, QString *e) { return LHtml::WriteDocument(BigHtml(), f, QStringLiteral("Отчет"), e); };
    // The exports choose their format by the name's ending.
    return [](const QString &f, QString *e) { return LExport::Write(BigHtml(), f, 800, QStringLiteral("Отчет"), e); };
}

// The file each writer writes: the exports' formats follow the ending.
QString FileFor(const QString &writer)
{
    if (writer == QLatin1String("text list"))
        return QStringLiteral("old.txt");
    return QStringLiteral("old.") + writer;
}

const char *const WriterNames[] = {"text list", "html", "pdf", "xlsx", "odt"};

QStringList FilesIn(const QString &dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); }
} // namespace

class TstCoreSafeFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("writer");
        for (const char *w : WriterNames)
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, writer);
        TestUtils::SmallDisk disk;
        if (!disk.Mounted())
            QSKIP("a small file system cannot be mounted here (needs root and mount rights)");
        const QString f = disk.Path(FileFor(writer));
        // The old file leaves the disk too little room even for a well compressed workbook.
        const QByteArray old(56000, 'x');
        TestUtils::WriteBytes(f, old);
        QString error;
        QVERIFY(!WriterNamed(writer)(f, &error));
        QCOMPARE(error, QDir::toNativeSeparators(f) + QStringLiteral(": недостаточно места на диске"));
        QCOMPARE(TestUtils::ReadBytes(f), old);
        // No temporary file is left behind to fill the disk.
        QCOMPARE(FilesIn(disk.Path(QString())), QStringList{FileFor(writer)});
    }

    void readOnlyPlaceKeepsTheOldFile_data() { fullDiskKeepsTheOldFile_data(); }
    void readOnlyPlaceKeepsTheOldFile()
    {
        QFETCH(QString, writer);
        QString f, expected;
        TestUtils::SmallDisk disk;
        QTemporaryDir dir;
        if (geteuid() == 0) {
            // Root writes into any folder: only a read-only file system stops it.
            if (!disk.Mounted())
                QSKIP("a read-only file system cannot be mounted here");
            f = disk.Path(FileFor(writer));
            TestUtils::WriteBytes(f, "kept\r\n");
            QVERIFY(disk.ReadOnly());
            expected = QStringLiteral("диск или раздел доступен только для чтения");
        } else {
            f = dir.filePath(FileFor(writer));
            TestUtils::WriteBytes(f, "kept\r\n");
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            expected = QStringLiteral("нет прав на запись в папку \"%1\"").arg(QDir::toNativeSeparators(dir.path()));
        }
        QString error;
        QVERIFY(!WriterNamed(writer)(f, &error));
        QCOMPARE(error, QDir::toNativeSeparators(f) + QStringLiteral(": ") + expected);
        QCOMPARE(TestUtils::ReadBytes(f), QByteArray("kept\r\n"));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void missingFolderIsNamed()
    {
        const QString folder = TestUtils::InProgramDir(QStringLiteral("нет папки"));
        for (const char *w : WriterNames) {
            const QString f = folder + QLatin1Char('/') + FileFor(QString::fromLatin1(w));
            QString error;
            QVERIFY(!WriterNamed(QString::fromLatin1(w))(f, &error));
            QCOMPARE(error, QDir::toNativeSeparators(f) + QStringLiteral(": папка \"%1\" не существует")
                                                              .arg(QDir::toNativeSeparators(folder)));
        }
    }

    // A FIFO or a device is written into, never replaced by a plain file.
    void specialTargetIsWrittenInto()
    {
        TestUtils::FifoReader fifo;
        QVERIFY(fifo.Ready());
        QString error;
        QVERIFY2(LHtml::WriteDocument(QStringLiteral("<p>через канал</p>"), fifo.Path(), QString(), &error),
                 qPrintable(error));
        QVERIFY(fifo.Finish().contains("<p>через канал</p>"));
        QVERIFY(TestUtils::IsSpecialFile(fifo.Path(), true));

        QVERIFY2(Lumrik->SL->SaveToFile({QStringLiteral("в никуда")}, QStringLiteral("/dev/null"), &error),
                 qPrintable(error));
        QVERIFY(TestUtils::IsSpecialFile(QStringLiteral("/dev/null"), false));
    }

    // Reading a FIFO would wait for ever and a link to /dev/zero would never end: both are
    // refused at once, as is a regular file over the limit.
    void specialOrHugeSourceIsRefused()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("a.zv.txt"));
        QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QString zero = dir.filePath(QStringLiteral("b.zv.txt"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
        const QString huge = dir.filePath(QStringLiteral("c.zv.txt"));
        {
            QFile f(huge);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(LSafeFile::MaxReadSize + 1)); // sparse: no disk used
        }
        const struct {
            QString file;
            QString reason;
        } cases[] = {{fifo, QStringLiteral("это не обычный файл")},
                     {zero, QStringLiteral("это не обычный файл")},
                     {huge, QStringLiteral("файл слишком большой (больше 256 МБ)")},
                     {dir.path(), QStringLiteral("это папка, а не файл")}};
        for (const auto &c : cases) {
            QStringList sl{QStringLiteral("stale")};
            QString error;
            QVERIFY(!Lumrik->SL->LoadFromFile(sl, c.file, &error));
            QVERIFY(sl.isEmpty());
            QCOMPARE(error, c.reason);
        }
    }

    // A short write is not a full one: the writer goes on until every byte is taken.
    void writeAllGoesOnAfterShortWrites()
    {
        class Trickle : public QIODevice
        {
        public:
            QByteArray taken;
            qint64 readData(char *, qint64) override { return -1; }
            qint64 writeData(const char *data, qint64 len) override
            {
                const qint64 n = qMin<qint64>(len, 7);
                taken.append(data, n);
                return n;
            }
        } dev;
        dev.open(QIODevice::WriteOnly);
        const QByteArray bytes = BigText().join('\n').toUtf8();
        QVERIFY(LSafeFile::WriteAll(dev, bytes));
        QCOMPARE(dev.taken, bytes);
    }
};

ZENTAVO_TEST_MAIN(TstCoreSafeFile)
#include "tst_core_safefile.moc"
