#pragma once
// The form of every library dialog but the report viewer: a plain dialog with scratch fields in
// which a dialog keeps state for its event handlers.
#include "LTypes.h"

#include <QDialog>
#include <QString>

class QPushButton;

struct TFormCoordinate {
    double X = 0, Y = 0, Z = 0;
};

// Modal results as the dialogs report them; exec() returns one of these.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4 };

class TFormL : public QDialog
{
    Q_OBJECT
public:
    // A null parent means the window that is active now, so the dialog stays above it.
    explicit TFormL(QWidget *parent = nullptr);

    QString s1, s2, s3;
    QChar c1, c2, c3;
    int i1 = 0, i2 = 0, i3 = 0, i4 = 0;
    double r1 = 0, r2 = 0, r3 = 0;
    bool b1 = false, b2 = false, b3 = false;
    TFormCoordinate Coord;

    // Set from a button's own modal result before its click handler runs; a handler that must
    // keep the dialog open sets it back to mrNone.
    int ModalResult = mrNone;
    // Without a close box only a button may end the dialog.
    void SetNoCloseBox();

    // The dialog that owns a control, as the event handlers find it.
    static TFormL *OwnerOf(QObject *control)
    {
        for (QObject *o = control; o; o = o->parent())
            if (auto *f = qobject_cast<TFormL *>(o))
                return f;
        return nullptr;
    }

    // A button of natural size (at least 75 x 25) that closes the dialog with modalResult after
    // click ran, unless click reset ModalResult.
    QPushButton *AddButton(const QString &caption, int modalResult, const TNotifyEvent &click = TNotifyEvent(),
                           bool isDefault = false, const QString &name = QString());
    // The client area is fixed: the dialog border does not resize.
    void SetClientSize(int width, int height);
    // Centres the dialog on the screen and runs it modally; returns the modal result.
    int ShowModal();

    // The dialog border every dialog window has: a title bar, and the system menu with the close
    // box unless closeBox is false.
    static void SetDialogBorder(QWidget *w, bool closeBox = true);
    // The window a library dialog is shown above, or null.
    static QWidget *ActiveOwner();
    static void CenterOnScreen(QWidget *w);

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool noCloseBox_ = false;
};
