#pragma once
// Where the per-user registry values live. On Windows the real registry under
// HKEY_CURRENT_USER\Software; elsewhere an INI store of the same keys and value names.
#include <QString>

namespace LRegistry {
// The INI file that stands for HKEY_CURRENT_USER\Software (not used on Windows).
QString StorePath();
// Tests keep their values in a file of their own.
void SetStorePath(const QString &path);
} // namespace LRegistry
