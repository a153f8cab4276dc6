#pragma once
// The view of a report kept in pieces. Only the pieces near the screen are laid out, so a
// selection of everything stands for the whole report: a copy of it takes every piece, laid out or
// not, and nothing has to be laid out for it.
#include <QTextBrowser>
#include <memory>

class LHtmlPieces;

class LReportBrowser : public QTextBrowser
{
    Q_OBJECT
  public:
    explicit LReportBrowser(QWidget *parent = nullptr);
    void SetReport(std::shared_ptr<const LHtmlPieces> report);
    // Selects everything in the view; until the selection changes it stands for the whole report
    // when the report has more than one piece.
    void SelectWholeReport();
    bool WholeReportSelected() const;
    // The whole report as plain text, as a copy of it gives.
    QString PlainText() const;

  protected:
    QMimeData *createMimeDataFromSelection() const override;

  private:
    bool SelectionSpansAll() const;

    std::shared_ptr<const LHtmlPieces> m_report;
    bool m_whole = false;
};
