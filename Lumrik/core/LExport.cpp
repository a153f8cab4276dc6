#include "LExport.h"

#include "LHtml.h"
#include "LHtmlPieces.h"
#include "LSafeFile.h"

#include <QBuffer>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace LExport {

TFormat FormatOf(const QString &file)
{
    if (file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return TFormat::Pdf;
    if (file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return TFormat::Xlsx;
    if (file.endsWith(QLatin1String(".odt"), Qt::CaseInsensitive))
        return TFormat::Odt;
    return TFormat::Html;
}

bool OdtBytes(const QString &html, const QString &title, QByteArray &bytes, QString *error)
{
    QTextDocument doc;
    doc.setHtml(html);
    doc.setMetaInformation(QTextDocument::DocumentTitle, title);
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (writer.write(&doc))
        return true;
    if (error)
        *error = QStringLiteral("не удалось составить документ OpenDocument");
    return false;
}

bool Write(const QString &html, const QString &file, int widthPx, const QString &title, QString *error)
{
    LHtmlPieces pieces;
    pieces.AddText(html);
    pieces.Finish();
    return Write(pieces, file, widthPx, title, error);
}

bool Write(const LHtmlPieces &pieces, const QString &file, int widthPx, const QString &title, QString *error,
           const LHtml::TProgress &progress)
{
    QByteArray bytes;
    switch (FormatOf(file)) {
    case TFormat::Html:
        // A fragment's bytes go into the page as they are; a page of its own is made whole.
        if (pieces.IsFragment())
            return LHtml::WritePage(file, title, [&](QIODevice &dev) { return pieces.WriteTo(dev); }, error);
        return LHtml::WriteDocument(pieces.Text(), file, title, error);
    case TFormat::Pdf:
        return LHtml::WritePdf(pieces, file, widthPx, error, progress);
    case TFormat::Xlsx:
        if (!XlsxBytes(pieces, title, bytes, error))
            return false;
        break;
    case TFormat::Odt:
        // The OpenDocument writer takes a whole document.
        if (!OdtBytes(pieces.Text(), title, bytes, error))
            return false;
        break;
    }
    // Made whole in memory first, so the file is replaced only by a complete one.
    return LSafeFile::Write(file, bytes, error);
}

} // namespace LExport
