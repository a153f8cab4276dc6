#pragma once
// Drawing helpers: the production calendar, the month calendar and the button pictures.
#include "LTypes.h"

class QAbstractButton;

class LCanvas
{
public:
    // Gives a picture button the standard picture of a kind (defined with the dialogs).
    void BitBtnGlyph(QAbstractButton *BitBtn, TBitBtnKind Kind) const;
};
