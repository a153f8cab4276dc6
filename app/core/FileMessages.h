#pragma once
// The messages the windows show when a data file cannot be read or written.
#include "LTypes.h"

// error: what the reader or writer said (the reason, or "<file>: <reason>").
QString ReadFailureText(const QString &file, const QString &error);
QString SaveFailureText(const QString &file, const QString &error);
