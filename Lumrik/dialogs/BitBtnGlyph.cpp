// The standard pictures of picture buttons, taken from the platform's style.
#include "LCanvas.h"

#include <QAbstractButton>
#include <QStyle>

void LCanvas::BitBtnGlyph(QAbstractButton *BitBtn, TBitBtnKind Kind) const
{
    if (!BitBtn)
        return;
    if (Kind == bkCustom) {
        BitBtn->setIcon(QIcon());
        return;
    }
    // Per kind the style's own picture, then a near one for styles that lack it.
    struct Picture {
        QStyle::StandardPixmap first, second;
    };
    static const Picture pictures[] = {
        {QStyle::SP_CustomBase, QStyle::SP_CustomBase},
        {QStyle::SP_DialogOkButton, QStyle::SP_DialogApplyButton},
        {QStyle::SP_DialogCancelButton, QStyle::SP_DialogDiscardButton},
        {QStyle::SP_DialogHelpButton, QStyle::SP_MessageBoxQuestion},
        {QStyle::SP_DialogYesButton, QStyle::SP_DialogApplyButton},
        {QStyle::SP_DialogNoButton, QStyle::SP_DialogCancelButton},
        {QStyle::SP_DialogCloseButton, QStyle::SP_TitleBarCloseButton},
        {QStyle::SP_DialogAbortButton, QStyle::SP_BrowserStop},
        {QStyle::SP_DialogRetryButton, QStyle::SP_BrowserReload},
        {QStyle::SP_DialogIgnoreButton, QStyle::SP_DialogDiscardButton},
        {QStyle::SP_DialogYesToAllButton, QStyle::SP_DialogApplyButton},
    };
    if (int(Kind) < 0 || int(Kind) >= int(std::size(pictures)))
        return;
    // The icon carries its own disabled look; a picture the style lacks leaves the old one.
    QStyle *style = BitBtn->style();
    QIcon icon = style->standardIcon(pictures[Kind].first, nullptr, BitBtn);
    if (icon.isNull())
        icon = style->standardIcon(pictures[Kind].second, nullptr, BitBtn);
    if (!icon.isNull())
        BitBtn->setIcon(icon);
}
