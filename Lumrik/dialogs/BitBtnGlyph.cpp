// The standard pictures of picture buttons, taken from the platform's style.
#include "LCanvas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>

void LCanvas::BitBtnGlyph(QAbstractButton *BitBtn, TBitBtnKind Kind) const
{
    if (!BitBtn)
        return;
    if (Kind == bkCustom) {
        BitBtn->setIcon(QIcon());
        return;
    }
    static const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_CustomBase,         QStyle::SP_DialogOkButton,    QStyle::SP_DialogCancelButton,
        QStyle::SP_DialogHelpButton,   QStyle::SP_DialogYesButton,   QStyle::SP_DialogNoButton,
        QStyle::SP_DialogCloseButton,  QStyle::SP_DialogAbortButton, QStyle::SP_DialogRetryButton,
        QStyle::SP_DialogIgnoreButton, QStyle::SP_DialogYesToAllButton,
    };
    if (int(Kind) < 0 || int(Kind) >= int(std::size(pictures)))
        return;
    // The icon carries its own disabled look; a picture the style lacks leaves the old one.
    const QIcon icon = BitBtn->style()->standardIcon(pictures[Kind], nullptr, BitBtn);
    if (!icon.isNull())
        BitBtn->setIcon(icon);
}
