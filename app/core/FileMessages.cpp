/*
 * Builds the read and save failure messages; the read one shows the path with native separators,
 * and the save one appends a nonempty error after a blank line.
 */
#include "FileMessages.h"

#include <QDir>

QString ReadFailureText(const QString &file, const QString &error)
{
    return QStringLiteral("Не удается прочитать файл \"%1\": %2.").arg(QDir::toNativeSeparators(file), error);
}

QString SaveFailureText(const QString &file, const QString &error)
{
    const QString text = QStringLiteral("Не удалось сохранить файл \"%1\"!").arg(file);
    return error.isEmpty() ? text : text + QStringLiteral("\r\n\r\n") + error;
}
