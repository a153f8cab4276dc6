/*
 * Shared setup for the test programs. Run points HOME, the XDG folders, the program file and the
 * settings store at one temporary folder, forces a Russian default locale, and runs the test
 * object inside an application. The helpers write and read files and check paths for FIFOs and
 * character devices. They also capture output through a FIFO read by cat and mount a tiny tmpfs
 * for disk-full tests. In widget builds they drive modal dialogs and file dialogs from a timer.
 */
#include "testutils.h"

#include "LFile.h"
#include "LRegistry.h"
#include "TLumrik.h"

#ifdef ZENTAVO_CORE_TEST
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include "LumrikWidgets.h"
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
using TestApplication = QApplication;
#endif
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Created by Run and removed after the tests; ProgramDir dereferences it, so ProgramDir works only
// inside Run.
std::unique_ptr<QTemporaryDir> g_dir;
}

namespace TestUtils {

QString ProgramDir() { return g_dir->path() + QLatin1Char('/'); }

QString InProgramDir(const QString &name) { return ProgramDir() + name; }

namespace {
bool RunQuiet(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

// Makes a FIFO at Path() and starts cat on it, so a writer's open does not wait for a reader.
// m_ready stays false if the folder, mkfifo or the start fails.
FifoReader::FifoReader()
{
    if (!m_dir.isValid() || mkfifo(QFile::encodeName(Path()).constData(), 0600) != 0)
        return;
    m_reader = new QProcess;
    m_reader->start(QStringLiteral("cat"), {Path()});
    m_ready = m_reader->waitForStarted();
}

// Kills cat in case no writer ever opened and closed the FIFO.
FifoReader::~FifoReader()
{
    if (m_reader) {
        m_reader->kill();
        m_reader->waitForFinished(1000);
        delete m_reader;
    }
}

// Waits up to 10 s for cat to end, which happens once the writers have closed the FIFO, and
// returns what it read; it returns empty on a timeout.
QByteArray FifoReader::Finish()
{
    if (!m_reader || !m_reader->waitForFinished(10000))
        return QByteArray();
    return m_reader->readAllStandardOutput();
}

// stat follows links, and a path that cannot be stat'ed counts as neither kind.
bool IsSpecialFile(const QString &path, bool fifo)
{
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return fifo ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode);
}

// Only root can mount, so otherwise m_mounted stays false and the folder is an ordinary temporary
// one. The 64k size lets tests fill the disk.
SmallDisk::SmallDisk()
{
    if (geteuid() == 0 && m_dir.isValid())
        m_mounted = RunQuiet(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "zentavo-test", m_dir.path()});
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        RunQuiet(QStringLiteral("umount"), {m_dir.path()});
}

// Returns whether the read-only remount succeeded.
bool SmallDisk::ReadOnly() { return RunQuiet(QStringLiteral("mount"), {"-o", "remount,ro", m_dir.path()}); }

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

#ifndef ZENTAVO_CORE_TEST
// Polls every 10 ms for the active modal widget, skipping ignore while it still exists, and hands
// the first other one to fn once. Because the work happens in the timer, the caller can open the
// dialog after this call returns. The timer deletes itself after that or once timeoutMs has
// passed.
void OnNextModal(std::function<void(QWidget *)> fn, int timeoutMs, QWidget *ignore)
{
    QPointer<QWidget> skip(ignore);
    auto *timer = new QTimer(qApp);
    auto elapsed = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fn, elapsed, timeoutMs, skip, ignore]() {
        *elapsed += 10;
        QWidget *w = QApplication::activeModalWidget();
        if (w && ignore && w == skip.data())
            w = nullptr;
        if (w) {
            timer->stop();
            timer->deleteLater();
            fn(w);
        } else if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}
#endif

#ifndef ZENTAVO_CORE_TEST
// Fills the dialog's name field, found by its object name, so accept takes the path. QVERIFY2
// returns early when the field is missing.
void ChooseInFileDialog(QFileDialog *dlg, const QString &path)
{
    const QFileInfo info(path);
    dlg->setDirectory(info.absolutePath());
    dlg->selectFile(path);
    auto *name = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY2(name, "the file dialog has no name field");
    name->setText(info.fileName());
    QMetaObject::invokeMethod(dlg, "accept");
}
#endif

int Run(int argc, char **argv, QObject *test)
{
    // The offscreen platform is set only when no platform is given, so tests run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_dir = std::make_unique<QTemporaryDir>();
    // Nothing a test does may reach the real home folder.
    qputenv("HOME", g_dir->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (g_dir->path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (g_dir->path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (g_dir->path() + QStringLiteral("/.cache")).toUtf8());
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    LumrikStartup();
    int rc = 0;
    {
        // The application lives in this scope, so it is destroyed before LumrikShutdown and before
        // the temporary folder is removed.
        TestApplication app(argc, argv);
        TestApplication::setApplicationName(QStringLiteral("Zentavo"));
        LFile::SetProgramFile(ProgramDir() + QStringLiteral("Zentavo"));
        LRegistry::SetStorePath(g_dir->path() + QStringLiteral("/registry.ini"));
#ifndef ZENTAVO_CORE_TEST
        LumrikInstallWidgets();
#endif
        rc = QTest::qExec(test, argc, argv);
    }
    LumrikShutdown();
    g_dir.reset();
    return rc;
}

} // namespace TestUtils
