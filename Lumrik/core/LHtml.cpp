#include "LHtml.h"

#include "LSafeFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

namespace LHtml {

QByteArray Document(const QString &fragment, const QString &title)
{
    static const QString meta = QStringLiteral("<meta charset=\"utf-8\">");
    // An old declaration of another encoding would contradict the bytes written.
    QString text = fragment;
    text.remove(QRegularExpression(QStringLiteral("<meta[^>]*charset[^>]*>"),
                                   QRegularExpression::CaseInsensitiveOption));
    const QRegularExpression head(QStringLiteral("<head[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression html(QStringLiteral("<html[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = head.match(text);
    if (m.hasMatch()) {
        text.insert(m.capturedEnd(), QStringLiteral("\r\n") + meta);
    } else if ((m = html.match(text)).hasMatch()) {
        text.insert(m.capturedEnd(), QStringLiteral("\r\n<head>") + meta + QStringLiteral("</head>"));
    } else {
        return PageStart(title) + text.toUtf8() + PageEnd();
    }
    return text.toUtf8();
}

QByteArray PageStart(const QString &title)
{
    return QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>%1</title>\r\n"
                          "</head>\r\n<body>\r\n")
        .arg(title.toHtmlEscaped())
        .toUtf8();
}

QByteArray PageEnd() { return QByteArrayLiteral("\r\n</body>\r\n</html>\r\n"); }

bool WritePage(const QString &file, const QString &title, const std::function<bool(QIODevice &)> &body,
               QString *error)
{
    return LSafeFile::Write(
        file,
        [&](QIODevice &dev) {
            return LSafeFile::WriteAll(dev, PageStart(title)) && body(dev) && LSafeFile::WriteAll(dev, PageEnd());
        },
        error);
}

bool WriteDocument(const QString &fragment, const QString &file, const QString &title, QString *error)
{
    return LSafeFile::Write(file, Document(fragment, title), error);
}

void Print(const QString &html, QPagedPaintDevice *device, int widthPx)
{
    QTextDocument doc;
    doc.setHtml(html);
    // A page as wide as the viewer's text, as tall as the paper's shape allows: print() then
    // scales each page to the paper and keeps the viewer's line breaks.
    const QSizeF paper = device->pageLayout().paintRect(QPageLayout::Point).size();
    const qreal width = widthPx > 0 ? widthPx : 800;
    const qreal ratio = paper.width() > 0 ? paper.height() / paper.width() : 297.0 / 210.0;
    doc.setPageSize(QSizeF(width, width * ratio));
    doc.print(device);
}

bool WritePdf(const QString &html, const QString &file, int widthPx, QString *error)
{
    // The PDF writer does not say when a write of its own failed: it writes into memory, and
    // the bytes then go to the file through checked writes.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        pdf.setResolution(300);
        pdf.setCreator(QCoreApplication::applicationName());
        Print(html, &pdf, widthPx);
    }
    return LSafeFile::Write(file, buffer.data(), error);
}

} // namespace LHtml
