#include "LFile.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &ProgramFileOverride()
{
    static QString path;
    return path;
}

bool IsPathSep(QChar ch) { return ch == QLatin1Char('/') || ch == QLatin1Char(':') || ch == QLatin1Char('\\'); }
bool IsSlash(QChar ch) { return ch == QLatin1Char('/') || ch == QLatin1Char('\\'); }
} // namespace

QString LFile::ProgramFile()
{
    if (!ProgramFileOverride().isEmpty())
        return ProgramFileOverride();
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

void LFile::SetProgramFile(const QString &fullName) { ProgramFileOverride() = fullName; }

QString LFile::ProgramFileName(const QString &FileName) const
{
    if (FileName.size() >= 3 && FileName.at(1) == QLatin1Char(':') && FileName.at(2) == QLatin1Char('\\'))
        return FileName;
#ifndef Q_OS_WIN
    // Here a full name starts at the root.
    if (FileName.startsWith(QLatin1Char('/')))
        return FileName;
#endif
    return ExtractFilePath(ProgramFile(), true) + FileName;
}

QString LFile::ProgramDirName(bool FullDir) const { return ExtractFilePath(ProgramFile(), FullDir); }

QString LFile::ExtractFilePath(const QString &FileName, bool FullDir) const
{
    QString name = FileName;
    int last = -1;
    for (;;) {
        last = -1;
        for (int i = name.size() - 1; i >= 0; --i)
            if (IsPathSep(name.at(i))) {
                last = i;
                break;
            }
        if (last >= 0 && last == name.size() - 1)
            name.chop(1);
        else
            break;
    }
    QString path = last >= 0 ? name.left(last + 1) : QString();
    if (!FullDir && !path.isEmpty()) {
        const QChar end = path.back();
        path.chop(1);
        int cut = -1;
        for (int i = path.size() - 1; i >= 0; --i)
            if (IsSlash(path.at(i))) {
                cut = i;
                break;
            }
        path = path.mid(cut + 1) + end;
    }
    return path;
}

QString LFile::ExtractFileName(const QString &FileName, bool Ext) const
{
    int last = -1;
    for (int i = FileName.size() - 1; i >= 0; --i)
        if (IsPathSep(FileName.at(i))) {
            last = i;
            break;
        }
    QString name = FileName.mid(last + 1);
    if (!Ext) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
    }
    return name;
}

void LFile::DirSlash(QString &Dir, QChar Delim, bool Slash) const
{
    if (Dir.isEmpty())
        return;
    if (Slash) {
        if (Dir.back() != Delim)
            Dir.append(Delim);
    } else if (IsSlash(Dir.back())) {
        Dir.chop(1);
    }
}

QString LFile::SaveDialog(const QString &f, const QString &ext) const
{
    const QString tail = f.size() < ext.size() ? f : f.right(ext.size());
    if (tail.compare(ext, Qt::CaseInsensitive) == 0)
        return f;
    return f + QLatin1Char('.') + ext;
}
