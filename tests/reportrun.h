#pragma once
// zentavo-report run as a user runs it: in the suite's own (Russian) environment, or under
// another locale given for that one run, and without a display.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace ReportRun
{
inline const QString Bin = QStringLiteral(ZENTAVO_BIN_DIR "/zentavo-report");

struct TResult {
    int code = -1; // -1: it did not end, or crashed
    QByteArray out;
    QByteArray err;
    QString Err() const { return QString::fromUtf8(err); }
};

inline TResult Run(const QStringList &args, const QString &lcAll = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!lcAll.isEmpty())
        env.insert(QStringLiteral("LC_ALL"), lcAll);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(Bin, args);
    TResult r;
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
} // namespace ReportRun
