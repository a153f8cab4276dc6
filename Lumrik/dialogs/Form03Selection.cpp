// The selection dialog: one item from a list shown as a combo box or a list box.
#include "LDialogKit.h"
#include "LNumber.h"
#include "TFormL.h"
#include "TLumrik.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {

int WorkAreaHeight()
{
    QScreen *s = QGuiApplication::primaryScreen();
    // Without a primary screen a height of 768 is assumed.
    return s ? s->availableGeometry().height() : 768;
}

} // namespace

namespace LSelection {

TWrapLabel *AddPrompt(TFormL *form, const QString &text)
{
    auto *label = new TWrapLabel(form);
    label->setObjectName(QStringLiteral("Label"));
    label->move(8, 8);
    label->SetText(text);
    label->AutoSize(600);
    return label;
}

// An empty list gets a temporary item only to measure a row, and the item is deleted afterwards,
// so the list stays empty.
int RowHeight(QListWidget *list)
{
    if (list->count() > 0)
        return list->sizeHintForRow(0);
    list->addItem(QStringLiteral("Wy"));
    const int h = list->sizeHintForRow(0);
    delete list->takeItem(0);
    return h;
}

int ListHeight(int count, int rowHeight)
{
    // Each height counts 5 extra pixels; the other two arguments are the height of 3 rows and half
    // the work area.
    return Lumrik->N->MinMax(5 + count * rowHeight, 5 + 3 * rowHeight, WorkAreaHeight() / 2);
}

void SelectionCheckClick(QObject *Sender)
{
    TFormL *form = TFormL::OwnerOf(Sender);
    if (!form)
        return;
    bool chosen = false;
    // i1 selects the widget to check: 0 needs non-empty combo text, while 1 and 5000 need a
    // selected item in the list named for it. Any other value leaves chosen false, so the message
    // is shown and the form stays open.
    if (form->i1 == 0) {
        if (auto *combo = form->findChild<QComboBox *>(QStringLiteral("ComboBox")))
            chosen = !combo->currentText().isEmpty();
    } else if (form->i1 == 1 || form->i1 == 5000) {
        const QString name = form->i1 == 1 ? QStringLiteral("ListBox") : QStringLiteral("FileListBox");
        if (auto *list = form->findChild<QListWidget *>(name))
            chosen = !list->selectedItems().isEmpty();
    }
    if (!chosen) {
        Lumrik->MessageBoxS(QString(), QStringLiteral("Пожалуйста, выберите значение!"));
        form->ModalResult = mrNone;
    }
}

void SelectionDblClick(QObject *Sender)
{
    if (TFormL *form = TFormL::OwnerOf(Sender)) {
        // b1 marks a double-click choice; the form closes with mrCancel, and callers treat b1 as
        // acceptance.
        form->b1 = true;
        form->done(mrCancel);
    }
}

} // namespace LSelection

void TLumrik::Form03Selection(std::uint8_t Types, const QString &Caption, const QString &SMS, const QStringList &sl,
                              int &Index, QString &Text, bool Count1)
{
    // With Count1 set and at most one item, no dialog is shown: an empty list gives -1 and an
    // empty text, and one item gives 0 and that item.
    if (Count1 && sl.size() <= 1) {
        Index = sl.isEmpty() ? -1 : 0;
        Text = sl.value(0);
        return;
    }
    TFormL form;
    form.setWindowTitle(Form0Caption(Caption.isEmpty() ? QStringLiteral("+выбор элемента из списка") : Caption));
    // The type is kept in i1 for SelectionCheckClick.
    form.i1 = Types;
    TWrapLabel *label =
        LSelection::AddPrompt(&form, SMS.isEmpty() ? QStringLiteral("Выберите элемент из списка:") : SMS);
    const int w = std::max(400, label->width());
    const int clientWidth = w + 16;
    int y = label->y() + label->height() + 8;

    QComboBox *combo = nullptr;
    QListWidget *list = nullptr;
    if (Types == 0) {
        combo = new QComboBox(&form);
        combo->setObjectName(QStringLiteral("ComboBox"));
        combo->setEditable(true);
        // A typed text stays a text: it must not become a new item.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(sl);
        // An Index out of range leaves no current item; a non-empty Text then replaces the edit
        // text in either case.
        combo->setCurrentIndex(Index >= 0 && Index < sl.size() ? Index : -1);
        if (!Text.isEmpty())
            combo->setEditText(Text);
        // The number of visible items follows the work-area height at 26 pixels each, and is at
        // least 1.
        combo->setMaxVisibleItems(std::max(1, WorkAreaHeight() / 26));
        // The platform's own combo height; a fixed 21 pixels would clip its frame here.
        combo->setGeometry(8, y, w, combo->sizeHint().height());
        combo->setFocus();
        y = combo->y() + combo->height() + 8;
    } else if (Types == 1) {
        list = new TChoiceListBox(&form);
        list->setObjectName(QStringLiteral("ListBox"));
        list->addItems(sl);
        if (Index >= 0 && Index < sl.size())
            list->setCurrentRow(Index);
        list->setGeometry(8, y, w, LSelection::ListHeight(sl.size(), LSelection::RowHeight(list)));
        list->setFocus();
        if (list->currentItem())
            list->scrollToItem(list->currentItem());
        y = list->y() + list->height() + 8;
    }

    QPushButton *cancel = LDialogKit::AddOkCancel(&form, clientWidth, y, LSelection::SelectionCheckClick).cancel;
    form.SetClientSize(clientWidth, cancel->y() + cancel->height() + 8);

    // The outputs are reset first, so a cancelled dialog returns -1 and an empty text.
    Index = -1;
    Text.clear();
    form.b1 = false;
    const int result = form.ShowModal();
    // The choice counts if OK closed the form or if a double-click set b1.
    if (result != mrOk && !form.b1)
        return;
    if (combo) {
        Text = combo->currentText();
        const int cur = combo->currentIndex();
        // The current index is kept only while its text equals the typed text; otherwise an exact
        // search gives the index, or -1 for text that matches no item. With items "a" and "b",
        // current "a" and typed "b", the result is 1.
        Index = cur >= 0 && combo->itemText(cur) == Text ? cur : combo->findText(Text, Qt::MatchExactly);
    } else if (list) {
        const QList<QListWidgetItem *> chosen = list->selectedItems();
        if (!chosen.isEmpty()) {
            // The first selected item gives both the index and the text.
            Index = list->row(chosen.first());
            Text = chosen.first()->text();
        }
    }
}

void TLumrik::Form03Selection(std::uint8_t Types, const QString &Caption, const QString &SMS, const QString &List,
                              int &Index, QString &Text, QChar Sep, bool Count1)
{
    Form03Selection(Types, Caption, SMS, LDialogKit::SplitList(List, Sep), Index, Text, Count1);
}

int TLumrik::Form03SelectionIndex(std::uint8_t Types, const QString &Caption, const QString &SMS, const QString &List,
                                  int Index, const QString &Text, QChar Sep, bool Count1)
{
    QString text = Text;
    // Index and the text copy are local, so the caller's values stay unchanged and only the index
    // is returned.
    Form03Selection(Types, Caption, SMS, List, Index, text, Sep, Count1);
    return Index;
}

QString TLumrik::Form03SelectionString(std::uint8_t Types, const QString &Caption, const QString &SMS,
                                       const QString &List, int Index, const QString &Text, QChar Sep, bool Count1)
{
    const QStringList items = LDialogKit::SplitList(List, Sep);
    QString text = Text;
    Form03Selection(Types, Caption, SMS, items, Index, text, Count1);
    // The result is the item at Index, not the typed text, so text that matches no item returns an
    // empty string.
    return Index >= 0 ? items.value(Index) : QString();
}
