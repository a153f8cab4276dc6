#pragma once
// The report's dates and numbers written straight into the line being built, byte for byte as
// LDateTime::Date, LNumber::FixedText(x, 2) and "%d" write them, without a locale or a QDate per call.
#include "LTypes.h"

namespace ReportFields
{
// "dd.mm.yyyy" of the day, as LDateTime::Date gives it.
void AppendDate(QString &out, TDateTime day);
// x with two decimals and the separator sep, as LNumber::FixedText(x, 2) gives it under a locale
// whose separator is sep.
void AppendFixed2(QString &out, double x, QChar sep);
void AppendInt(QString &out, qint64 n);
} // namespace ReportFields
