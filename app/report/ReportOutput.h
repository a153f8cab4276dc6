#pragma once
// The report as a file: an HTML page that declares its encoding, or a PDF laid out as the viewer
// shows it. Header-only, because the command is built from its main.cpp alone.
#include <QByteArray>
#include <QIODevice>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QTextDocument>

namespace ReportOutput {

// The report text inside a page of its own; without the charset a browser guesses and garbles.
inline QByteArray HtmlDocumentBytes(const QString &reportText, const QString &title)
{
    QString page;
    page += QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n");
    page += QStringLiteral("<title>%1</title>\r\n</head>\r\n<body>\r\n").arg(title.toHtmlEscaped());
    page += reportText;
    page += QStringLiteral("</body>\r\n</html>\r\n");
    return page.toUtf8();
}

// The viewer's width in pixels.
constexpr int ViewerWidth = 800;

// A4 pages; the text is laid out 800 pixels wide, as in the viewer, and scaled onto the page.
// Needs a QGuiApplication for the fonts.
inline bool WritePdf(const QString &reportText, const QString &title, QIODevice *device)
{
    QPdfWriter writer(device);
    writer.setTitle(title);
    writer.setCreator(title);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);

    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    const qreal scale = page.width() / qreal(ViewerWidth);
    const qreal pageHeight = page.height() / scale;

    QTextDocument doc;
    doc.setPageSize(QSizeF(ViewerWidth, pageHeight));
    doc.setHtml(reportText);
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -i * pageHeight);
        doc.drawContents(&painter, QRectF(0, i * pageHeight, ViewerWidth, pageHeight));
        painter.restore();
    }
    return painter.end();
}

} // namespace ReportOutput
