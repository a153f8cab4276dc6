/*
 * Builds the global facade and its helper objects, sends core messages either to an installed hook
 * or to standard error, and renders the author signature as HTML lines. LumrikStartup must run
 * before Lumrik is used, and it creates the facade only once. LumrikShutdown sets the global to
 * null before deleting the object, so code run during destruction never reaches a half-destroyed
 * facade through it.
 */
#include "TLumrik.h"

#include "LAuthor.h"
#include "LCanvas.h"
#include "LDateTime.h"
#include "LFile.h"
#include "LNumber.h"
#include "LString.h"
#include "LStringList.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>

#ifdef Q_OS_WIN
// Without it the header's min and max macros break std::min and std::max.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

QString ProgramVersion;
QString ProgramDateCreate;
QString ProgramDateChange;

TLumrik *Lumrik = nullptr;

TLumrik::TLumrik()
{
    C = std::make_unique<LCanvas>();
    DT = std::make_unique<LDateTime>();
    F = std::make_unique<LFile>();
    N = std::make_unique<LNumber>();
    S = std::make_unique<LString>();
    SL = std::make_unique<LStringList>();
}

// Here, where the helpers' types are complete; members go in the reverse order of creation.
TLumrik::~TLumrik() = default;

QString TLumrik::ApplicationTitle()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
}

void TLumrik::CoreMessage(TCoreMessage kind, const QString &caption, const QString &text) const
{
    // The count rises even when a hook shows the message, so ConvertErrorCount stays correct
    // whichever way the message is shown.
    if (kind == TCoreMessage::ConvertError)
        ++m_convertErrors;
    if (CoreMessageHook) {
        CoreMessageHook(kind, caption, text);
        return;
    }
    QString line = caption.isEmpty() ? text : caption + QLatin1String(": ") + text;
    // Line breaks become single newlines before the text goes to standard error as UTF-8.
    line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

QString TLumrik::Form0WebAuthorSignature() const
{
    const QStringList lines = {
        QStringLiteral("<p>&nbsp;</p>"),
        QStringLiteral("<div align=\"right\">"),
        QStringLiteral("   <i>С уважением, автор этой программы <font color=\"green\">%1</font>!</i><br><br>")
            .arg(LAuthor::FullName()),
        QStringLiteral("   E-mail: <a href=\"mailto:%1\">%1</a>,<br>").arg(LAuthor::Email1()),
        QStringLiteral("   <a href=\"mailto:%1\">%1</a><br><br>").arg(LAuthor::Email2()),
        QStringLiteral("   Сайт: <a href=\"%1\" target=\"_blank\">%1</a><br><br>").arg(LAuthor::Site1()),
        QStringLiteral("   <font color=\"blue\">© %1</font>").arg(LAuthor::ShortName()),
        QStringLiteral("</div>"),
    };
    // The lines are joined with CR LF, with no break after the last one.
    return lines.join(QLatin1String("\r\n"));
}

void LumrikStartup()
{
    QRandomGenerator::global(); // seeded by the system on first use
    ProgramVersion.clear();
    ProgramDateCreate.clear();
    ProgramDateChange.clear();
#ifdef Q_OS_WIN
    // A drive without a medium makes the call fail instead of showing the system's own box.
    SetErrorMode(SEM_FAILCRITICALERRORS);
#endif
    // A second call keeps the existing facade, but the program strings are still cleared.
    if (!Lumrik)
        Lumrik = new TLumrik();
}

void LumrikShutdown()
{
    TLumrik *facade = Lumrik;
    Lumrik = nullptr;
    delete facade;
    ProgramVersion.clear();
    ProgramDateCreate.clear();
    ProgramDateChange.clear();
}
