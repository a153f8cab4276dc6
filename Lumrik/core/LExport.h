#pragma once
// A report's HTML text saved in the form its file name asks for: a web page, a PDF, an Excel
// workbook (.xlsx) or an OpenDocument text (.odt) that Word and LibreOffice edit. The viewer's
// "Сохранить как..." and zentavo-report --output both save through here. Needs a
// QGuiApplication for fonts, but no widgets.
#include "LHtml.h"

#include <QByteArray>
#include <QString>

class LHtmlPieces;

namespace LExport {
enum class TFormat { Html, Pdf, Xlsx, Odt };
// By the name's ending, in any letter case; a web page for any other name.
TFormat FormatOf(const QString &file);

// The whole workbook: one sheet "Отчет" with the document's headings and paragraphs in the
// first column and every table below them, cell by cell. Numbers and day counts become numbers,
// dd.mm.yyyy dates become dates, an amount that ends a paragraph ("... 1234,56 руб.") a number
// beside its text; headings, table heads and bold totals stay bold; columns are fitted and the
// sheet prints on A4 one page wide. False, with the reason, when the library fails.
bool XlsxBytes(const QString &html, const QString &title, QByteArray &bytes, QString *error = nullptr);
// The same from a long document's pieces, one at a time: never laid out whole.
bool XlsxBytes(const LHtmlPieces &pieces, const QString &title, QByteArray &bytes, QString *error = nullptr);
// The document as an OpenDocument text with its headings and tables.
bool OdtBytes(const QString &html, const QString &title, QByteArray &bytes, QString *error = nullptr);

// Writes html to file in its format (widthPx lays a PDF out as the viewer does); false, with
// the reason in error, when it failed, in which case an existing file is left as it was.
bool Write(const QString &html, const QString &file, int widthPx, const QString &title, QString *error = nullptr);
// The same for a long document kept in pieces: a web page goes out piece by piece, a PDF and a
// workbook are made a part at a time. A PDF tells progress how far it has come; stopped by it,
// nothing is written and error stays empty.
bool Write(const LHtmlPieces &pieces, const QString &file, int widthPx, const QString &title, QString *error = nullptr,
           const LHtml::TProgress &progress = {});
} // namespace LExport
