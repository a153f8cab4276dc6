#pragma once
// Shows a long HTML document in a text view piece by piece. Every piece has a frame of its own in
// the view's document; only the pieces on or near the screen are laid out, the others are empty
// frames of their height. So the first screen appears at once, scrolling never waits for more
// than a piece or two, and memory follows the screen, not the report.
#include "LHtmlPieces.h"

#include <QObject>
#include <QTextLength>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

class QTextBrowser;
class QTextFrame;
class QTextTable;

class LReportPager : public QObject
{
    Q_OBJECT
  public:
    LReportPager(QTextBrowser *view, std::shared_ptr<const LHtmlPieces> pieces);

    // Lays out the first screen now and the rest in steps while the user can already read.
    void Start();
    // Every piece has its frame: the scroll bar spans the whole document.
    bool Complete() const { return m_frames.size() == m_pieces->Pieces().size(); }
    // Pieces laid out now.
    int LoadedCount() const;
    void ScrollToStart();
    void ScrollToEnd();
    // Gives every piece its frame now, laid out or not: the document then spans the whole report.
    void AddAllFrames();

  Q_SIGNALS:
    void Completed();

  private:
    void AddFrames(int budgetMs);
    void Step();
    // Lays out the pieces near the visible part and empties those far from it.
    void Fill();
    void Load(size_t i);
    void Unload(size_t i);
    // Gives the parts of a long table in piece i the columns of its other parts.
    void AlignSplitTables(size_t i);
    void AlignTable(QTextTable *table, int split);
    QVector<QTextLength> ColumnWidths(QTextTable *table) const;
    double PieceTop(size_t i) const;
    // The first piece whose frame reaches below y.
    size_t PieceAt(double y) const;
    double EstimatedHeight(size_t i) const;

    QTextBrowser *m_view;
    std::shared_ptr<const LHtmlPieces> m_pieces;
    std::vector<QTextFrame *> m_frames;
    std::vector<bool> m_loaded;
    std::vector<double> m_heights; // laid out once: its height; otherwise < 0
    std::map<int, QVector<QTextLength>> m_columnWidths; // of each table cut into pieces
    double m_rowHeight = 24;
    bool m_rowHeightKnown = false;
    QTimer m_step;
    QTimer m_fill;
    bool m_scrollToEnd = false;
};
