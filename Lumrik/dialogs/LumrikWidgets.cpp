#include "LumrikWidgets.h"

#include "TLumrik.h"

#include <QApplication>
#include <QMessageBox>

void LumrikInstallWidgets()
{
    if (!Lumrik)
        return;
    Lumrik->CoreMessageHook = [](TCoreMessage kind, const QString &caption, const QString &text) {
        if (kind == TCoreMessage::DateError) {
            Lumrik->Form01MessageError(caption, text);
            return;
        }
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
        box.exec();
    };
}
