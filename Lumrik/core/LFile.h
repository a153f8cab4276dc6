#pragma once
// File names relative to the program's folder and their parts.
#include "LTypes.h"

class LFile
{
public:
    QString ProgramFileName(const QString &FileName) const;
    QString ProgramDirName(bool FullDir = true) const;
    QString ExtractFilePath(const QString &FileName, bool FullDir) const;
    QString ExtractFileName(const QString &FileName, bool Ext) const;
    void DirSlash(QString &Dir, QChar Delim, bool Slash) const;
    QString SaveDialog(const QString &f, const QString &ext) const;

    // The folder of the user's data files (rate table, calculations and the other shipped files),
    // with a trailing separator. A program that runs from its own writable folder (a build, a
    // portable copy) keeps them there; an installed one, or one whose folder is read-only, keeps
    // them in the per-user data folder named after the application title.
    QString DataDirName() const;
    // A name without a folder taken relative to the data folder; a full name as it is.
    QString DataFileName(const QString &FileName) const;
    // Where the shipped data files are: share/<title in lower case> beside an installed program's
    // bin folder, otherwise the program's folder.
    QString ShippedDirName() const;
    // Copies each shipped file that the data folder lacks into it, creating the folder; the
    // user's own files are never overwritten. False when the folder cannot be made.
    bool SeedDataDir() const;

    // The running program file's full name; tests point it into a folder of their own.
    static QString ProgramFile();
    static void SetProgramFile(const QString &fullName);
};
