#include "LReportPager.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <limits>

namespace
{
// Work done between two looks at the user's input, in milliseconds.
constexpr int StepMs = 40;
// Pieces laid out above and below the visible part, in screens.
constexpr double Margin = 1.0;
constexpr double KeepMargin = 3.0;

QTextFrameFormat EmptyFrame(double height)
{
    QTextFrameFormat f;
    f.setMargin(0);
    f.setPadding(0);
    f.setBorder(0);
    if (height >= 0)
        f.setHeight(QTextLength(QTextLength::FixedLength, height));
    return f;
}

// A piece's fragment leaves an empty paragraph around a table at its ends, where the whole
// document has none: give them no height.
void Flatten(QTextBlock block)
{
    if (!block.isValid() || !block.text().isEmpty())
        return;
    QTextCursor c(block);
    QTextBlockFormat f = block.blockFormat();
    f.setTopMargin(0);
    f.setBottomMargin(0);
    f.setLineHeight(0, QTextBlockFormat::FixedHeight);
    c.setBlockFormat(f);
    QTextCharFormat ch;
    ch.setFontPointSize(1);
    c.setBlockCharFormat(ch);
}
} // namespace

LReportPager::LReportPager(QTextBrowser *view, std::shared_ptr<const LHtmlPieces> pieces)
    : QObject(view), m_view(view), m_pieces(std::move(pieces))
{
    m_step.setInterval(0);
    m_step.setSingleShot(true);
    connect(&m_step, &QTimer::timeout, this, &LReportPager::Step);
    m_fill.setInterval(0);
    m_fill.setSingleShot(true);
    connect(&m_fill, &QTimer::timeout, this, &LReportPager::Fill);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, &m_fill, qOverload<>(&QTimer::start));
}

void LReportPager::Start()
{
    QTextDocument *doc = m_view->document();
    doc->setUndoRedoEnabled(false);
    // Clearing the document takes every frame made so far with it.
    doc->clear();
    m_frames.clear();
    m_loaded.clear();
    m_heights.clear();
    doc->setDefaultStyleSheet(m_pieces->StyleSheet());
    // The first screen at once, before the window gets back to the user.
    AddFrames(StepMs);
    Fill();
    if (!Complete())
        m_step.start();
    else
        Q_EMIT Completed();
}

void LReportPager::AddFrames(int budgetMs)
{
    QElapsedTimer t;
    t.start();
    QTextDocument *doc = m_view->document();
    const auto &pieces = m_pieces->Pieces();
    QTextCursor c(doc);
    c.beginEditBlock();
    while (m_frames.size() < pieces.size() && (m_frames.empty() || t.elapsed() < budgetMs)) {
        const size_t i = m_frames.size();
        c.movePosition(QTextCursor::End);
        QTextFrame *frame = c.insertFrame(EmptyFrame(EstimatedHeight(i)));
        // The paragraph the document keeps after every frame would stand between two pieces.
        Flatten(doc->findBlock(frame->lastPosition() + 1));
        m_frames.push_back(frame);
        m_loaded.push_back(false);
        m_heights.push_back(-1);
        // Enough for the first screen: lay it out before adding more.
        if (i == 3 && !m_rowHeightKnown)
            break;
    }
    c.endEditBlock();
}

void LReportPager::Step()
{
    const QScrollBar *bar = m_view->verticalScrollBar();
    const bool wasAtEnd = m_scrollToEnd;
    AddFrames(StepMs);
    if (wasAtEnd)
        m_view->verticalScrollBar()->setValue(bar->maximum());
    Fill();
    if (!Complete()) {
        m_step.start();
        return;
    }
    if (wasAtEnd) {
        m_scrollToEnd = false;
        ScrollToEnd();
    }
    Q_EMIT Completed();
}

int LReportPager::LoadedCount() const
{
    return static_cast<int>(std::count(m_loaded.begin(), m_loaded.end(), true));
}

double LReportPager::EstimatedHeight(size_t i) const
{
    if (i < m_heights.size() && m_heights[i] >= 0)
        return m_heights[i];
    return std::max(1, m_pieces->Pieces().at(i).Rows) * m_rowHeight;
}

double LReportPager::PieceTop(size_t i) const
{
    return m_view->document()->documentLayout()->frameBoundingRect(m_frames.at(i)).top();
}

size_t LReportPager::PieceAt(double y) const
{
    const auto layout = m_view->document()->documentLayout();
    const auto it = std::partition_point(m_frames.begin(), m_frames.end(),
                                         [&](QTextFrame *f) { return layout->frameBoundingRect(f).bottom() <= y; });
    return static_cast<size_t>(it - m_frames.begin());
}

void LReportPager::Fill()
{
    if (m_frames.empty())
        return;
    QScrollBar *bar = m_view->verticalScrollBar();
    const double screen = std::max(1, m_view->viewport()->height());
    // Laying out the document first makes the frames' places known.
    m_view->document()->documentLayout()->documentSize();
    const double top = bar->value();
    const size_t anchor = std::min(PieceAt(top), m_frames.size() - 1);
    const double anchorOffset = top - PieceTop(anchor);

    const size_t first = PieceAt(top - Margin * screen);
    const size_t last = std::min(PieceAt(top + (1 + Margin) * screen), m_frames.size() - 1);
    const size_t keepFirst = PieceAt(top - KeepMargin * screen);
    const size_t keepLast = PieceAt(top + (1 + KeepMargin) * screen);

    QElapsedTimer t;
    t.start();
    bool more = false;
    for (size_t i = 0; i < m_frames.size(); ++i)
        if (m_loaded[i] && (i < keepFirst || i > keepLast))
            Unload(i);
    // The visible pieces first, then those around them.
    std::vector<size_t> order;
    for (size_t i = anchor; i <= last; ++i)
        order.push_back(i);
    for (size_t i = anchor; i-- > first;)
        order.push_back(i);
    for (const size_t i : order) {
        if (m_loaded[i])
            continue;
        if (t.elapsed() >= StepMs) {
            more = true;
            break;
        }
        Load(i);
    }
    // Keep the piece the user reads where it was, whatever changed above it.
    m_view->document()->documentLayout()->documentSize();
    const int value = static_cast<int>(PieceTop(anchor) + anchorOffset);
    if (!m_scrollToEnd && value != bar->value()) {
        const QSignalBlocker block(bar);
        bar->setValue(value);
        m_view->viewport()->update();
    }
    if (more)
        m_fill.start();
}

void LReportPager::Load(size_t i)
{
    QTextFrame *frame = m_frames[i];
    const LHtmlPieces::TPiece &piece = m_pieces->Pieces().at(i);
    QTextCursor c(m_view->document());
    c.beginEditBlock();
    c.setPosition(frame->firstPosition());
    c.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    frame->setFrameFormat(EmptyFrame(-1));
    // The frame's own empty paragraph takes in the fragment's first one and would lose its form
    // (a centred heading); an empty paragraph in front takes that place instead.
    c.insertHtml(QStringLiteral("<p></p>") + m_pieces->Fragment(i));
    Flatten(frame->begin().currentBlock());
    Flatten(m_view->document()->findBlock(frame->lastPosition()));
    c.endEditBlock();
    AlignSplitTables(i);
    m_loaded[i] = true;

    const double height = m_view->document()->documentLayout()->frameBoundingRect(frame).height();
    m_heights[i] = height;
    if (!m_rowHeightKnown && piece.Rows > 0) {
        m_rowHeight = height / piece.Rows;
        m_rowHeightKnown = true;
    }
}

void LReportPager::AlignSplitTables(size_t i)
{
    const auto &pieces = m_pieces->Pieces();
    const LHtmlPieces::TPiece &piece = pieces.at(i);
    std::vector<QTextTable *> tables;
    for (QTextFrame *f : m_frames[i]->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(f))
            tables.push_back(t);
    if (tables.empty())
        return;
    // The table a piece goes on with is its first; the one it leaves open, its last.
    if (piece.Table >= 0) {
        AlignTable(tables.front(), piece.Table);
        // The two flattened paragraphs between the parts, the previous piece's last and this one's
        // first, would still show as a narrow gap: the part moves up over them, its top border
        // onto the previous part's bottom one.
        const double flat =
            m_view->document()->documentLayout()->blockBoundingRect(m_frames[i]->begin().currentBlock()).height();
        QTextTableFormat f = tables.front()->format();
        f.setTopMargin(1 - 2 * flat);
        tables.front()->setFormat(f);
    }
    if (piece.OpenEnd && i + 1 < pieces.size() && pieces.at(i + 1).Table >= 0)
        AlignTable(tables.back(), pieces.at(i + 1).Table);
}

void LReportPager::AlignTable(QTextTable *table, int split)
{
    // Each piece lays out its part of a table by its own contents, so its columns would not line
    // up with the next part's. The first part laid out gives the widths for all of them.
    auto known = m_columnWidths.find(split);
    if (known == m_columnWidths.end()) {
        const QVector<QTextLength> widths = ColumnWidths(table);
        if (widths.isEmpty())
            return;
        known = m_columnWidths.emplace(split, widths).first;
    }
    QTextTableFormat f = table->format();
    if (f.columnWidthConstraints() == known->second)
        return;
    f.setColumnWidthConstraints(known->second);
    table->setFormat(f);
}

QVector<QTextLength> LReportPager::ColumnWidths(QTextTable *table) const
{
    // The left edges of the cells of a row without spanning cells, and the table's right edge.
    const auto layout = m_view->document()->documentLayout();
    const int columns = table->columns();
    for (int r = 0; r < table->rows(); ++r) {
        std::vector<double> left;
        for (int col = 0; col < columns; ++col) {
            const QTextTableCell cell = table->cellAt(r, col);
            if (cell.columnSpan() != 1 || cell.rowSpan() != 1)
                break;
            left.push_back(layout->blockBoundingRect(cell.firstCursorPosition().block()).left());
        }
        if (static_cast<int>(left.size()) != columns)
            continue;
        const QRectF whole = layout->frameBoundingRect(table->parentFrame());
        left.push_back(whole.right());
        QVector<QTextLength> widths;
        const double total = left.back() - left.front();
        if (total <= 0)
            return {};
        for (int col = 0; col < columns; ++col)
            widths.append(QTextLength(QTextLength::PercentageLength, 100 * (left[col + 1] - left[col]) / total));
        return widths;
    }
    return {};
}

void LReportPager::Unload(size_t i)
{
    QTextFrame *frame = m_frames[i];
    QTextCursor c(m_view->document());
    c.beginEditBlock();
    c.setPosition(frame->firstPosition());
    c.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    frame->setFrameFormat(EmptyFrame(m_heights[i]));
    c.endEditBlock();
    m_loaded[i] = false;
}

void LReportPager::AddAllFrames()
{
    if (Complete())
        return;
    AddFrames(std::numeric_limits<int>::max());
    // The step still to come finishes as any last step does.
    m_step.stop();
    Step();
}

void LReportPager::ScrollToStart()
{
    m_scrollToEnd = false;
    m_view->verticalScrollBar()->setValue(0);
    Fill();
}

void LReportPager::ScrollToEnd()
{
    // Until every piece has its frame, the end keeps moving: follow it.
    m_scrollToEnd = !Complete();
    QScrollBar *bar = m_view->verticalScrollBar();
    for (int i = 0; i < 3; ++i) {
        bar->setValue(bar->maximum());
        Fill();
        m_view->document()->documentLayout()->documentSize();
        if (bar->value() == bar->maximum())
            break;
    }
    bar->setValue(bar->maximum());
}
