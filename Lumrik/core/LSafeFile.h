#pragma once
// Writing and reading whole files without ever losing the old one, with the reason of a failure
// in Russian for the user.
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace LSafeFile {
// Files larger than this are refused by the readers: no data file of ours comes near it, and a
// link to an endless device must not eat the memory.
constexpr qint64 MaxReadSize = 256LL * 1024 * 1024;

// Writes every byte, going on after short writes; false when the device stops taking them.
bool WriteAll(QIODevice &dev, const char *data, qint64 size);
bool WriteAll(QIODevice &dev, const QByteArray &bytes);

// Writes file through write(dev), which returns false when any of its writes failed. A regular
// file (or a new one) gets a temporary file beside it that replaces it only when everything was
// written; on any failure the old file stays byte for byte. An existing file that is not a
// regular one (a FIFO, a device, standard output) is written into directly and never replaced.
// On failure *error gets "<file>: <reason>".
bool Write(const QString &file, const std::function<bool(QIODevice &)> &write, QString *error = nullptr);
bool Write(const QString &file, const QByteArray &bytes, QString *error = nullptr);

// Whether file is a regular file of at most MaxReadSize bytes that opens for reading, without
// reading it; on failure *error gets the reason (without the file name).
bool Readable(const QString &file, QString *error = nullptr);
// Reads a whole regular file of at most MaxReadSize bytes; on failure *error gets the reason
// (without the file name).
bool Read(const QString &file, QByteArray &bytes, QString *error = nullptr);

// What in the file system as it is now keeps a write of bytesNeeded bytes into file from
// succeeding (a missing folder, no permission, a full disk...), in Russian; empty when nothing.
QString WriteObstacle(const QString &file, qint64 bytesNeeded = 0);
// WriteObstacle, or fallback when there is none.
QString WriteFailureReason(const QString &file, const QString &fallback, qint64 bytesNeeded = 0);
} // namespace LSafeFile
