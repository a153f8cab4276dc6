#pragma once
// Small pieces the library dialogs share: the wrapping label, natural button sizes, the
// trimming rule, list-text splitting and edit masks.
#include "LTypes.h"

#include <QListWidget>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class TFormL;

// A label that wraps its text at a given width and expands tab characters to columns of eight
// average characters, as the platform's own labels do; it takes the size of the laid-out text.
class TWrapLabel : public QWidget
{
    Q_OBJECT
public:
    explicit TWrapLabel(QWidget *parent = nullptr);
    void SetText(const QString &text);
    QString Text() const { return text_; }
    // Lines break at maxWidth; the label becomes as wide as its widest line (a single word
    // longer than maxWidth keeps its length) and as high as all lines together.
    void AutoSize(int maxWidth);
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QSizeF layout(int width, class QPainter *p) const;
    QString text_;
    int wrapWidth_ = 600;
};

namespace LDialogKit {
// A button's natural size, never below the platform default of 75 x 25 that the layouts assume.
QSize ButtonSize(QPushButton *b);
struct TOkCancel {
    QPushButton *ok, *cancel;
};
// "OK" (default button; okClick checks before it closes) and "Отмена" on the row y, either side
// of the middle of the client width.
TOkCancel AddOkCancel(TFormL *form, int clientWidth, int y, const TNotifyEvent &okClick);
// True (and the key taken) for a plain Esc, which closes none of the library's windows.
bool SwallowEscape(class QKeyEvent *e);
// Items of a list text: the pieces between separators, up to the first empty piece.
QStringList SplitList(const QString &List, QChar Sep);
// Converts an edit mask of the library's notation ("!99.99.0000;1;_") to Qt's input mask.
QString QtInputMask(const QString &editMask);
} // namespace LDialogKit

// The list of a choosing dialog. A list that gets the focus makes its first item current, which
// looks chosen although nothing is; here no item looks current until the user picks one (the
// first arrow key then picks the first item). A double-click on an item confirms the dialog.
class TChoiceListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TChoiceListBox(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *e) override;
};

// The common layout of the choosing dialogs and their shared handlers.
namespace LSelection {
// The prompt label at (8, 8) wrapped at 600 pixels.
TWrapLabel *AddPrompt(TFormL *form, const QString &text);
// Height of one row of the list, measured on the list itself.
int RowHeight(QListWidget *list);
// 5 + rows x row height, held between three rows and half the screen's work area.
int ListHeight(int count, int rowHeight);
// "OK": refuses to close while nothing is chosen (by the dialog's i1: 0 combo box, 1 list box, 5000 file list).
void SelectionCheckClick(QObject *Sender);
// A double-click on an item confirms the dialog.
void SelectionDblClick(QObject *Sender);
} // namespace LSelection
