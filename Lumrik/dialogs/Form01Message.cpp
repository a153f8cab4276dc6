#include "TLumrik.h"

#include <QMessageBox>

// Interim message window until the library's own dialog lands.
QString TLumrik::Form0Caption(const QString &Caption) const
{
    if (Caption.isEmpty())
        return ApplicationTitle();
    if (Caption.startsWith(QLatin1Char('+')))
        return ApplicationTitle() + QLatin1String(": ") + Caption.mid(1);
    return Caption;
}

std::uint8_t TLumrik::Form01MessageError(const QString &Caption, const QString &SMS, const QString &)
{
    QMessageBox box(QMessageBox::Critical, Form0Caption(Caption), SMS, QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? 1 : 0;
}
