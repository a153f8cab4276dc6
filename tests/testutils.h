#pragma once
// Shared set-up of every test program: offscreen platform, Russian locale, a throwaway program
// folder and registry store, and the library started as the program starts it.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

class QFileDialog;

namespace TestUtils {
// The temporary folder that stands for the program's folder in this test run.
QString ProgramDir();
// Full path of a name in that folder.
QString InProgramDir(const QString &name);
void WriteBytes(const QString &path, const QByteArray &bytes);
QByteArray ReadBytes(const QString &path);

// A FIFO in a folder of its own with a reader already waiting on it; Finish() gives what came.
class FifoReader
{
public:
    FifoReader();
    ~FifoReader();
    bool Ready() const { return m_ready; }
    QString Path() const { return m_dir.filePath(QStringLiteral("pipe")); }
    QByteArray Finish();

private:
    QTemporaryDir m_dir;
    QProcess *m_reader = nullptr;
    bool m_ready = false;
};

// Tells whether path is still a FIFO (fifo) or a character device (not fifo).
bool IsSpecialFile(const QString &path, bool fifo);

// A 64 KB file system of its own for the life of the object; only root may mount one.
class SmallDisk
{
public:
    SmallDisk();
    ~SmallDisk();
    bool Mounted() const { return m_mounted; }
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    // Mounts it again read-only.
    bool ReadOnly();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
#ifndef ZENTAVO_CORE_TEST
// Runs fn on the next modal dialog that opens (polled from a timer), e.g. to press its buttons.
// Chooses path in an open file dialog and accepts it. The dialog's own selectFile leaves the name
// field alone while it has the focus, so the name is put there directly.
void ChooseInFileDialog(QFileDialog *dlg, const QString &path);
// A modal window equal to `ignore` (the one that opens the awaited dialog) is passed over.
void OnNextModal(std::function<void(QWidget *)> fn, int timeoutMs = 5000, QWidget *ignore = nullptr);
#endif
int Run(int argc, char **argv, QObject *test);
} // namespace TestUtils

#define ZENTAVO_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        TestClass tc;                                                                                                  \
        return TestUtils::Run(argc, argv, &tc);                                                                        \
    }
