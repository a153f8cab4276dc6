// The message dialog, its wrappers and the plain message boxes.
#include "LDialogKit.h"
#include "TFormL.h"
#include "TLumrik.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#ifdef Q_OS_WIN
// Without it the header's min and max macros break std::min and std::max.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

// The name of the per-program setting under which a checked box remembers the chosen button.
const QString kButtonValue = QStringLiteral("Form01ButtonValue");

QStyle::StandardPixmap KindIcon(TMsgDlgType t)
{
    switch (t) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_MessageBoxQuestion;
    }
}

// The kind's system sound; it must not hold up the window.
void PlayKindSound(TMsgDlgType t)
{
    if (t == mtCustom)
        return;
#ifdef Q_OS_WIN
    // The same sounds as the aliases SystemExclamation, SystemHand, SystemAsterisk, SystemQuestion.
    static const UINT kinds[] = {MB_ICONEXCLAMATION, MB_ICONHAND, MB_ICONASTERISK, MB_ICONQUESTION};
    // The array is indexed by the kind value, so mtWarning through mtConfirmation must keep their
    // order 0 to 3; mtCustom has already returned above.
    MessageBeep(kinds[t]);
#else
    QApplication::beep();
#endif
}

} // namespace

QString TLumrik::Form0Caption(const QString &Caption) const
{
    // An empty caption gives the application title, and a leading '+' puts the rest after it, so
    // "+Save" gives "<title>: Save".
    if (Caption.isEmpty())
        return ApplicationTitle();
    if (Caption.startsWith(QLatin1Char('+')))
        return ApplicationTitle() + QLatin1String(": ") + Caption.mid(1);
    return Caption;
}

std::uint8_t TLumrik::Form01Message(const QString &Caption, const QString &SMS, const QString &Button1Caption,
                                    const QString &Button2Caption, const QString &Button3Caption, TMsgDlgType DlgType,
                                    const QString &CheckBoxCaption)
{
    // With a check box caption, a button remembered earlier answers at once and the dialog is not
    // shown.
    if (!CheckBoxCaption.isEmpty()) {
        const std::uint8_t remembered = Form01ButtonValue();
        if (remembered > 0)
            return remembered;
    }

    // The first button always exists and no gap is left between buttons.
    QString b1 = Button1Caption, b2 = Button2Caption, b3 = Button3Caption;
    // The captions shift left until b1 is filled. For example, ("", "", "Cancel") takes two passes
    // to leave b1 "Cancel" with b2 and b3 empty; three empty captions give a single OK.
    do {
        if (b1.isEmpty()) {
            b1 = b2;
            b2 = b3;
            b3.clear();
        }
        if (b2.isEmpty()) {
            b2 = b3;
            b3.clear();
        }
        if (b1.isEmpty() && b2.isEmpty() && b3.isEmpty())
            b1 = QStringLiteral("OK");
    } while (b1.isEmpty());

    TFormL form;
    form.setWindowTitle(Form0Caption(Caption));
    // mtCustom has no icon and no sound, and its text starts at the left edge.
    const bool custom = DlgType == mtCustom;
    if (!custom) {
        auto *image = new QLabel(&form);
        image->setObjectName(QStringLiteral("Image"));
        image->setGeometry(8, 8, 32, 32);
        image->setPixmap(form.style()->standardIcon(KindIcon(DlgType), nullptr, &form).pixmap(32, 32));
    }
    auto *label = new TWrapLabel(&form);
    label->setObjectName(QStringLiteral("Label"));
    label->move(custom ? 8 : 48, 8);
    label->SetText(SMS);
    label->AutoSize(600);

    // The dialog is at least 256 pixels wide, or as wide as the label plus an 8-pixel margin.
    const int clientWidth = std::max(256, label->x() + label->width() + 8);
    int y = label->y() + label->height() + 8;
    // The icon spans y 8 to 40, so whatever comes next starts at 48 or lower.
    if (!custom)
        y = std::max(y, 48);

    QCheckBox *check = nullptr;
    if (!CheckBoxCaption.isEmpty()) {
        check = new QCheckBox(CheckBoxCaption, &form);
        check->setObjectName(QStringLiteral("CheckBox"));
        check->setGeometry(8, y, 600, check->sizeHint().height());
        y = check->y() + check->height() + 8;
    }

    QPushButton *first = form.AddButton(b1, mrOk, TNotifyEvent(), true, QStringLiteral("Button1"));
    // The row is centred using the first button's width for every button. For example, with width
    // 256, a 75-wide button and three buttons: x = 90 - 41 - 41 = 8.
    int x = (clientWidth - first->width()) / 2;
    if (!b2.isEmpty())
        x -= first->width() / 2 + 4;
    if (!b3.isEmpty())
        x -= first->width() / 2 + 4;
    first->move(x, y);
    x += first->width() + 8;
    // y now holds the bottom of the button row plus the margin. The later buttons therefore move
    // back up to the first button's row, and y becomes the client height.
    y += first->height() + 8;
    if (!b2.isEmpty()) {
        QPushButton *second = form.AddButton(b2, mrRetry, TNotifyEvent(), false, QStringLiteral("Button2"));
        second->move(x, y - second->height() - 8);
        x += second->width() + 8;
    }
    if (!b3.isEmpty()) {
        QPushButton *third = form.AddButton(b3, mrAbort, TNotifyEvent(), false, QStringLiteral("Button3"));
        third->move(x, y - third->height() - 8);
    }
    form.SetClientSize(clientWidth, y);
    first->setFocus();

    PlayKindSound(DlgType);
    std::uint8_t result = 0;
    // Button 1 gives 1, button 2 gives 2 and button 3 gives 3; any other modal result, such as
    // closing the window, gives 0.
    switch (form.ShowModal()) {
    case mrOk: result = 1; break;
    case mrRetry: result = 2; break;
    case mrAbort: result = 3; break;
    default: result = 0;
    }
    // Only a checked box stores the answer, 0 included. Form01ButtonValue reads 0 as nothing
    // remembered, so a closed window is never replayed.
    if (check && check->isChecked())
        Form01Button(result);
    return result;
}

std::uint8_t TLumrik::Form01MessageConf(const QString &Caption, const QString &SMS, const QString &CheckBoxCaption)
{
    return Form01Message(Caption, SMS, QStringLiteral("Да"), QStringLiteral("Нет"), QString(), mtConfirmation,
                         CheckBoxCaption);
}

std::uint8_t TLumrik::Form01MessageError(const QString &Caption, const QString &SMS, const QString &CheckBoxCaption)
{
    return Form01Message(Caption, SMS, QStringLiteral("OK"), QString(), QString(), mtError, CheckBoxCaption);
}

std::uint8_t TLumrik::Form01MessageInfo(const QString &Caption, const QString &SMS, const QString &CheckBoxCaption)
{
    return Form01Message(Caption, SMS, QStringLiteral("OK"), QString(), QString(), mtInformation, CheckBoxCaption);
}

void TLumrik::Form01Button(std::uint8_t Value) { RegistryProgWrite(kButtonValue, Value); }

std::uint8_t TLumrik::Form01ButtonValue()
{
    // A value that no button could have given counts as nothing remembered.
    const int v = RegistryProgReadI(kButtonValue, 0);
    return v > 0 && v <= 255 ? std::uint8_t(v) : 0;
}

void TLumrik::MessageBoxS(const QString &zagolowok, const QString &soobschenie)
{
    QString text = soobschenie;
    // The box shows its text as plain text, so CR LF is turned into single newlines first.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // An empty caption falls back to the application title; unlike Form0Caption, a leading '+' has
    // no special meaning here.
    QMessageBox box(QMessageBox::NoIcon, zagolowok.isEmpty() ? ApplicationTitle() : zagolowok, text,
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TLumrik::MessageBoxS(const QString &soobschenie) { MessageBoxS(QString(), soobschenie); }
