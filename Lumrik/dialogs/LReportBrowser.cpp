#include "LReportBrowser.h"

#include "LHtmlPieces.h"

#include <QApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

LReportBrowser::LReportBrowser(QWidget *parent) : QTextBrowser(parent)
{
    // Pieces laid out inside the selection keep it whole; any other change of it ends it.
    connect(this, &QTextEdit::selectionChanged, this, [this]() {
        if (m_whole && !SelectionSpansAll())
            m_whole = false;
    });
}

void LReportBrowser::SetReport(std::shared_ptr<const LHtmlPieces> report)
{
    m_report = std::move(report);
    m_whole = false;
}

void LReportBrowser::SelectWholeReport()
{
    selectAll();
    // A report of one piece is all in the view: the view's own copy takes it, as it always has.
    m_whole = m_report && m_report->Pieces().size() > 1;
}

bool LReportBrowser::SelectionSpansAll() const
{
    const QTextCursor c = textCursor();
    return c.hasSelection() && c.selectionStart() == 0 && c.selectionEnd() >= document()->characterCount() - 1;
}

bool LReportBrowser::WholeReportSelected() const
{
    return m_whole && SelectionSpansAll();
}

QString LReportBrowser::PlainText() const
{
    QString text;
    const size_t count = m_report ? m_report->Pieces().size() : 0;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += QTextDocumentFragment::fromHtml(m_report->Fragment(i)).toPlainText();
    }
    return text;
}

QMimeData *LReportBrowser::createMimeDataFromSelection() const
{
    if (!WholeReportSelected())
        return QTextBrowser::createMimeDataFromSelection();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto *mime = new QMimeData;
    mime->setHtml(m_report->Text());
    mime->setText(PlainText());
    QApplication::restoreOverrideCursor();
    return mime;
}
