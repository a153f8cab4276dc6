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

    // The running program file's full name; tests point it into a folder of their own.
    static QString ProgramFile();
    static void SetProgramFile(const QString &fullName);
};
