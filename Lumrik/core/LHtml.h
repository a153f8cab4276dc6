#pragma once
// Turning a report's HTML text into files a user can keep: a web page any browser reads with
// the right letters, and a PDF laid out as the viewer shows it. Needs a QGuiApplication for
// fonts, but no widgets.
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

class QPagedPaintDevice;
class LHtmlPieces;

namespace LHtml {
// A complete page in UTF-8 that declares its encoding. A fragment without <html> is wrapped in
// a page (title escaped); a whole page gets the declaration in its head.
QByteArray Document(const QString &fragment, const QString &title = QString());
// The page Document() wraps a fragment in, before and after it.
QByteArray PageStart(const QString &title);
QByteArray PageEnd();
// Writes a page around the fragment that body(device) writes in UTF-8, as it goes: the same bytes
// as WriteDocument for a fragment without <html>, <head> or a charset declaration of its own.
// body returns false when a write failed.
bool WritePage(const QString &file, const QString &title, const std::function<bool(QIODevice &)> &body,
               QString *error = nullptr);
// Writes Document(fragment, title) to file; false (and the reason in error) when it failed,
// in which case an existing file is left as it was.
bool WriteDocument(const QString &fragment, const QString &file, const QString &title = QString(),
                   QString *error = nullptr);
// Lays html out widthPx pixels wide, as the viewer does, and prints it page by page onto device,
// scaled to the page width.
void Print(const QString &html, QPagedPaintDevice *device, int widthPx);
// The same onto an A4 PDF file; false (and the reason in error) when the file cannot be written.
bool WritePdf(const QString &html, const QString &file, int widthPx, QString *error = nullptr);
// A long document kept in pieces, printed a part of about a thousand table rows at a time, each
// part from a new page: one document of a hundred thousand rows would take minutes and
// gigabytes to lay out, a part takes a moment. A document of one part prints as Print does.
// progress is told, between steps, the table rows done of all of them; when it answers false
// the printing stops there and Print returns false.
using TProgress = std::function<bool(qint64 done, qint64 total)>;
bool Print(const LHtmlPieces &pieces, QPagedPaintDevice *device, int widthPx, const TProgress &progress = {});
// Stopped by progress, it writes nothing and leaves error empty.
bool WritePdf(const LHtmlPieces &pieces, const QString &file, int widthPx, QString *error = nullptr,
              const TProgress &progress = {});
} // namespace LHtml
