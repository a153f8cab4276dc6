#pragma once
// Text-list files: lines of text in the ANSI code page, each followed by CR LF.
#include "LTypes.h"

#include <QByteArrayView>

class LStringList
{
public:
    // Reads a regular file of at most LSafeFile::MaxReadSize bytes; on failure sl is empty and
    // *error gets the reason in Russian.
    bool LoadFromFile(QStringList &sl, const QString &f, QString *error = nullptr) const;
    // The same file's bytes, not yet text, with the same checks.
    bool LoadBytes(QByteArray &bytes, const QString &f, QString *error = nullptr) const;
    // Replaces f only when the whole text was written; on failure the old file stays as it was
    // and *error gets "<file>: <reason>" in Russian.
    bool SaveToFile(const QStringList &sl, const QString &f, QString *error = nullptr) const;
    QString StringsRead(const QStringList &sl, int index) const;
    void StringsWrite(QStringList &sl, int index, const QString &s) const;
    void Delete(QStringList &sl, int index) const;

    // The byte form of a text-list file and back; no file involved.
    static QByteArray Encode(const QStringList &sl);
    static QStringList Decode(const QByteArray &bytes);
    // The lines of a file's bytes, each without its break, as Decode cuts them: CR, LF and CR LF end
    // a line, and a break at the very end makes no empty line.
    template <typename Take> static void SplitLines(QByteArrayView bytes, Take take);
    // One line's bytes as text.
    static QString DecodeLine(QByteArrayView line);
};

template <typename Take> void LStringList::SplitLines(QByteArrayView bytes, Take take)
{
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    while (at < end) {
        const char *lineEnd = at;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n')
            ++lineEnd;
        take(QByteArrayView(at, lineEnd - at));
        if (lineEnd == end)
            break;
        at = lineEnd + (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n' ? 2 : 1);
    }
}
