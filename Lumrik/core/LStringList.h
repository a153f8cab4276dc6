#pragma once
// Text-list files: lines of text in the ANSI code page, each followed by CR LF.
#include "LTypes.h"

class LStringList
{
public:
    // Reads a regular file of at most LSafeFile::MaxReadSize bytes; on failure sl is empty and
    // *error gets the reason in Russian.
    bool LoadFromFile(QStringList &sl, const QString &f, QString *error = nullptr) const;
    // Replaces f only when the whole text was written; on failure the old file stays as it was
    // and *error gets "<file>: <reason>" in Russian.
    bool SaveToFile(const QStringList &sl, const QString &f, QString *error = nullptr) const;
    QString StringsRead(const QStringList &sl, int index) const;
    void StringsWrite(QStringList &sl, int index, const QString &s) const;
    void Delete(QStringList &sl, int index) const;

    // The byte form of a text-list file and back; no file involved.
    static QByteArray Encode(const QStringList &sl);
    static QStringList Decode(const QByteArray &bytes);
};
