#pragma once
// Shared set-up of every test program: offscreen platform, Russian locale, a throwaway program
// folder and registry store, and the library started as the program starts it.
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
