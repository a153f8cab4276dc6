#include "LHtml.h"

#include "LHtmlPieces.h"
#include "LSafeFile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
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

namespace {
// A page as wide as the viewer's text, as tall as the paper's shape allows: each page is then
// scaled to the paper and keeps the viewer's line breaks.
void Paginate(QTextDocument &doc, const QPagedPaintDevice *device, int widthPx)
{
    const QSizeF paper = device->pageLayout().paintRect(QPageLayout::Point).size();
    const qreal width = widthPx > 0 ? widthPx : 800;
    const qreal ratio = paper.width() > 0 ? paper.height() / paper.width() : 297.0 / 210.0;
    doc.setPageSize(QSizeF(width, width * ratio));
}

// Draws the pages of a paginated document, each onto a page of the device and scaled to it.
// page numbers the pages across documents (from 1); only those the device's page ranges take
// are drawn, and every page but the first drawn starts with a new page of the device. After
// each page keepOn(pages drawn, pages) is asked whether to go on; false when it said no.
bool DrawPages(const QTextDocument &doc, QPainter &painter, QPagedPaintDevice *device, int &page, bool &started,
               const std::function<bool(int, int)> &keepOn)
{
    const QSizeF size = doc.pageSize();
    const qreal sx = painter.device()->width() / size.width();
    const qreal sy = painter.device()->height() / size.height();
    const QPageRanges ranges = device->pageRanges();
    for (int p = 0; p < doc.pageCount(); ++p, ++page) {
        if (!ranges.isEmpty() && !ranges.contains(page))
            continue;
        if (started)
            device->newPage();
        started = true;
        painter.save();
        painter.scale(sx, sy);
        painter.translate(0, -p * size.height());
        const QRectF view(0, p * size.height(), size.width(), size.height());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = view;
        // Black on white paper, whatever the screen's colours.
        ctx.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, ctx);
        painter.restore();
        if (!keepOn(p + 1, doc.pageCount()))
            return false;
    }
    return true;
}

constexpr int PartRows = 1000;

// The PDF writer does not say when a write of its own failed: it writes into memory, and the
// bytes then go to the file through checked writes.
bool WritePdfWith(const std::function<bool(QPagedPaintDevice *)> &print, const QString &file, QString *error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        pdf.setResolution(300);
        pdf.setCreator(QCoreApplication::applicationName());
        if (!print(&pdf)) {
            if (error)
                error->clear();
            return false;
        }
    }
    return LSafeFile::Write(file, buffer.data(), error);
}
} // namespace

void Print(const QString &html, QPagedPaintDevice *device, int widthPx)
{
    QTextDocument doc;
    doc.setHtml(html);
    Paginate(doc, device, widthPx);
    doc.print(device);
}

bool Print(const LHtmlPieces &pieces, QPagedPaintDevice *device, int widthPx, const TProgress &progress)
{
    const auto &all = pieces.Pieces();
    const qint64 total = pieces.Rows();
    qint64 done = 0;
    const auto told = [&](qint64 rows) { return !progress || progress(rows, total); };
    // The parts, each the pieces from its first to the next part's.
    std::vector<size_t> starts;
    for (size_t first = 0; first < all.size();) {
        starts.push_back(first);
        int rows = 0;
        for (size_t i = first; first < all.size() && (first == i || rows < PartRows); ++first)
            rows += all[first].Rows;
    }
    starts.push_back(all.size());
    // A document of one part prints as a whole one does, copies and page order as the printer asks.
    if (starts.size() <= 2) {
        if (!told(0))
            return false;
        Print(all.empty() ? QString() : pieces.Fragment(0, all.size()), device, widthPx);
        return told(total);
    }
    QPainter painter(device);
    if (!painter.isActive())
        return false;
    int page = 1;
    bool started = false;
    for (size_t part = 0; part + 1 < starts.size(); ++part) {
        const size_t first = starts[part];
        const size_t last = starts[part + 1];
        int rows = 0;
        for (size_t i = first; i < last; ++i)
            rows += all[i].Rows;
        QTextDocument doc;
        // Only the first part holds the document's own style.
        doc.setDefaultStyleSheet(pieces.StyleSheet());
        doc.setHtml(pieces.Fragment(first, last));
        Paginate(doc, device, widthPx);
        const auto pageDrawn = [&](int drawn, int pages) { return told(done + rows * drawn / pages); };
        if (!told(done) || !DrawPages(doc, painter, device, page, started, pageDrawn))
            return false;
        done += rows;
    }
    return told(done);
}

bool WritePdf(const QString &html, const QString &file, int widthPx, QString *error)
{
    return WritePdfWith(
        [&](QPagedPaintDevice *pdf) {
            Print(html, pdf, widthPx);
            return true;
        },
        file, error);
}

bool WritePdf(const LHtmlPieces &pieces, const QString &file, int widthPx, QString *error, const TProgress &progress)
{
    bool stopped = false;
    const TProgress watch = [&](qint64 done, qint64 total) {
        stopped = progress && !progress(done, total);
        return !stopped;
    };
    const bool written =
        WritePdfWith([&](QPagedPaintDevice *pdf) { return Print(pieces, pdf, widthPx, watch); }, file, error);
    // Not stopped by the user, a PDF that could not even be begun is a failure with a reason.
    if (!written && !stopped && error && error->isEmpty())
        *error = QStringLiteral("не удалось начать документ PDF");
    return written;
}

} // namespace LHtml
