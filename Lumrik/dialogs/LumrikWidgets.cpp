/*
 * Installs the application-wide parts the library's dialogs rely on: a Russian translator for the
 * platform's own texts, an event filter that keeps tooltips up, and the hook through which the
 * core reports its messages. Each install is first looked up by object name on the application, so
 * a second call to LumrikInstallWidgets adds no second translator or filter. Nothing happens
 * without an application, and the hook is set only when Lumrik exists.
 */
#include "LumrikWidgets.h"

#include "TFormL.h"
#include "TLumrik.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QToolTip>
#include <QTranslator>
#include <climits>

namespace {

// Tooltips stay while the pointer rests on the control instead of fading after a few seconds.
class TooltipKeeper : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Only tooltip events of widgets are handled; every other event passes on unchanged.
        if (e->type() != QEvent::ToolTip || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        // A widget with a duration of its own, zero or more, keeps the usual behaviour; only the
        // negative default gets the long showing.
        if (w->toolTip().isEmpty() || w->toolTipDuration() >= 0)
            return false;
        // INT_MAX milliseconds as the duration lifts the timeout; returning true stops the default
        // handling, which would show the tip again with the short one.
        QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), w->toolTip(), w, QRect(), INT_MAX);
        return true;
    }
};

void LoadTranslations()
{
    // The object name marks a translator already installed, so a second call loads nothing.
    if (qApp->findChild<QTranslator *>(QStringLiteral("LumrikQtTranslator")))
        return;
    auto *qt = new QTranslator(qApp);
    qt->setObjectName(QStringLiteral("LumrikQtTranslator"));
    // Looks for the qtbase file of the Russian locale in the platform's translation directory;
    // when none loads, the translator is deleted rather than left installed empty.
    if (qt->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

} // namespace

void LumrikInstallWidgets()
{
    if (!qApp)
        return;
    LoadTranslations();
    if (!qApp->findChild<QObject *>(QStringLiteral("LumrikTooltipKeeper"))) {
        auto *keeper = new TooltipKeeper(qApp);
        keeper->setObjectName(QStringLiteral("LumrikTooltipKeeper"));
        qApp->installEventFilter(keeper);
    }
    if (!Lumrik)
        return;
    Lumrik->CoreMessageHook = [](TCoreMessage kind, const QString &caption, const QString &text) {
        // Date errors go to the library's own error dialog; every other kind becomes a critical
        // message box above the active window.
        if (kind == TCoreMessage::DateError) {
            Lumrik->Form01MessageError(caption, text);
            return;
        }
        QString plain = text;
        // CRLF becomes a single line break, and the plain-text format shows any markup-like text
        // literally.
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QMessageBox box(QMessageBox::Critical, Lumrik->Form0Caption(caption), plain, QMessageBox::Ok,
                        TFormL::ActiveOwner());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
}
