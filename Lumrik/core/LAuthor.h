#pragma once
// The signature and contact details that the library shows in messages, the report and the
// about window. Kept in one place; these are the project's own neutral values.
#include <QString>

namespace LAuthor {
inline QString FullName() { return QStringLiteral("Команда разработчиков Zentavo"); }
inline QString ShortName() { return QStringLiteral("Zentavo"); }
inline QString Email1() { return QStringLiteral("support@zentavo.example"); }
inline QString Email2() { return QStringLiteral("team@zentavo.example"); }
inline QString Site1() { return QStringLiteral("https://zentavo.example/"); }
inline QString Site2() { return QStringLiteral("https://zentavo.example/help/"); }
} // namespace LAuthor
