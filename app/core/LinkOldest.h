#pragma once
// Links every repayment that belongs to no accrual to the oldest accrual of its kind that still
// has debt, as debts are settled when the payer names no period. A repayment larger than what
// is left of that accrual is split into lines of the same date, one per accrual it settles.
#include "CalcFile.h"

// One repayment line after linking, for the user to check.
struct TLinkStep {
    int Kind = 0;          // index in calc.Kinds
    int ID = 0;            // the line's ID; a split part has a new one
    bool Split = false;    // a new line split off the repayment before it
    TDateTime Date = 0;
    double Amount = 0;     // repaid on this line
    int FID = 0;           // the accrual it now belongs to; 0 when none has debt left
    TDateTime AccrualDate = 0;
    double Left = 0;       // what is left of that accrual's debt after this line
};

// Links in calc (kinds in order, repayments of a kind in date order, lines of one date in file
// order). A repayment counts as linked when its FID names an accrual of its kind; such links
// are kept and their amounts are no longer debt. Only accruals dated on or before a repayment
// take it. The split parts follow their line and get IDs after LastID. Returns every repayment
// that was not linked, as linked now (FID 0 where nothing could take it).
QVector<TLinkStep> LinkOldest(TCalc &calc);

// How many steps changed a line (linked or split).
int LinkedCount(const QVector<TLinkStep> &steps);
