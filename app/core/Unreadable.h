#pragma once
// A number field of a data file that could not be read and so reads as 0.
#include "LTypes.h"

struct TUnreadable {
    int Line = 0; // 1-based line of the file
    QString Text; // the field as it stands in the file
};
