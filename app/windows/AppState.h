#pragma once
// What the main window owns for the whole run and shares with the editor and the computation.
#include "RateTable.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct TAppState {
    QString RateFileName;
    QStringList RateLines;
    QVector<TZV> Rates;
    int RateIndex = -1;
    QString CalcFileName;
    QStringList CalcLines;
};
extern TAppState AppState;
