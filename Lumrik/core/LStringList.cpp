#include "LStringList.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>

namespace {
constexpr int Attempts = 300;
constexpr qint64 Piece = 61440;

void PauseBeforeRetry() { QThread::msleep(QRandomGenerator::global()->bounded(10)); }

#ifdef Q_OS_WIN
QStringDecoder AnsiDecoder() { return QStringDecoder(QStringConverter::System); }
QStringEncoder AnsiEncoder() { return QStringEncoder(QStringConverter::System); }
#else
// Where the system has no ANSI code page, the files keep the one they have on Russian Windows.
QStringDecoder AnsiDecoder() { return QStringDecoder("windows-1251"); }
QStringEncoder AnsiEncoder() { return QStringEncoder("windows-1251"); }
#endif

QByteArray EncodeAnsi(const QString &text)
{
    QStringEncoder enc = AnsiEncoder();
    QByteArray bytes = enc.encode(text);
    if (!enc.hasError())
        return bytes;
    // A character the code page lacks is written as "?": encode one code point at a time to find them.
    bytes.clear();
    bytes.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder one = AnsiEncoder();
        const QByteArray b = one.encode(QStringView(text).mid(i, len));
        bytes += one.hasError() || b.isEmpty() ? QByteArray("?") : b;
        i += len - 1;
    }
    return bytes;
}

bool WriteWhole(QIODevice &dev, const QByteArray &bytes)
{
    for (qint64 pos = 0; pos < bytes.size(); pos += Piece) {
        const qint64 n = qMin(Piece, bytes.size() - pos);
        if (dev.write(bytes.constData() + pos, n) != n)
            return false;
    }
    return true;
}
} // namespace

QByteArray LStringList::Encode(const QStringList &sl)
{
    QString text;
    for (const QString &line : sl) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return EncodeAnsi(text);
}

QStringList LStringList::Decode(const QByteArray &bytes)
{
    QStringDecoder dec = AnsiDecoder();
    const QString text = dec.decode(bytes);
    QStringList lines;
    int start = 0;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool LStringList::LoadFromFile(QStringList &sl, const QString &f) const
{
    sl.clear();
    const QFileInfo info(f);
    if (f.isEmpty() || !info.exists() || info.isDir())
        return false;
    QFile file(f);
    for (int attempt = 0; !file.open(QIODevice::ReadOnly); ++attempt) {
        if (attempt + 1 >= Attempts)
            return false;
        PauseBeforeRetry();
    }
    QByteArray bytes;
    for (;;) {
        const QByteArray piece = file.read(Piece);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    file.close();
    sl = Decode(bytes);
    return true;
}

bool LStringList::SaveToFile(const QStringList &sl, const QString &f) const
{
    if (f.isEmpty())
        return false;
    const QByteArray bytes = Encode(sl);
    // The new text goes to a temporary file beside the target, which replaces the target only
    // when the whole text is on disk: a crash or a full disk never leaves half a file.
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        if (attempt > 0)
            PauseBeforeRetry();
        const QFileInfo info(f);
        if (info.isDir() || !info.dir().exists())
            continue;
        if (info.exists() && !info.isWritable())
            continue;
        QSaveFile file(f);
        file.setDirectWriteFallback(false);
        if (!file.open(QIODevice::WriteOnly))
            continue;
        if (!WriteWhole(file, bytes) || !file.flush()) {
            file.cancelWriting();
            file.commit();
            continue;
        }
        if (file.commit())
            return true;
    }
    return false;
}

QString LStringList::StringsRead(const QStringList &sl, int index) const
{
    return index >= 0 && index < sl.size() ? sl.at(index) : QString();
}

void LStringList::StringsWrite(QStringList &sl, int index, const QString &s) const
{
    while (index >= sl.size())
        sl.append(QString());
    if (index >= 0)
        sl[index] = s;
}

void LStringList::Delete(QStringList &sl, int index) const
{
    if (index >= 0 && index < sl.size())
        sl.removeAt(index);
}
