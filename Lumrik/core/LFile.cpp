/*
 * Resolves file names against the program's folder and a data folder, and splits names into their
 * folder and file parts. Every folder is derived from ProgramFile, which returns the name given to
 * SetProgramFile or else the running application's path, so an override must be set before names
 * are resolved. An installed layout is recognised by a share/<lower-case title> folder one level
 * above the program's folder, and SeedDataDir copies the shipped *.txt files from it, or from the
 * program's folder, into the data folder. On every platform the parts are split at '/', '\\' and
 * ':'.
 */
#include "LFile.h"

#include "TLumrik.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// A function-local static is set up on first use; an empty value means no override.
QString &ProgramFileOverride()
{
    static QString path;
    return path;
}

bool IsPathSep(QChar ch) { return ch == QLatin1Char('/') || ch == QLatin1Char(':') || ch == QLatin1Char('\\'); }
bool IsSlash(QChar ch) { return ch == QLatin1Char('/') || ch == QLatin1Char('\\'); }

// A drive name counts only when a backslash follows the colon; on platforms other than Windows, a
// leading '/' counts too.
bool IsFullName(const QString &FileName)
{
    if (FileName.size() >= 3 && FileName.at(1) == QLatin1Char(':') && FileName.at(2) == QLatin1Char('\\'))
        return true;
#ifndef Q_OS_WIN
    // Here a full name starts at the root.
    if (FileName.startsWith(QLatin1Char('/')))
        return true;
#endif
    return false;
}

QString WithSeparator(const QString &dir) { return QDir::toNativeSeparators(QDir::cleanPath(dir) + QLatin1Char('/')); }

// The shipped files are text-list files; a portable copy's folder also holds the program itself.
const QStringList DataFilePatterns{QStringLiteral("*.txt")};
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
    if (IsFullName(FileName))
        return FileName;
    // With FullDir true the folder keeps its trailing separator, so FileName is appended directly.
    return ExtractFilePath(ProgramFile(), true) + FileName;
}

QString LFile::DataFileName(const QString &FileName) const
{
    if (IsFullName(FileName))
        return FileName;
    return DataDirName() + FileName;
}

namespace {
// programDir ends with a separator, so "/usr/bin/" gives "/usr/bin/../share/<title>", which
// WithSeparator cleans to "/usr/share/<title>/". An empty title never gives an installed folder.
QString InstalledShippedDir(const QString &programDir)
{
    const QString title = TLumrik::ApplicationTitle().toLower();
    if (title.isEmpty())
        return QString();
    const QString dir = programDir + QStringLiteral("../share/") + title;
    return QFileInfo(dir).isDir() ? WithSeparator(dir) : QString();
}
} // namespace

QString LFile::ShippedDirName() const
{
    const QString programDir = ProgramDirName();
    const QString installed = InstalledShippedDir(programDir);
    return installed.isEmpty() ? programDir : installed;
}

QString LFile::DataDirName() const
{
    const QString programDir = ProgramDirName();
    // An installed program's folder may be writable for root, yet it is no place for anyone's data.
    if (InstalledShippedDir(programDir).isEmpty() && QFileInfo(programDir).isWritable())
        return programDir;
    return WithSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') +
                         TLumrik::ApplicationTitle());
}

bool LFile::SeedDataDir() const
{
    const QString data = DataDirName();
    const QString shipped = ShippedDirName();
    // canonicalFilePath is empty for a folder that does not exist, so two missing folders would
    // compare equal; the exists check keeps that case from counting as the same folder.
    if (QFileInfo(data).canonicalFilePath() == QFileInfo(shipped).canonicalFilePath() && QFileInfo(data).exists())
        return true;
    if (!QDir().mkpath(data))
        return false;
    const QDir from(shipped);
    for (const QString &name : from.entryList(DataFilePatterns, QDir::Files)) {
        const QString target = data + name;
        // Existing files are skipped, and a failed copy is passed over: the result is still true.
        if (QFileInfo::exists(target))
            continue;
        // Installed copies are read-only; the user's copy must take the user's changes.
        if (QFile::copy(from.filePath(name), target))
            QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

QString LFile::ProgramDirName(bool FullDir) const { return ExtractFilePath(ProgramFile(), FullDir); }

// Trailing separators are dropped one at a time, then everything up to and including the last
// separator is kept: "/a/b/c.txt" gives "/a/b/", and "/a/b/" gives "/a/". With FullDir false only
// the last folder name and its separator remain, so "/a/b/" gives "b/". A name with no separator
// gives an empty string.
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

// With Ext false the name is cut at its last dot: "a.tar.gz" gives "a.tar", and ".profile" gives
// an empty name.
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

// Adds Delim when the last character is not Delim, or removes one trailing slash of either kind;
// an empty Dir is left as it is.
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

// Only the last ext.size() characters are compared, case-insensitively: "a.PDF" with "pdf" comes
// back unchanged, while "a" becomes "a.pdf".
QString LFile::SaveDialog(const QString &f, const QString &ext) const
{
    const QString tail = f.size() < ext.size() ? f : f.right(ext.size());
    if (tail.compare(ext, Qt::CaseInsensitive) == 0)
        return f;
    return f + QLatin1Char('.') + ext;
}
