/*
 * Implements the base dialog: its border, buttons that set ModalResult and end the dialog, modal
 * showing centred on the screen, and the rules for Esc and the close box. A dialog ends through
 * done() with a modal result: a button through AddButton, the close box through reject() as
 * mrCancel. After SetNoCloseBox, closes from the window system are refused.
 */
#include "TFormL.h"

#include "LDialogKit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

TFormL::TFormL(QWidget *parent) : QDialog(parent ? parent : ActiveOwner()) { SetDialogBorder(this); }

void TFormL::SetDialogBorder(QWidget *w, bool closeBox)
{
    // CustomizeWindowHint drops the default title bar buttons, so only the hints added here
    // appear: no minimise or maximise button.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    w->setWindowFlags(flags);
}

void TFormL::SetNoCloseBox()
{
    noCloseBox_ = true;
    SetDialogBorder(this, false);
}

QPushButton *TFormL::AddButton(const QString &caption, int modalResult, const TNotifyEvent &click, bool isDefault,
                               const QString &name)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->resize(LDialogKit::ButtonSize(b));
    b->setDefault(isDefault);
    // ModalResult is set before click runs so the handler can reset it; e.g. an mrOk button whose
    // handler finds bad input sets mrNone, and done() is skipped.
    connect(b, &QPushButton::clicked, this, [this, b, modalResult, click]() {
        ModalResult = modalResult;
        if (click)
            click(b);
        if (ModalResult != mrNone)
            done(ModalResult);
    });
    return b;
}

void TFormL::SetClientSize(int width, int height) { setFixedSize(width, height); }

int TFormL::ShowModal()
{
    CenterOnScreen(this);
    return exec();
}

QWidget *TFormL::ActiveOwner()
{
    // An open modal dialog comes before the active window, so nested dialogs stack on the
    // innermost one.
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

void TFormL::CenterOnScreen(QWidget *w)
{
    // The parent's screen when there is a parent, else the primary one; the dialog is centred on
    // that screen's available area, not on the parent.
    QScreen *screen = w->parentWidget() ? w->parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    w->move(area.x() + (area.width() - w->width()) / 2, area.y() + (area.height() - w->height()) / 2);
}

// The close box ends the dialog as "Отмена" would.
void TFormL::reject() { done(mrCancel); }

void TFormL::keyPressEvent(QKeyEvent *e)
{
    // No library dialog has a cancel button, so Esc closes nothing.
    if (LDialogKit::SwallowEscape(e))
        return;
    QDialog::keyPressEvent(e);
}

void TFormL::closeEvent(QCloseEvent *e)
{
    // Only spontaneous closes, those coming from the window system, are refused; close() called
    // from code still goes through.
    if (noCloseBox_ && e->spontaneous()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
