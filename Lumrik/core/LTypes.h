#pragma once
// Small types shared by the whole library.
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>

class QObject;

// Days since 30.12.1899 00:00 local time; the fraction is the time of day.
using TDateTime = double;

// Stands for "the present moment": one day before 01.01.0001, which no valid date gives.
constexpr TDateTime DateTimeNow = -693594.0;

// Colours as $00BBGGRR values.
using TColor = std::uint32_t;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

// An event handler of a control; Sender is the control that raised the event.
using TNotifyEvent = std::function<void(QObject *Sender)>;
