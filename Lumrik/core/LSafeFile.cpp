/*
 * Writes files so that a failure leaves any old file as it was and reports a reason a user can
 * read. It also reads whole files, up to MaxReadSize. A plain target is written through QSaveFile,
 * a temporary file that replaces the target only on commit. A FIFO or device is written in place.
 * On a failed write, WriteFailureReason gives first the concrete obstacle WriteObstacle finds (a
 * missing folder, a read-only disk, no space) and falls back to Qt's error text. Write errors read
 * "path: reason"; read errors carry only the reason.
 */
#include "LSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace LSafeFile {
namespace {
// Writes go out and reads come in 64 KiB at a time.
constexpr qint64 Piece = 1 << 16;

QString Native(const QString &file) { return QDir::toNativeSeparators(file); }

QString WithFile(const QString &file, const QString &reason) { return Native(file) + QStringLiteral(": ") + reason; }

void SetError(QString *error, const QString &file, const QString &reason)
{
    if (error)
        *error = WithFile(file, reason);
}

// An existing target that is not a plain file: a FIFO, a device, a terminal.
QString TooBig() { return QStringLiteral("файл слишком большой (больше %1 МБ)").arg(MaxReadSize / (1024 * 1024)); }

bool IsSpecial(const QFileInfo &info) { return info.exists() && !info.isFile() && !info.isDir(); }
} // namespace

bool WriteAll(QIODevice &dev, const char *data, qint64 size)
{
    // A device may take fewer bytes than offered, so the loop goes on from where it stopped; a
    // return of 0 or -1 ends it with false rather than looping forever.
    while (size > 0) {
        const qint64 n = dev.write(data, qMin(size, Piece));
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool WriteAll(QIODevice &dev, const QByteArray &bytes) { return WriteAll(dev, bytes.constData(), bytes.size()); }

QString WriteObstacle(const QString &file, qint64 bytesNeeded)
{
    const QFileInfo info(file);
    const QFileInfo dir(info.absolutePath());
    // The checks run from the most specific to the most general, and the first one that matches is
    // the reason given; an empty result means none was found.
    if (info.isDir())
        return QStringLiteral("это папка, а не файл");
    if (!dir.exists())
        return QStringLiteral("папка \"%1\" не существует").arg(Native(dir.absoluteFilePath()));
    if (!dir.isDir())
        return QStringLiteral("\"%1\" - не папка").arg(Native(dir.absoluteFilePath()));
    const QStorageInfo storage(dir.absoluteFilePath());
    if (storage.isValid() && storage.isReadOnly())
        return QStringLiteral("диск или раздел доступен только для чтения");
    if (info.exists() && !info.isWritable())
        return QStringLiteral("файл защищен от записи (нет прав на запись)");
    // A special file is opened in place, so no file is created in its folder and the folder's
    // rights do not matter.
    if (!IsSpecial(info) && !dir.isWritable())
        return QStringLiteral("нет прав на запись в папку \"%1\"").arg(Native(dir.absoluteFilePath()));
    // What a write needs besides the text itself: a block or two of the file system.
    if (storage.isValid() && storage.bytesAvailable() < bytesNeeded + 64 * 1024)
        return QStringLiteral("недостаточно места на диске");
    return QString();
}

QString WriteFailureReason(const QString &file, const QString &fallback, qint64 bytesNeeded)
{
    const QString obstacle = WriteObstacle(file, bytesNeeded);
    if (!obstacle.isEmpty())
        return obstacle;
    // With no obstacle found, Qt's own text is used, or a general one when Qt gave none.
    return fallback.isEmpty() ? QStringLiteral("ошибка записи") : fallback;
}

bool Write(const QString &file, const std::function<bool(QIODevice &)> &write, QString *error)
{
    const QFileInfo info(file);
    // A FIFO or device cannot be replaced by renaming a temporary file onto it, so it is written
    // directly and unbuffered.
    if (IsSpecial(info)) {
        QFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && write(out) && out.flush()) {
            out.close();
            // close flushes as well, so the error is checked after it.
            if (out.error() == QFileDevice::NoError)
                return true;
        }
        SetError(error, file, WriteFailureReason(file, out.errorString()));
        return false;
    }
    QSaveFile out(file);
    // Writing straight into the old file would lose it on a failure half way.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        SetError(error, file, WriteFailureReason(file, out.errorString()));
        return false;
    }
    const bool written = write(out) && out.flush();
    // The size and Qt's reason are read before cancelWriting and commit change the state; the
    // bytes written so far serve as the space needed for the disk check.
    const qint64 size = out.size();
    const QString qtReason = out.errorString();
    if (!written) {
        out.cancelWriting();
        out.commit(); // removes the temporary file; the old file stays
        SetError(error, file, WriteFailureReason(file, qtReason, size));
        return false;
    }
    // commit puts the temporary file in the target's place; if it fails, the old file stays.
    if (!out.commit()) {
        SetError(error, file, WriteFailureReason(file, out.errorString(), size));
        return false;
    }
    return true;
}

bool Write(const QString &file, const QByteArray &bytes, QString *error)
{
    // bytes is captured by reference; Write calls the lambda before it returns.
    return Write(file, [&bytes](QIODevice &dev) { return WriteAll(dev, bytes); }, error);
}

namespace {
// The checks every read makes before it starts; opens in when they pass.
bool OpenForReading(QFile &in, QString *error)
{
    // Read errors carry no file name; the caller adds one if it wants it.
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo info(in.fileName());
    if (!info.exists())
        return fail(QStringLiteral("файл не найден"));
    if (info.isDir())
        return fail(QStringLiteral("это папка, а не файл"));
    if (!info.isFile())
        return fail(QStringLiteral("это не обычный файл"));
    // An oversized file is refused before it is opened.
    if (info.size() > MaxReadSize)
        return fail(TooBig());
    if (!in.open(QIODevice::ReadOnly))
        return fail(info.isReadable() ? in.errorString() : QStringLiteral("нет прав на чтение"));
    return true;
}
} // namespace

bool Readable(const QString &file, QString *error)
{
    QFile in(file);
    return OpenForReading(in, error);
}

bool Read(const QString &file, QByteArray &bytes, QString *error)
{
    // bytes is cleared first, so every failure leaves it empty.
    bytes.clear();
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QFile in(file);
    if (!OpenForReading(in, error))
        return false;
    // The size is read again from what arrives: the file may grow while it is read.
    for (;;) {
        const QByteArray piece = in.read(Piece);
        if (piece.isEmpty())
            break;
        // The limit is applied to the bytes that actually arrive, so a file that grows past
        // MaxReadSize while it is read still fails.
        if (bytes.size() + piece.size() > MaxReadSize) {
            bytes.clear();
            return fail(TooBig());
        }
        bytes += piece;
    }
    // An empty read also ends the loop on an error, so the device's error state decides between
    // the end of the file and a failure.
    if (in.error() != QFileDevice::NoError) {
        bytes.clear();
        return fail(in.errorString());
    }
    return true;
}
} // namespace LSafeFile
