// The input dialog: labelled rows of text fields that "OK" accepts once one of them is filled.
#include "LDialogKit.h"
#include "LString.h"
#include "TFormL.h"
#include "TLumrik.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Finds the k-th edit by its object name among the form's direct children only; past the last row
// it returns null, which is what ends the scan in InputCheckClick.
QLineEdit *Field(TFormL *form, int k)
{
    return form->findChild<QLineEdit *>(QStringLiteral("FormMaskEdit%1").arg(k), Qt::FindDirectChildrenOnly);
}

// The field's text as typed: a masked field shows its blank positions as blanks.
QString FieldText(const QLineEdit *e)
{
    // With no mask, or with the text hidden as a password, the text is taken as it is.
    if (e->inputMask().isEmpty() || e->echoMode() != QLineEdit::Normal)
        return e->text();
    QString t = e->displayText();
    const QString mask = e->inputMask();
    // The blank character is the one after the last ';' of the mask: for "99.99;_" semi is 5 and
    // '_' is replaced by spaces, so positions the user left empty read as blanks.
    const int semi = mask.lastIndexOf(QLatin1Char(';'));
    if (semi >= 0 && semi + 1 < mask.size())
        t.replace(mask.at(semi + 1), QLatin1Char(' '));
    return t;
}

// The check behind "OK": one non-blank field is enough.
void InputCheckClick(QObject *Sender)
{
    TFormL *form = TFormL::OwnerOf(Sender);
    if (!form)
        return;
    // Fields are numbered from 1 with no upper bound; the first number with no field ends the
    // loop.
    for (int k = 1;; ++k) {
        QLineEdit *e = Field(form, k);
        if (!e)
            break;
        // One field whose text is not empty after Trim accepts the dialog, because returning here
        // leaves ModalResult untouched.
        if (!Lumrik->S->Trim(FieldText(e)).isEmpty())
            return;
    }
    Lumrik->MessageBoxS(QString(), QStringLiteral("Пожалуйста, введите требуемые данные!"));
    // Setting ModalResult back to mrNone keeps the form open after the message, so "OK" does not
    // close it.
    form->ModalResult = mrNone;
}

} // namespace

void TLumrik::Form02Input(const QString &Caption, const QStringList &SMS, const QStringList &MEditText,
                          const QStringList &MEditMask, const QVector<QChar> &MPasswordChar,
                          const QStringList &ButtonCaption, const QVector<TNotifyEvent> &ButtonClick,
                          QStringList &slInput, std::uint8_t i1)
{
    // The row count is the longest of the three lists and at least 1; shorter lists yield empty
    // strings through value(). With 2 prompts and 3 texts there are 3 rows, and the third row gets
    // the default prompt.
    const int n = std::max({qsizetype(1), SMS.size(), MEditText.size(), MEditMask.size()});
    int w = 200, y = 8;

    TFormL form;
    form.setWindowTitle(Form0Caption(Caption));
    QList<QLineEdit *> fields;
    QList<QPushButton *> buttons;
    for (int k = 1; k <= n; ++k) {
        auto *label = new TWrapLabel(&form);
        label->setObjectName(QStringLiteral("FormLabel%1").arg(k));
        label->move(8, y);
        const QString prompt = SMS.value(k - 1);
        label->SetText(prompt.isEmpty() ? QStringLiteral("Введите текст:") : prompt);
        label->AutoSize(700);
        // w starts at 200 and grows to the widest label; it is applied to the fields only after
        // every label has been measured.
        w = std::max(w, label->width());
        y += label->height() + 8;

        auto *edit = new QLineEdit(&form);
        edit->setObjectName(QStringLiteral("FormMaskEdit%1").arg(k));
        edit->setInputMask(LDialogKit::QtInputMask(MEditMask.value(k - 1)));
        // Any non-null character turns on password echo; the character itself is not passed to the
        // edit.
        if (!MPasswordChar.value(k - 1).isNull())
            edit->setEchoMode(QLineEdit::Password);
        edit->setText(MEditText.value(k - 1));
        edit->move(8, y);
        edit->resize(edit->width(), edit->sizeHint().height());
        fields << edit;

        const TNotifyEvent click = ButtonClick.value(k - 1);
        QPushButton *b = form.AddButton(ButtonCaption.value(k - 1), mrNone, click, false,
                                        QStringLiteral("FormButton%1").arg(k));
        b->setAutoDefault(false);
        b->move(b->x(), y - 4);
        // A row whose click handler is missing or empty keeps its button, but hidden.
        b->setVisible(bool(click));
        buttons << b;
        y += 33;
    }
    // This second pass gives every field the common width w and sets each button 16 pixels to its
    // right.
    for (int k = 0; k < n; ++k) {
        fields[k]->resize(w, fields[k]->height());
        buttons[k]->move(w + 16, buttons[k]->y());
    }
    // The fields come first in the tab order, and the first one has the focus.
    for (int k = 1; k < n; ++k)
        QWidget::setTabOrder(fields[k - 1], fields[k]);
    fields.first()->setFocus();

    // The extra width for the row buttons depends only on ButtonClick having entries, even if
    // every handler in it is empty.
    const int clientWidth = ButtonClick.isEmpty() ? w + 16 : w + 99;
    const auto [ok, cancel] = LDialogKit::AddOkCancel(&form, clientWidth, y, InputCheckClick);
    QWidget::setTabOrder(fields.last(), ok);
    QWidget::setTabOrder(ok, cancel);
    form.SetClientSize(clientWidth, y + cancel->height() + 8);

    form.i1 = i1;
    // The output is cleared before the dialog is shown, so a cancelled dialog leaves it empty; on
    // OK it holds one Trim-ed entry per field, in row order.
    slInput.clear();
    if (form.ShowModal() == mrOk)
        for (QLineEdit *e : fields)
            slInput << Lumrik->S->Trim(FieldText(e));
}

void TLumrik::Form02Input(const QString &Caption, const QStringList &SMS, const QStringList &MEditText,
                          const QStringList &MEditMask, const QVector<QChar> &MPasswordChar, QStringList &slInput)
{
    // No row buttons and no handlers; i1 is 1.
    Form02Input(Caption, SMS, MEditText, MEditMask, MPasswordChar, QStringList(), QVector<TNotifyEvent>(), slInput, 1);
}

QString TLumrik::Form02InputText(const QString &Caption, const QString &SMS, const QString &EditText,
                                 const QString &EditMask, QChar PasswordChar)
{
    QStringList answer;
    Form02Input(Caption, QStringList{SMS}, QStringList{EditText}, QStringList{EditMask}, QVector<QChar>{PasswordChar},
                answer);
    // value(0) yields an empty string when the dialog was cancelled.
    return answer.value(0);
}
