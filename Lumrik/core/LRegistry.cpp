/*
 * Maps a key path onto a QSettings: on Windows the registry under HKEY_CURRENT_USER\Software,
 * otherwise (or when a store path is set) a group in an INI file. Every TLumrik read and write
 * opens its own QSettings for the key. Reads return the given default when the value is missing,
 * unreadable or of the other kind. In the INI file, integers are written as "dword:" plus eight
 * hex digits, so that a text value and a number cannot be mistaken for each other.
 */
#include "LRegistry.h"

#include "LFile.h"
#include "TLumrik.h"

#include <QSettings>
#include <QStandardPaths>

namespace {
// Empty until SetStorePath is called; an empty path means the default location.
QString &StoreOverride()
{
    static QString path;
    return path;
}

// Integers are kept as "dword:XXXXXXXX", as a registry export writes them, so that a text value
// is never taken for a number and the other way round.
const QLatin1String DwordPrefix("dword:");

std::unique_ptr<QSettings> OpenKey(const QString &Key)
{
    // "\Lumrik\Main" becomes "Lumrik/Main", a group path the INI format takes.
    QString path = Key;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
#ifdef Q_OS_WIN
    // On Windows, a set store path sends the values to the INI file instead of the registry.
    if (StoreOverride().isEmpty()) {
        // replace changes path in place, back to backslashes, for the registry key name.
        auto s = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\") + path.replace(QLatin1Char('/'), QLatin1Char('\\')),
                                             QSettings::NativeFormat);
        return s;
    }
#endif
    auto s = std::make_unique<QSettings>(LRegistry::StorePath(), QSettings::IniFormat);
    // An empty key means the file's top level.
    if (!path.isEmpty())
        s->beginGroup(path);
    return s;
}
} // namespace

QString LRegistry::StorePath()
{
    if (!StoreOverride().isEmpty())
        return StoreOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Lumrik/Software.ini");
}

void LRegistry::SetStorePath(const QString &path) { StoreOverride() = path; }

int TLumrik::RegistryReadI(const QString &Key, const QString &Name, int Value) const
{
    const auto s = OpenKey(Key);
    if (s->status() != QSettings::NoError || !s->contains(Name))
        return Value;
    const QVariant v = s->value(Name);
#ifdef Q_OS_WIN
    if (s->format() == QSettings::NativeFormat) {
        // Only a value stored as an integer is read; a text value gives the default.
        const int t = v.typeId();
        return (t == QMetaType::Int || t == QMetaType::UInt) ? v.toInt() : Value;
    }
#endif
    const QString text = v.toString();
    // For example, "dword:0000000a" reads as 10, and "dword:ffffffff" reads as 4294967295, which
    // the cast turns back into -1, as RegistryWrite wrote it.
    if (!text.startsWith(DwordPrefix))
        return Value;
    bool ok = false;
    const uint n = text.mid(DwordPrefix.size()).toUInt(&ok, 16);
    return ok ? static_cast<int>(n) : Value;
}

QString TLumrik::RegistryReadS(const QString &Key, const QString &Name, const QString &Value) const
{
    const auto s = OpenKey(Key);
    if (s->status() != QSettings::NoError || !s->contains(Name))
        return Value;
    const QVariant v = s->value(Name);
#ifdef Q_OS_WIN
    if (s->format() == QSettings::NativeFormat)
        return v.typeId() == QMetaType::QString ? v.toString() : Value;
#endif
    // A value written by hand with a comma and without quotes reads as a list: it is the text
    // the user wrote, commas included.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    if (v.typeId() != QMetaType::QString)
        return Value;
    const QString text = v.toString();
    // A text in the integer form is an integer value, not a string, so the default is returned.
    return text.startsWith(DwordPrefix) ? Value : text;
}

void TLumrik::RegistryWrite(const QString &Key, const QString &Name, int Value) const
{
    const auto s = OpenKey(Key);
#ifdef Q_OS_WIN
    if (s->format() == QSettings::NativeFormat) {
        s->setValue(Name, Value);
        return;
    }
#endif
    // The value is written as unsigned hex padded to eight digits: 10 becomes "dword:0000000a" and
    // -1 becomes "dword:ffffffff".
    s->setValue(Name, QString(DwordPrefix) + QStringLiteral("%1").arg(static_cast<uint>(Value), 8, 16, QLatin1Char('0')));
    // Writes the change to the INI file before returning.
    s->sync();
}

// The key for the program's own values comes from LFile::ProgramFile().
QString TLumrik::RegistryProgKey() const { return F->ExtractFileName(LFile::ProgramFile(), false); }

int TLumrik::RegistryProgReadI(const QString &Name, int Value) const
{
    return RegistryReadI(RegistryProgKey(), Name, Value);
}

void TLumrik::RegistryProgWrite(const QString &Name, int Value) const { RegistryWrite(RegistryProgKey(), Name, Value); }
